/*
 * Scripts a scene by frame number: step works out a local time for each of two parts and calls the
 * part whose window holds it. Each spawn hangs on its exact frame being stepped. Between frames
 * the scene itself remembers just the ids of two heavy fighters.
 */
#include "content/stage3/Scene1.h"

#include <cmath>

#include "content/HeavyFighter.h"
#include "world/IGame.h"

namespace trenzel::stage3 {

namespace {

constexpr float degree = 3.14159265358979f / 180.0f;

} // namespace

Scene1::Scene1(StageBase& stage) : Scene(stage)
{
    setScrollVelocity(vesk::vector4(0, 0.4f, 0, 0));
    getGame().setCameraRange(vesk::vector4(0, 50, 0, 0), vesk::vector4(0, -50, 0, 0));
}

float Scene1::turnAt(int t)
{
    if (t <= turnFrom)
        return 0.0f;
    // Half a cosine wave scaled to 90 degrees, so the turn starts and stops gently: t = 300 gives
    // 0, t = 1000 gives 45, t = 1700 gives 90.
    return 45.0f * (1.0f - std::cos(180.0f * degree * static_cast<float>(t - turnFrom) /
                                    static_cast<float>(secondLength - turnFrom)));
}

bool Scene1::slotEmpty(unsigned& id)
{
    // The id is looked up afresh each time, so no pointer to a dead fighter is held; 0 marks an
    // empty slot.
    if (id) {
        GameObject* o = getGame().findObject(id);
        if (!o || o->isKilled())
            id = 0;
    }
    return id == 0;
}

void Scene1::first(int t)
{
    if (t % 100 == 0) {
        const float r = signedRandom();
        const float r2 = signedRandom();
        spawnMediumBlock(320 * r2, 360 + 30 * r);
    }
    if (t % 25 == 0 && t <= 550)
        spawnFighter(400, t % 50 == 0 ? 50.0f : -50.0f, fromRight);
    if (t == 150) {
        spawnMineEgg(500, 200, fromRight);
        spawnMineEgg(500, -200, fromRight);
    }
    if (t == 400) {
        spawnMineEgg(-500, 200, fromLeft);
        spawnMineEgg(-500, -200, fromLeft);
    }
}

void Scene1::second(int t)
{
    if (t % 300 == 0 && t < 1300) {
        const float r = signedRandom();
        const float r2 = signedRandom();
        spawnMediumBlock(320 * r2, 360 + 30 * r);
    }
    if (t % 100 == 0) {
        const float a = 37.0f * degree * static_cast<float>(t / 100);
        const vesk::vector4 at(580 * std::cos(a), 580 * std::sin(a), 0, 0);
        spawnMineEgg(at.x, at.y, vesk::vector4(-std::cos(a), -std::sin(a), 0, 0));
    }
    // A spawn that returns null leaves the slot at 0, so the next frame tries again.
    if (t >= 200 && t <= 1300 && slotEmpty(heavy_[0]))
        if (HeavyFighter* h = spawnMineHeavyFighter(-700, -130, fromLeft))
            heavy_[0] = h->getId();
    if (t >= 500 && t <= 1600 && slotEmpty(heavy_[1]))
        if (HeavyFighter* h = spawnMineHeavyFighter(700, 130, fromRight))
            heavy_[1] = h->getId();
    if (t > turnFrom)
        turnLayer(turnAt(t));
}

void Scene1::step(int frame)
{
    const int t1 = frame - firstStart;
    if (t1 >= 0 && t1 <= firstLength)
        first(t1);
    const int t2 = frame - secondStart;
    // Both windows include their ends, so frame 690 runs first(660) and then second(0).
    if (t2 >= 0 && t2 <= secondLength)
        second(t2);
    if (frame == lastFrame)
        end();
}

} // namespace trenzel::stage3
