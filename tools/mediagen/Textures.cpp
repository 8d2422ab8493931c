#include "tools/mediagen/Textures.h"

#include "tools/mediagen/TextureMakers.h"

namespace trenzel::mediagen {

const std::vector<TextureSpec>& textureSpecs()
{
    static const std::vector<TextureSpec> specs = {
        {"title.png", makeTitle},       {"damage.png", makeDamage},     {"warning.png", makeWarning},
        {"lockon.png", makeLockon},     {"gl.png", makeGLaser},         {"ray.png", makeRay},
        {"rray.png", makeRedRay},       {"laser.png", makeLaser},       {"gravity.png", makeGravity},
        {"flare.png", makeFlare},       {"ring_r.png", makeRedRing},    {"ring_b.png", makeBlueRing},
        {"burner.png", makeBurner},     {"burnerb.png", makeBlueBurner}, {"explode1.png", makeCubeExplosion},
        {"explode2.png", makeExplosion},
    };
    return specs;
}

void writeTextures(const std::string& dir)
{
    for (const TextureSpec& spec : textureSpecs()) spec.make().savePng(dir + "/" + spec.name);
}

} // namespace trenzel::mediagen
