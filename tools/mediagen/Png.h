#pragma once

#include <string>
#include <vector>

namespace trenzel::mediagen {

// Writes 8-bit RGBA rows (top first) as a PNG with fixed compression settings and no time chunk,
// so equal pixels give equal files. Throws std::runtime_error on failure.
void writePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba);

// Reads an 8-bit RGBA or RGB PNG into RGBA bytes; false when the file is not one.
bool readPng(const std::string& path, int& width, int& height, std::vector<unsigned char>& rgba);

} // namespace trenzel::mediagen
