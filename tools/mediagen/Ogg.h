#pragma once

#include <string>
#include <vector>

namespace trenzel::mediagen {

// Encodes interleaved stereo samples (44100 Hz, -1..1) as Ogg Vorbis at a fixed VBR quality, with a
// fixed stream serial and no date in the comments: the same samples give the same file.
void writeOgg(const std::string& path, const std::vector<float>& left, const std::vector<float>& right,
              int serial, const std::string& title);

} // namespace trenzel::mediagen
