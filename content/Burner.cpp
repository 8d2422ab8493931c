/*
 * Computes and draws flickering engine flames. Callers get a size from burnerSize, place each
 * flame with burnerAt, and hand the list to drawBurners, which builds one matrix per flame for a
 * single batch.
 */
#include "content/Burner.h"

#include <cmath>

#include "world/EffectMedia.h"
#include "vesk/Texture.h"
#include "world/IGame.h"
#include "world/ObjectDraw.h"
#include "world/Services.h"

namespace trenzel {

float burnerSize(float base, float swing, int frame, float degreesPerFrame)
{
    // With base 5, swing 1 and 30 degrees a frame, frame 3 gives sin 90° and so size 6.
    const double radians = static_cast<double>(frame) * degreesPerFrame * 3.14159265358979323846 / 180.0;
    return base + swing * static_cast<float>(std::sin(radians));
}

Burner burnerAt(const vesk::matrix44& owner, const vesk::vector4& local, float size)
{
    return Burner{vesk::transformPoint(owner, vesk::vector4(local.x, local.y, local.z, 1)), size};
}

void drawBurners(const std::vector<Burner>& burners)
{
    if (!Services::hasGraphics() || burners.empty())
        return;
    const vesk::matrix44 billboard = getGame().getBillboard();
    std::vector<float> matrices;
    matrices.reserve(burners.size() * 16);
    for (const Burner& b : burners) {
        // The order matters: each square is scaled and turned about its own centre, then moved
        // into place.
        vesk::matrix44 m = vesk::translationMatrix(b.position.x, b.position.y, b.position.z);
        m.multiply(billboard);
        // The batch's squares are one unit across.
        m.scale(2 * b.size, 2 * b.size, 2 * b.size);
        matrices.insert(matrices.end(), m.data(), m.data() + 16);
    }
    // Opaque white whatever colour was left current.
    const std::vector<SpriteLook> looks(burners.size());
    drawSpriteBatch(matrices, static_cast<int>(burners.size()), effectTexture("burner.png"), &looks);
}

} // namespace trenzel
