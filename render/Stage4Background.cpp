/*
 * Scatters tilted boxes over a wrapping field, slides them with the scroll, and draws them through
 * a lighting programme whose lines trail and glow. The constructor fixes each box's tilt and
 * texture index, and onUpdate() changes only the boxes' positions. blocks_ owns the boxes in
 * layout order, while sortByDistance() fills drawOrder_ with plain pointers to the same boxes;
 * drawShaderPath() reads that list, so the sort has to come first.
 */
#include "render/Stage4Background.h"

#include <GL/glew.h>


#include "vesk/MatrixSaver.h"
#include "vesk/ProgramObject.h"
#include "vesk/Random.h"
#include "vesk/matrix44.h"
#include "world/IGame.h"
#include "world/ObjectDraw.h"

namespace trenzel::stage4 {

namespace {

const vesk::vector4 boxHalfExtents(100, 50, 50, 0);

float visual() { return vesk::visualRandom(); }

} // namespace

const LineWalkRule Background::LineTexture::rule{0.35f, vesk::vector2(0, 1), vesk::vector2(1, 0)};

Background::LineTexture::LineTexture() : PaintedLineTexture(width, height, rule) {}

Background::Block::Block(const vesk::vector4& position, const vesk::vector4& tilt, int lineTexture)
    : tilt_(tilt), lineTexture_(lineTexture)
{
    setBox(vesk::Box(boxHalfExtents));
    setPosition(position);
}

void Background::Block::advance(const vesk::vector4& scroll)
{
    // The scroll counts double: a box at x −1999 with a scroll of −1 reaches −2001 and comes round
    // at 1999. Each axis wraps at most once a call, which is enough while a step stays below the
    // field's size. z follows the scroll without wrapping.
    vesk::vector4 p = getPosition() + vesk::vector4(scroll.x, scroll.y, scroll.z, 0) * scrollFactor;
    // The field is left through its lower edges; the upper ones hold too, should a scroll ever
    // run the other way, so that no box drifts off for good.
    if (p.x < -halfWidth)
        p.x += 2 * halfWidth;
    else if (p.x > halfWidth)
        p.x -= 2 * halfWidth;
    if (p.y < -halfHeight)
        p.y += 2 * halfHeight;
    else if (p.y > halfHeight)
        p.y -= 2 * halfHeight;
    setPosition(p);
}

void Background::Block::updateMatrix(vesk::matrix44& m)
{
    // Rotations do not commute, so changing the order of these three turns would change how every
    // box lies. The angles are in degrees.
    Box::updateMatrix(m);
    m.rotate(tilt_.x, 1, 0, 0);
    m.rotate(tilt_.y, 0, 1, 0);
    m.rotate(tilt_.z, 0, 0, 1);
}

// Straight on from in front of the game camera's target. Trails: three enlarged copies (4n, 3n)
// for n = 3, 2, 1.
Background::Background()
    : BoxBackground(fogEnd, vesk::vector4(0, 0, cameraDistance, 0), vesk::vector4(0, 0, 0, 0)),
      glow_({"stage4.vsh", "stage4.fsh", "glow.fsh", {vesk::vector2(12, 9), vesk::vector2(8, 6), vesk::vector2(4, 3)},
             0.4f, 0.4f, 0.6f})
{
    blocks_.reserve(boxCount);
    drawOrder_.reserve(boxCount);
    // Within a box the coordinates are drawn x, y, z, then its tilt.
    struct Group {
        int count;
        float x0, xSpan, y0, ySpan;
    };
    // The stacks cover x from −2000 to −1000 and from 0 to 1000 over the full height. The first
    // band is laid out below the field, at y −2575 to −1825, so with no scroll the first advance()
    // lifts it by 3000 to 425 to 1175. The second starts inside, at −1075 to −325.
    const Group groups[] = {
        {stackBoxes, -2000, 1000, -1500, 3000},
        {stackBoxes, 0, 1000, -1500, 3000},
        {bandBoxes, -2000, 4000, -2575, 750},
        {bandBoxes, -2000, 4000, -1075, 750},
    };
    for (const Group& g : groups)
        for (int i = 0; i < g.count; ++i) {
            const float x = visual() * g.xSpan + g.x0;
            const float y = visual() * g.ySpan + g.y0;
            const float z = visual() * 1000 - 1000;
            const float a = visual() * 360;
            const float b = visual() * 360;
            const float c = visual() * 360;
            const int index = static_cast<int>(blocks_.size());
            blocks_.emplace_back(new Block(vesk::vector4(x, y, z, 1), vesk::vector4(a, b, c, 0), index % lineTextureCount));
        }
}

Background::~Background() = default;

void Background::onUpdate(UpdateMessage* message)
{
    BackgroundBase::onUpdate(message);
    ++frame_;
    const vesk::vector4 scroll = getScrollVelocity();
    for (const vesk::Ref<Block>& block : blocks_)
        block->advance(scroll);
}

void Background::sortByDistance() { sortFarFirst(blocks_, drawOrder_); }

void Background::drawShaderPath()
{
    // The constructor leaves lineTextures_ and drawOrder_ unfilled, so both must be ready before
    // this runs. The saved groups cover the blending, depth and colour state changed below.
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glow_.draw(
        [this](vesk::ProgramObject& program) {
            vesk::ModelviewMatrixSaver modelview;
            vesk::ProjectionMatrixSaver projection;
            sceneCamera().apply();
            // Takes eye space back to world space. It is computed from the camera alone, before
            // any box's placement comes in.
            const vesk::matrix44 icam = vesk::inverse(sceneCamera().getModelviewMatrix());
            setCameraInverse(program, icam.data());
            glColor4f(1, 1, 1, 1);
            ViewSight sight;
            const bool culled = currentViewSight(sight);
            // One batch per texture: box i wears texture i mod 4.
            for (int t = 0; t < lineTextureCount; ++t) {
                quads_.clear();
                // Filtering drawOrder_ keeps the boxes of each batch farthest first. quads_ is a
                // member, so its storage is reused from batch to batch.
                for (Block* block : drawOrder_)
                    if (block->getLineTexture() == t)
                        appendPlacedQuads(block->getMatrix(), block->getMesh().data(), boxVertexCount,
                                          culled ? &sight : nullptr, quads_);
                LineTexture& texture = *lineTextures_[static_cast<std::size_t>(t)];
                texture.bind();
                drawPlacedQuads(quads_);
                texture.unbind();
            }
        },
        1.0f);
    glPopAttrib();
}

} // namespace trenzel::stage4
