#pragma once
// The music the stage scripts start and fade. Silent without a resource manager or a device.

#include <string>

#include "vesk/Object.h"

namespace trenzel {

class IMusic;

// Loads the piece and plays it endlessly; the caller keeps the returned piece while it plays.
vesk::Ref<IMusic> playStageMusic(const std::string& name);

} // namespace trenzel
