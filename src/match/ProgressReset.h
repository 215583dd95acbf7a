// Starting over: the stored progress (levels, the stadium look, the best score, the XP and the
// unlocked map) goes back to a first launch, its backup with it. The player's switches and any
// key this version does not know stay; the name stays unless the player asks to clear it too.
#pragma once

#include <array>

class ProgressReset {
public:
    static constexpr std::array<const char*, 5> kProgressKeys = {"TotalLevel", "CurrentLevel", "BestScore",
                                                                 "curMapIndex", "curXp"};
    static constexpr const char* kNameKey = "PlayerName";

    // Deletes the progress keys (and the name when `clearName`) and saves at once, the backup
    // becoming a copy of the new file. False when the store could not be written.
    static bool Reset(bool clearName);
};
