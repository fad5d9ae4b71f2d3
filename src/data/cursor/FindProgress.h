#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::data::cursor {

// What a find leaves for the next one: whether it matched, and, after a
// findNext that matched nothing, the keys it searched, so that a findFirst
// with the same text need not search them again.
//
// Invariant: a miss lives from the findNext that made it to the next find,
// which takes it whatever it does; it is used only for the same text while
// neither the cursor's keys nor the table have changed since its search began.
class FindProgress {
public:
    struct Miss {
        std::string text;
        std::int64_t scannedFrom;
        std::string changeStamp;
        std::uint64_t keysetChanges;
    };

    bool noMatch() const noexcept { return m_noMatch; }
    void setNoMatch(bool noMatch) noexcept { m_noMatch = noMatch; }

    // Every find begins here: the miss of the findNext before, if any.
    std::optional<Miss> takeMiss() noexcept {
        std::optional<Miss> miss = std::move(m_lastMiss);
        m_lastMiss.reset();
        return miss;
    }
    void remember(Miss miss) { m_lastMiss = std::move(miss); }

    // True while `miss` still tells where a search of `text` can stop; the
    // store's change stamp is asked only when text and keys agree.
    static bool stillHolds(const Miss& miss, std::string_view text, std::uint64_t keysetChanges,
                           const std::function<std::string()>& changeStamp) {
        return miss.text == text && miss.keysetChanges == keysetChanges &&
               miss.changeStamp == changeStamp();
    }

private:
    bool m_noMatch = false;
    std::optional<Miss> m_lastMiss;
};

// Searches the keys [low, high] with searchSpan(low, high), true when it
// found a match. With `between`, in spans sized to take about a few dozen
// milliseconds each whatever the keys' density, calling `between` after each.
bool searchInSpans(std::int64_t low, std::int64_t high, const std::function<void()>& between,
                   const std::function<bool(std::int64_t, std::int64_t)>& searchSpan);

} // namespace vantrel::data::cursor
