#pragma once
// Platform part of the toolkit: where the default font lives.

#include <string>

namespace sgui {

// The file of the default face, one with Japanese glyphs; empty when the system has none.
std::string findDefaultFontPath();

} // namespace sgui
