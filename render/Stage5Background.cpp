#include "render/Stage5Background.h"

#include <GL/glew.h>

#include <cmath>

#include "vesk/MatrixSaver.h"
#include "vesk/ProgramObject.h"
#include "vesk/Random.h"
#include "vesk/matrix44.h"
#include "world/ObjectDraw.h"
#include "world/Services.h"

namespace trenzel::stage5 {

namespace {

constexpr double degree = 3.14159265358979323846 / 180;

const vesk::vector4 halfExtents(50, 100, 50, 0);
const vesk::vector4 eyeOffset(0, 500, 1200, 0);

float visual() { return vesk::visualRandom(); }

vesk::vector4 scaled(const vesk::vector4& colour, float share)
{
    return vesk::vector4(colour.x * share, colour.y * share, colour.z * share, colour.w);
}

// The point turned about the vertical axis by a fresh random angle.
vesk::vector4 turned(const vesk::vector4& p)
{
    return vesk::transformPoint(vesk::rotationMatrix(visual() * 360, 0, 1, 0), p);
}

} // namespace

const vesk::vector4 Background::baseColor(1, 1, 2, 1);

const LineWalkRule Background::LineTexture::rule{0.35f, vesk::vector2(1, 0), vesk::vector2(0, 1)};

Background::LineTexture::LineTexture() : PaintedLineTexture(width, height, rule) {}

Background::Block::Block(const vesk::vector4& position, float turn, float phase, float amplitude, float speed,
                         int lineTexture)
    : turn_(turn), phase_(phase), amplitude_(amplitude), speed_(speed), lineTexture_(lineTexture)
{
    setBox(vesk::Box(halfExtents));
    setPosition(position);
}

void Background::Block::advance(float pace)
{
    // Acceleration and speed limit, as for any object with a velocity.
    HaveVelocity::onUpdate(nullptr);
    const float before = static_cast<float>(std::sin(phase_ * degree));
    phase_ += speed_ * pace;
    // Kept within a turn so that a long fight loses no precision.
    if (phase_ >= 360)
        phase_ -= 360;
    const float after = static_cast<float>(std::sin(phase_ * degree));
    vesk::vector4 p = getPosition() + getVelocity();
    p.y += (after - before) * amplitude_;
    setPosition(p);
}

void Background::Block::updateMatrix(vesk::matrix44& m)
{
    HaveVelocity::updateMatrix(m);
    m.rotate(turn_, 0, 1, 0);
}

// Trails: three enlarged copies (6n, 4n) for n = 3, 2, 1.
Background::Background()
    : BoxBackground(fogStart, eyeOffset, vesk::vector4(0, 0, 0, 0)),
      glow_({"title.vsh", "title.fsh", "glow.fsh", {vesk::vector2(18, 12), vesk::vector2(12, 8), vesk::vector2(6, 4)},
             0.4f, 0.3f, 0.6f})
{
    material_.setAmbient(vesk::vector4(0.5f, 0.5f, 0.7f, 1));
    material_.setDiffuse(vesk::vector4(0.9f, 0.9f, 1, 1));
    material_.setShininess(30);

    blocks_.reserve(blockCount);
    drawOrder_.reserve(blockCount);
    // Within a box the coordinates are drawn x, y, z, then the turn of the point; then its
    // bobbing, then its own turn.
    auto add = [this](const vesk::vector4& at) {
        const float phase = visual() * 360;
        const float amplitude = visual() * 75;
        const float speed = visual() * 0.1f;
        const float turn = visual() * 360;
        const int index = static_cast<int>(blocks_.size());
        blocks_.emplace_back(new Block(at, turn, phase, amplitude, speed, index % lineTextureCount));
    };
    // A column around the vertical axis.
    for (int i = 0; i < columnBlocks; ++i) {
        const float x = visual() * 250;
        const float y = visual() * 2000 - 1000;
        add(turned(vesk::vector4(x, y, 0, 1)));
    }
    // A bowl that rises outward.
    for (int i = 0; i < bowlBlocks; ++i) {
        const float d = visual() * 1500 + 250;
        const float height = visual() * 100 - 500 + d * d / 5000;
        add(turned(vesk::vector4(d, height, 0, 1)));
    }
}

Background::~Background() = default;

vesk::vector4 Background::getBaseColor() const
{
    return vesk::vector4(baseColor.x * brightness_, baseColor.y * brightness_, baseColor.z * brightness_, baseColor.w);
}

float Background::getFaceLight(bool shaders) const
{
    return (shaders ? shadedFaceLight : plainFaceLight) * brightness_ / fullBrightness;
}

void Background::setBlockVelocity(std::size_t index, const vesk::vector4& velocity)
{
    if (index < blocks_.size())
        blocks_[index]->setVelocity(velocity);
}

void Background::setBlockEmission(std::size_t index, const vesk::vector4& colour)
{
    if (index < blocks_.size())
        blocks_[index]->setEmission(colour);
}

void Background::onUpdate(UpdateMessage* message)
{
    BackgroundBase::onUpdate(message);
    ++frame_;
    sceneFog().setEnd(getFog().getEnd() + (fogOpen - getFog().getEnd()) * fogGrowth);
    // From the frame count rather than added up, so that a long fight's turn stays exact.
    orbit_ = static_cast<float>(std::fmod(frame_ * static_cast<double>(orbitSpeed), 360.0));
    setEyeOffset(vesk::transformPoint(vesk::rotationMatrix(orbit_, 0, 1, 0), eyeOffset));
    const float pace = getPace();
    clock_ += pace;
    for (const vesk::Ref<Block>& block : blocks_)
        block->advance(pace);
}

void Background::sortByDistance() { sortFarFirst(blocks_, drawOrder_); }

void Background::draw()
{
    drewShaderPath_ = false;
    if (!Services::hasGraphics())
        return;
    placeCamera();
    sortByDistance();
    // Nothing of the last frame shows through: the boxes stand on black, the fog's colour.
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    const bool shaders = GlowTrails::wanted() && glow_.prepare(lineTextures_);
    drawScenePass(getFaceLight(shaders));
    drewShaderPath_ = shaders;
    if (shaders)
        drawShaderPath();
    drawFadeOverlay();
    // The play field is drawn over the hall, never into it: its depths come from another camera.
    glClear(GL_DEPTH_BUFFER_BIT);
}

void Background::drawScenePass(float faces)
{
    vesk::ModelviewMatrixSaver modelview;
    vesk::ProjectionMatrixSaver projection;
    sceneCamera().apply();
    sceneFog().enable();
    vesk::Material material = material_;
    material.setAmbient(scaled(material_.getAmbient(), faces));
    material.setDiffuse(scaled(material_.getDiffuse(), faces));
    material.apply();
    ViewSight sight;
    const bool culled = currentViewSight(sight);
    // The plain boxes in one batch, then each glowing one with its emission.
    quads_.clear();
    for (Block* block : drawOrder_)
        if (!block->isEmitting())
            appendPlacedQuads(block->getMatrix(), block->getMesh().data(), boxVertexCount, culled ? &sight : nullptr,
                              quads_);
    drawPlacedQuads(quads_);
    for (Block* block : drawOrder_) {
        if (!block->isEmitting())
            continue;
        const vesk::vector4& e = block->getEmission();
        const float emission[4] = {e.x, e.y, e.z, e.w};
        setEmission(emission);
        quads_.clear();
        appendPlacedQuads(block->getMatrix(), block->getMesh().data(), boxVertexCount, culled ? &sight : nullptr, quads_);
        drawPlacedQuads(quads_);
    }
    // What every other lit object expects to find.
    vesk::Material().apply();
    sceneFog().disable();
}

void Background::drawShaderPath()
{
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glow_.draw(
        [this](vesk::ProgramObject& program) {
            vesk::ModelviewMatrixSaver modelview;
            vesk::ProjectionMatrixSaver projection;
            sceneCamera().apply();
            const vesk::matrix44 icam = vesk::inverse(sceneCamera().getModelviewMatrix());
            setCameraInverse(program, icam.data());
            program.setUniform("freq", clock_);
            const vesk::vector4 base = getBaseColor();
            program.setUniform("basecolor", base.x, base.y, base.z, base.w);
            glColor4f(1, 1, 1, 1);
            ViewSight sight;
            const bool culled = currentViewSight(sight);
            // One batch per texture of the plain boxes: box i wears texture i mod 4.
            for (int t = 0; t < lineTextureCount; ++t) {
                quads_.clear();
                for (Block* block : drawOrder_)
                    if (block->getLineTexture() == t && !block->isEmitting())
                        appendPlacedQuads(block->getMatrix(), block->getMesh().data(), boxVertexCount,
                                          culled ? &sight : nullptr, quads_);
                LineTexture& texture = *lineTextures_[static_cast<std::size_t>(t)];
                texture.bind();
                drawPlacedQuads(quads_);
                texture.unbind();
            }
            // A glowing box's lines are lit in its emission besides the base colour, so that
            // they trail in it too.
            for (Block* block : drawOrder_) {
                if (!block->isEmitting())
                    continue;
                const vesk::vector4& e = block->getEmission();
                program.setUniform("basecolor", base.x + e.x, base.y + e.y, base.z + e.z, base.w);
                quads_.clear();
                appendPlacedQuads(block->getMatrix(), block->getMesh().data(), boxVertexCount,
                                  culled ? &sight : nullptr, quads_);
                LineTexture& texture = *lineTextures_[static_cast<std::size_t>(block->getLineTexture())];
                texture.bind();
                drawPlacedQuads(quads_);
                texture.unbind();
            }
        },
        1.0f);
    glPopAttrib();
}

} // namespace trenzel::stage5
