// The reward a finished match leaves for the progression screen: index 0 after a won match,
// 1 after a lost one. It lives for the run (not in the stored settings): a reward is claimed
// on the screen that follows the match, or not at all.
#pragma once

#include <optional>

class PendingReward {
public:
    static void offer(int rewardIndex) { index_ = rewardIndex; }
    // The reward on offer, once: taking it leaves none.
    static std::optional<int> take() {
        const std::optional<int> r = index_;
        index_.reset();
        return r;
    }
    static bool any() { return index_.has_value(); }
    static void clear() { index_.reset(); }

private:
    static inline std::optional<int> index_;
};
