/*
 * Takes the seed from the clock, so settings made within one second share it.
 */
#include "input/GameSettings.h"

#include "vesk/platform/Platform.h"

namespace trenzel {

GameSettings::GameSettings() : seed(static_cast<std::int32_t>(vesk::calendarSeconds())) {}

} // namespace trenzel
