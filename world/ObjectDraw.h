#pragma once
// The GL side of the attribute templates' draw operations. The templates prepare everything on
// the CPU (matrices, meshes, colours, point lists) and hand it here; nothing of the step calls
// these, so the simulation runs without a GL context. Without graphics (Services::hasGraphics
// false: the headless runner, the step tests) each of them returns at once.
//
// Main thread only. They expect the modelview matrix mode, as every draw pass leaves it, and no
// GL array buffer bound (VertexBufferObject::unbind releases it).

#include <vector>

#include "vesk/matrix44.h"
#include "vesk/vector4.h"

namespace vesk {
class ITexture;
} // namespace vesk

namespace trenzel {

// Interleaved vertices of 12 floats: texture (2), colour (4), normal (3), position (3).
constexpr int boxVertexFloats = 12;
constexpr int boxVertexCount = 24;

// Quads of interleaved vertices under m (modelview saved and restored around them). The current
// colour is kept.
void drawQuads(const vesk::matrix44& m, const float* vertices, int vertexCount);
// The resource manager's "cube" model, scaled to the unit cube about the origin, under m. Draws
// nothing while no resource manager is set.
void drawCubeModel(const vesk::matrix44& m);
// The "cube" model as it is (the debris size, 14 units along each edge) under each of count
// matrices of 16 floats, in one draw call. The matrices may rotate, translate and scale
// uniformly.
void drawCubeBatch(const std::vector<float>& matrices, int count);
// What the current GL projection and modelview show, for leaving out on the CPU what cannot show:
// clip = P × M, and the eye in the modelview's object space.
struct ViewSight {
    vesk::matrix44 clip;
    vesk::vector4 eye;
};
// False for a projection without an eye point (orthographic) or matrices that do not invert.
bool currentViewSight(ViewSight& sight);
// Whether a face with this normal through this point is turned toward the sight's eye.
inline bool facesEye(const ViewSight& sight, const vesk::vector4& normal, const vesk::vector4& point)
{
    const vesk::vector4& eye = sight.eye;
    return normal.x * (eye.x - point.x) + normal.y * (eye.y - point.y) + normal.z * (eye.z - point.z) > 0.0f;
}
// True when all count points lie beyond the same side of the view volume of clip.
bool outsideView(const vesk::matrix44& clip, const vesk::vector4* points, int count);
// Appends the quads of a mesh of interleaved vertices (boxVertexFloats each, a face's normal on
// each of its vertices) placed by m, which may rotate and translate. With a sight, only the quads
// turned toward its eye, and nothing when the whole mesh lies outside its view.
void appendPlacedQuads(const vesk::matrix44& m, const float* vertices, int vertexCount, const ViewSight* sight,
                       std::vector<float>& out);
// Quads of interleaved vertices (boxVertexFloats each) already in place, in one draw call. The
// current colour is kept.
void drawPlacedQuads(const std::vector<float>& vertices);
// Draws the first vertexCount vertices of the enabled client arrays as quads, each as two
// indexed triangles split along the diagonal from its second vertex to its fourth. Mesa's
// software renderer takes these about a fifth faster than GL_QUADS. Quads of one colour look the
// same; inside a quad whose corners differ the shading may differ from GL_QUADS, whose split GL
// leaves open (stage 1's debris, lit, differs in at most a few hundred pixels of a frame).
void drawQuadArrays(int vertexCount);
// The front faces' emission colour.
void setEmission(const float rgba[4]);
// A white bar of alpha 0.5, length long and 5 high, whose upper left corner is the point's
// place on the 640 × 480 screen through the current game's camera.
void drawLifeGauge(const vesk::vector4& position, float length);

// How one sprite of a batch looks besides its matrix.
struct SpriteLook {
    unsigned char colour[4] = {255, 255, 255, 255};
    // Left, top, right, bottom; t = 0 is the top row of the image.
    float textureRect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
};
// Textured squares from (−0.5, −0.5) to (0.5, 0.5) in the xy plane of each of count matrices of
// 16 floats (the billboard turns that plane toward the camera, the scale sizes it), in one draw
// call: lighting off, additive blending, no depth writes, the whole texture in the current colour
// unless looks (count of them) says otherwise. The colour is opaque white afterwards; the rest
// of the state is put back. A null or empty texture draws plain squares.
void drawSpriteBatch(const std::vector<float>& matrices, int count, vesk::ITexture* texture,
                     const std::vector<SpriteLook>* looks = nullptr);
// A ribbon of the given width through the points (oldest first), turned toward the current
// game's camera, in the current colour: texturing on (s runs along the ribbon, t across it),
// lighting off, additive blending, no depth writes; the previous state is restored. Fewer than
// two points draw nothing.
void drawRibbon(const std::vector<vesk::vector4>& points, float width, vesk::ITexture* texture);

// GL draw calls made by the functions above since the last reset: a batch is one, however many
// objects it holds.
int getObjectDrawCalls();
void resetObjectDrawCalls();

} // namespace trenzel
