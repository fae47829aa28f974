#pragma once
// A name server that the test answers by hand: each lookup waits on its worker thread until the
// test answers its name or gives up on all (or ten seconds have passed, so that a caller that
// waits for the answer gets it and fails its test instead of hanging); it counts how many ran
// at once.
#include "net/MasterLookup.h"
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace vandrel::test {

class SlowNames {
  public:
    SlowNames() = default;
    SlowNames(const SlowNames&) = delete;
    SlowNames& operator=(const SlowNames&) = delete;
    // No worker is left waiting once the test is over.
    ~SlowNames() {
        giveUp();
        waitUntil([](const Shared& s) { return s.running == 0; });
    }

    // What the program looks names up with; it may outlive this object.
    NameLookup lookUp() const {
        return [shared = shared_](const std::string& name) { return shared->lookUp(name); };
    }
    // The next lookup of `name`, running or still to come, ends with this.
    void answer(const std::string& name, std::optional<uint32_t> address) {
        std::lock_guard lock(shared_->m);
        shared_->answers[name] = address;
        shared_->cv.notify_all();
    }
    // Every lookup, now and later, ends as "not found".
    void giveUp() {
        std::lock_guard lock(shared_->m);
        shared_->gaveUp = true;
        shared_->cv.notify_all();
    }

    // Wait up to ten seconds for so many lookups to have started, or ended.
    bool started(int n) {
        return waitUntil([n](const Shared& s) { return s.started >= n; });
    }
    bool finished(int n) {
        return waitUntil([n](const Shared& s) { return s.finished >= n; });
    }
    int startedNow() const {
        return read([](const Shared& s) { return s.started; });
    }
    int mostAtOnce() const {
        return read([](const Shared& s) { return s.mostAtOnce; });
    }

  private:
    struct Shared {
        std::mutex m;
        std::condition_variable cv;
        std::map<std::string, std::optional<uint32_t>> answers;
        bool gaveUp = false;
        int started = 0, running = 0, mostAtOnce = 0, finished = 0;

        std::optional<uint32_t> lookUp(const std::string& name) {
            std::unique_lock lock(m);
            ++started;
            mostAtOnce = std::max(mostAtOnce, ++running);
            cv.notify_all();
            cv.wait_for(lock, std::chrono::seconds(10),
                        [&] { return gaveUp || answers.count(name); });
            std::optional<uint32_t> address;
            if (auto it = answers.find(name); it != answers.end()) {
                address = it->second;
                answers.erase(it);
            }
            --running;
            ++finished;
            cv.notify_all();
            return address;
        }
    };
    template <class F> bool waitUntil(F done) {
        std::unique_lock lock(shared_->m);
        return shared_->cv.wait_for(lock, std::chrono::seconds(10), [&] { return done(*shared_); });
    }
    template <class F> int read(F get) const {
        std::lock_guard lock(shared_->m);
        return get(*shared_);
    }

    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

} // namespace vandrel::test
