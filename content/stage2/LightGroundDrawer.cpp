#include "content/stage2/LightGroundDrawer.h"

namespace trenzel::stage2 {

namespace {
// One game at a time; the game deletes the drawer with its objects.
LightGroundDrawer* currentDrawer = nullptr;
} // namespace

LightGroundDrawer& LightGroundDrawer::get()
{
    if (!currentDrawer)
        currentDrawer = new LightGroundDrawer;
    return *currentDrawer;
}

LightGroundDrawer::~LightGroundDrawer()
{
    if (currentDrawer == this)
        currentDrawer = nullptr;
}

void LightGroundDrawer::draw()
{
    for (BasicGround* g : getPieces())
        if (!g->isKilled())
            g->draw();
}

void addLitGround(BasicGround* ground) { LightGroundDrawer::get().add(ground); }

} // namespace trenzel::stage2
