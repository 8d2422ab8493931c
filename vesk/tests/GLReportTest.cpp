// TRENZEL_TEST_DISPLAY
#include "vesk/tests/GLTestWindow.h"

#include <sstream>
#include <string>
#include <vector>

#include "vesk/GLCapability.h"

using namespace vesk;

namespace {

using GLReportTest = vesk::test::GLTest;

// A final newline adds no line of its own: "a\n\n" gives "a" and one empty line, not two.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Call this only with the fixture's window open and a valid name: glGetString returns null on an
// error, and a std::string must not be built from null.
std::string glText(GLenum name) { return reinterpret_cast<const char*>(glGetString(name)); }

TEST_F(GLReportTest, DescribesTheImplementationLineByLine)
{
    std::ostringstream out;
    dumpGLInfo(out);
    const std::string text = out.str();
    // For a shorter text the subtraction below would wrap around and substr would throw.
    ASSERT_GE(text.size(), 3u);
    EXPECT_EQ(text.substr(text.size() - 3), "\n\n\n") << "two empty lines at the end";
    const std::vector<std::string> lines = linesOf(text);

    // The fixed indexes below are not bounds-checked, so a short report has to end the test here.
    ASSERT_GT(lines.size(), 5u);
    EXPECT_EQ(lines[0], "GL_VERSION:  " + glText(GL_VERSION));
    EXPECT_EQ(lines[1], "GL_RENDERER: " + glText(GL_RENDERER));
    EXPECT_EQ(lines[2], "GL_VENDOR:   " + glText(GL_VENDOR));
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "GL_EXTENSIONS:");

    // One extension per line, in GL's order (a trailing blank gives one more empty line).
    std::string extensions = glText(GL_EXTENSIONS);
    for (char& c : extensions)
        if (c == ' ')
            c = '\n';
    // The added newline makes a trailing blank visible: "a b " becomes "a\nb\n\n" and splits into
    // a, b and an empty line, where "a\nb\n" would lose the empty one.
    const std::vector<std::string> expected = linesOf(extensions + "\n");
    std::size_t at = 5;
    for (const std::string& name : expected) {
        ASSERT_LT(at, lines.size());
        EXPECT_EQ(lines[at++], name);
    }
    // With a nearly empty extension string the loop above would pass while comparing next to
    // nothing.
    EXPECT_GT(expected.size(), 20u);

    GLint lightCount = 0, textureSize = 0, dims[2] = {0, 0};
    glGetIntegerv(GL_MAX_LIGHTS, &lightCount);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureSize);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
    // A stream writes a float 1 as "1", as the report is expected to; std::to_string would give
    // "1.000000".
    std::ostringstream lineWidth;
    GLfloat range[2];
    glGetFloatv(GL_LINE_WIDTH_RANGE, range);
    lineWidth << range[0] << ' ' << range[1];
    const std::vector<std::string> limits(lines.begin() + static_cast<std::ptrdiff_t>(at), lines.end());
    // Each label is padded to 31 characters, so every value starts at column 31.
    const std::vector<std::string> labels = {
        "GL_MAX_ATTRIB_STACK_DEPTH:     ", "GL_MAX_CLIP_PLANES:            ", "GL_MAX_EVAL_ORDER:             ",
        "GL_MAX_LIGHTS:                 ", "GL_MAX_LIST_NESTING:           ", "GL_MAX_MODELVIEW_STACK_DEPTH:  ",
        "GL_MAX_NAME_STACK_DEPTH:       ", "GL_MAX_PIXEL_MAP_TABLE:        ", "GL_MAX_PROJECTION_STACK_DEPTH: ",
        "GL_MAX_TEXTURE_SIZE:           ", "GL_MAX_TEXTURE_STACK_DEPTH:    ", "GL_MAX_VIEWPORT_DIMS:          ",
        "GL_SUBPIXEL_BITS:              ", "GL_POINT_SIZE_RANGE:           ", "GL_POINT_GRANULARITY:          ",
        "GL_LINE_WIDTH_RANGE:           ", "GL_LINE_WIDTH_GRANULARITY:     ",
    };
    // 17 labels plus the two empty lines that linesOf makes of the closing newlines.
    ASSERT_EQ(limits.size(), labels.size() + 2);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i].size(), 31u);
        EXPECT_EQ(limits[i].substr(0, 31), labels[i]);
    }
    // The indexes are positions in labels, so adding or moving a label shifts them: 3 is
    // GL_MAX_LIGHTS, 9 the texture size, 11 the viewport dimensions and 15 the line width range.
    EXPECT_EQ(limits[3].substr(31), std::to_string(lightCount));
    EXPECT_EQ(limits[9].substr(31), std::to_string(textureSize));
    EXPECT_EQ(limits[11].substr(31), std::to_string(dims[0]) + " " + std::to_string(dims[1]));
    EXPECT_EQ(limits[15].substr(31), lineWidth.str());
    EXPECT_EQ(limits[17], "");
    EXPECT_EQ(limits[18], "");
}

// Under Xvfb there is no joystick; the list is then only its heading.
TEST_F(GLReportTest, JoystickListOfThisMachine)
{
    std::ostringstream out;
    dumpJoystickList(out);
    std::vector<std::string> names;
    // SDL may have no name for a device and return null, which push_back could not turn into a
    // string; an empty name takes its place.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        names.push_back(SDL_JoystickName(i) ? SDL_JoystickName(i) : "");
    std::ostringstream expected;
    writeJoystickList(expected, names);
    EXPECT_EQ(out.str(), expected.str());
    EXPECT_EQ(out.str().substr(0, 9), "joystick\n");
}

// Mesa's software renderer offers everything the game can use.
TEST_F(GLReportTest, SoftwareRendererPassesEveryCheck)
{
    EXPECT_TRUE(isDriverUsable());
    EXPECT_TRUE(isShaderSupported());
    EXPECT_TRUE(isNpotSupported());
    EXPECT_TRUE(isVertexBufferSupported());
    const GLCapabilities caps = queryGLCapabilities(32);
    EXPECT_TRUE(caps.driverUsable && caps.shaderExtensions && caps.npotExtension && caps.openGL15);
    EXPECT_TRUE(areNpotTexturesAvailable());
    setNpotTexturesAllowed(false);
    EXPECT_FALSE(areNpotTexturesAvailable());
    EXPECT_TRUE(isNpotSupported()) << "switching textures off does not change what the driver offers";
    // The switch outlasts this test, so it is put back for whatever runs later in the same
    // program. EXPECT checks do not return early, so this line is reached even after one has
    // failed.
    setNpotTexturesAllowed(true);
}

} // namespace
