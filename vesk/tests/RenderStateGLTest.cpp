// TRENZEL_TEST_DISPLAY
#include "vesk/tests/GLTestWindow.h"

#include <GL/glu.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "vesk/Camera.h"
#include "vesk/Fog.h"
#include "vesk/Light.h"
#include "vesk/Material.h"

using namespace vesk;

namespace {

using RenderStateGLTest = vesk::test::GLTest;

// Checks what the camera, light, fog and material objects leave in OpenGL's fixed-function state.
// A test sets values on an object, calls apply() or enable(), and compares what GL reports with
// literals or with matrices computed on the CPU. The small readers between the tests copy GL state
// into values that can be compared whole. Lights share GL's light slots, so the tests that expect
// slot 0 for their first Light need every earlier Light to be destroyed by then.
matrix44 current(GLenum which)
{
    matrix44 m;
    glGetFloatv(which, m.data());
    return m;
}

// Stricter than comparing floats: 0.0f and -0.0f count as different, and so does a difference in
// the last bit. A matrix passes only if the same float arithmetic produced it and GL stored it
// unrounded.
bool sameBits(const matrix44& a, const matrix44& b) { return std::memcmp(a.data(), b.data(), sizeof a.m) == 0; }

// Fills both matrices with values no camera here produces, so an apply() that multiplied onto the
// current matrix, or skipped one of the two, would fail the comparison.
void loadJunk()
{
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(scaleMatrix(3, 3, 3).data());
    // Projection comes second so that GL_PROJECTION is the current mode when the test calls
    // apply(); finding GL_MODELVIEW afterwards then proves that apply() switched it.
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(translationMatrix(5, 5, 5).data());
}

// Without any setter: from (0, 0, 100) at the origin, up +y, 60°, 4/3, near 1, far 1000. GL
// gets exactly the bits the CPU computed, and they are GLU's matrices for that view.
TEST_F(RenderStateGLTest, FreshPerspectiveCameraLoadsExactlyItsMatrices)
{
    loadJunk();
    PerspectiveCamera camera;
    camera.apply();

    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    const matrix44 projection = current(GL_PROJECTION_MATRIX);
    const matrix44 modelview = current(GL_MODELVIEW_MATRIX);
    // The aspect is written as 4.0f / 3.0f, a float division, because the bits must match; a
    // rounded decimal or a double could differ in the last place.
    EXPECT_TRUE(sameBits(projection, perspectiveMatrix(60.0f, 4.0f / 3.0f, 1.0f, 1000.0f)));
    EXPECT_TRUE(sameBits(modelview, lookAtMatrix(vector4(0, 0, 100, 1), vector4(0, 0, 0, 1), vector4(0, 1, 0, 0))));
    EXPECT_TRUE(sameBits(projection, camera.getProjectionMatrix()));
    EXPECT_TRUE(sameBits(modelview, camera.getModelviewMatrix()));

    // gluPerspective and gluLookAt multiply onto the current matrix, hence the identity before
    // each. The camera's matrices were already copied into locals, so overwriting GL's is harmless
    // here.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, 4.0 / 3.0, 1.0, 1000.0);
    const matrix44 glu = current(GL_PROJECTION_MATRIX);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 0, 100, 0, 0, 0, 0, 1, 0);
    const matrix44 gluView = current(GL_MODELVIEW_MATRIX);
    // GLU may round differently, so these checks allow a tolerance that is absolute near zero and
    // relative for large entries. The view's translation entry m[14] is -100, which allows 1e-6 *
    // 101 = 0.000101, while an entry of 0 allows 0.000001.
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(projection.m[i], glu.m[i], 1e-6f * (1 + std::fabs(glu.m[i]))) << i;
        EXPECT_NEAR(modelview.m[i], gluView.m[i], 1e-6f * (1 + std::fabs(gluView.m[i]))) << i;
    }
}

