// TRENZEL_TEST_DISPLAY
#include "vesk/tests/GLTestWindow.h"

#include <cstring>
#include <initializer_list>
#include <stdexcept>

#include "media/VertexBufferObject.h"
#include "vesk/BoxQuads.h"
#include "vesk/Object.h"

using trenzel::VertexBufferObject;

namespace {

// Whether buffer objects are allowed is a class-wide setting and the array switches belong to the
// GL context, so both would leak from one test into the next if TearDown did not reset them.
class VertexBufferObjectTest : public vesk::test::GLTest {
protected:
    void TearDown() override
    {
        VertexBufferObject::setBufferObjectsAllowed(false);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        // Comes last because the GL calls above need a current context.
        GLTest::TearDown();
    }

    static GLint arrayBufferBinding()
    {
        // Starts at -1 so that a failed query cannot pass for 0, which means no buffer is bound.
        GLint name = -1;
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &name);
        return name;
    }
};

TEST_F(VertexBufferObjectTest, OnlyTheFiveQuadFormatsAreAccepted)
{
    for (GLenum format : std::initializer_list<GLenum>{GL_V2F, GL_V3F, GL_N3F_V3F, GL_T2F_V3F, GL_T2F_N3F_V3F})
        EXPECT_NO_THROW(VertexBufferObject(4, format, VertexBufferObject::vertexSize(format), 0)) << format;
    // Real interleaved formats with colours or four-component positions, then two values that are
    // no interleaved format at all.
    for (GLenum format : std::initializer_list<GLenum>{GL_C4UB_V2F, GL_C3F_V3F, GL_T4F_V4F, GL_T2F_C4F_N3F_V3F, GL_FLOAT, 0}) {
        try {
            VertexBufferObject vbo(4, format, 32, 0);
            // Reached only if the constructor did not throw.
            ADD_FAILURE() << "accepted " << format;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "VertexBufferObject::VertexBufferObject()");
        }
    }
}

// Drawing would read past the data otherwise; 0 means packed, as in GL.
TEST_F(VertexBufferObjectTest, StrideMustHoldOneVertex)
{
    // Normal and position are six floats, 24 bytes, so a stride of 20 is one float short.
    EXPECT_THROW(VertexBufferObject(4, GL_N3F_V3F, 20, 0), std::runtime_error);
    VertexBufferObject packed(4, GL_N3F_V3F, 0, 0);
    // The stride of 0 is replaced by the packed size of 24, and four vertices then take 96 bytes.
    EXPECT_EQ(packed.getStride(), 24);
    EXPECT_EQ(packed.getClientBytes().size(), 96u);
}

TEST_F(VertexBufferObjectTest, OptionOffForcesClientMemory)
{
    VertexBufferObject::setBufferObjectsAllowed(false);
    // Asks for a static GL buffer, yet the switch wins: the object reports buffer name 0 and usage
    // 0 and holds 24 * 32 = 768 zeroed bytes itself.
    vesk::Ref<VertexBufferObject> vbo(new VertexBufferObject(24, GL_T2F_N3F_V3F, 32, GL_STATIC_DRAW));
    EXPECT_EQ(vbo->getBufferName(), 0u);
    EXPECT_EQ(vbo->getUsage(), 0u);
    EXPECT_EQ(vbo->getMode(), static_cast<unsigned int>(GL_QUADS));
    ASSERT_EQ(vbo->getClientBytes().size(), 24u * 32u);
    for (unsigned char byte : vbo->getClientBytes())
        ASSERT_EQ(byte, 0);
    // In client memory map() hands out the storage itself, so writes need no copying back.
    EXPECT_EQ(vbo->map(), static_cast<const void*>(vbo->getClientBytes().data()));
    vbo->unmap();
}

TEST_F(VertexBufferObjectTest, OptionOnMakesAGLBufferOfCountTimesStride)
{
    // Set before construction, because that is when the kind of memory is chosen.
    VertexBufferObject::setBufferObjectsAllowed(true);
    VertexBufferObject vbo(24, GL_N3F_V3F, 24, GL_STATIC_DRAW);
    ASSERT_NE(vbo.getBufferName(), 0u);
    EXPECT_TRUE(vbo.getClientBytes().empty());
    // Bound by hand only to ask GL about the buffer, and released again so that later array
    // pointers are not taken as offsets into it.
    glBindBuffer(GL_ARRAY_BUFFER, vbo.getBufferName());
    GLint size = 0, usage = 0;
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_USAGE, &usage);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    EXPECT_EQ(size, 24 * 24);
    EXPECT_EQ(usage, GL_STATIC_DRAW);

    // Usage 0 stays in client memory even when buffers are allowed.
    VertexBufferObject client(24, GL_T2F_N3F_V3F, 32, 0);
    EXPECT_EQ(client.getBufferName(), 0u);
    EXPECT_EQ(client.getClientBytes().size(), 24u * 32u);
}

