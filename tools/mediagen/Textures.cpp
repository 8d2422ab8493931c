/*
 * Pairs each texture's file name with the function that draws it, and writes them all by walking
 * that table. A new texture needs only a new row here to be written.
 */
#include "tools/mediagen/Textures.h"

#include "tools/mediagen/TextureMakers.h"

namespace trenzel::mediagen {

const std::vector<TextureRecipe>& textureRecipes()
{
    static const std::vector<TextureRecipe> recipes = {
        {"title.png", makeTitle},       {"damage.png", makeDamage},     {"warning.png", makeWarning},
        {"lockon.png", makeLockon},     {"gl.png", makeGLaser},         {"ray.png", makeRay},
        {"rray.png", makeRedRay},       {"laser.png", makeLaser},       {"gravity.png", makeGravity},
        {"flare.png", makeFlare},       {"ring_r.png", makeRedRing},    {"ring_b.png", makeBlueRing},
        {"burner.png", makeBurner},     {"burnerb.png", makeBlueBurner}, {"explode1.png", makeCubeExplosion},
        {"explode2.png", makeExplosion},
    };
    // The table is built on the first call and lives until exit, so the reference stays valid.
    return recipes;
}

void writeTextures(const std::string& dir)
{
    for (const TextureRecipe& recipe : textureRecipes()) recipe.make().savePng(dir + "/" + recipe.name);
}

} // namespace trenzel::mediagen
