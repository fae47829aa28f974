#pragma once
// Runs a call under a file size limit, which makes writes fail for root as well.
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace vandrel::test {

template <class F> void withFileSizeLimit(rlim_t bytes, F&& call) {
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = bytes;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    call();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
}

} // namespace vandrel::test
