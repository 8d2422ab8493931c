/*
 * Lays out a shaft of cubes, moves it every frame under a circling camera, and draws it with live
 * line textures that leave glowing trails. The constructor settles each cube's place, speed and
 * texture index; onUpdate() then moves the cubes, the camera and the line walks. drawShaderPath()
 * repaints the textures from the walks first, then hands the glow a callback that draws the cubes
 * in one batch per texture.
 */
#include "render/Stage3Background.h"

#include <GL/glew.h>

#include <cmath>

#include "vesk/FrameBufferObject.h"
#include "vesk/MatrixSaver.h"
#include "vesk/Random.h"
#include "vesk/ScreenMatrix.h"
#include "vesk/matrix44.h"
#include "world/IGame.h"
#include "world/ObjectDraw.h"

namespace trenzel::stage3 {

namespace {

const vesk::vector4 cubeHalfExtents(50, 50, 50, 0);

float visual() { return vesk::visualRandom(); }

// The point turned about the vertical axis by a fresh random angle.
vesk::vector4 turned(const vesk::vector4& p)
{
    // Turning about y keeps the height and the distance from the axis, so the ranges a caller
    // draws from still decide how far out a cube stands.
    return vesk::transformPoint(vesk::rotationMatrix(visual() * 360, 0, 1, 0), p);
}

} // namespace

Background::LineTexture::LineTexture()
{
    for (std::size_t i = 0; i < walks_.size(); ++i) {
        walks_[i] = new Lines(walkPoints, walkStep);
        // The cast drops the fraction: a draw of 0.379 gives a delay of 37 frames.
        delays_[i] = static_cast<int>(vesk::lineRandom() * 100);
    }
}

Background::LineTexture::~LineTexture() = default;

void Background::LineTexture::update()
{
    // frame_ is compared before it grows, so a delay of 0 moves its walk on the first update and a
    // delay of 37 on the thirty-eighth.
    for (std::size_t i = 0; i < walks_.size(); ++i)
        if (frame_ >= delays_[i])
            walks_[i]->update();
    ++frame_;
}

void Background::LineTexture::paint()
{
    // Made here rather than in the constructor, so that building and updating a texture needs no
    // buffer. Until the first paint, bind() binds texture 0.
    if (!buffer_)
        buffer_ = new vesk::FrameBufferObject(size, size, GL_COLOR_BUFFER_BIT);
    buffer_->enable();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The clear colour is global state that the glPushAttrib below does not save, so opaque black
    // must not be left behind for later clears.
    glClearColor(0, 0, 0, 0);
    {
        vesk::ScreenMatrix pixels(static_cast<float>(size), static_cast<float>(size));
        glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_FOG);
        glDisable(GL_BLEND);
        glLineWidth(4);
        for (const vesk::Ref<Lines>& walk : walks_)
            walk->draw();
        glPopAttrib();
    }
    buffer_->disable();
}

void Background::LineTexture::bind() { glBindTexture(GL_TEXTURE_2D, buffer_ ? buffer_->getTexture() : 0); }

void Background::LineTexture::unbind() { glBindTexture(GL_TEXTURE_2D, 0); }

Background::Block::Block(const vesk::vector4& position, float rise, int lineTexture)
    : rise_(rise), lineTexture_(lineTexture)
{
    setBox(vesk::Box(cubeHalfExtents));
    setPosition(position);
}

void Background::Block::advance(float scrollY)
{
    // A single wrap suffices while a step is shorter than the band's 2000. A ring cube at 999 with
    // no scroll reaches 1001.5 and comes back at −998.5; keeping the overshoot preserves the
    // spacing of cubes with equal speed.
    vesk::vector4 p = getPosition();
    p.y += rise_ + scrollY;
    // Round the shaft's height; the lower edge too, should a scroll ever outrun the rise.
    if (p.y > halfHeight)
        p.y -= 2 * halfHeight;
    else if (p.y < -halfHeight)
        p.y += 2 * halfHeight;
    setPosition(p);
}

