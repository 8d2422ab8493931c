#include "render/Stage2Background.h"

#include "world/IGame.h"

namespace trenzel::stage2 {

namespace {

const vesk::vector4 cubeHalfExtents(50, 50, 50, 0);

} // namespace

Background::Block::Block(const vesk::vector4& position, const vesk::vector4& velocity) : velocity_(velocity)
{
    setBox(vesk::Box(cubeHalfExtents));
    setPosition(position);
}

void Background::Block::advance(const vesk::vector4& scroll)
{
    vesk::vector4 p = getPosition() + velocity_ + vesk::vector4(scroll.x, scroll.y, scroll.z, 0);
    // Each cube comes round on its own axis. The scroll may outrun a cube or carry it across the
    // other axis, so the band holds on both axes whichever way a cube leaves it; a cube that only
    // follows its heading wraps exactly as by the heading alone.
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

// From above and to the right of the game camera's target, looking past it.
Background::Background() : BoxBackground(fogEnd, vesk::vector4(500, 600, 500, 0), vesk::vector4(0, 0, -500, 0))
{
    // The order of the draws is part of the game: r1 (y), r2 (x), r3 (z), r4 (heading), r5
    // (speed), cube by cube.
    IGame& game = getGame();
    blocks_.reserve(cubeCount);
    for (int i = 0; i < cubeCount; ++i) {
        const float r1 = game.random();
        const float r2 = game.random();
        const float r3 = game.random();
        const float r4 = game.random();
        const float r5 = game.random();
        const vesk::vector4 at(halfWidth * (2 * r2 - 1), halfHeight * (2 * r1 - 1), 600 * r3 - 800, 1);
        vesk::vector4 heading;
        if (r4 < 0.25f)
            heading = vesk::vector4(1, 0, 0, 0);
        else if (r4 < 0.5f)
            heading = vesk::vector4(-1, 0, 0, 0);
        else if (r4 < 0.75f)
            heading = vesk::vector4(0, 1, 0, 0);
        else
            heading = vesk::vector4(0, -1, 0, 0);
        blocks_.emplace_back(new Block(at, heading * (2 * r5 + 1)));
    }
}

Background::~Background() = default;

void Background::onUpdate(UpdateMessage* message)
{
    BackgroundBase::onUpdate(message);
    const vesk::vector4 scroll = getScrollVelocity();
    for (const vesk::Ref<Block>& block : blocks_)
        block->advance(scroll);
}

} // namespace trenzel::stage2
