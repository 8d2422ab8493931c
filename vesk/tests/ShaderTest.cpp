// TRENZEL_TEST_DISPLAY
#include "vesk/tests/GLTestWindow.h"

#include <stdexcept>
#include <string>

#include "vesk/ProgramObject.h"
#include "vesk/ShaderObject.h"
#include "vesk/tests/TempDir.h"

using namespace vesk;
using vesk::test::writeFile;

namespace {

// Builds small GLSL programs from files in a temporary directory and checks the pixels they draw,
// the text they log and the exceptions they raise. Sources go through file() to disk, the shader
// objects load them by path, and colourProgram() attaches and links a pair. A test then enables
// the program, sets its uniforms, fills the viewport and reads a pixel back. Failures take two
// forms: a missing file or uniform is logged and work continues, while a compile or link error
// throws.
const char* const passThrough = "void main() { gl_Position = ftransform(); }\n";
// The uniform has to contribute to the output, because a GLSL linker may drop an unused one and
// its look-up would then give -1.
const char* const uniformColour = "uniform vec4 color;\nvoid main() { gl_FragColor = color; }\n";

class ShaderTest : public vesk::test::GLTest {
protected:
    // Returns the full path, ready for a shader constructor. Reusing a name within one test
    // overwrites the earlier file.
    std::string file(const std::string& name, const std::string& source)
    {
        const std::string path = dir_ / name;
        writeFile(path, source);
        return path;
    }

    // The temporary Refs die at once, so the program's own references keep the shaders alive.
    // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value.
    Ref<ProgramObject> colourProgram()
    {
        Ref<ProgramObject> program(new ProgramObject);
        program->attach(Ref<ShaderObject>(new VertexShader(file("pass.vsh", passThrough))));
        program->attach(Ref<ShaderObject>(new FragmentShader(file("colour.fsh", uniformColour))));
        EXPECT_TRUE(program->link());
        return program;
    }

    // A quad over the whole viewport with the identity matrices.
    static void fillViewport()
    {
        // Untransformed, the corners at -1 and 1 are the edges of clip space, so every pixel of
        // the viewport is covered. They run counter-clockwise, GL's default for a front face.
        glBegin(GL_QUADS);
        glVertex2f(-1, -1);
        glVertex2f(1, -1);
        glVertex2f(1, 1);
        glVertex2f(-1, 1);
        glEnd();
    }

    vesk::test::TempDir dir_;
};

TEST_F(ShaderTest, LinkedProgramDrawsWithItsUniform)
{
    Ref<ProgramObject> program = colourProgram();
    // A glUniform call writes to the program in use, so the program is enabled before its uniform
    // is set.
    program->enable();
    program->setUniform("color", 0.0f, 1.0f, 0.0f, 1.0f);
    fillViewport();
    program->disable();
    // Components of exactly 0 and 1 become the bytes 0 and 255 without rounding, which allows an
    // exact comparison.
    EXPECT_EQ(pixelAt(320, 240), (std::vector<unsigned char>{0, 255, 0}));
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
}

// Each look-up of a name the program does not use writes one line, and drawing carries on.
TEST_F(ShaderTest, MissingUniformLogsOneLinePerLookUpAndDrawingGoesOn)
{
    Ref<ProgramObject> program = colourProgram();
    program->enable();
    // Capturing starts after linking, so the log holds only what the look-ups below write.
    testing::internal::CaptureStderr();
    EXPECT_EQ(program->getUniformLocation("bloom"), -1);
    // Looks the name up again, hence the second identical line expected in the log. The existing
    // uniform set next adds none.
    program->setUniform("bloom", 0.5f);
    program->setUniform("color", 1.0f, 0.0f, 1.0f, 1.0f);
    const std::string log = testing::internal::GetCapturedStderr();
    fillViewport();
    program->disable();

    const std::string line = "ProgramObject::getUniformLocation(): no such uniform named bloom\n";
    EXPECT_EQ(log, line + line);
    EXPECT_EQ(pixelAt(10, 10), (std::vector<unsigned char>{255, 0, 255}));
}

TEST_F(ShaderTest, CompileErrorThrowsWithFileNameAndLog)
{
    const std::string path = file("broken.fsh", "void main() { gl_FragColor = undefinedThing; }\n");
    try {
        FragmentShader shader(path);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        // Only this prefix is fixed. The info log after the newline is worded by the GL driver, so
        // the test asks just that it is not empty.
        const std::string prefix = "ShaderObject::compile(): cannot compile shader: " + path + "\n";
        const std::string what = e.what();
        EXPECT_EQ(what.substr(0, prefix.size()), prefix);
        EXPECT_GT(what.size(), prefix.size()) << "the info log is missing";
    }
}

// A missing file is only reported; the shader exists, uncompiled.
TEST_F(ShaderTest, MissingFileIsLoggedAndTheShaderStaysUncompiled)
{
    const std::string path = dir_ / "none.vsh";
    testing::internal::CaptureStderr();
    VertexShader shader(path);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ShaderObject::ShaderObject(): cannot open file: " + path + "\n");
    EXPECT_NE(shader.getHandle(), 0u);
    EXPECT_FALSE(shader.isCompiled());
    EXPECT_EQ(shader.getFileName(), path);
}

TEST_F(ShaderTest, ShaderKeepsItsSource)
{
    VertexShader shader(file("pass.vsh", passThrough));
    EXPECT_TRUE(shader.isCompiled());
    EXPECT_EQ(shader.getSource(), passThrough);
}

TEST_F(ShaderTest, LinkErrorThrowsAndWritesTheLog)
{
    ProgramObject program;
    program.attach(Ref<ShaderObject>(new VertexShader(file("pass.vsh", passThrough))));
    // Compiles, but the function it calls is defined nowhere.
    program.attach(Ref<ShaderObject>(
        new FragmentShader(file("unresolved.fsh", "vec4 elsewhere();\nvoid main() { gl_FragColor = elsewhere(); }\n"))));
    // Starts once both shaders have compiled, so that the captured text is what link() itself
    // wrote.
    testing::internal::CaptureStderr();
    try {
        program.link();
        // The capture must also be ended when nothing is thrown, since googletest allows only one
        // stderr capture at a time.
        testing::internal::GetCapturedStderr();
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        const std::string log = testing::internal::GetCapturedStderr();
        const std::string prefix = "ProgramObject::link(): cannot link program object";
        const std::string what = e.what();
        // Fatal on purpose: with a message shorter than the prefix, the substr() calls below would
        // throw std::out_of_range.
        ASSERT_EQ(what.substr(0, prefix.size()), prefix);
        EXPECT_FALSE(what.substr(prefix.size()).empty());
        // The info log must appear twice with the same text: after the prefix in the exception,
        // and on stderr followed by a newline.
        EXPECT_EQ(log, what.substr(prefix.size()) + "\n");
    }
}

TEST_F(ShaderTest, ProgramKeepsItsShadersAlive)
{
    Ref<ShaderObject> shader(new VertexShader(file("pass.vsh", passThrough)));
    {
        ProgramObject program;
        program.attach(shader);
        // One reference is the local Ref and the other is the program's. When the program is
        // destroyed the count falls back to 1, so the shader outlives it.
        EXPECT_EQ(shader->refCount(), 2);
        ASSERT_EQ(program.getShaders().size(), 1u);
        EXPECT_EQ(program.getShaders()[0], shader);
    }
    EXPECT_EQ(shader->refCount(), 1);
}

} // namespace
