/*
 * Reads the stored name through the same filter and length limit as typing.
 */
#include "match/PlayerName.h"

#include "engine/Settings.h"
#include "engine/UI.h"

namespace PlayerName {

std::string stored() { return engine::Utf8::typeable(engine::Settings::getString(kKey, ""), kMaxCharacters); }

}  // namespace PlayerName
