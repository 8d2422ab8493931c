// TRENZEL_TEST_DISPLAY
#include "vesk/tests/GLTestWindow.h"

#include <sstream>

#include "config/Config.h"
#include "render/RenderStartup.h"
#include "media/VertexBufferObject.h"
#include "vesk/GLCapability.h"

using trenzel::Config;
using trenzel::VertexBufferObject;

namespace {

// Runs the rendering start-up against a real GL window and checks its two results: the text report
// and the capability switches. Each test fills a Config, passes it to initialiseRendering with a
// string stream, then compares the Config with the toolkit's global state. That state outlives a
// test, so TearDown puts it back for the next one.
class RenderStartupTest : public vesk::test::GLTest {
protected:
    void TearDown() override
    {
        VertexBufferObject::setBufferObjectsAllowed(false);
        vesk::setNpotTexturesAllowed(true);
        GLTest::TearDown();
    }
};

TEST_F(RenderStartupTest, WritesTheGLReportThenTheJoystickList)
{
    Config config("unused-config");
    std::ostringstream report;
    trenzel::initialiseRendering(config, report);
    const std::string text = report.str();
    // With a start position of 0, rfind can match only at index 0, so this is a prefix test.
    EXPECT_EQ(text.rfind("GL_VERSION:  ", 0), 0u);
    const std::size_t list = text.find("\n\n\njoystick\n");
    ASSERT_NE(list, std::string::npos);
    EXPECT_NE(text.find("GL_LINE_WIDTH_GRANULARITY:     "), std::string::npos);
    EXPECT_LT(text.find("GL_LINE_WIDTH_GRANULARITY:     "), list);
}

// Mesa's software renderer on a 32-bit surface offers everything: the options stay as the user
// set them, and the GL toolkit follows them.
TEST_F(RenderStartupTest, KeepsWhatTheMachineCanDo)
{
    ASSERT_EQ(SDL_GetVideoSurface()->format->BitsPerPixel, 32);
    // True runs first and leaves buffer objects allowed, so the false pass also proves that
    // start-up switches them off again.
    for (bool on : {true, false}) {
        Config config("unused-config");
        config.setShader(on);
        config.setVertexBuffer(on);
        std::ostringstream report;
        trenzel::initialiseRendering(config, report);
        EXPECT_EQ(config.shader(), on);
        EXPECT_EQ(config.vertexBuffer(), on);
        EXPECT_TRUE(config.npotUsable());
        EXPECT_EQ(VertexBufferObject::areBufferObjectsAllowed(), on);
        EXPECT_TRUE(vesk::areNpotTexturesAvailable());
        VertexBufferObject vbo(4, GL_V3F, 12, GL_STATIC_DRAW);
        // GL never gives a buffer object the name 0, so 0 here means none was created.
        EXPECT_EQ(vbo.getBufferName() != 0, on);
    }
}

// A cleared NPOT-usable flag stays cleared and makes frame buffers round up.
TEST_F(RenderStartupTest, ClearedNpotFlagReachesTheToolkit)
{
    Config config("unused-config");
    // Must come before start-up, which carries the flag over to the toolkit.
    config.setNpotUsable(false);
    std::ostringstream report;
    trenzel::initialiseRendering(config, report);
    EXPECT_FALSE(config.npotUsable());
    EXPECT_FALSE(vesk::areNpotTexturesAvailable());
}

} // namespace
