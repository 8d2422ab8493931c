/*
 * Gives the static terrain its bound and draws the cover slab in a material of its own, setting
 * the default one again afterwards.
 */
#include "content/StaticGround.h"

#include "world/Services.h"

namespace trenzel {

StaticGround::StaticGround()
{
    // The box takes its upper corner first, then its lower one.
    setBound(vesk::Box(vesk::vector4(1500.0f, 1000.0f, 1000.0f, 1.0f), vesk::vector4(-1500.0f, -1500.0f, -1000.0f, 1.0f)));
}

CoverGround::CoverGround() = default;

const vesk::Material& CoverGround::getCoverMaterial()
{
    // Built on the first call and shared by every slab after that.
    static const vesk::Material material = [] {
        vesk::Material m;
        m.setAmbient(vesk::vector4(0.1f, 0.1f, 0.3f, 1.0f));
        m.setDiffuse(vesk::vector4(0.6f, 0.6f, 0.6f, 1.0f));
        return m;
    }();
    return material;
}

void CoverGround::draw()
{
    if (!Services::hasGraphics())
        return;
    getCoverMaterial().apply();
    Ground::draw();
    // What every other lit object expects to find.
    vesk::Material().apply();
}

} // namespace trenzel
