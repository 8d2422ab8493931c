#include "render/LineWalks.h"

#include <GL/glew.h>

#include "vesk/FrameBufferObject.h"
#include "vesk/Random.h"
#include "vesk/ScreenMatrix.h"

namespace trenzel {

namespace {

constexpr int walkCount = 5;
constexpr int walkSteps = 250;
constexpr float turnChance = 0.05f;

} // namespace

PaintedLineTexture::PaintedLineTexture(int width, int height, const LineWalkRule& rule)
    : buffer_(new vesk::FrameBufferObject(width, height, GL_COLOR_BUFFER_BIT))
{
    vesk::FrameBufferObject& buffer = *buffer_;
    buffer.enable();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    {
        vesk::ScreenMatrix pixels(static_cast<float>(width), static_cast<float>(height));
        glDisable(GL_LIGHTING);
        glColor4f(0, 0, 0, 1);
        glLineWidth(3);
        for (int walk = 0; walk < walkCount; ++walk) {
            float x = 0, y = 0, dx = 1, dy = 0;
            glBegin(GL_LINE_STRIP);
            glVertex2f(x, y);
            for (int step = 0; step < walkSteps; ++step) {
                x += dx;
                y += dy;
                glVertex2f(x, y);
                if (vesk::lineRandom() < turnChance) {
                    const vesk::vector2& heading = vesk::lineRandom() < rule.firstChance ? rule.first : rule.other;
                    dx = heading.x;
                    dy = heading.y;
                }
            }
            glEnd();
        }
        glLineWidth(1);
        glColor4f(1, 1, 1, 1);
        glEnable(GL_LIGHTING);
    }
    buffer.disable();
}

PaintedLineTexture::~PaintedLineTexture() = default;

void PaintedLineTexture::bind() { glBindTexture(GL_TEXTURE_2D, buffer_->getTexture()); }

void PaintedLineTexture::unbind() { glBindTexture(GL_TEXTURE_2D, 0); }

} // namespace trenzel
