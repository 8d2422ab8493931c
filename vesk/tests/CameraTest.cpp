/*
 * Checks how cameras project world points to the screen, how the view frustum is built and tested
 * against spheres, and how lights share a fixed set of slots. Projection uses matrices that change
 * only on apply, while the frustum follows the setters at once. The Frustum fixture pairs a camera
 * in its default view with a detector, so its numbers rest on an eye at (0, 0, 100) looking along
 * −z. The light test depends on slots shared by the whole process, so it needs them free when it
 * starts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "vesk/Camera.h"
#include "vesk/CollisionDetector.h"
#include "vesk/Light.h"

using namespace vesk;

namespace {

constexpr double pi = 3.14159265358979323846;

TEST(PerspectiveCamera, MatricesStayIdentityUntilApplied)
{
    PerspectiveCamera camera;
    EXPECT_EQ(camera.getProjectionMatrix(), matrix44());
    EXPECT_EQ(camera.getModelviewMatrix(), matrix44());
}

// Without setters: from (0, 0, 100) at the origin, 60° field of view, aspect 4/3, near 1, far 1000.
TEST(PerspectiveCamera, FreshCameraSeesTheDefaultView)
{
    PerspectiveCamera camera;
    camera.apply();
    // Half the visible height at the target, 100 away: 100 · tan 30° ≈ 57.7. Times 4/3 this gives
    // the half width, about 77. Screen y grows downwards, so the upper edge lands on 0.
    const float top = static_cast<float>(100 * std::tan(pi / 6));
    const struct {
        vector4 world;
        float x, y;
    } cases[] = {
        {vector4::point(0, 0, 0), 320, 240},
        {vector4::point(0, top, 0), 320, 0},
        {vector4::point(top * 4 / 3, -top, 0), 640, 480},
    };
    for (const auto& c : cases) {
        vector4 s;
        ASSERT_TRUE(camera.projectToScreen(c.world, s));
        EXPECT_NEAR(s.x, c.x, 1e-3);
        EXPECT_NEAR(s.y, c.y, 1e-3);
    }
    // Screen z is the depth: 1 in front of the eye lies on the near plane and gives 0, 1000 in
    // front lies on the far plane and gives 1.
    vector4 nearPoint, farPoint;
    ASSERT_TRUE(camera.projectToScreen(vector4::point(0, 0, 99), nearPoint));
    ASSERT_TRUE(camera.projectToScreen(vector4::point(0, 0, -900), farPoint));
    EXPECT_NEAR(nearPoint.z, 0, 1e-6);
    EXPECT_NEAR(farPoint.z, 1, 1e-6);
}

// Projections use the matrices of the last apply, as the GL state would.
TEST(PerspectiveCamera, ProjectionFollowsTheLastApply)
{
    PerspectiveCamera camera;
    camera.apply();
    camera.setPosition(50, 0, 100, 1);
    camera.setTarget(50, 0, 0, 1);
    vector4 s;
    // The setters have already moved the camera to x = 50, yet the origin still lands in the
    // middle because apply has not run again.
    ASSERT_TRUE(camera.projectToScreen(vector4::point(0, 0, 0), s));
    EXPECT_NEAR(s.x, 320, 1e-3);
    camera.apply();
    ASSERT_TRUE(camera.projectToScreen(vector4::point(50, 0, 0), s));
    EXPECT_NEAR(s.x, 320, 1e-3);
}

TEST(OrthographicCamera, ScreenCameraMapsLogicalCoordinates)
{
    OrthographicCamera camera;
    // With 480 as the bottom and 0 as the top, y runs downwards as on the screen, so x and y come
    // out as the same pixel numbers.
    camera.setScreen(0, 640, 480, 0);
    camera.setNear(-1);
    camera.setPosition(0, 0, 500, 1);
    camera.apply();
    vector4 s;
    ASSERT_TRUE(camera.projectToScreen(vector4::point(100, 300, 0), s));
    EXPECT_NEAR(s.x, 100, 1e-3);
    EXPECT_NEAR(s.y, 300, 1e-3);
}

class Frustum : public testing::Test {
protected:
    bool sees(float x, float y, float z, float r = 1)
    {
        SimplePointCollisionModel s(vector4::point(x, y, z), r);
        return detector.detect(camera.getViewFrustum(), s);
    }

    PerspectiveCamera camera;
    CollisionDetector detector;
};

TEST_F(Frustum, AllNormalsFaceOutward)
{
    const ViewFrustum& f = camera.getViewFrustum();
    const std::vector<vector4>& v = f.getVertices();
    ASSERT_EQ(v.size(), 5u);
    ASSERT_EQ(f.getTriangles().size(), 6u);
    // The average of the five vertices lies inside the convex frustum, so an outward normal has to
    // point away from it.
    vector4 middle;
    for (const vector4& p : v)
        middle += p * 0.2f;
    for (std::size_t t = 0; t < 6; ++t) {
        const Triangle& tri = f.getTriangles()[t];
        const vector4 centre = (v[tri[0]] + v[tri[1]] + v[tri[2]]) * (1.0f / 3.0f);
        EXPECT_GT(dot(f.getNormals()[t], centre - middle), 0) << "triangle " << t;
    }
    EXPECT_EQ(f.getEye(), vector4::point(0, 0, 100));
    EXPECT_EQ(f.getDirection(), vector4(0, 0, -1));
}

TEST_F(Frustum, CornersMatchTheirNames)
{
    const std::vector<vector4>& v = camera.getViewFrustum().getVertices();
    EXPECT_GT(v[1].x, 0);
    EXPECT_GT(v[1].y, 0);
    EXPECT_LT(v[2].x, 0);
    EXPECT_GT(v[2].y, 0);
    EXPECT_LT(v[3].x, 0);
    EXPECT_LT(v[3].y, 0);
    EXPECT_GT(v[4].x, 0);
    EXPECT_LT(v[4].y, 0);
    // The corners lie strictly beyond z = −900, where the projection already reaches depth 1.
    for (int i = 1; i < 5; ++i)
        EXPECT_LT(v[i].z, 100 - 1000);
}

TEST_F(Frustum, SeesSpheresInFrontOnly)
{
    EXPECT_TRUE(sees(0, 0, 0));
    EXPECT_TRUE(sees(20, -30, 0));
    EXPECT_FALSE(sees(0, 0, 120)); // behind the eye
    EXPECT_FALSE(sees(0, 200, 0)); // far above the view at z = 0
}

// A sphere 1.5 outside the upper plane (through the eye and corners 1 and 2), 100 in front.
TEST_F(Frustum, SphereOutsideAPlaneHitsWhenItsRadiusReachesIt)
{
    const ViewFrustum& f = camera.getViewFrustum();
    const vector4 n = f.getNormals()[0];
    // Direction from the eye to the middle of the upper far edge, which runs within the plane.
    // Scaling it by 100 ÷ −z gives the point of the plane at z = 0.
    const vector4 edge = normalise(f.getVertices()[1] + f.getVertices()[2] - f.getEye() * 2);
    const vector4 onPlane = f.getEye() + edge * (100 / -edge.z);
    const vector4 c = onPlane + n * 1.5f;
    EXPECT_TRUE(sees(c.x, c.y, c.z, 2));
    EXPECT_FALSE(sees(c.x, c.y, c.z, 1));
}

TEST_F(Frustum, SettersRebuildTheFrustum)
{
    // Builds the frustum once before any setter runs; otherwise the later calls could pass by
    // building it for the first time.
    camera.getViewFrustum();
    camera.setPosition(500, 0, 100, 1);
    EXPECT_EQ(camera.getViewFrustum().getEye(), vector4::point(500, 0, 100));
    camera.setTarget(500, 0, 0, 1);
    EXPECT_TRUE(sees(500, 0, 0));
    EXPECT_FALSE(sees(0, 0, 0));
}

TEST(Light, NinthLightDrivesNoneUntilASlotIsFreed)
{
    std::vector<std::unique_ptr<Light>> lights;
    for (int i = 0; i < Light::slotCount; ++i) {
        lights.emplace_back(new Light);
        EXPECT_EQ(lights.back()->getSlot(), i);
    }
    Light ninth;
    EXPECT_EQ(ninth.getSlot(), -1);
    ninth.enable();
    EXPECT_FALSE(ninth.isEnabled());

    lights[3]->enable();
    EXPECT_TRUE(lights[3]->isEnabled());
    // Destroying a light frees its slot. As slot 3 is then the only free one, the next light must
    // get it.
    lights[3].reset();
    EXPECT_FALSE(Light::isSlotTaken(3));
    Light next;
    EXPECT_EQ(next.getSlot(), 3);
}

} // namespace
