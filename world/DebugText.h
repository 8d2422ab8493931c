#pragma once
// One line of an object's debug text, printf-style.

#include <string>

namespace trenzel {

std::string debugText(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace trenzel
