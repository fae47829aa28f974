/*
 * Keeps the started callback until a test fires it.
 */
#pragma once
#include "platform/ports/OneShot.h"
#include <functional>
#include <utility>

namespace vandrel::test {

// A timer run by hand.
struct FakeOneShot : OneShotPort {
    void start(int ms, std::function<void()> c) override {
        startedMs = ms;
        call = std::move(c);
    }
    bool active() const override { return bool(call); }
    // The slot is emptied before the call, so the callback can start it again.
    void fire() { std::exchange(call, nullptr)(); }
    std::function<void()> call;
    int startedMs = 0;
};

} // namespace vandrel::test