TEST_F(RenderStateGLTest, MovedPerspectiveCameraLoadsItsNewMatrices)
{
    PerspectiveCamera camera;
    camera.setPosition(vector4(10, 20, 30, 1));
    camera.setTarget(vector4(-5, 0, 2, 1));
    // Up must not be parallel to the line of sight, or the view has no defined sideways axis. The
    // sight line here is (-15, -20, -28), well away from +z. Points carry w = 1 and directions w =
    // 0.
    camera.setUp(vector4(0, 0, 1, 0));
    camera.setFieldOfView(45);
    camera.setAspect(16.0f / 9.0f);
    camera.setNear(0.5f);
    camera.setFar(250);
    camera.apply();
    EXPECT_TRUE(sameBits(current(GL_PROJECTION_MATRIX), perspectiveMatrix(45, 16.0f / 9.0f, 0.5f, 250)));
    EXPECT_TRUE(sameBits(current(GL_MODELVIEW_MATRIX),
                         lookAtMatrix(vector4(10, 20, 30, 1), vector4(-5, 0, 2, 1), vector4(0, 0, 1, 0))));
}

TEST_F(RenderStateGLTest, OrthographicCameraLoadsItsMatrices)
{
    loadJunk();
    OrthographicCamera camera;
    camera.setScreen(-320, 320, -240, 240);
    camera.apply();
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    // Near 1 and far 1000 are not set in this test; they are the camera's defaults, as is the view
    // from (0, 0, 100) compared next.
    EXPECT_TRUE(sameBits(current(GL_PROJECTION_MATRIX), orthographicMatrix(-320, 320, -240, 240, 1, 1000)));
    EXPECT_TRUE(sameBits(current(GL_MODELVIEW_MATRIX),
                         lookAtMatrix(vector4(0, 0, 100, 1), vector4(0, 0, 0, 1), vector4(0, 1, 0, 0))));
}

// Element i stands for GL_LIGHT0 + i; GL defines the light names as consecutive and guarantees at
// least eight of them.
std::vector<bool> enabledLights()
{
    std::vector<bool> on;
    for (int i = 0; i < 8; ++i)
        on.push_back(glIsEnabled(GL_LIGHT0 + i) == GL_TRUE);
    return on;
}

// Eight lights drive GL_LIGHT0 … GL_LIGHT7; the ninth drives none, so enabling it changes
// nothing; a freed slot goes to the next new light.
TEST_F(RenderStateGLTest, NinthLightDrivesNothingAndAFreedSlotIsReused)
{
    // Held by pointer so that a single light can be destroyed later while the others keep their
    // slots.
    std::vector<std::unique_ptr<Light>> lights;
    for (int i = 0; i < 8; ++i) {
        lights.push_back(std::make_unique<Light>());
        // Slots are handed out lowest first, in order of construction. The rest of the test
        // addresses GL lights by these numbers, so a mismatch ends it here.
        ASSERT_EQ(lights.back()->getSlot(), i);
        // Only slots 0, 2, 4 and 6 are switched on. The mixed pattern reveals a stray enable as
        // well as a stray disable.
        if (i % 2 == 0)
            lights.back()->enable();
    }
    const std::vector<bool> even = {true, false, true, false, true, false, true, false};
    EXPECT_EQ(enabledLights(), even);

    Light ninth;
    EXPECT_EQ(ninth.getSlot(), -1);
    ninth.setDiffuse(vector4(0.1f, 0.2f, 0.3f, 1));
    GLfloat before[4];
    // Slot 1 is taken but off. Its diffuse colour is compared before and after, because a write to
    // a light's parameters would not show in the on/off pattern.
    glGetLightfv(GL_LIGHT1, GL_DIFFUSE, before);
    ninth.enable();
    EXPECT_FALSE(ninth.isEnabled());
    EXPECT_EQ(enabledLights(), even);
    GLfloat after[4];
    glGetLightfv(GL_LIGHT1, GL_DIFFUSE, after);
    EXPECT_EQ(std::memcmp(before, after, sizeof before), 0);
    // Disabling a light without a slot must be as harmless as enabling it: none of the four lit
    // slots may go dark.
    ninth.disable();
    EXPECT_EQ(enabledLights(), even);

    // Destroying an enabled light has two effects checked here: GL_LIGHT2 goes off, and slot 2
    // becomes free for the next Light constructed, even though the ninth is still alive without a
    // slot.
    lights[2].reset();
    EXPECT_FALSE(glIsEnabled(GL_LIGHT2));
    Light next;
    EXPECT_EQ(next.getSlot(), 2);
    next.enable();
    EXPECT_TRUE(glIsEnabled(GL_LIGHT2));
    // Destroys the seven remaining lights, which turns off slots 0, 4 and 6. Slot 2 stays on
    // because it now belongs to next, not to the emptied element of the vector.
    lights.clear();
    EXPECT_EQ(enabledLights(), (std::vector<bool>{false, false, true, false, false, false, false, false}));
}

