/*
 * Reports what GL and SDL offer and decides which rendering options may stay on. Functions that
 * ask the context gather plain values, and the decisions work on those values alone: the
 * isDriverUsable that takes strings, degradeRenderOptions and the two verdicts can run without a
 * context. At start-up the result of queryGLCapabilities is meant to feed degradeRenderOptions.
 * The one piece of changeable shared state is npotAllowed, which affects areNpotTexturesAvailable
 * but not the capability queries.
 */
#include "vesk/GLCapability.h"

#include <GL/glew.h>
#include <SDL/SDL.h>
#include <boost/regex.hpp>

#include <iostream>

namespace vesk {

namespace {

// glGetString gives null on an error, for example without a context, and a std::string must not be
// built from null. The empty string returned instead matches neither pattern in isDriverUsable,
// which then answers true.
std::string glString(GLenum name)
{
    const GLubyte* text = glGetString(name);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

// A version field; absurdly long ones saturate instead of overflowing.
long long versionNumber(const std::string& digits)
{
    long long value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        // Checked after each digit, so value is at most 1000000000 before the next multiplication
        // and cannot overflow. The characters must be digits, which the capture groups in
        // isDriverUsable ensure.
        if (value > 1000000000LL)
            return 1000000000LL;
    }
    return value;
}

bool npotAllowed = true;

} // namespace

void dumpGLInfo(std::ostream& out)
{
    out << "GL_VERSION:  " << glString(GL_VERSION) << '\n';
    out << "GL_RENDERER: " << glString(GL_RENDERER) << '\n';
    out << "GL_VENDOR:   " << glString(GL_VENDOR) << '\n';
    out << '\n';

    // GL returns the names as one string separated by spaces; turning the spaces into line ends
    // lists one per line.
    std::string extensions = glString(GL_EXTENSIONS);
    for (char& c : extensions) {
        if (c == ' ')
            c = '\n';
    }
    out << "GL_EXTENSIONS:\n" << extensions << '\n';

    static const struct {
        const char* label;
        GLenum name;
    } integerLimits[] = {
        {"GL_MAX_ATTRIB_STACK_DEPTH:     ", GL_MAX_ATTRIB_STACK_DEPTH},
        {"GL_MAX_CLIP_PLANES:            ", GL_MAX_CLIP_PLANES},
        {"GL_MAX_EVAL_ORDER:             ", GL_MAX_EVAL_ORDER},
        {"GL_MAX_LIGHTS:                 ", GL_MAX_LIGHTS},
        {"GL_MAX_LIST_NESTING:           ", GL_MAX_LIST_NESTING},
        {"GL_MAX_MODELVIEW_STACK_DEPTH:  ", GL_MAX_MODELVIEW_STACK_DEPTH},
        {"GL_MAX_NAME_STACK_DEPTH:       ", GL_MAX_NAME_STACK_DEPTH},
        {"GL_MAX_PIXEL_MAP_TABLE:        ", GL_MAX_PIXEL_MAP_TABLE},
        {"GL_MAX_PROJECTION_STACK_DEPTH: ", GL_MAX_PROJECTION_STACK_DEPTH},
        {"GL_MAX_TEXTURE_SIZE:           ", GL_MAX_TEXTURE_SIZE},
        {"GL_MAX_TEXTURE_STACK_DEPTH:    ", GL_MAX_TEXTURE_STACK_DEPTH},
    };
    for (const auto& limit : integerLimits) {
        GLint value = 0;
        glGetIntegerv(limit.name, &value);
        out << limit.label << value << '\n';
    }
    // This query writes two integers, so it cannot go through the table loop, which has room for
    // one.
    GLint dims[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
    out << "GL_MAX_VIEWPORT_DIMS:          " << dims[0] << ' ' << dims[1] << '\n';
    GLint subpixel = 0;
    glGetIntegerv(GL_SUBPIXEL_BITS, &subpixel);
    out << "GL_SUBPIXEL_BITS:              " << subpixel << '\n';

    GLfloat range[2] = {0.0f, 0.0f};
    GLfloat granularity = 0.0f;
    glGetFloatv(GL_POINT_SIZE_RANGE, range);
    out << "GL_POINT_SIZE_RANGE:           " << range[0] << ' ' << range[1] << '\n';
    glGetFloatv(GL_POINT_SIZE_GRANULARITY, &granularity);
    out << "GL_POINT_GRANULARITY:          " << granularity << '\n';
    glGetFloatv(GL_LINE_WIDTH_RANGE, range);
    out << "GL_LINE_WIDTH_RANGE:           " << range[0] << ' ' << range[1] << '\n';
    glGetFloatv(GL_LINE_WIDTH_GRANULARITY, &granularity);
    out << "GL_LINE_WIDTH_GRANULARITY:     " << granularity << '\n';
    out << "\n\n";
}

void dumpGLInfo() { dumpGLInfo(std::cout); }

void writeJoystickList(std::ostream& out, const std::vector<std::string>& names)
{
    out << "joystick\n";
    for (std::size_t i = 0; i < names.size(); ++i)
        out << "Joystick " << i << ": " << names[i] << '\n';
}

void dumpJoystickList(std::ostream& out)
{
    std::vector<std::string> names;
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        const char* name = SDL_JoystickName(i);
        // A joystick without a name still gets an entry, so the printed numbers stay equal to
        // SDL's indices.
        names.push_back(name != nullptr ? name : "");
    }
    writeJoystickList(out, names);
}

void dumpJoystickList() { dumpJoystickList(std::cout); }

bool isDriverUsable(const std::string& renderer, const std::string& version)
{
    static const boost::regex radeon("Radeon");
    static const boost::regex numbers("(\\d+)\\.(\\d+)\\.(\\d+)");
    // The search is case-sensitive and matches anywhere in the renderer string; every other
    // renderer passes without its version being looked at.
    if (!boost::regex_search(renderer, radeon))
        return true;
    boost::smatch match;
    // A version without three dotted numbers, such as "1.4", cannot be judged and counts as
    // usable.
    if (!boost::regex_search(version, match, numbers))
        return true;
    const long long major = versionNumber(match[1].str());
    const long long minor = versionNumber(match[2].str());
    const long long release = versionNumber(match[3].str());
    // Compares field by field as numbers: 2.0.6645 and 2.1.0 pass, 2.0.6644 and 1.5.9000 do not.
    // As text, "10000" would sort below "6644".
    return major > 2 || (major == 2 && minor > 0) || (major == 2 && minor == 0 && release > 6644);
}

bool isDriverUsable() { return isDriverUsable(glString(GL_RENDERER), glString(GL_VERSION)); }

namespace {

bool hasShaderExtensions()
{
    // These GLEW flags are filled in by glewInit and read as false before it.
    return GLEW_ARB_shading_language_100 && GLEW_ARB_shader_objects && GLEW_ARB_vertex_shader &&
           GLEW_ARB_fragment_shader && GLEW_EXT_framebuffer_object;
}

} // namespace

bool isShaderSupported() { return isDriverUsable() && hasShaderExtensions(); }

bool isNpotSupported() { return isDriverUsable() && GLEW_ARB_texture_non_power_of_two; }

bool isVertexBufferSupported() { return GLEW_VERSION_1_5; }

// Unlike isNpotSupported() this leaves out the driver check, so an unusable driver is only
// respected here after setNpotTexturesAllowed(false).
bool areNpotTexturesAvailable() { return npotAllowed && GLEW_ARB_texture_non_power_of_two; }

void setNpotTexturesAllowed(bool allowed) { npotAllowed = allowed; }

// Records the raw answers without combining them; degradeRenderOptions weighs them against each
// other.
GLCapabilities queryGLCapabilities(int bitsPerPixel)
{
    GLCapabilities caps;
    caps.driverUsable = isDriverUsable();
    caps.shaderExtensions = hasShaderExtensions();
    caps.npotExtension = GLEW_ARB_texture_non_power_of_two;
    caps.openGL15 = GLEW_VERSION_1_5;
    caps.bitsPerPixel = bitsPerPixel;
    return caps;
}

RenderOptions degradeRenderOptions(const RenderOptions& wanted, const GLCapabilities& caps)
{
    RenderOptions result = wanted;
    // With a usable driver and all extensions but a 16-bit display, only the shader goes off; the
    // colour depth has no say in the other two options.
    if (!caps.driverUsable || !caps.shaderExtensions || caps.bitsPerPixel != 32)
        result.shader = false;
    if (!caps.driverUsable || !caps.npotExtension)
        result.npotUsable = false;
    if (!caps.openGL15)
        result.vertexBuffer = false;
    return result;
}

OptionVerdict verdictForShader(bool shaderSupported, int bitsPerPixel)
{
    OptionVerdict verdict;
    // Missing support is tested first, so an unsupported system at 16 bits gets the error and not
    // the milder warning.
    if (!shaderSupported) {
        verdict.keepOn = false;
        verdict.caption = L"error";
        verdict.text = L"未対応の環境のようです。\n"
                       L"この機能を使用するにはOpenGL2.0およびGL_EXT_framebuffer_object拡張に対応している必要があります。";
    } else if (bitsPerPixel != 32) {
        // keepOn stays true here: the user is warned about slow shaders but keeps the option,
        // whereas degradeRenderOptions switches it off for the same depth.
        verdict.caption = L"warning";
        verdict.text = L"画面の色が32bitではありません。\n"
                       L"32bitカラーでない状態でシェーダを使う場合、極端に動作が遅くなる可能性があります。\n"
                       L"32bitカラーにするか、フルスクリーンモードにすることで対処可能です。";
    }
    return verdict;
}

OptionVerdict verdictForVertexBuffer(bool vertexBufferSupported)
{
    OptionVerdict verdict;
    if (!vertexBufferSupported) {
        verdict.keepOn = false;
        verdict.caption = L"error";
        verdict.text = L"未対応の環境のようです。\nこの機能を使用するにはOpenGL1.5に対応している必要があります。";
    }
    // When supported, the untouched defaults mean keep the option on and show no dialog.
    return verdict;
}

} // namespace vesk
