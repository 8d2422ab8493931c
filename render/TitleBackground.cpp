/*
 * Places 200 boxes in a column and a bowl, bobs them, circles a camera round them and draws them
 * in fog, with an optional second pass for their line textures. The constructor settles the
 * layout; each update advances one frame counter, from which both the camera's angle and the
 * shader's "freq" are derived. A draw begins with the scene pass, which clears the screen,
 * switches the light on and sorts the boxes in place. The shader pass relies on that order and
 * light, so it can't run first.
 */
#include "render/TitleBackground.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "config/Config.h"
#include "render/LineWalks.h"
#include "vesk/MatrixSaver.h"
#include "vesk/ProgramObject.h"
#include "vesk/Random.h"
#include "vesk/matrix44.h"
#include "world/Services.h"

namespace trenzel::title {

namespace {

constexpr double degree = 3.14159265358979323846 / 180;

// The painted walks keep heading right at a turn this often.
constexpr float keepRightChance = 0.35f;

const vesk::vector4 cameraStart(0, 500, 1200, 1);
const vesk::vector4 cameraTarget(0, 200, 0, 1);
const vesk::vector4 halfExtents(50, 100, 50, 0);
const float sceneDiffuse[4] = {0.6f, 0.6f, 0.8f, 1};
const float plainDiffuse[4] = {0.8f, 0.8f, 0.8f, 1};
const float baseColor[4] = {1, 1, 2, 1};

// Layout values are taken in sequence, so adding, removing or moving a call shifts those that
// follow.
float visual() { return vesk::visualRandom(); }

// The point turned about the vertical axis by a fresh random angle.
vesk::vector4 turned(const vesk::vector4& p)
{
    // Height and distance from the axis stay as given; only the direction is random.
    return vesk::transformPoint(vesk::rotationMatrix(visual() * 360, 0, 1, 0), p);
}


} // namespace

Background::LineTexture::LineTexture()
    : PaintedLineTexture(lineTextureWidth, lineTextureHeight,
                         LineWalkRule{keepRightChance, vesk::vector2(1, 0), vesk::vector2(0, 1)})
{
}

Background::Block::Block(const vesk::vector4& position, float phase, float amplitude, float speed, int lineTexture)
    : phase_(phase), amplitude_(amplitude), speed_(speed), lineTexture_(lineTexture)
{
    setBox(vesk::Box(halfExtents));
    setPosition(position);
}

void Background::Block::onUpdate(UpdateMessage*)
{
    vesk::vector4 p = getPosition();
    // The base height is taken at the first update, so a position set before then still counts.
    // Later changes to y are overwritten here, while x and z are kept.
    if (!based_) {
        baseHeight_ = p.y;
        based_ = true;
    }
    phase_ += speed_;
    // Worked out from the base height, not added to the last y, so rounding can't make a box
    // drift. With phase 30, speed 0.1 and amplitude 75, the first update gives sin 30.1° × 75,
    // about 37.6 above the base.
    p.y = baseHeight_ + static_cast<float>(std::sin(phase_ * degree)) * amplitude_;
    setPosition(p);
}

void Background::Block::draw()
{
    glPushMatrix();
    glMultMatrixf(getMatrix().data());
    // Expects tightly packed vertices of 12 floats: texture coordinates, colour, normal, position.
    // The call switches on four client arrays, which the lines after the draw switch off again.
    glInterleavedArrays(GL_T2F_C4F_N3F_V3F, 0, getMesh().data());
    glDrawArrays(GL_QUADS, 0, boxVertexCount);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glPopMatrix();
}

// Trails: three enlarged copies of the last frame's trails, (3n, 2n) for n = 3, 2, 1.
Background::Background()
    : glow_({"title.vsh", "title.fsh", "title_glow.fsh", {vesk::vector2(9, 6), vesk::vector2(6, 4), vesk::vector2(3, 2)}, 0.4f,
             0.3f, 0.6f})
{
    camera_.setPosition(cameraStart);
    camera_.setTarget(cameraTarget);
    camera_.setFieldOfView(60);
    camera_.setFar(10000);
    fog_.setColor(vesk::vector4(0, 0, 0, 1));
    fog_.setEnd(fogEnd);
    light_.setDiffuse(vesk::vector4(0.6f, 0.6f, 0.6f, 1));
    light_.setPosition(vesk::vector4(0, -500, 0, 1));

    // Within a block the coordinates are drawn x, y, z, then the turn; then its bobbing.
    auto add = [this](const vesk::vector4& at) {
        // Separate statements fix the order of the random draws; C++ leaves the order of
        // constructor arguments unspecified.
        const float phase = visual() * 360;
        const float amplitude = visual() * 75;
        const float speed = visual() * 0.1f;
        const int index = static_cast<int>(blocks_.size());
        blocks_.emplace_back(new Block(at, phase, amplitude, speed, index % lineTextureCount));
    };
    for (int i = 0; i < columnBlocks; ++i) {
        const float x = visual() * 250;
        const float y = visual() * 2000 - 1000;
        add(turned(vesk::vector4(x, y, 0, 1)));
    }
    // A bowl that rises outward.
    for (int i = 0; i < bowlBlocks; ++i) {
        const float d = visual() * 1500 + 250;
        // The square term lifts the rim: at d = 250 it adds 12.5, at d = 1000 it adds 200, so a
        // middle draw there gives 50 - 500 + 200 = -250.
        const float height = visual() * 100 - 500 + d * d / 5000;
        add(turned(vesk::vector4(d, height, 0, 1)));
    }
}

Background::~Background() = default;

void Background::onUpdate(UpdateMessage* message)
{
    ++frame_;
    // Turning the start position by the whole angle avoids accumulated error: frame 1800 stands at
    // 90°, frame 7200 is back at the start.
    const vesk::matrix44 orbit = vesk::rotationMatrix(static_cast<float>(frame_) * orbitSpeed, 0, 1, 0);
    camera_.setPosition(vesk::transformPoint(orbit, cameraStart));
    for (const vesk::Ref<Block>& block : blocks_)
        block->onUpdate(message);
}

void Background::drawBlocks(bool textured)
{
    for (const vesk::Ref<Block>& block : blocks_) {
        LineTexture* texture = textured ? lineTextures_[static_cast<std::size_t>(block->getLineTexture())].get() : nullptr;
        if (texture)
            texture->bind();
        block->draw();
        if (texture)
            texture->unbind();
    }
}

void Background::drawScenePass()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    light_.enable();
    // Far ones first; the depth test makes the order of equal distances irrelevant.
    const vesk::vector4 eye = camera_.getPosition();
    // Squared distances sort the same as true ones and spare the root.
    auto distance = [&eye](const vesk::Ref<Block>& b) {
        const vesk::vector4 d = b->getPosition() - eye;
        return d.x * d.x + d.y * d.y + d.z * d.z;
    };
    // This reorders the member list itself, so a box's index changes between draws; its texture
    // number travels with it.
    std::stable_sort(blocks_.begin(), blocks_.end(),
                     [&](const vesk::Ref<Block>& a, const vesk::Ref<Block>& b) { return distance(a) > distance(b); });

