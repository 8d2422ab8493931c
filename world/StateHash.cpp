/*
 * Folds a game's frame, score, combo and objects into one 64-bit number. Each value is mixed into
 * the running hash left by those before it, so the order of the calls is part of the result. An
 * effect adds 8 bytes and another object 24; the kind, hashed before the effect test, tells the
 * two apart.
 */
#include "world/StateHash.h"

#include <cstring>

#include "world/Breakable.h"
#include "world/Game.h"
#include "world/GameObject.h"

namespace trenzel {

namespace {

class Fnv {
public:
    void add(const void* data, std::size_t size)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            h_ ^= p[i];
            h_ *= 1099511628211ull;
        }
    }
    // Little-endian whatever the machine, so hashes compare across machines.
    void add32(std::uint32_t v)
    {
        // 0x01020304 goes in as 04, 03, 02, 01.
        const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                    static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        add(b, 4);
    }
    void addFloat(float f)
    {
        std::uint32_t bits;
        // The exact bits count: 0.0f and -0.0f compare equal but hash differently.
        std::memcpy(&bits, &f, sizeof bits);
        add32(bits);
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 14695981039346656037ull;
};

} // namespace

std::uint64_t hashState(Game& game, unsigned idBase)
{
    Fnv h;
    h.add32(static_cast<std::uint32_t>(game.getFrame()));
    h.addFloat(game.getScore());
    h.add32(static_cast<std::uint32_t>(game.getCombo()));
    for (const auto& entry : game.getObjects()) {
        GameObject* o = entry.second;
        // With idBase 40, object 43 hashes as 3, as it would in a game whose base is 0.
        h.add32(entry.first - idBase);
        h.add32(o->getKind());
        // Effects move by the clock-seeded visual generator: only that they exist is the game.
        if (o->getKind() & GameObject::EFFECT)
            continue;
        const vesk::vector4& p = o->getPosition();
        h.addFloat(p.x);
        h.addFloat(p.y);
        h.addFloat(p.z);
        // HasLife is asked first, so it wins for an object that is both.
        const auto* living = dynamic_cast<const HasLife*>(o);
        const auto* breakable = dynamic_cast<const IBreakable*>(o);
        h.addFloat(living ? living->getLife() : breakable ? breakable->getLife() : 0.0f);
    }
    return h.value();
}

} // namespace trenzel
