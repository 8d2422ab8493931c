#pragma once
// The GL side shared by the ship and the weapons: textures by name, camera-facing sprites and
// beams. Only draw() calls these; nothing of the step does, so the game runs without GL.

#include <vector>

#include "vesk/matrix44.h"
#include "vesk/vector4.h"

namespace vesk {
class ITexture;
} // namespace vesk

namespace trenzel {

// The resource manager's texture, or null without one.
vesk::ITexture* textureNamed(const char* name);

// Saves the GL state these change (enables, blending, depth, colour, texture, lines) and puts
// it back when it goes.
class DrawState {
public:
    DrawState();
    ~DrawState();
    DrawState(const DrawState&) = delete;
    DrawState& operator=(const DrawState&) = delete;
};

// Lighting off, blending on (additive or ordinary alpha), depth writes off; depth test as asked.
void beginEffect(bool additive, bool depthTest);

// A textured square facing the camera: half-extent size, turned by degrees in the view plane.
void drawSprite(const vesk::vector4& position, float size, float degrees, vesk::ITexture* texture,
                const vesk::vector4& color);
// The same under a sprite matrix that already holds the turn to the camera and the scale.
void drawSpriteQuad(const float* matrix, vesk::ITexture* texture, const vesk::vector4& color);
// A ribbon of the width through the points (in order), turned toward the camera; the texture's
// rows lie across it.
void drawBeam(const std::vector<vesk::vector4>& points, float width, vesk::ITexture* texture,
              const vesk::vector4& color);

} // namespace trenzel
