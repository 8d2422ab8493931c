#pragma once

#include <string>
#include <vector>

namespace trenzel::mediagen {

class Canvas;

struct TextureRecipe {
    const char* name;
    Canvas (*make)();
};

// The game's sixteen textures, in the order the resource manager loads them.
const std::vector<TextureRecipe>& textureRecipes();

// Writes every texture as dir + "/" + name.
void writeTextures(const std::string& dir);

// One review picture: every texture on a grey checkerboard, labelled with its name.
void writeContactSheet(const std::string& path);

} // namespace trenzel::mediagen
