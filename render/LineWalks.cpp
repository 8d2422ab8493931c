/*
 * Makes line patterns from random walks, either painted once into a texture or kept alive as a
 * moving strip of points. Both kinds turn with the same small chance per step. How many random
 * numbers they take depends on the numbers themselves, as a second one is drawn only when a turn
 * comes up.
 */
#include "render/LineWalks.h"

#include <GL/glew.h>

#include <utility>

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
                // A walk takes 250 numbers plus one for each turn, about 12 on average. Adding or
                // reordering draws changes every later line.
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

// The count is cast to an unsigned size, so it must not be negative; zero gives a walk without
// points that still updates.
Lines::Lines(int count, float step, std::function<float()> random)
    : points_(static_cast<std::size_t>(count), vesk::vector2(0, 0)), velocity_(step, 0), step_(step),
      random_(random ? std::move(random) : std::function<float()>(vesk::lineRandom))
{
}

void Lines::update()
{
    ++frame_;
    // Runs from the tail to the head so that each point takes its neighbour's old place. The other
    // way round, the head's place would be copied into all of them.
    for (std::size_t i = points_.size(); i-- > 1;)
        points_[i] = points_[i - 1];
    if (!points_.empty())
        points_[0] = vesk::vector2(points_[0].x + velocity_.x, points_[0].y + velocity_.y);
    // The reset comes after the move, so frame 320 ends with every point at the origin, while the
    // velocity is kept.
    if (frame_ % resetPeriod == 0)
        for (vesk::vector2& p : points_)
            p = vesk::vector2(0, 0);
    if (random_() < turnChance)
        velocity_ = random_() < 0.5f ? vesk::vector2(step_, 0) : vesk::vector2(0, step_);
}

void Lines::draw() const
{
    const float count = static_cast<float>(points_.size());
    glBegin(GL_LINE_STRIP);
    for (std::size_t i = 0; i < points_.size(); ++i) {
        // Four points get 0, 0.25, 0.5 and 0.75, so the head is fully black and no point reaches
        // 1.
        const float t = static_cast<float>(i) / count;
        glColor4f(t, t, t, t);
        glVertex2f(points_[i].x, points_[i].y);
    }
    glEnd();
    glColor4f(1, 1, 1, 1);
}

void PaintedLineTexture::bind() { glBindTexture(GL_TEXTURE_2D, buffer_->getTexture()); }

void PaintedLineTexture::unbind() { glBindTexture(GL_TEXTURE_2D, 0); }

} // namespace trenzel
