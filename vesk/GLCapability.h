#pragma once
// What the GL implementation offers: the report written at start-up, the driver and extension
// checks, and which rendering options they leave on. Everything that asks GL needs a current
// context with GLEW initialised.

#include <iosfwd>
#include <string>
#include <vector>

namespace vesk {

// The GL description: version, renderer, vendor, the extensions one per line and the limits.
void dumpGLInfo(std::ostream& out);
void dumpGLInfo();
// "joystick" and one line "Joystick %d: %s" per joystick SDL knows (the joystick subsystem must
// be initialised).
void dumpJoystickList(std::ostream& out);
void dumpJoystickList();
void writeJoystickList(std::ostream& out, const std::vector<std::string>& names);

// False only for a Radeon whose GL version is 2.0.6644 or older: its shaders and
// non-power-of-two textures do not work.
bool isDriverUsable(const std::string& renderer, const std::string& version);
bool isDriverUsable();
// The driver check plus ARB_shading_language_100, ARB_shader_objects, ARB_vertex_shader,
// ARB_fragment_shader and EXT_framebuffer_object.
bool isShaderSupported();
// The driver check plus ARB_texture_non_power_of_two.
bool isNpotSupported();
// OpenGL 1.5.
bool isVertexBufferSupported();

// Whether textures may have sides that are not powers of two: the driver offers
// ARB_texture_non_power_of_two and nobody switched it off. The frame buffer objects round
// their sizes up otherwise.
bool areNpotTexturesAvailable();
// The application switches it off when it clears its NPOT-usable flag.
void setNpotTexturesAllowed(bool allowed);

struct GLCapabilities {
    bool driverUsable = true;
    bool shaderExtensions = false;  // the five extensions of isShaderSupported
    bool npotExtension = false;     // ARB_texture_non_power_of_two
    bool openGL15 = false;
    int bitsPerPixel = 0;           // of the video surface
};
// From the current context; the colour depth is the caller's (SDL's video surface).
GLCapabilities queryGLCapabilities(int bitsPerPixel);

struct RenderOptions {
    bool shader = false;        // "shader"
    bool npotUsable = true;     // run-time flag, never saved
    bool vertexBuffer = false;  // "vertex_buffer"
};
// The start-up decision: "shader" goes off unless the driver is usable, the shader extensions
// are there and the display runs at 32 bits per pixel; NPOT-usable goes off unless the driver
// is usable and offers ARB_texture_non_power_of_two; "vertex_buffer" goes off without OpenGL
// 1.5. Nothing is switched on.
RenderOptions degradeRenderOptions(const RenderOptions& wanted, const GLCapabilities& caps);

// What the settings dialog does when the user switches an option on: keep it on or switch it
// back off, and show a message dialog with this caption and text (none when caption is null).
struct OptionVerdict {
    bool keepOn = true;
    const wchar_t* caption = nullptr;
    const wchar_t* text = nullptr;
};
OptionVerdict verdictForShader(bool shaderSupported, int bitsPerPixel);
OptionVerdict verdictForVertexBuffer(bool vertexBufferSupported);

} // namespace vesk
