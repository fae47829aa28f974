/*
 * Checks that a new list has no selection and finds no address.
 */
#include "core/ServerList.h"
#include <gtest/gtest.h>

using namespace vandrel;

TEST(ServerList, StartsEmpty) {
    ServerList l;
    EXPECT_EQ(l.SelIndex, -1);
    EXPECT_EQ(l.ip2servEx("1.2.3.4"), -1);
}
