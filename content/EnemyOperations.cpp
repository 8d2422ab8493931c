/*
 * Gives enemies and stage scripts their shared helpers: counts of debris and explosions from a
 * body's volume, messages to whole groups of objects, contact damage and easing curves. A count is
 * worked out first and handed to the matching spawn function with a box and transform, which
 * scatters that many pieces. Damage and destruction go out through the message server, not by
 * changing the target directly.
 */
#include "content/EnemyOperations.h"

#include <cmath>
#include <vector>

#include "content/Effects.h"
#include "content/Fraction.h"
#include "vesk/Random.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Kinds.h"
#include "world/Message.h"

namespace trenzel {

const ByMode<float> debrisPerVolume(10.0f, 18.0f, 30.0f, 48.0f, 90.0f);
const ByMode<float> debrisImpactDamage(4.0f, 2.7f, 2.0f, 1.4f, 0.9f);

int currentMode() { return getGame().getMode(); }

int debrisCountFor(float volume, int mode)
{
    // A 25 × 25 × 25 body has volume 15625, or 0.296 units; in mode 2 that gives 0.296 × 30 = 8.9,
    // cut to 8 pieces. A small enough body leaves none. The mode indexes a table of five, so it
    // must be 0 to 4.
    return static_cast<int>(volume / debrisUnitVolume * debrisPerVolume[mode]);
}

int explosionCountFor(float volume) { return static_cast<int>(volume / explosionUnitVolume); }

void allPlayersInvincible(int frames)
{
    IGame& game = getGame();
    for (int i = 0; i < game.getPlayerCount(); ++i)
        if (IPlayer* ship = game.getPlayer(i); ship && !ship->isKilled())
            ship->call("setInvincible", boost::any(frames));
}

void destroyAllEnemies()
{
    IMessageServer* server = getMessageServer();
    for (const auto& entry : getGame().getObjects())
        if (toEnemy(entry.second))
            server->sendDestroy(nullptr, entry.second, DestroyMessage::QUIET);
}

void contactDamage(GameObject* self, GameObject* other, float amount)
{
    // The first two arguments are sender and receiver, so self is the one hurt. Other must be
    // solid as well as enemy or ground; debris is ruled out last even if it passes both tests.
    if (toSolid(other) && (toEnemy(other) || toGround(other)) && !toFraction(other))
        getMessageServer()->sendDamage(other, self, amount, nullptr);
}

// t = 0.25 gives 0.5 − 0.5 × 0.707 = 0.146. t is not clamped: past 1 the curve comes back down.
float easeIn(float t)
{
    // In double, rounded once: the C library's cosf may differ in the last bit between machines.
    return static_cast<float>(0.5 - 0.5 * std::cos(3.14159265358979323846 * static_cast<double>(t)));
}

float easeOut(float t) { return 1.0f - easeIn(t); }

namespace {

// A uniform point of the box from the given draws, one per statement: the order of a function's
// arguments is the compiler's, the order of the game's generator is not.
template <class Draw>
vesk::vector4 pointIn(const vesk::Box& box, Draw draw)
{
    const vesk::vector4& lo = box.minimum();
    const vesk::vector4 size = box.size();
    const float x = lo.x + size.x * draw();
    const float y = lo.y + size.y * draw();
    const float z = lo.z + size.z * draw();
    return vesk::vector4(x, y, z, 1.0f);
}

} // namespace

void spawnDebris(int n, const vesk::Box& box, const vesk::matrix44& transform)
{
    IGame& game = getGame();
    for (int i = 0; i < n; ++i) {
        // Each piece takes exactly three draws from the game's generator, in x, y, z order, so
        // changing n or the order shifts every later random result in the game.
        const vesk::vector4 at = vesk::transformPoint(transform, pointIn(box, [&game] { return game.random(); }));
        Fraction* piece = new Fraction;
        piece->setPosition(at);
    }
}

void spawnExplosions(const vesk::Box& box, const vesk::matrix44& transform, int n, float scale)
{
    for (int i = 0; i < n; ++i)
        explosions(vesk::transformPoint(transform, pointIn(box, [] { return vesk::visualRandom(); })), 1, scale);
}

} // namespace trenzel