// The count must cover what GL writes for the name, 4 floats for a colour or position and 1 for an
// attenuation factor; a smaller one would let GL write past the vector.
std::vector<GLfloat> lightValue(GLenum light, GLenum name, int count)
{
    std::vector<GLfloat> v(static_cast<std::size_t>(count));
    glGetLightfv(light, name, v.data());
    return v;
}

TEST_F(RenderStateGLTest, EnabledLightCarriesItsColoursAndAttenuation)
{
    Light light;
    ASSERT_EQ(light.getSlot(), 0);
    const GLenum gl = GL_LIGHT0;
    light.enable();
    EXPECT_EQ(lightValue(gl, GL_AMBIENT, 4), (std::vector<GLfloat>{0.2f, 0.2f, 0.2f, 1}));
    EXPECT_EQ(lightValue(gl, GL_DIFFUSE, 4), (std::vector<GLfloat>{0.8f, 0.8f, 0.8f, 1}));
    EXPECT_EQ(lightValue(gl, GL_SPECULAR, 4), (std::vector<GLfloat>{1, 1, 1, 1}));
    EXPECT_EQ(lightValue(gl, GL_POSITION, 4), (std::vector<GLfloat>{0, 0, 0, 1}));

    light.setPosition(vector4(1, 2, 3, 0));
    light.setAmbient(vector4(0.5f, 0.25f, 0.125f, 1));
    light.setDiffuse(vector4(0.75f, 0.5f, 0.25f, 0.5f));
    light.setSpecular(vector4(0, 0.5f, 1, 1));
    light.setAttenuation(2, 0.5f, 0.25f);
    // GL is read only after this second enable(), so the test requires enable() on a lit light to
    // send the new values, and says nothing about whether the setters alone do.
    light.enable();
    EXPECT_TRUE(light.isEnabled());
    EXPECT_TRUE(glIsEnabled(gl));
    // GL transforms a light position by the modelview matrix current when it is set and returns
    // the result in eye space. Getting (1, 2, 3, 0) back unchanged therefore needs an identity
    // modelview; w = 0 makes the light directional.
    EXPECT_EQ(lightValue(gl, GL_POSITION, 4), (std::vector<GLfloat>{1, 2, 3, 0}));
    EXPECT_EQ(lightValue(gl, GL_AMBIENT, 4), (std::vector<GLfloat>{0.5f, 0.25f, 0.125f, 1}));
    EXPECT_EQ(lightValue(gl, GL_DIFFUSE, 4), (std::vector<GLfloat>{0.75f, 0.5f, 0.25f, 0.5f}));
    EXPECT_EQ(lightValue(gl, GL_SPECULAR, 4), (std::vector<GLfloat>{0, 0.5f, 1, 1}));
    EXPECT_EQ(lightValue(gl, GL_CONSTANT_ATTENUATION, 1), (std::vector<GLfloat>{2}));
    EXPECT_EQ(lightValue(gl, GL_LINEAR_ATTENUATION, 1), (std::vector<GLfloat>{0.5f}));
    EXPECT_EQ(lightValue(gl, GL_QUADRATIC_ATTENUATION, 1), (std::vector<GLfloat>{0.25f}));
    light.disable();
    EXPECT_FALSE(light.isEnabled());
    EXPECT_FALSE(glIsEnabled(gl));
}

