#include "render/Stage1Background.h"

#include "world/IGame.h"

namespace trenzel::stage1 {

namespace {

const vesk::vector4 slabHalfExtents(150, 5, 50, 0);

} // namespace

Background::Block::Block(const vesk::vector4& position)
{
    setBox(vesk::Box(slabHalfExtents));
    setPosition(position);
}

void Background::Block::onUpdate(UpdateMessage*)
{
    vesk::vector4 p = getPosition();
    p.x -= slabSpeed;
    if (p.x < bandLeft)
        p.x += bandWidth;
    setPosition(p);
}

// From the upper left of the game camera's target, looking past it into the slabs.
Background::Background() : BoxBackground(fogEnd, vesk::vector4(-500, 450, 400, 0), vesk::vector4(0, 0, -500, 0))
{
    // The order of the draws is part of the game: a (height) first, then z, slab by slab. The
    // heights crowd towards both ends of (−1100, 500): a floor and a ceiling of slabs.
    IGame& game = getGame();
    blocks_.reserve(slabCount);
    for (int i = 0; i < slabCount; ++i) {
        const float a = 2 * game.random() - 1;
        const float b = a >= 0 ? 1 - a * a : a * a - 1;
        const float z = 600 * game.random() - 800;
        blocks_.emplace_back(new Block(vesk::vector4(slabSpacing * i + bandLeft, 800 * b - 300, z, 1)));
    }
}

Background::~Background() = default;

void Background::onUpdate(UpdateMessage* message)
{
    BackgroundBase::onUpdate(message);
    for (const vesk::Ref<Block>& block : blocks_)
        block->update();
}

} // namespace trenzel::stage1
