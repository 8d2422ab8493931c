#pragma once

#include <string>
#include <vector>

namespace trenzel::mediagen {

// File names of the pieces ("title.ogg", "stage1.ogg" ... "stage5.ogg", "boss.ogg").
std::vector<std::string> musicNames();

// Composes, renders and encodes one piece to dir + "/" + name; throws on an unknown name.
void writeMusic(const std::string& name, const std::string& dir);

} // namespace trenzel::mediagen
