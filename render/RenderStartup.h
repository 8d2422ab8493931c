#pragma once
// The GL part of the application's start-up, right after the window and its GL context exist.

#include <iosfwd>

namespace trenzel {

class Config;

// Initialises GLEW; writes the GL report and the joystick list to `report`; then switches off,
// in memory, what this machine cannot do: "shader" (driver check, shader extensions and a
// 32-bit video surface), the NPOT-usable flag (driver check and ARB_texture_non_power_of_two)
// and "vertex_buffer" (OpenGL 1.5). The GL toolkit follows the result: frame buffer objects
// round their sizes up without NPOT, and vertex buffers live in GL buffers only with
// "vertex_buffer" on. Needs SDL's joystick subsystem for the list.
void initialiseRendering(Config& config, std::ostream& report);

} // namespace trenzel
