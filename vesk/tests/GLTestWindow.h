#pragma once
// One 640 × 480 SDL OpenGL window per test program (under Xvfb), with GLEW initialised, and a
// fixture that puts the GL state the tests rely on back to GL's defaults.

#include <GL/glew.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

// Xlib and Mesa's software driver keep allocations until exit; sanitizer builds would report
// them in every display test. The window is never closed, so the driver is still loaded (and
// named in the stacks) when the leak check runs. (Each test program has one source, so one
// definition.)
extern "C" __attribute__((used)) const char* __lsan_default_suppressions()
{
    return "leak:libX11.so\nleak:swrast_dri.so\nleak:libGLX_mesa.so\nleak:libLLVM\n";
}

namespace vesk::test {

constexpr int windowWidth = 640;
constexpr int windowHeight = 480;

inline void openGLWindow()
{
    static bool opened = false;
    if (opened)
        return;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) {
        ADD_FAILURE() << "SDL_Init: " << SDL_GetError();
        std::exit(1);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    if (SDL_SetVideoMode(windowWidth, windowHeight, 0, SDL_OPENGL) == nullptr) {
        ADD_FAILURE() << "SDL_SetVideoMode: " << SDL_GetError();
        std::exit(1);
    }
    if (glewInit() != GLEW_OK) {
        ADD_FAILURE() << "glewInit failed";
        std::exit(1);
    }
    opened = true;
}

class GLTest : public testing::Test {
protected:
    static void SetUpTestSuite() { openGLWindow(); }

    void SetUp() override
    {
        glViewport(0, 0, windowWidth, windowHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDisable(GL_FOG);
        glDepthMask(GL_TRUE);
        glColor4f(1, 1, 1, 1);
        glBindTexture(GL_TEXTURE_2D, 0);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        while (glGetError() != GL_NO_ERROR) {
        }
    }

    void TearDown() override { EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)); }

    // RGB of the back-buffer pixel at (x, y), y from the bottom as in GL (the window has no
    // alpha channel).
    static std::vector<unsigned char> pixelAt(int x, int y)
    {
        std::vector<unsigned char> rgb(3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        return rgb;
    }
};

} // namespace vesk::test
