/*
 * Draws quads, cubes, sprites, ribbons and life gauges with fixed-function OpenGL, mostly by
 * filling a vertex array on the CPU and drawing it in one call. For culled batches,
 * currentViewSight reads the current matrices, appendPlacedQuads drops the quads that this sight
 * rules out and gathers the others already placed, and drawPlacedQuads draws the gathered list.
 * The scratch buffers are shared between the batches, so each one is filled and drawn before the
 * next begins.
 */
#include "world/ObjectDraw.h"

#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "media/BuiltinModels.h"
#include "media/IResource.h"
#include "media/VertexBufferObject.h"
#include "vesk/BoxQuads.h"
#include "vesk/Camera.h"
#include "vesk/ITexture.h"
#include "vesk/ScreenMatrix.h"
#include "world/IGame.h"
#include "world/Services.h"

namespace trenzel {

namespace {

int drawCalls = 0;

// Main thread only, like all drawing: reused so that a frame of debris allocates nothing.
std::vector<float> scratch;
std::vector<vesk::vector4> placedScratch;

void drawArrays(GLenum mode, int vertexCount)
{
    glDrawArrays(mode, 0, vertexCount);
    ++drawCalls;
}

// The "cube" model's vertices (normal, position), for batches that place every cube on the CPU.
const std::array<float, vesk::boxQuadFloatCount>& cubeVertices()
{
    static const std::array<float, vesk::boxQuadFloatCount> vertices =
        vesk::boxToQuads(vesk::vector4::point(cubeHalfSide, cubeHalfSide, cubeHalfSide),
                         vesk::vector4::point(-cubeHalfSide, -cubeHalfSide, -cubeHalfSide));
    return vertices;
}

// m × (x, y, z, 1) of a column-major matrix.
void placePoint(const float* m, const float* p, float* out)
{
    // The bottom row of m is not read and nothing is divided by w, so m must be affine. Its
    // translation sits in m[12] to m[14].
    for (int r = 0; r < 3; ++r)
        out[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
}

// The upper 3 × 3 of m times d, normalised: right for rotations and uniform scales.
void turnNormal(const float* m, const float* d, float* out)
{
    vesk::vector4 n;
    for (int r = 0; r < 3; ++r)
        n[r] = m[r] * d[0] + m[4 + r] * d[1] + m[8 + r] * d[2];
    n = vesk::normalise(n);
    out[0] = n.x;
    out[1] = n.y;
    out[2] = n.z;
}

bool usable(vesk::ITexture* texture) { return texture && !texture->isEmpty(); }

// Lighting off, additive blending, no depth writes, no culling, the texture bound if there is
// one; undone by glPopAttrib.
void beginAdditive(vesk::ITexture* texture)
{
    // The four groups cover what is changed below: the enables, the blend function, the depth mask
    // and the texture binding. Any further state set here needs its group in the mask too.
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_TEXTURE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Added light gives the same sum in any order, so the sprites of a batch need no sorting by
    // depth.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDepthMask(GL_FALSE);
    if (usable(texture)) {
        glEnable(GL_TEXTURE_2D);
        texture->bind();
    } else {
        glDisable(GL_TEXTURE_2D);
    }
}

vesk::PerspectiveCamera* currentCamera()
{
    IGame* game = getCurrentGame();
    return game ? game->getCamera() : nullptr;
}

} // namespace

void drawQuads(const vesk::matrix44& m, const float* vertices, int vertexCount)
{
    if (!Services::hasGraphics() || !vertices || vertexCount <= 0)
        return;
    // The colour array leaves the current colour undefined.
    glPushAttrib(GL_CURRENT_BIT);
    // glInterleavedArrays switches client arrays on and off and sets their pointers; the pop gives
    // the caller's arrays back.
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glPushMatrix();
    glMultMatrixf(m.data());
    // Twelve floats per vertex, tightly packed: texture 2, colour 4, normal 3, position 3.
    glInterleavedArrays(GL_T2F_C4F_N3F_V3F, 0, vertices);
    drawArrays(GL_QUADS, vertexCount);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
}

bool currentViewSight(ViewSight& sight)
{
    if (!Services::hasGraphics())
        return false;
    vesk::matrix44 projection, modelview, inverse;
    glGetFloatv(GL_PROJECTION_MATRIX, projection.data());
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview.data());
    sight.clip = projection * modelview;
    // A singular matrix has no eye to find. On this return clip is already overwritten while eye
    // is not, so the caller must not use the sight after false.
    if (!vesk::invert(sight.clip, inverse))
        return false;
    // A perspective projection maps the eye to (0, 0, d, 0).
    const vesk::vector4 e = inverse * vesk::vector4(0.0f, 0.0f, 1.0f, 0.0f);
    // A parallel projection gives w = 0, an eye at infinity, and is refused. The negated
    // comparison refuses NaN as well.
    if (!(std::fabs(e.w) > 1e-12f))
        return false;
    sight.eye = vesk::vector4(e.x / e.w, e.y / e.w, e.z / e.w, 1.0f);
    return true;
}

bool outsideView(const vesk::matrix44& clip, const vesk::vector4* points, int count)
{
    // One bit for each of the six clip planes. A bit survives only if every point lies beyond that
    // same plane. With one point beyond the left plane (1) and one beyond the top (8), 1 & 8 is 0
    // and the shape counts as possibly visible, since it may cross the corner of the view.
    unsigned common = 0x3f;
    for (int i = 0; i < count; ++i) {
        const vesk::vector4 c = clip * points[i];
        const unsigned beyond = (c.x < -c.w ? 1u : 0u) | (c.x > c.w ? 2u : 0u) | (c.y < -c.w ? 4u : 0u) |
                                (c.y > c.w ? 8u : 0u) | (c.z < -c.w ? 16u : 0u) | (c.z > c.w ? 32u : 0u);
        common &= beyond;
        if (!common)
            return false;
    }
    // An empty set of points is not outside.
    return count > 0;
}

void appendPlacedQuads(const vesk::matrix44& m, const float* vertices, int vertexCount, const ViewSight* sight,
                       std::vector<float>& out)
{
    if (!vertices || vertexCount < 4)
        return;
    // Vertices beyond the last whole quad are dropped: 10 vertices make 2 quads.
    const int quads = vertexCount / 4;
    std::vector<vesk::vector4>& placed = placedScratch;
    placed.resize(static_cast<std::size_t>(quads) * 4);
    for (int v = 0; v < quads * 4; ++v) {
        // The position follows texture, colour and normal, 2 + 4 + 3 = 9 floats into the vertex.
        const float* p = vertices + v * boxVertexFloats + 9;
        placed[static_cast<std::size_t>(v)] = vesk::transformPoint(m, vesk::vector4(p[0], p[1], p[2], 1.0f));
    }
    // Tests the whole piece at once before any normal is turned, so a piece out of view costs only
    // its placing.
    if (sight && outsideView(sight->clip, placed.data(), quads * 4))
        return;
    for (int q = 0; q < quads; ++q) {
        const float* in = vertices + q * 4 * boxVertexFloats;
        float normal[3];
        // The first corner's normal serves for the whole quad, so quads are taken to be flat. For
        // the same reason one corner is enough for the test against the eye.
        turnNormal(m.data(), in + 6, normal);
        if (sight && !facesEye(*sight, vesk::vector4(normal[0], normal[1], normal[2], 0.0f),
                               placed[static_cast<std::size_t>(q) * 4]))
            continue;
        for (int k = 0; k < 4; ++k, in += boxVertexFloats) {
            const vesk::vector4& p = placed[static_cast<std::size_t>(q) * 4 + k];
            // Texture and colour are copied as they are; normal and position are replaced by the
            // placed ones, so pieces with different matrices can share one list.
            out.insert(out.end(), in, in + 6);
            out.insert(out.end(), {normal[0], normal[1], normal[2], p.x, p.y, p.z});
        }
    }
}

void drawPlacedQuads(const std::vector<float>& vertices)
{
    const int count = static_cast<int>(vertices.size() / boxVertexFloats);
    if (!Services::hasGraphics() || count <= 0)
        return;
    glPushAttrib(GL_CURRENT_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    // The vertices are already placed, so only the caller's current modelview applies, the one
    // currentViewSight read if the list was culled.
    glInterleavedArrays(GL_T2F_C4F_N3F_V3F, 0, vertices.data());
    drawArrays(GL_QUADS, count);
    glPopClientAttrib();
    glPopAttrib();
}

void drawCubeModel(const vesk::matrix44& m)
{
    if (!Services::hasGraphics())
        return;
    IResource* resource = Services::getResource();
    if (!resource)
        return;
    // The resource keeps the model; the reference only lasts this call.
    vesk::Ref<VertexBufferObject> cube = resource->getModel("cube");
    if (!cube)
        return;
    vesk::matrix44 unit = m;
    // Brings the model to side 1 before m applies: a half side of 2 would give s = 0.25, and 2 ×
    // 0.25 = 0.5.
    const float s = 0.5f / cubeHalfSide;
    unit.scale(s, s, s);
    // The scale (and a box's unequal sides) shorten the model's normals.
    const GLboolean normalize = glIsEnabled(GL_NORMALIZE);
    // Normalising is switched on only for this model and put back by hand below, as no attribute
    // group is pushed here.
    glEnable(GL_NORMALIZE);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glPushMatrix();
    glMultMatrixf(unit.data());
    cube->bind();
    cube->draw();
    // The model issues its own draw call, so it is counted here instead of in drawArrays.
    ++drawCalls;
    cube->unbind();
    glPopMatrix();
    glPopClientAttrib();
    if (!normalize)
        glDisable(GL_NORMALIZE);
}

void drawCubeBatch(const std::vector<float>& matrices, int count)
{
    // Never reads past the matrices given: 40 floats hold 2 whole ones, so a count of 5 becomes 2.
    count = std::min(count, static_cast<int>(matrices.size() / 16));
    if (!Services::hasGraphics() || count <= 0)
        return;
    const auto& cube = cubeVertices();
    constexpr std::size_t cubeFloats = vesk::boxQuadFloatCount;
    scratch.resize(static_cast<std::size_t>(count) * cubeFloats);
    float* out = scratch.data();
    for (int i = 0; i < count; ++i) {
        const float* m = &matrices[static_cast<std::size_t>(i) * 16];
        // One draw call has one modelview matrix, so the cubes are placed here to let them all
        // share a call.
        for (int v = 0; v < vesk::boxQuadVertexCount; ++v) {
            const float* in = &cube[static_cast<std::size_t>(v) * 6];
            turnNormal(m, in, out);
            placePoint(m, in + 3, out + 3);
            out += 6;
        }
    }
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    // This format has no colour array: the cubes take the current colour and leave it defined, so
    // no attribute push is needed.
    glInterleavedArrays(GL_N3F_V3F, 0, scratch.data());
    drawArrays(GL_QUADS, count * vesk::boxQuadVertexCount);
    glPopClientAttrib();
}

void setEmission(const float rgba[4])
{
    if (!Services::hasGraphics())
        return;
    // Stays in force for whatever is drawn next until it is set again.
    glMaterialfv(GL_FRONT, GL_EMISSION, rgba);
}

void drawLifeGauge(const vesk::vector4& position, float length)
{
    // The negated comparison also turns away a NaN length.
    if (!Services::hasGraphics() || !(length > 0.0f))
        return;
    vesk::PerspectiveCamera* camera = currentCamera();
    vesk::vector4 screen;
    if (!camera || !camera->projectToScreen(position, screen))
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    {
        // The inner block ends the life of matrices before glPopAttrib runs, so the two nest
        // properly.
        vesk::ScreenMatrix matrices(vesk::screenWidth, vesk::screenHeight);
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_CULL_FACE);
        glDisable(GL_FOG);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
        // The bar starts at the projected point and grows along x, 5 units high: from (100, 200)
        // with length 40 it reaches (140, 205).
        const float x0 = screen.x, y0 = screen.y, x1 = screen.x + length, y1 = screen.y + 5.0f;
        const float corners[8] = {x0, y0, x0, y1, x1, y1, x1, y0};
        glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
        glInterleavedArrays(GL_V2F, 0, corners);
        drawArrays(GL_QUADS, 4);
        glPopClientAttrib();
    }
    glPopAttrib();
}

void drawSpriteBatch(const std::vector<float>& matrices, int count, vesk::ITexture* texture,
                     const std::vector<SpriteLook>* looks)
{
    count = std::min(count, static_cast<int>(matrices.size() / 16));
    // A list of looks shorter than the matrices cuts the batch, so each sprite drawn has its own
    // look.
    if (looks)
        count = std::min(count, static_cast<int>(looks->size()));
    if (!Services::hasGraphics() || count <= 0)
        return;
    // Counter-clockwise seen from +z, so the square faces the camera through the billboard.
    static const float corners[4][3] = {
        {-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}};
    // Indexes into the texture rectangle (left, top, right, bottom) per corner.
    static const int cornerS[4] = {0, 2, 2, 0};
    // Corner 0, at the lower left, takes (left, bottom) from entries 0 and 3; corner 2, at the
    // upper right, takes (right, top) from entries 2 and 1.
    static const int cornerT[4] = {3, 3, 1, 1};
    static const SpriteLook plain;
    // Texture (2), colour (4 bytes in the space of one float), position (3): GL_T2F_C4UB_V3F.
    constexpr std::size_t vertexFloats = 6;
    scratch.resize(static_cast<std::size_t>(count) * 4 * vertexFloats);
    float* out = scratch.data();
    for (int i = 0; i < count; ++i) {
        const float* m = &matrices[static_cast<std::size_t>(i) * 16];
        const SpriteLook& look = looks ? (*looks)[static_cast<std::size_t>(i)] : plain;
        for (int c = 0; c < 4; ++c) {
            out[0] = look.textureRect[cornerS[c]];
            out[1] = look.textureRect[cornerT[c]];
            // Writes the four colour bytes over the third float. The vertex stays 6 floats, 24
            // bytes, as the packed format expects.
            auto* colour = reinterpret_cast<unsigned char*>(out + 2);
            std::copy(look.colour, look.colour + 4, colour);
            placePoint(m, corners[c], out + 3);
            out += vertexFloats;
        }
    }
    beginAdditive(texture);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glInterleavedArrays(GL_T2F_C4UB_V3F, 0, scratch.data());
    // Without looks every sprite takes the current colour.
    if (!looks)
        glDisableClientState(GL_COLOR_ARRAY);
    drawArrays(GL_QUADS, count * 4);
    glPopClientAttrib();
    glPopAttrib();
    // beginAdditive does not save the current colour, and the colour array leaves it undefined, so
    // it is set to white. A colour set by the caller is therefore gone after the batch.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void drawRibbon(const std::vector<vesk::vector4>& points, float width, vesk::ITexture* texture)
{
    const std::size_t n = points.size();
    if (!Services::hasGraphics() || n < 2)
        return;
    vesk::PerspectiveCamera* camera = currentCamera();
    const float half = width * 0.5f;
    // Texture (2), position (3) for both edges of every point: GL_T2F_V3F as a quad strip.
    scratch.resize(n * 10);
    float* out = scratch.data();
    // The side used until a point yields a usable direction, so a trail that stands still from its
    // start still has a width.
    vesk::vector4 side(0.0f, half, 0.0f, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const vesk::vector4& p = points[i];
        // The direction runs from the previous point to the next; the ends use their single
        // neighbour. With 3 points, point 1 takes points[2] - points[0] and point 0 takes
        // points[1] - points[0].
        const vesk::vector4 along = points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0];
        const vesk::vector4 toEye = camera ? camera->getPosition() - p : vesk::vector4(0.0f, 0.0f, 1.0f, 0.0f);
        // At right angles to both the trail and the line to the eye, so the ribbon turns its flat
        // side to the camera.
        const vesk::vector4 across = vesk::normalise(vesk::cross(along, toEye));
        // Where the trail points at the eye or stands still, the last side holds.
        if (vesk::lengthSquared(across) > 0.0f)
            side = across * half;
        // Runs from 0 at the first point to 1 at the last; the early return for n < 2 keeps the
        // divisor above 0.
        const float s = static_cast<float>(i) / static_cast<float>(n - 1);
        const vesk::vector4 a = p + side;
        const vesk::vector4 b = p - side;
        const float vertices[10] = {s, 0.0f, a.x, a.y, a.z, s, 1.0f, b.x, b.y, b.z};
        std::copy(vertices, vertices + 10, out);
        out += 10;
    }
    beginAdditive(texture);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glInterleavedArrays(GL_T2F_V3F, 0, scratch.data());
    drawArrays(GL_QUAD_STRIP, static_cast<int>(n * 2));
    glPopClientAttrib();
    glPopAttrib();
}

// Draws quads as indexed triangles from the vertex arrays the caller has set up. The indices are
// passed from client memory, so no element array buffer may be bound.
void drawQuadArrays(int vertexCount)
{
    // Main thread only; grows to the largest batch and stays.
    static std::vector<GLuint> indices;
    const std::size_t quads = vertexCount > 0 ? static_cast<std::size_t>(vertexCount) / 4 : 0;
    while (indices.size() < quads * 6) {
        // Six indices stand for four vertices: at 12 indices, first is 8 and the triangles are 8,
        // 9, 11 and 9, 10, 11, both wound like the quad. The pattern does not depend on the batch
        // size, so a smaller batch uses the front of the list.
        const auto first = static_cast<GLuint>(indices.size() / 6 * 4);
        indices.insert(indices.end(), {first, first + 1, first + 3, first + 1, first + 2, first + 3});
    }
    if (quads > 0)
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, indices.data());
}

int getObjectDrawCalls() { return drawCalls; }

void resetObjectDrawCalls() { drawCalls = 0; }

} // namespace trenzel
