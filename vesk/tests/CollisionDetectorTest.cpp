/*
 * Checks which pairs of collision models hit and what contact the detector then reports. A call to
 * detect takes two models and returns whether they hit; position, normal and depth are afterwards
 * read from the detector, with the normal pointing from the first model towards the second. The
 * tests go from sphere pairs through boxes, triangle meshes and compounds to the rules for model
 * types, often swapping the arguments to see the normal turn round. The expected values are worked
 * out by hand from simple placements, so changing a position or radius means recomputing the
 * contact.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "vesk/CollisionDetector.h"
#include "vesk/CollisionModel.h"

using namespace vesk;

namespace {

// Compares x, y and z only; a test that cares about w has to check it separately.
void expectNear(const vector4& actual, const vector4& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

Ref<SimplePointCollisionModel> sphere(float x, float y, float z, float r)
{
    return Ref<SimplePointCollisionModel>(new SimplePointCollisionModel(vector4::point(x, y, z), r));
}

// The box is given by its half extents about its own centre, and the matrix places it in the
// world.
Ref<BoxCollisionModel> box(const vector4& half, const matrix44& m = matrix44())
{
    return Ref<BoxCollisionModel>(new BoxCollisionModel(Box(half), m));
}

// The normal points from a to b and the depth is ra + rb minus the distance of the centres. In
// "overlapping" that is 1 + 3 − 2 = 2, with the contact a quarter of the way from a to b, at y =
// 0.5. When hit is false the last three fields are not looked at.
struct SpherePair {
    std::string name;
    vector4 ca;
    float ra;
    vector4 cb;
    float rb;
    bool hit;
    float depth;
    vector4 normal;
    vector4 position;
};

class SphereSphere : public testing::TestWithParam<SpherePair> {};

// Spheres that merely touch miss: in "touching" the radii add up to exactly the distance 3.
TEST_P(SphereSphere, HitsOnlyWhenTheRadiiReachFurtherThanTheDistance)
{
    const SpherePair& c = GetParam();
    SimplePointCollisionModel a(c.ca, c.ra), b(c.cb, c.rb);
    CollisionDetector d;
    ASSERT_EQ(d.detect(a, b), c.hit);
    if (!c.hit)
        return;
    EXPECT_FLOAT_EQ(d.getDepth(), c.depth);
    expectNear(d.getNormal(), c.normal);
    expectNear(d.getPosition(), c.position);
    EXPECT_EQ(d.getPosition().w, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SphereSphere,
    testing::Values(
        SpherePair{"touching", vector4::point(0, 0, 0), 1, vector4::point(3, 0, 0), 2, false, 0, {}, {}},
        SpherePair{"apart", vector4::point(0, 0, 0), 1, vector4::point(0, 5, 0), 2, false, 0, {}, {}},
        // The contact divides the centre line in the ratio of the radii.
        SpherePair{"overlapping", vector4::point(0, 0, 0), 1, vector4::point(0, 2, 0), 3, true, 2,
                   vector4(0, 1, 0), vector4::point(0, 0.5f, 0)},
        SpherePair{"diagonal", vector4::point(1, 1, 1), 2, vector4::point(4, 5, 1), 4, true, 1, vector4(0.6f, 0.8f, 0),
                   vector4::point(2, 2 + 1.0f / 3.0f, 1)}),
    [](const testing::TestParamInfo<SpherePair>& info) { return info.param.name; });

// An unrotated box [−1, 1]³ at (10, 0, 0) and spheres near its faces.
struct FaceCase {
    std::string name;
    vector4 center;
    float radius;
    vector4 normal; // sphere first: from the sphere into the box
    float depth;
    vector4 position;
};

// The box covers x from 9 to 11 and y and z from −1 to 1.
class BoxSphere : public testing::TestWithParam<FaceCase> {
protected:
    Ref<BoxCollisionModel> block = box(vector4(1, 1, 1), translationMatrix(10, 0, 0));
    CollisionDetector detector;
};

TEST_P(BoxSphere, NearestFaceGivesNormalAndDepthInBothOrders)
{
    const FaceCase& c = GetParam();
    SimplePointCollisionModel s(c.center, c.radius);

    ASSERT_TRUE(detector.detect(s, *block));
    expectNear(detector.getNormal(), c.normal);
    EXPECT_NEAR(detector.getDepth(), c.depth, 1e-5f);
    expectNear(detector.getPosition(), c.position);

    // Swapping the models turns only the normal round; the depth stays the same.
    ASSERT_TRUE(detector.detect(*block, s));
    expectNear(detector.getNormal(), -c.normal);
    EXPECT_NEAR(detector.getDepth(), c.depth, 1e-5f);
}

// In "minusY" the lower face at −1 is pushed out to −1.5, and the centre at −1.25 is 0.25 inside
// that. In "centreInside" the same rule gives 11 + 0.25 − 10.9 = 0.35, although the centre is
// already within the box.
INSTANTIATE_TEST_SUITE_P(
    Faces, BoxSphere,
    testing::Values(
        // depth = (max.x + r) − c.x; the contact lies on the face pushed out by r.
        FaceCase{"plusX", vector4::point(11.5f, 0.2f, 0.1f), 1, vector4(-1, 0, 0), 0.5f, vector4::point(12, 0.2f, 0.1f)},
        FaceCase{"minusY", vector4::point(10.3f, -1.25f, 0), 0.5f, vector4(0, 1, 0), 0.25f, vector4::point(10.3f, -1.5f, 0)},
        // Equal penetration of +x and +y: +x comes first.
        FaceCase{"tieGoesToPlusX", vector4::point(11.5f, 1.5f, 0), 1, vector4(-1, 0, 0), 0.5f, vector4::point(12, 1.5f, 0)},
        FaceCase{"centreInside", vector4::point(10.9f, 0, -0.5f), 0.25f, vector4(-1, 0, 0), 0.35f,
                 vector4::point(11.25f, 0, -0.5f)}),
    [](const testing::TestParamInfo<FaceCase>& info) { return info.param.name; });

// Both spheres have a penetration of exactly 0 at the +x face, such as 11 + 1 − 12, and that must
// not count. This runs once without a parameter, so GetParam cannot be used here.
TEST_F(BoxSphere, PointOnAFaceIsNotInside)
{
    SimplePointCollisionModel onFace(vector4::point(11, 0, 0), 0);
    SimplePointCollisionModel touching(vector4::point(12, 0, 0), 1);
    EXPECT_FALSE(detector.detect(onFace, *block));
    EXPECT_FALSE(detector.detect(*block, touching));
}

TEST(BoxSphereRotated, UsesTheBoxFrame)
{
    matrix44 m = translationMatrix(10, 0, 0);
    m.rotate(90, 0, 0, 1); // local +x is world +y
    const auto block = box(vector4(2, 1, 1), m);
    // The turned box reaches y = 2, so the depth is 2 + 1 − 2.5 = 0.5. Unturned it would end at y
    // = 1 and the sphere, whose lowest point is 1.5, would miss.
    SimplePointCollisionModel s(vector4::point(10, 2.5f, 0), 1);
    CollisionDetector d;
    ASSERT_TRUE(d.detect(s, *block));
    expectNear(d.getNormal(), vector4(0, -1, 0));
    EXPECT_NEAR(d.getDepth(), 0.5f, 1e-5f);
    expectNear(d.getPosition(), vector4::point(10, 3, 0));
}

TEST(BoxSphereRotated, SphereInTheCornerOfTheBoundingBoxMisses)
{
    const auto diamond = box(vector4(1, 1, 1), rotationMatrix(45, 0, 0, 1));
    // The turned box reaches √2 ≈ 1.41 along x and y, so the bounding boxes overlap. In the box's
    // own frame the centre is 1.2 · √2 ≈ 1.70 along one axis, beyond the 1 + 0.2 needed for a hit.
    SimplePointCollisionModel s(vector4::point(1.2f, 1.2f, 0), 0.2f);
    ASSERT_TRUE(s.getBoundingBox().overlaps(diamond->getBoundingBox()));
    CollisionDetector d;
    EXPECT_FALSE(d.detect(s, *diamond));
    // In the box's frame this centre is about 0.92 along both axes, which is inside.
    SimplePointCollisionModel inside(vector4::point(1.3f, 0, 0), 0.01f); // beyond the unturned box
    EXPECT_TRUE(d.detect(inside, *diamond));
}

TEST(BoxBox, FaceContactInBothOrders)
{
    const auto a = box(vector4(1, 1, 1));
    const auto b = box(vector4(1, 1, 1), translationMatrix(1.5f, 0, 0));
    CollisionDetector d;

    // Reference a: b's −x face centre (0.5, 0, 0) lies inside a, nearest to a's +x face.
    ASSERT_TRUE(d.detect(*b, *a));
    // Candidate points of the first box are looked up in the second, the reference. The midpoints
    // of the edges around this face lie on a's surface rather than inside, which leaves the face's
    // centre as the contact.
    expectNear(d.getPosition(), vector4::point(0.5f, 0, 0));
    expectNear(d.getNormal(), vector4(-1, 0, 0));
    EXPECT_FLOAT_EQ(d.getDepth(), 0.5f);

    // Reference b: a's +x face centre (1, 0, 0) lies inside b, nearest to b's −x face.
    ASSERT_TRUE(d.detect(*a, *b));
    expectNear(d.getPosition(), vector4::point(1, 0, 0));
    expectNear(d.getNormal(), vector4(1, 0, 0));
    EXPECT_FLOAT_EQ(d.getDepth(), 0.5f);
}

// A cube standing on one edge, its lowest edge pressed 0.1 into the top face of [−1, 1]³.
matrix44 edgeDown(float x)
{
    // A cube on its edge reaches √2 below its centre, so the lowest edge lies at z = 0.9. Calling
    // rotate after the translation turns the cube about its own centre, not about the origin.
    matrix44 m = translationMatrix(x, 0, 1 + std::sqrt(2.0f) - 0.1f);
    m.rotate(45, 1, 0, 0);
    return m;
}

TEST(BoxBox, EdgeMidpointIsAContactCandidate)
{
    const auto ground = box(vector4(1, 1, 1));
    const auto cube = box(vector4(1, 1, 1), edgeDown(0));
    CollisionDetector d;
    ASSERT_TRUE(d.detect(*cube, *ground));
    // The edge runs from x = −1 to 1, so its ends lie on the ground's side faces and only its
    // middle is inside. The top face is nearest, at a depth of 1 − 0.9.
    expectNear(d.getPosition(), vector4::point(0, 0, 0.9f));
    expectNear(d.getNormal(), vector4(0, 0, -1));
    EXPECT_NEAR(d.getDepth(), 0.1f, 1e-5f);
}

// Shifted by 1.5 in x, the edge still cuts into the ground but no candidate lies inside it; the
// candidate nearest to the ground's centre is the edge's midpoint.
TEST(BoxBox, WithoutAnInsideCandidateTheNearestOneIsTheContact)
{
    const auto ground = box(vector4(1, 1, 1));
    const auto cube = box(vector4(1, 1, 1), edgeDown(1.5f));
    CollisionDetector d;
    ASSERT_TRUE(d.detect(*cube, *ground));
    // Corners are not candidates: the edge's end at (0.5, 0, 0.9) does lie inside the ground, yet
    // it is not the contact. The midpoint is about 1.75 from the ground's centre, the next nearest
    // candidates, at (0.5, ±0.71, 1.61), about 1.83.
    expectNear(d.getPosition(), vector4::point(1.5f, 0, 0.9f));
}

// A cube turned 45° about x and 45° about z, moved along (1, 0, 1): between 2.83 and 3.17 only an
// axis across two edges separates it from [−1, 1]³, no face axis does.
matrix44 tilted(float distance)
{
    const vector4 c = normalise(vector4(1, 0, 1)) * distance;
    matrix44 m = translationMatrix(c.x, c.y, c.z);
    m.rotate(45, 1, 0, 0).rotate(45, 0, 0, 1);
    return m;
}

TEST(BoxBox, SeparatedOnlyByAnEdgeAxis)
{
    const auto a = box(vector4(1, 1, 1));
    CollisionDetector d;
    // A test of the face axes alone would report a hit at distance 3. The temporary box lives
    // until the whole statement ends, so it outlasts the call.
    EXPECT_FALSE(d.detect(*a, *box(vector4(1, 1, 1), tilted(3.0f))));
    EXPECT_FALSE(d.detect(*box(vector4(1, 1, 1), tilted(3.0f)), *a));
    // At 2.6, below the 2.83 limit, no axis separates the cubes any more.
    EXPECT_TRUE(d.detect(*a, *box(vector4(1, 1, 1), tilted(2.6f))));
}

TEST(BoxBox, SeparatedByAFaceAxis)
{
    const auto a = box(vector4(1, 1, 1));
    CollisionDetector d;
    EXPECT_FALSE(d.detect(*a, *box(vector4(1, 1, 1), translationMatrix(0, 2.01f, 0))));
    // The translation is applied in the turned frame, where local +y is world −x. The long box is
    // thus centred at x = −4.6 and reaches up to −1.6, leaving a gap of 0.6.
    EXPECT_FALSE(d.detect(*a, *box(vector4(0.5f, 3, 0.5f), rotationMatrix(90, 0, 0, 1) * translationMatrix(0, 4.6f, 0))));
}

// A triangle in the plane z = 0 facing +z.
class SphereMesh : public testing::Test {
protected:
    Ref<SimplePolygonCollisionModel> mesh{new SimplePolygonCollisionModel(
        {vector4::point(0, 0, 0), vector4::point(4, 0, 0), vector4::point(0, 4, 0)}, {{0, 1, 2}})};
    CollisionDetector d;
};

TEST_F(SphereMesh, SphereOverTheTriangleHitsWhenItReachesThePlane)
{
    ASSERT_EQ(mesh->getNormals().size(), 1u);
    expectNear(mesh->getNormals()[0], vector4(0, 0, 1));

    SimplePointCollisionModel reaching(vector4::point(1, 1, 0.5f), 1);
    ASSERT_TRUE(d.detect(*mesh, reaching));
    expectNear(d.getPosition(), vector4::point(1, 1, 0));
    expectNear(d.getNormal(), vector4(0, 0, 1)); // from the mesh toward the sphere
    ASSERT_TRUE(d.detect(reaching, *mesh));
    expectNear(d.getNormal(), vector4(0, 0, -1));

    // The radius 0.4 is less than the distance 0.5 to the plane.
    SimplePointCollisionModel short_(vector4::point(1, 1, 0.5f), 0.4f);
    EXPECT_FALSE(d.detect(short_, *mesh));
}

// Beside the hypotenuse x + y = 4 at distance δ√2 the angles add up to 4·atan(2 ÷ δ): 358.9° for
// δ = 0.01, which still counts as inside, 354.3° for δ = 0.05, which does not.
TEST_F(SphereMesh, ProjectionJustOutsideAnEdgeCountsBy358Degrees)
{
    const struct {
        float delta;
        bool hit;
    } cases[] = {{0.01f, true}, {0.05f, false}, {1.0f, false}};
    // Seen from inside the triangle, the angles between its vertices add up to 360°; outside the
    // sum drops, to about 254° for δ = 1. The vertices are too far away here to give a hit
    // themselves.
    for (const auto& c : cases) {
        SimplePointCollisionModel s(vector4::point(2 + c.delta, 2 + c.delta, 0.3f), 0.5f);
        // Makes sure that a miss comes from the triangle and not from separate bounding boxes.
        ASSERT_TRUE(s.getBoundingBox().overlaps(mesh->getBoundingBox()));
        EXPECT_EQ(d.detect(s, *mesh), c.hit) << "delta " << c.delta;
    }
}

TEST_F(SphereMesh, NearVertexHitsAtTheVertex)
{
    // The projection falls outside the triangle, but the vertex (4, 0, 0) is only √(0.3² + 0.2²) ≈
    // 0.36 away, within the radius.
    SimplePointCollisionModel s(vector4::point(4.3f, 0, 0.2f), 0.5f);
    ASSERT_TRUE(d.detect(*mesh, s));
    expectNear(d.getPosition(), vector4::point(4, 0, 0));
}

TEST_F(SphereMesh, BehindThePlaneCounts)
{
    // The distance to the plane counts without its sign, so 0.2 behind it is within the radius
    // 0.3.
    SimplePointCollisionModel s(vector4::point(1, 1, -0.2f), 0.3f);
    EXPECT_TRUE(d.detect(s, *mesh));
}

// The probe lies midway between two elements that it overlaps equally, so the sign of the normal
// tells which one was reported.
TEST(Compound, FirstHittingElementWins)
{
    Ref<CompoundCollisionModel> c(new CompoundCollisionModel);
    c->add(sphere(0, 0, 0, 1));
    c->add(sphere(1, 0, 0, 1));
    const auto probe = sphere(0.5f, 0, 0, 1);
    CollisionDetector d;
    ASSERT_TRUE(d.detect(*c, *probe));
    expectNear(d.getNormal(), vector4(1, 0, 0)); // from the first element's centre

    // With the first element switched off the search goes on to the second. Had the first been
    // hit, the normal from the probe would be −x.
    const_cast<ICollisionModel&>(c->getModel(0)).setEnabled(false);
    ASSERT_TRUE(d.detect(*probe, *c));
    expectNear(d.getNormal(), vector4(1, 0, 0)); // from the probe toward the second element
}

TEST(Compound, BoundingBoxCoversTheElements)
{
    CompoundCollisionModel c;
    c.add(sphere(0, 0, 0, 1));
    c.add(sphere(5, 2, 0, 0.5f));
    // A Box takes its maximum corner first, then its minimum: here x runs from 0 − 1 to 5 + 0.5.
    EXPECT_EQ(c.getBoundingBox(), Box(vector4(5.5f, 2.5f, 1), vector4(-1, -1, -1)));
}

TEST(Types, SwitchedOffNeverAndAllAlwaysCollide)
{
    const auto a = sphere(0, 0, 0, 1);
    const auto far = sphere(100, 0, 0, 1);
    AllCollisionModel all;
    CollisionDetector d;

    EXPECT_TRUE(d.detect(all, *far));
    EXPECT_TRUE(d.detect(*far, all));

    const auto b = sphere(0.5f, 0, 0, 1);
    b->setEnabled(false);
    EXPECT_EQ(b->getType(), ICollisionModel::typeNone);
    EXPECT_FALSE(d.detect(*a, *b));
    EXPECT_FALSE(d.detect(*b, *a));
    EXPECT_TRUE(d.detect(all, *b)); // type 1 is decided first
}

// The triangle cuts right through the block, yet the detector answers false for box against mesh
// and for mesh against mesh.
TEST(Types, PairsWithoutATestMiss)
{
    SimplePolygonCollisionModel mesh({vector4::point(-5, -5, 0), vector4::point(5, -5, 0), vector4::point(0, 5, 0)},
                                     {{0, 1, 2}});
    const auto block = box(vector4(1, 1, 1));
    CollisionDetector d;
    EXPECT_FALSE(d.detect(*block, mesh));
    EXPECT_FALSE(d.detect(mesh, mesh));
}

// A miss leaves position and depth as the last hit set them, so their values belong to the latest
// call only when it returned true.
TEST(Detector, MissKeepsThePreviousContact)
{
    CollisionDetector d;
    ASSERT_TRUE(d.detect(*sphere(0, 0, 0, 1), *sphere(1, 0, 0, 1)));
    const vector4 position = d.getPosition();
    EXPECT_FALSE(d.detect(*sphere(0, 0, 0, 1), *sphere(0, 9, 0, 1)));
    EXPECT_EQ(d.getPosition(), position);
    EXPECT_FLOAT_EQ(d.getDepth(), 1);
}

// Each model's box is read before the change as well as after it, so a box kept from the first
// call would show up.
TEST(Models, BoundingBoxFollowsChanges)
{
    BoxCollisionModel b(Box(vector4(1, 2, 3)), matrix44());
    EXPECT_EQ(b.getBoundingBox(), Box(vector4(1, 2, 3)));
    b.setMatrix(translationMatrix(10, 0, 0));
    EXPECT_EQ(b.getBoundingBox(), Box(vector4(11, 2, 3), vector4(9, -2, -3)));
    // Setting the matrix also renews its inverse, which takes the box's world centre back to the
    // local origin.
    expectNear(b.getInverseMatrix() * vector4::point(10, 0, 0), vector4::point(0, 0, 0));

    SimplePointCollisionModel s(vector4::point(0, 0, 0), 1);
    EXPECT_EQ(s.getBoundingBox(), Box(vector4(1, 1, 1)));
    s.setCenter(vector4::point(5, 0, 0));
    s.setRadius(2);
    EXPECT_EQ(s.getBoundingBox(), Box(vector4(7, 2, 2), vector4(3, -2, -2)));
}

} // namespace