    vesk::ModelviewMatrixSaver modelview;
    vesk::ProjectionMatrixSaver projection;
    camera_.apply();
    fog_.enable();
    glMaterialfv(GL_FRONT, GL_DIFFUSE, sceneDiffuse);
    drawBlocks(false);
    // Back to OpenGL's default diffuse colour, so the bluish tint doesn't reach later drawing.
    glMaterialfv(GL_FRONT, GL_DIFFUSE, plainDiffuse);
    fog_.disable();
}

void Background::draw()
{
    drawScenePass();
    drewShaderPath_ = GlowTrails::wanted() && glow_.prepare(lineTextures_);
    if (drewShaderPath_)
        drawShaderPath();
    light_.disable();
}

void Background::drawShaderPath()
{
    const Config* config = Services::getConfig();
    glow_.draw(
        [this](vesk::ProgramObject& program) {
            vesk::ModelviewMatrixSaver modelview;
            vesk::ProjectionMatrixSaver projection;
            camera_.apply();
            // Inverts the camera's matrix alone, before any box's matrix is multiplied on, so it
            // leads from eye space to world space.
            const vesk::matrix44 icam = vesk::inverse(camera_.getModelviewMatrix());
            setCameraInverse(program, icam.data());
            program.setUniform("freq", static_cast<float>(frame_));
            program.setUniform("basecolor", baseColor[0], baseColor[1], baseColor[2], baseColor[3]);
            drawBlocks(true);
        },
        // As strong as the "bloom" setting.
        config ? config->bloom() : 1.0f);
}

} // namespace trenzel::title