// Trails: three enlarged copies (4n, 1.5n) for n = 3, 2, 1; no scene programme: the cubes'
// textures carry the walks into the scene buffer as they are.
Background::Background()
    : BoxBackground(fogEnd, vesk::vector4(0, 0, cameraDistance, 0), vesk::vector4(0, 0, 0, 0)),
      glow_({"", "", "glow.fsh", {vesk::vector2(12, 4.5f), vesk::vector2(8, 3), vesk::vector2(4, 1.5f)}, 0.4f, 0.3f, 0.7f})
{
    blocks_.reserve(cubeCount);
    // Within a cube the coordinates are drawn x, y, z, then the turn.
    auto add = [this](float x, float y, float z, bool rising, float rise) {
        const vesk::vector4 at = turned(vesk::vector4(x, y, z, 1));
        // The farther out from the axis, the faster.
        const float speed = rising ? std::sqrt(at.x * at.x + at.z * at.z) / 1000 + 0.5f : rise;
        // Read before the cube is added, so it is the cube's own index; 165 cubes over 5 textures
        // give 33 each.
        const int index = static_cast<int>(blocks_.size());
        blocks_.emplace_back(new Block(at, speed, index % lineTextureCount));
    };
    for (int i = 0; i < innerCubes; ++i) {
        // Named locals fix the order of the draws; as arguments of a single call they could be
        // evaluated in any order.
        const float x = visual() * 250;
        const float y = visual() * 2000 - 1000;
        const float z = visual() * 250;
        add(x, y, z, true, 0);
    }
    for (int i = 0; i < ringCubes; ++i) {
        const float x = visual() * 150 + 200;
        const float y = visual() * 2000 - 1000;
        const float z = visual() * 150 + 200;
        add(x, y, z, false, ringRise);
    }
    for (int i = 0; i < wallCubes; ++i) {
        // Before the turn a wall cube stands 1000 to 1500 out in x and 500 to 1000 back in z, so
        // roughly 1118 to 1803 from the axis. With a rise of 0 only the scroll moves it.
        const float x = visual() * 500 + 1000;
        const float y = visual() * 2000 - 1000;
        const float z = visual() * 500 - 1000;
        add(x, y, z, false, 0);
    }
    // Every slot must be filled, because onUpdate() and drawShaderPath() use them without a check.
    for (vesk::Ref<LineTexture>& texture : lineTextures_)
        texture = new LineTexture;
}

Background::~Background() = default;

void Background::onUpdate(UpdateMessage* message)
{
    BackgroundBase::onUpdate(message);
    ++frame_;
    turn_ += turnSpeed;
    // Rebuilt from the whole angle each frame, so rounding cannot creep into the camera's
    // distance. At 0.01 degrees a frame, a full circle takes 36000 frames.
    setEyeOffset(vesk::transformDirection(vesk::rotationMatrix(turn_, 0, 1, 0),
                                          vesk::vector4(0, 0, cameraDistance, 0)));
    const float scrollY = getScrollVelocity().y;
    for (const vesk::Ref<Block>& block : blocks_)
        block->advance(scrollY);
    for (const vesk::Ref<LineTexture>& texture : lineTextures_)
        texture->update();
}

void Background::drawShaderPath()
{
    // paint() switches to a buffer of its own, so it is finished before the glow pass starts.
    for (const vesk::Ref<LineTexture>& texture : lineTextures_)
        texture->paint();
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glow_.drawWithoutProgram(
        [this] {
            vesk::ModelviewMatrixSaver modelview;
            vesk::ProjectionMatrixSaver projection;
            sceneCamera().apply();
            sceneFog().enable();
            // Unlit: black cubes with white walks, so that only the walks leave trails.
            glDisable(GL_LIGHTING);
            glColor4f(1, 1, 1, 1);
            ViewSight sight;
            // Asked for only after the camera is applied, since the call is handed no camera. If
            // it yields no sight, null is passed on for every cube.
            const bool culled = currentViewSight(sight);
            // One batch per texture: cube i wears texture i mod 5.
            for (int t = 0; t < lineTextureCount; ++t) {
                quads_.clear();
                for (const vesk::Ref<Block>& block : blocks_)
                    if (block->getLineTexture() == t)
                        appendPlacedQuads(block->getMatrix(), block->getMesh().data(), boxVertexCount,
                                          culled ? &sight : nullptr, quads_);
                LineTexture& texture = *lineTextures_[static_cast<std::size_t>(t)];
                texture.bind();
                drawPlacedQuads(quads_);
                texture.unbind();
            }
            glEnable(GL_LIGHTING);
            sceneFog().disable();
        },
        1.0f);
    glPopAttrib();
}

} // namespace trenzel::stage3
