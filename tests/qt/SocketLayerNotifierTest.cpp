/*
 * Runs the typed SocketLayerContract tests with NotifierDriver as the driver.
 */
#include "tests/support/NotifierDriver.h"
#include "tests/support/SocketLayerContract.h"

namespace vandrel::test {

INSTANTIATE_TYPED_TEST_SUITE_P(Notifier, SocketLayerContract, NotifierDriver);

} // namespace vandrel::test
