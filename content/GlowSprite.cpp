/*
 * Draws one textured square as a sprite batch of a single entry, with its place, facing, turn and
 * size packed into one matrix.
 */
#include "content/GlowSprite.h"

#include <algorithm>
#include <vector>

#include "vesk/Texture.h"
#include "vesk/matrix44.h"
#include "world/EffectMedia.h"
#include "world/IGame.h"
#include "world/ObjectDraw.h"
#include "world/Services.h"

namespace trenzel {

void drawGlowSprite(const char* texture, const vesk::vector4& position, float size, float degrees, float alpha)
{
    // Written as a negated comparison so that a NaN size is refused too.
    if (!Services::hasGraphics() || !(size > 0.0f))
        return;
    vesk::matrix44 m = vesk::translationMatrix(position.x, position.y, position.z);
    m.multiply(getGame().getBillboard());
    // After the billboard, so the turn is about the viewing axis.
    m.rotate(degrees, vesk::vector4(0, 0, 1, 0));
    // The batch's squares are one unit across.
    m.scale(2 * size, 2 * size, 2 * size);
    std::vector<float> matrices(m.data(), m.data() + 16);
    std::vector<SpriteLook> looks(1);
    looks[0].colour[3] = static_cast<unsigned char>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
    drawSpriteBatch(matrices, 1, effectTexture(texture), &looks);
}

} // namespace trenzel
