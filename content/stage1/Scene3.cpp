/*
 * Paces the carriers by how the fight goes: three come at fixed frames, two more once earlier ones
 * are gone or a deadline passes, and a last wave after those two. Each step first clears the slots
 * of killed carriers, so the wave conditions below work on the current state.
 */
#include "content/stage1/Scene3.h"

#include "content/LargeCarrier.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"

namespace trenzel::stage1 {

void Scene3::spawn(int n, float x, float y)
{
    // Carriers are numbered from 1, slots from 0: carrier 4 is spawned_[3].
    carriers_[n - 1] = spawnCarrier(x, y);
    spawned_[n - 1] = true;
}

void Scene3::step(int frame)
{
    // Taken by reference so that clearing c empties the slot itself.
    for (LargeCarrier*& c : carriers_) {
        if (c && c->isKilled()) {
            c = nullptr;
            continue;
        }
        if (!c)
            continue;
        const vesk::vector4& p = c->getPosition();
        const bool inside = p.x > -600 && p.x < 1500 && p.y > -1500 && p.y < 1500 && p.z > -1500 && p.z < 1500;
        // The slot stays filled until a step finds the carrier killed.
        if (!inside)
            getMessageServer()->sendKill(this, c);
    }

    if (frame == 0) {
        getGame().setCameraRange(vesk::vector4(0, 100, 0, 0), vesk::vector4(0, -100, 0, 0));
        spawn(1, 700, -50);
    }
    if (frame == 400)
        spawn(2, 800, 260);
    if (frame == 800)
        spawn(3, 900, -170);
    if (frame > 1200 && !(spawned_[3] && spawned_[4])) {
        // Carrier 4 comes at frame 2400 at the latest and carrier 5 at 3500, even if the earlier
        // ones still live.
        if (!spawned_[3] && ((gone(1) && gone(2)) || frame >= 2400))
            spawn(4, 800, 160);
        if (!spawned_[4] && ((gone(2) && gone(3)) || frame >= 3500))
            spawn(5, 600, -160);
    } else if (!lastWave_ && spawned_[3] && spawned_[4] && gone(4) && gone(5)) {
        // Set even when it is too late for some of the wave, so the choice is made once: at frame
        // 3100 carriers 7 and 8 come without 6, and after 3600 none does.
        lastWave_ = true;
        if (frame <= 3000)
            spawn(6, 1100, -250);
        if (frame <= 3300)
            spawn(7, 800, 0);
        if (frame <= 3600)
            spawn(8, 500, 250);
    }
    if (frame % 180 == 0 && frame < 3600) {
        const float r = signedRandom();
        const float r2 = signedRandom();
        spawnMediumBlock(1000 + 100 * r2, 300 * r);
    }
    if (frame == lastFrame)
        end();
}

} // namespace trenzel::stage1
