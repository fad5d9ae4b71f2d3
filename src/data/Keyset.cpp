#include "data/Keyset.h"

#include <algorithm>
#include <stdexcept>

namespace vantrel::data {

void Keyset::load(std::int64_t key) {
    if (runs_.empty() || key != back() + 1)
        runs_.push_back(Run{key, size_});
    ++size_;
}

std::size_t Keyset::runLength(std::size_t run) const {
    const std::size_t end = run + 1 < runs_.size() ? runs_[run + 1].startIndex : size_;
    return end - runs_[run].startIndex;
}

std::size_t Keyset::runOf(std::size_t index) const {
    if (index >= size_)
        throw std::out_of_range("Keyset: no row at that index");
    const auto after =
        std::upper_bound(runs_.begin(), runs_.end(), index,
                         [](std::size_t i, const Run& r) { return i < r.startIndex; });
    return static_cast<std::size_t>(after - runs_.begin()) - 1;
}

std::int64_t Keyset::at(std::size_t index) const {
    const Run& run = runs_[runOf(index)];
    return run.firstKey + static_cast<std::int64_t>(index - run.startIndex);
}

std::int64_t Keyset::back() const {
    const Run& run = runs_.back();
    return run.firstKey + static_cast<std::int64_t>(size_ - 1 - run.startIndex);
}

std::optional<std::size_t> Keyset::indexOf(std::int64_t key) const {
    const auto after =
        std::upper_bound(runs_.begin(), runs_.end(), key,
                         [](std::int64_t k, const Run& r) { return k < r.firstKey; });
    if (after == runs_.begin())
        return std::nullopt;
    const std::size_t run = static_cast<std::size_t>(after - runs_.begin()) - 1;
    const auto offset = static_cast<std::uint64_t>(key - runs_[run].firstKey);
    if (offset >= runLength(run))
        return std::nullopt;
    return runs_[run].startIndex + offset;
}

void Keyset::reach(std::size_t index) {
    if (index < reached_)
        return;
    reached_ = index + 1;
    addedBeyond_ = std::min(addedBeyond_, size_ - reached_);
}

void Keyset::append(std::int64_t key) {
    if (!empty() && key <= back())
        throw std::logic_error("Keyset: a new key must be above every other");
    load(key);
    ++addedBeyond_;
}

void Keyset::erase(std::size_t index) {
    if (index < reached_)
        --reached_;
    else if (index >= size_ - addedBeyond_)
        --addedBeyond_;

    std::size_t run = runOf(index);
    const std::size_t offset = index - runs_[run].startIndex;
    const std::size_t length = runLength(run);
    if (length == 1) {
        runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(run));
    } else if (offset == 0) {
        ++runs_[run].firstKey;
        ++run;
    } else if (offset == length - 1) {
        ++run;
    } else {
        // Split: the keys after the erased one start a run of their own.
        const Run tail{runs_[run].firstKey + static_cast<std::int64_t>(offset) + 1, index + 1};
        runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(run) + 1, tail);
        run += 1;
    }
    for (std::size_t r = run; r < runs_.size(); ++r)
        --runs_[r].startIndex;
    --size_;
}

Keyset Keyset::freshCopy() const {
    Keyset copy;
    copy.runs_ = runs_;
    copy.size_ = size_;
    return copy;
}

} // namespace vantrel::data
