#pragma once
#include "core/Serv.h"
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace vandrel {

// A list of server records that knows how it changed since its reader last looked: rows
// appended at the end, single records updated in place, or anything else. The lists derived
// from it (the shown rows, the address index) catch up with the appends and updates alone and
// are rebuilt only after other changes. Its rows are handed out read only: every change goes
// through one of the tracked changes below, so a reader is never left behind.
class ServRows {
  public:
    using value_type = Server;
    using size_type = size_t;
    using const_iterator = std::vector<Server>::const_iterator;

    ServRows() = default;
    // A copy keeps the epoch: a copied reader is as far as the copied rows.
    ServRows(const ServRows& other) = default;
    ServRows& operator=(const ServRows& other) {
        rows_ = other.rows_;
        changedAll();
        return *this;
    }

    size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    const Server& operator[](size_t i) const { return rows_[i]; }
    const Server& front() const { return rows_.front(); }
    const Server& back() const { return rows_.back(); }
    const Server* data() const { return rows_.data(); }
    const_iterator begin() const { return rows_.begin(); }
    const_iterator end() const { return rows_.end(); }
    const std::vector<Server>& rows() const { return rows_; }
    bool operator==(const ServRows& other) const { return rows_ == other.rows_; }

    // Tracked changes.
    void push_back(Server row) { rows_.push_back(std::move(row)); }
    void clear() {
        rows_.clear();
        changedAll();
    }
    // One record changed in place through `change(record)`.
    template <class F> void update(size_t i, F change) {
        change(rows_[i]);
        updated_.push_back(i);
    }
    // Any other change, through `change(rows)` (a sort, a rebuild): a change of everything.
    template <class F> void changeAll(F change) {
        change(rows_);
        changedAll();
    }

    // New at every change of everything, and never the same for two lists; a reader that saw
    // the same epoch need only look at the rows from the size it saw and at the updated ones.
    uint64_t epoch() const { return epoch_; }
    // Records updated in place since the reader took them; they may repeat.
    const std::vector<size_t>& updated() const { return updated_; }
    void takeUpdated() { updated_.clear(); }

  private:
    static uint64_t nextEpoch();
    void changedAll() {
        epoch_ = nextEpoch();
        updated_.clear();
    }

    std::vector<Server> rows_;
    uint64_t epoch_ = nextEpoch();
    std::vector<size_t> updated_;
};

// Whether every record of a list has its ping, for a caller that asks after every event: a
// cursor over the leading records that have one, so that asking costs nothing per record. A
// ping, once measured, stays until the list changes as a whole, which starts the cursor again.
class AllPinged {
  public:
    bool operator()(const ServRows& rows) {
        if (rows.epoch() != epoch_) {
            epoch_ = rows.epoch();
            cursor_ = 0;
        }
        while (cursor_ < rows.size() && rows[cursor_].ping != -1)
            ++cursor_;
        return cursor_ == rows.size();
    }

  private:
    uint64_t epoch_ = 0;
    size_t cursor_ = 0;
};

} // namespace vandrel
