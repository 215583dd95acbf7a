// The player's name as the game uses it: the stored "PlayerName" taken the way the name field
// takes typing (well-formed UTF-8 only, no control characters) and cut to the field's 16
// characters. Reading never changes the file: a longer or damaged stored name stays there whole
// until the player types a new one.
#pragma once

#include <string>

namespace PlayerName {

inline constexpr const char* kKey = "PlayerName";
inline constexpr int kMaxCharacters = 16;  // code points, the name field's limit

// The stored name as the field would hold it; empty when none is stored.
std::string stored();

}  // namespace PlayerName
