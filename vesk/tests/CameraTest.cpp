#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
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

// The camera keeps its matrices widened for the debris' projections: its answers must be the
// bits of projecting through the matrices of the last apply, after every change of the view.
TEST(Camera, ProjectionIsBitForBitThatOfTheLastApplyMatrices)
{
    std::vector<vector4> points;
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(static_cast<std::int32_t>(seed >> 8) - (1 << 23)) / 7919.0f;
    };
    for (int i = 0; i < 200; ++i) {
        const float x = next(), y = next(), z = next();
        points.push_back(vector4::point(x, y, z));
    }
    const float inf = std::numeric_limits<float>::infinity();
    for (const vector4& p : {vector4::point(0, 0, 0), vector4::point(-0.0f, -0.0f, -0.0f),
                             vector4::point(30, 40, 500), vector4::point(1e30f, -1e30f, 3),
                             vector4::point(inf, 0, 0), vector4::point(std::nanf(""), 1, 2)})
        points.push_back(p);

    auto sameAsMatrices = [&](const Camera& camera, const matrix44& modelview, const matrix44& projection) {
        for (const vector4& p : points) {
            vector4 cached(7, 8, 9, 1), direct(7, 8, 9, 1);
            const bool cachedOk = camera.projectToScreen(p, cached);
            const bool directOk = projectToScreen(p, modelview, projection, direct);
            ASSERT_EQ(cachedOk, directOk) << p.x << " " << p.y << " " << p.z;
            ASSERT_EQ(std::memcmp(&cached, &direct, sizeof cached), 0) << p.x << " " << p.y << " " << p.z;
        }
    };

    PerspectiveCamera camera;
    sameAsMatrices(camera, matrix44(), matrix44());
    const struct {
        vector4 position, target, up;
        float fov, aspect, zNear, zFar;
    } views[] = {
        {vector4::point(0, 0, 500), vector4::point(0, 0, 0), vector4(0, 1, 0), 60, 4.0f / 3, 1, 10000},
        {vector4::point(13.7f, -220.1f, 431.9f), vector4::point(13.7f, -200.3f, 0), vector4(0, 1, 0), 60, 4.0f / 3,
         1, 10000},
        {vector4::point(-90, 35, 120), vector4::point(40, 10, -300), vector4(0.2f, 1, 0.1f), 45, 16.0f / 9, 0.5f,
         3000},
        {vector4::point(5, 5, 5), vector4::point(0, 0, 0), vector4(0, 0, 1), 90, 1, 2, 50},
    };
    for (const auto& v : views) {
        camera.setPosition(v.position);
        camera.setTarget(v.target);
        camera.setUp(v.up);
        camera.setFieldOfView(v.fov);
        camera.setAspect(v.aspect);
        camera.setNear(v.zNear);
        camera.setFar(v.zFar);
        camera.apply();
        const matrix44 modelview = camera.getModelviewMatrix(), projection = camera.getProjectionMatrix();
        sameAsMatrices(camera, modelview, projection);
        // Until the next apply the settings do not count, as in GL.
        camera.setPosition(v.position + vector4(100, 0, 0, 0));
        camera.setFieldOfView(v.fov + 10);
        sameAsMatrices(camera, modelview, projection);
    }

    OrthographicCamera screen;
    screen.setScreen(0, 640, 480, 0);
    screen.setNear(-1);
    screen.setPosition(0, 0, 500, 1);
    screen.apply();
    sameAsMatrices(screen, screen.getModelviewMatrix(), screen.getProjectionMatrix());
}

