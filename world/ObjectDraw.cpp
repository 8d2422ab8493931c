#include "world/ObjectDraw.h"

namespace trenzel {

// Each of these waits for the GL toolkit (vesk::Texture, VertexBufferObject, the model table).

void drawQuads(const vesk::matrix44&, const float*, int) {}

void drawCubeModel(const vesk::matrix44&) {}

void drawCubeBatch(const std::vector<float>&, int) {}

void setEmission(const float*) {}

void drawLifeGauge(const vesk::vector4&, float) {}

void drawSpriteBatch(const std::vector<float>&, int, vesk::ITexture*) {}

void drawRibbon(const std::vector<vesk::vector4>&, float, vesk::ITexture*) {}

} // namespace trenzel
