// The resource manager without GL or audio, as the headless runner and the tests use it: the
// same names, the same errors, empty media, and the built-in models' vertices in client memory.

#include "media/BuiltinModels.h"
#include "media/HeadlessResource.h"
#include "media/IMusic.h"
#include "media/ISound.h"
#include "media/Resource.h"
#include "media/ResourceTable.h"
#include "media/VertexBufferObject.h"
#include "vesk/ShaderObject.h"
#include "vesk/Texture.h"
#include "world/Services.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace trenzel;

namespace {

// Checks name lookups on HeadlessResource and the vertex layout of the three built-in models. Each
// test makes its own manager, then either walks the table's name arrays or asks for names outside
// them, with errorOf turning a thrown runtime_error into text to compare. The model tests look at
// format, count and stride first and then at the vertex data, which floatsOf can read with no GL
// context because the bytes stay in client memory.
std::string errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    // Matches no message expected below, so a call that wrongly succeeds fails its comparison with
    // a readable text.
    return "(nothing thrown)";
}

std::vector<float> floatsOf(const VertexBufferObject& model)
{
    const std::vector<unsigned char>& bytes = model.getClientBytes();
    std::vector<float> floats(bytes.size() / sizeof(float));
    // Copying avoids reading a byte buffer through a float pointer. The plane's 80 bytes become 20
    // floats; a remainder smaller than one float would be dropped.
    std::memcpy(floats.data(), bytes.data(), floats.size() * sizeof(float));
    return floats;
}

TEST(HeadlessResource, KnowsEveryNameOfTheTableWithEmptyMedia)
{
    HeadlessResource resource;
    for (const char* name : textureNames) {
        vesk::Ref<vesk::Texture> texture = resource.getTexture(name);
        ASSERT_TRUE(texture) << name;
        EXPECT_TRUE(texture->isEmpty()) << name;
        EXPECT_EQ(resource.getTexture(name), texture) << "made once, at start";
    }
    for (const char* name : soundNames) {
        // ASSERT, because the next line dereferences the result.
        ASSERT_TRUE(resource.getSound(name)) << name;
        EXPECT_FALSE(resource.getSound(name)->play(0, 0)) << name;
    }
    // A known shader name gives an empty reference here, not an exception; only names outside the
    // table throw.
    for (const char* name : vertexShaderNames)
        EXPECT_FALSE(resource.createVertexShader(name)) << name;
    for (const char* name : fragmentShaderNames)
        EXPECT_FALSE(resource.createFragmentShader(name)) << name;
    // The result is dereferenced unchecked, so loadMusic must return an object even though it has
    // nothing to play.
    for (const char* name : musicNames)
        EXPECT_FALSE(resource.loadMusic(name)->play(-1)) << name;
}

TEST(HeadlessResource, NamesOutsideTheTableGiveTheResourceManagersErrors)
{
    HeadlessResource resource;
    // Lookup is case-sensitive: laser.png is in the table, laser.PNG is not.
    EXPECT_EQ(errorOf([&] { resource.getTexture("laser.PNG"); }), "laser.PNG: texture not found");
    // A valid name of another kind is still unknown: lock.wav is a sound, not a texture.
    EXPECT_EQ(errorOf([&] { resource.getTexture("lock.wav"); }), "lock.wav: texture not found");
    EXPECT_EQ(errorOf([&] { resource.getSound("explosion7.wav"); }), "explosion7.wav: sound not found");
    EXPECT_EQ(errorOf([&] { resource.createFragmentShader("title.vsh"); }), "title.vsh: shader not found");
    EXPECT_EQ(errorOf([&] { resource.createVertexShader("bloom.fsh"); }), "bloom.fsh: shader not found");
    // Unlike the other media, an unknown model gives an empty reference and no exception.
    EXPECT_FALSE(resource.getModel("sphere"));
    EXPECT_FALSE(resource.getModel(""));
}

TEST(HeadlessResource, IsWhatTheProcessGetsWithoutGraphics)
{
    // Must come before createResource, whose choice of manager depends on it.
    Services::setGraphics(false);
    vesk::Ref<IResource> resource = createResource();
    EXPECT_NE(dynamic_cast<HeadlessResource*>(resource.get()), nullptr);
}