// "Surely inside" stands in for the exact projection where the debris decides whether it is off
// the screen: it may say "not sure", but never "inside" for a point the projection puts outside,
// however close to an edge; it is never sure within a ten-thousandth of a pixel of an edge, and
// always sure of the points a pixel inside.
TEST(Camera, SurelyInsideNeverDisagreesWithTheProjection)
{
    const float inf = std::numeric_limits<float>::infinity();
    PerspectiveCamera camera;
    camera.setPosition(13.7f, -220.1f, 431.9f, 1);
    camera.setTarget(13.7f, -200.3f, 0, 1);
    camera.setFar(10000);
    camera.apply();
    // The debris' screen with its margin, and a rectangle off the centre.
    const struct {
        float left, top, right, bottom;
    } rectangles[] = {{-300, -300, 940, 780}, {100, -50, 700, 300}};
    for (const auto& r : rectangles) {
        auto sure = [&](const vector4& p) { return camera.surelyProjectsInside(p, r.left, r.top, r.right, r.bottom); };
        auto exactlyInside = [&](const vector4& p, vector4& s) {
            return camera.projectToScreen(p, s) && s.x >= r.left && s.x <= r.right && s.y >= r.top && s.y <= r.bottom;
        };
        auto check = [&](const vector4& p) {
            vector4 s;
            if (sure(p)) {
                ASSERT_TRUE(exactlyInside(p, s)) << p.x << " " << p.y << " " << p.z;
            }
        };
        // Along lines through the view at several depths, from far outside to far inside, and
        // float by float across each edge where the exact answer changes.
        int wellInside = 0, sureOfThem = 0, nearEdge = 0;
        for (float z : {-2000.0f, -300.0f, 0.0f, 200.0f, 420.0f, 431.0f, 500.0f})
            for (int axis = 0; axis < 2; ++axis)
                for (float other : {-50.0f, 0.0f, 80.0f}) {
                    auto at = [&](float t) {
                        return axis == 0 ? vector4::point(t, -200.3f + other, z)
                                         : vector4::point(13.7f + other, t, z);
                    };
                    bool wasInside = false;
                    for (float t = -5000; t <= 5000; t += 7.25f) {
                        const vector4 p = at(t);
                        check(p);
                        vector4 s;
                        const bool inside = exactlyInside(p, s);
                        // In front of the eye (behind it the projection mirrors the view, and
                        // the camera need not be sure of anything there).
                        const vector4 d = p - camera.getPosition();
                        const bool ahead = d.y * 19.8f - d.z * 431.9f > 0;
                        if (inside && ahead && s.x > r.left + 1 && s.x < r.right - 1 && s.y > r.top + 1 &&
                            s.y < r.bottom - 1) {
                            ++wellInside;
                            sureOfThem += sure(p);
                        }
                        if (inside != wasInside && t > -5000) {
                            // The edge lies between the last two points: found to the float, and
                            // every float for a thousand on either side of it.
                            float in = inside ? t : t - 7.25f, out = inside ? t - 7.25f : t;
                            for (;;) {
                                const float mid = in + (out - in) / 2;
                                if (mid == in || mid == out)
                                    break;
                                vector4 m;
                                (exactlyInside(at(mid), m) ? in : out) = mid;
                            }
                            vector4 e;
                            exactlyInside(at(in), e);
                            const float gap = std::min(std::min(e.x - r.left, r.right - e.x),
                                                       std::min(e.y - r.top, r.bottom - e.y));
                            if (gap < 1e-4f) {
                                ++nearEdge;
                                EXPECT_FALSE(sure(at(in))) << gap;
                            }
                            const float toward = out > in ? inf : -inf;
                            float a = in;
                            for (int k = 0; k < 1000; ++k)
                                a = std::nextafter(a, -toward);
                            for (int k = 0; k < 2000; ++k, a = std::nextafter(a, toward))
                                check(at(a));
                        }
                        wasInside = inside;
                    }
                }
        EXPECT_GT(wellInside, 300);
        EXPECT_EQ(sureOfThem, wellInside);
        EXPECT_GT(nearEdge, 20);

        // Behind the eye and points that are not numbers.
        for (const vector4& p : {vector4::point(13.7f, -220.1f, 900), vector4::point(30, 40, 432),
                                 vector4::point(inf, 0, 0), vector4::point(0, -inf, 0),
                                 vector4::point(std::nanf(""), 0, 0), vector4::point(0, 0, std::nanf(""))})
            EXPECT_FALSE(sure(p)) << p.x << " " << p.y << " " << p.z;
    }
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
