/*
 * Turns a point in the plane z = 0 into a finished object for the stage's scenes. Each operation
 * goes through place(), which sets the bound and the position; fighters, shells and carriers then
 * also get a facing and a controler, while the blocks are left with what their constructors set.
 */
#include "content/stage1/Scene.h"

#include "content/FighterControlers.h"
#include "content/LargeBlock.h"
#include "content/LargeCarrier.h"
#include "content/MediumBlock.h"
#include "content/Shell.h"
#include "content/stage1/LongBlock.h"

namespace trenzel::stage1 {

namespace {

const vesk::vector4 facing(-1, 0, 0, 0);

template <class T>
T* place(T* e, float x, float y)
{
    // The upper corner comes first. A spawn further right than x = 1500 would start outside its
    // own bound.
    e->setBound(vesk::Box(vesk::vector4(1500, 1000, 1000, 1), vesk::vector4(-600, -1000, -1000, 1)));
    e->setPosition(vesk::vector4(x, y, 0, 1));
    return e;
}

} // namespace

Fighter* Scene::spawnFighter(float x, float y)
{
    Fighter* f = place(new Fighter, x, y);
    f->setDirection(facing);
    f->setControler(new Fighter_Straight(1.6f));
    return f;
}

// From (400, 200) the fighters stand at (400, 200), (500, 150) and (500, 250), so the single one
// leads.
void Scene::spawnFormation(float x, float y)
{
    spawnFighter(x, y);
    spawnFighter(x + 100, y - 50);
    spawnFighter(x + 100, y + 50);
}

Shell* Scene::spawnShell(float x, float y)
{
    Shell* s = place(new Shell, x, y);
    s->setDirection(facing);
    s->setControler(new Shell_Blaster(3));
    return s;
}

LongBlock* Scene::spawnLongBlock(float x, float y) { return place(new LongBlock, x, y); }

MediumBlock* Scene::spawnMediumBlock(float x, float y) { return place(new MediumBlock, x, y); }

LargeBlock* Scene::spawnLargeBlock(float x, float y) { return place(new LargeBlock, x, y); }

LargeCarrier* Scene::spawnCarrier(float x, float y)
{
    LargeCarrier* c = place(new LargeCarrier, x, y);
    c->setDirection(facing);
    c->setControler(new LargeCarrier_GenFighter);
    return c;
}

} // namespace trenzel::stage1