TEST_F(VertexBufferObjectTest, DestructionDeletesTheGLBuffer)
{
    VertexBufferObject::setBufferObjectsAllowed(true);
    GLuint name = 0;
    {
        VertexBufferObject vbo(4, GL_V3F, 12, GL_STATIC_DRAW);
        name = vbo.getBufferName();
        // GL reports a name as a buffer only once it has been bound, so a name merely generated
        // would fail here.
        ASSERT_TRUE(glIsBuffer(name));
    }
    EXPECT_FALSE(glIsBuffer(name));
}

// The parameter says whether GL buffers are allowed, so the same drawing code is checked against
// both kinds of memory.
class VertexBufferDrawing : public VertexBufferObjectTest, public testing::WithParamInterface<bool> {};

// The left half of the viewport as one quad, written through map at a stride wider than the
// vertex; map, unmap, bind, draw, unbind.
TEST_P(VertexBufferDrawing, DrawsWhatWasWrittenThroughMap)
{
    VertexBufferObject::setBufferObjectsAllowed(GetParam());
    VertexBufferObject vbo(4, GL_V2F, 16, GL_STATIC_DRAW);
    EXPECT_EQ(vbo.getBufferName() != 0, GetParam());

    // With identity matrices these are clip coordinates: x from -1 to 0 is the left half, y from
    // -1 to 1 the full height.
    const float corners[4][2] = {{-1, -1}, {0, -1}, {0, 1}, {-1, 1}};
    auto* bytes = static_cast<unsigned char*>(vbo.map());
    ASSERT_NE(bytes, nullptr);
    // Each vertex uses 8 of its 16 bytes, so the corners start at bytes 0, 16, 32 and 48. A draw
    // that ignored the stride would read the padding.
    for (int i = 0; i < 4; ++i)
        std::memcpy(bytes + 16 * i, corners[i], sizeof corners[i]);
    // GL does not draw from a buffer that is still mapped, so this must come before draw().
    vbo.unmap();
    EXPECT_EQ(arrayBufferBinding(), 0);

    glColor3f(1, 1, 0);
    vbo.bind();
    vbo.draw();
    vbo.unbind();
    EXPECT_EQ(arrayBufferBinding(), 0);
    // The first point lies inside the quad, the second in the right half, which must keep the
    // background.
    EXPECT_EQ(pixelAt(160, 240), (std::vector<unsigned char>{255, 255, 0}));
    EXPECT_EQ(pixelAt(480, 240), (std::vector<unsigned char>{0, 0, 0}));
}

// The model "cube" is lit: every face must face outward with its normal, so each one lights
// up only when the light comes from its side.
TEST_P(VertexBufferDrawing, BoxQuadsDrawLitFromTheirNormals)
{
    VertexBufferObject::setBufferObjectsAllowed(GetParam());
    VertexBufferObject cube(vesk::boxQuadVertexCount, GL_N3F_V3F, 24, GL_STATIC_DRAW);
    vesk::boxToQuads(vesk::vector4(0.5f, 0.5f, 0.5f, 1), vesk::vector4(-0.5f, -0.5f, -0.5f, 1),
                     static_cast<float*>(cube.map()));
    cube.unmap();

    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // The zero in w makes this a directional light shining from +z instead of a lamp at a point.
    const GLfloat fromFront[4] = {0, 0, 1, 0};
    const GLfloat white[4] = {1, 1, 1, 1};
    const GLfloat black[4] = {0, 0, 0, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, fromFront);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    // With all ambient light gone, a face with a wrong normal stays black instead of faintly grey.
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
    glMaterialfv(GL_FRONT, GL_AMBIENT, black);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, white);
    // With the identity matrices only the +z face winds counter-clockwise on screen, so culling
    // keeps it alone, and the light falls on it head on.
    cube.bind();
    cube.draw();
    cube.unbind();
    // TearDown resets only the arrays and the buffer switch, so the lighting and culling state is
    // put back here.
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    // These are GL's own default values.
    const GLfloat defaultAmbient[4] = {0.2f, 0.2f, 0.2f, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, defaultAmbient);
    EXPECT_EQ(pixelAt(320, 240), (std::vector<unsigned char>{255, 255, 255}));
}

// Names each run after its memory kind; GoogleTest allows only letters, digits and underscores
// there.
INSTANTIATE_TEST_SUITE_P(Memory, VertexBufferDrawing, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("GLBuffer") : std::string("ClientMemory");
                         });

} // namespace