TEST(BuiltinModels, PlaneIsTheSquareOfSideTwoFacingPlusX)
{
    HeadlessResource resource;
    vesk::Ref<VertexBufferObject> plane = resource.getModel("plane");
    ASSERT_TRUE(plane);
    EXPECT_EQ(plane->getFormat(), static_cast<unsigned>(GL_T2F_V3F));
    EXPECT_EQ(plane->getCount(), 4);
    // Two texture and three position floats: 5 × 4 = 20 bytes.
    EXPECT_EQ(plane->getStride(), 20);
    EXPECT_EQ(plane->getMode(), static_cast<unsigned>(GL_QUADS));
    // Each row is s, t, x, y, z. The first two edges are (0, −2, 0) and (0, 0, −2); their cross
    // product is (4, 0, 0), hence facing +x.
    const std::vector<float> expected = {
        0, 0, 0, 1, 1, //
        0, 1, 0, -1, 1, //
        1, 1, 0, -1, -1, //
        1, 0, 0, 1, -1, //
    };
    EXPECT_EQ(floatsOf(*plane), expected);
}

TEST(BuiltinModels, CubeIsTheBoxOfHalfSideSevenWoundOutwards)
{
    HeadlessResource resource;
    vesk::Ref<VertexBufferObject> cube = resource.getModel("cube");
    ASSERT_TRUE(cube);
    EXPECT_EQ(cube->getFormat(), static_cast<unsigned>(GL_N3F_V3F));
    // Six faces of four corners; corners are not shared because each carries its own face's
    // normal.
    EXPECT_EQ(cube->getCount(), 24);
    EXPECT_EQ(cube->getStride(), 24);
    const std::vector<float> v = floatsOf(*cube);
    ASSERT_EQ(v.size(), 24u * 6);
    // Faces in the order +x, −x, +y, −y, +z, −z.
    const float normals[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int face = 0; face < 6; ++face) {
        const float* n = normals[face];
        const float* p[4];
        for (int k = 0; k < 4; ++k) {
            // Six floats per vertex, normal first: face 2, corner 1 is vertex 9 and starts at
            // float 54.
            const float* vertex = &v[(face * 4 + k) * 6];
            EXPECT_EQ(std::vector<float>(vertex, vertex + 3), std::vector<float>(n, n + 3)) << face << "/" << k;
            p[k] = vertex + 3;
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_EQ(std::fabs(p[k][axis]), 7.0f);
            // With every coordinate ±7, this fixes the sign: on the −y face only y = −7 gives 7.
            EXPECT_EQ(p[k][0] * n[0] + p[k][1] * n[1] + p[k][2] * n[2], 7.0f) << "on the face's plane";
        }
        // Counter-clockwise seen from outside: every turn's cross product points along the normal.
        for (int k = 0; k < 4; ++k) {
            const float* a = p[k];
            const float* b = p[(k + 1) % 4];
            // The indices wrap, so k = 3 takes corners 3, 0 and 1.
            const float* c = p[(k + 2) % 4];
            float e[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
            float f[3] = {c[0] - b[0], c[1] - b[1], c[2] - b[2]};
            float cross[3] = {e[1] * f[2] - e[2] * f[1], e[2] * f[0] - e[0] * f[2], e[0] * f[1] - e[1] * f[0]};
            // Two perpendicular edges of length 14 give 14 × 14 = 196 here; a clockwise turn would
            // give −196.
            EXPECT_GT(cross[0] * n[0] + cross[1] * n[1] + cross[2] * n[2], 0.0f) << face << "/" << k;
        }
    }
}

TEST(BuiltinModels, GenericIsZeroedScratchInClientMemory)
{
    HeadlessResource resource;
    vesk::Ref<VertexBufferObject> generic = resource.getModel("generic");
    ASSERT_TRUE(generic);
    EXPECT_EQ(generic->getFormat(), static_cast<unsigned>(GL_T2F_N3F_V3F));
    EXPECT_EQ(generic->getCount(), 24);
    // Two texture, three normal and three position floats: 8 × 4 = 32 bytes.
    EXPECT_EQ(generic->getStride(), 32);
    EXPECT_EQ(generic->getUsage(), 0u);
    EXPECT_EQ(generic->getClientBytes(), std::vector<unsigned char>(24 * 32, 0));
}

} // namespace