TEST_F(RenderStateGLTest, FogIsLinearWithItsDistancesAndColour)
{
    {
        Fog fog;
        fog.setColor(vector4(0.25f, 0.5f, 0.75f, 1));
        fog.setStart(10);
        fog.setEnd(300);
        fog.enable();
        EXPECT_TRUE(glIsEnabled(GL_FOG));
        GLint mode = 0;
        glGetIntegerv(GL_FOG_MODE, &mode);
        EXPECT_EQ(mode, GL_LINEAR);
        GLfloat start = 0, end = 0, colour[4];
        glGetFloatv(GL_FOG_START, &start);
        glGetFloatv(GL_FOG_END, &end);
        glGetFloatv(GL_FOG_COLOR, colour);
        EXPECT_EQ(start, 10);
        EXPECT_EQ(end, 300);
        EXPECT_EQ(std::vector<GLfloat>(colour, colour + 4), (std::vector<GLfloat>{0.25f, 0.5f, 0.75f, 1}));
        fog.disable();
        EXPECT_FALSE(glIsEnabled(GL_FOG));
        // Switched on again so that the destructor, which runs at the end of this inner scope, has
        // something to switch off.
        fog.enable();
    }
    EXPECT_FALSE(glIsEnabled(GL_FOG)) << "the destructor switches fog off";
}

// Reads the front face only, since GL keeps separate values for front and back and a query must
// name one of them.
std::vector<GLfloat> material(GLenum name, int count)
{
    std::vector<GLfloat> v(static_cast<std::size_t>(count));
    glGetMaterialfv(GL_FRONT, name, v.data());
    return v;
}

TEST_F(RenderStateGLTest, MaterialSetsTheFrontFace)
{
    Material m;
    m.setAmbient(vector4(0.1f, 0.2f, 0.3f, 1));
    m.setDiffuse(vector4(0.4f, 0.5f, 0.6f, 1));
    m.setSpecular(vector4(1, 1, 1, 1));
    m.setEmission(vector4(0.5f, 0, 0, 1));
    m.setShininess(20);
    m.apply();
    EXPECT_EQ(material(GL_AMBIENT, 4), (std::vector<GLfloat>{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(material(GL_DIFFUSE, 4), (std::vector<GLfloat>{0.4f, 0.5f, 0.6f, 1}));
    EXPECT_EQ(material(GL_SPECULAR, 4), (std::vector<GLfloat>{1, 1, 1, 1}));
    EXPECT_EQ(material(GL_EMISSION, 4), (std::vector<GLfloat>{0.5f, 0, 0, 1}));
    EXPECT_EQ(material(GL_SHININESS, 1), (std::vector<GLfloat>{20}));
    GLfloat back[4];
    // GL's initial emission is black on both faces, so a red of 0.5 here would mean that apply()
    // had written the back face too.
    glGetMaterialfv(GL_BACK, GL_EMISSION, back);
    EXPECT_EQ(back[0], 0.0f) << "only the front face changes";

    // Applying an untouched Material must replace every value set above. Shininess 60 and the zero
    // alphas of specular and emission differ from GL's own initial values, so they have to come
    // from the object.
    Material defaults;
    defaults.apply();
    EXPECT_EQ(material(GL_AMBIENT, 4), (std::vector<GLfloat>{0.2f, 0.2f, 0.2f, 1}));
    EXPECT_EQ(material(GL_DIFFUSE, 4), (std::vector<GLfloat>{0.8f, 0.8f, 0.8f, 1}));
    EXPECT_EQ(material(GL_SPECULAR, 4), (std::vector<GLfloat>{0, 0, 0, 0}));
    EXPECT_EQ(material(GL_EMISSION, 4), (std::vector<GLfloat>{0, 0, 0, 0}));
    EXPECT_EQ(material(GL_SHININESS, 1), (std::vector<GLfloat>{60}));
}

} // namespace
