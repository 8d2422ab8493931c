// TRENZEL_TEST_DISPLAY: stage 4's elevators drawn under a real GL context: a floor slab rising
// and a VH slab that has risen and is sliding over. Writes family-elevators.png to render-shots/
// in the build folder for review.

#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/stage4/Elevator.h"
#include "content/tests/RenderFixture.h"

namespace trenzel::test {

namespace {

class ElevatorRenderTest : public ContentRenderTest {};

TEST_F(ElevatorRenderTest, ElevatorsRiseAndSlide)
{
    start();
    auto* v = new stage4::VElevator(vesk::vector4(80, 20, 40, 0), 120, 60);
    v->setPosition(vesk::vector4(-250, -220, 0, 1));
    auto* vh = new stage4::VHElevator(vesk::vector4(100, 25, 40, 0), 200, 60, -200, 80);
    vh->setPosition(vesk::vector4(250, -220, 0, 1));
    step(100);
    frame();
    const std::string dir = std::string(TRENZEL_BINARY_DIR) + "/render-shots";
    ::mkdir(dir.c_str(), 0755);
    EXPECT_TRUE(saveBackBuffer(dir + "/family-elevators.png"));
    const std::vector<unsigned char> rgb = backBufferRGB();
    SDL_GL_SwapBuffers();
    int lit = 0;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
        if (rgb[i] + rgb[i + 1] + rgb[i + 2] > 60)
            ++lit;
    EXPECT_GT(lit, 2000);
}

} // namespace

} // namespace trenzel::test
