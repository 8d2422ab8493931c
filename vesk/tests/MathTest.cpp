// Vectors, matrices, boxes and the screen projection. Reference matrices are worked out here in
// double from the formulas the GL and GLU manuals give, independently of the code under test.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "vesk/Box.h"
#include "vesk/matrix44.h"
#include "vesk/vector4.h"

using namespace vesk;

namespace {

constexpr double pi = 3.14159265358979323846;

struct Reference {
    double m[16]; // column-major
};

// glRotate: R = u uᵀ (1 − c) + c I + s [u]×, u the normalised axis.
Reference glRotateRef(double deg, double x, double y, double z)
{
    // The formula holds only for a unit axis, so (3, 0, 0) must give the same matrix as (1, 0, 0).
    const double l = std::sqrt(x * x + y * y + z * z);
    x /= l; y /= l; z /= l;
    const double c = std::cos(deg * pi / 180), s = std::sin(deg * pi / 180);
    const double rows[4][4] = {
        {x * x * (1 - c) + c, x * y * (1 - c) - z * s, x * z * (1 - c) + y * s, 0},
        {y * x * (1 - c) + z * s, y * y * (1 - c) + c, y * z * (1 - c) - x * s, 0},
        {x * z * (1 - c) - y * s, y * z * (1 - c) + x * s, z * z * (1 - c) + c, 0},
        {0, 0, 0, 1},
    };
    Reference r;
    // The table above is written by rows but stored by columns: the element in row 0, column 3
    // goes to m[12].
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[j * 4 + i] = rows[i][j];
    return r;
}

// gluPerspective: f = cot(fovy / 2).
Reference perspectiveRef(double fovy, double aspect, double n, double f)
{
    const double cot = 1 / std::tan(fovy / 2 * pi / 180);
    // Element 11 is −1, which makes the resulting w equal to −z, the distance in front of the eye;
    // the later division by w gives the perspective.
    Reference r = {{cot / aspect, 0, 0, 0, 0, cot, 0, 0, 0, 0, (f + n) / (n - f), -1, 0, 0, 2 * f * n / (n - f), 0}};
    return r;
}

// The bounds may run backwards. With b = 480 and t = 0 the y scale is 2 / (0 − 480) = −1/240 and
// the y offset is 1, so y = 0 maps to 1 and y = 480 to −1.
Reference orthoRef(double l, double rt, double b, double t, double n, double f)
{
    Reference r = {{2 / (rt - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -2 / (f - n), 0,
                    -(rt + l) / (rt - l), -(t + b) / (t - b), -(f + n) / (f - n), 1}};
    return r;
}

// gluLookAt: rows s, u, −f, then a translation by −eye.
Reference lookAtRef(const double e[3], const double c[3], const double up[3])
{
    double f[3] = {c[0] - e[0], c[1] - e[1], c[2] - e[2]};
    const double lf = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    for (double& v : f) v /= lf;
    // The cross product of f and up is shorter than 1 unless the two are perpendicular, so s is
    // normalised. The product of s and f below needs no such step, as both are unit vectors at
    // right angles.
    double s[3] = {f[1] * up[2] - f[2] * up[1], f[2] * up[0] - f[0] * up[2], f[0] * up[1] - f[1] * up[0]};
    const double ls = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
    for (double& v : s) v /= ls;
    const double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
    Reference r = {{s[0], u[0], -f[0], 0, s[1], u[1], -f[1], 0, s[2], u[2], -f[2], 0, 0, 0, 0, 1}};
    // The last column is the rotation applied to −eye. For an eye at (0, 0, 500) looking at the
    // origin the third row is (0, 0, 1), so m[14] becomes −500.
    for (int i = 0; i < 3; ++i)
        r.m[12 + i] = -(r.m[i] * e[0] + r.m[4 + i] * e[1] + r.m[8 + i] * e[2]);
    return r;
}

// The name becomes part of the test's name, so it must be unique among the cases and hold only
// letters, digits and underscores.
struct MatrixCase {
    std::string name;
    matrix44 actual;
    Reference expected;
};

std::vector<MatrixCase> matrixCases()
{
    // These arrays repeat the arguments of the two lookAtMatrix() cases below in double; change
    // both together.
    const double eye1[3] = {0, 0, 500}, at1[3] = {0, 0, 0}, up1[3] = {0, 1, 0};
    const double eye2[3] = {30, -20, 100}, at2[3] = {5, 7, -3}, up2[3] = {0.2, 1, 0.1};
    return {
        {"rotateZ90", rotationMatrix(90, 0, 0, 1), glRotateRef(90, 0, 0, 1)},
        {"rotateNegY30", rotationMatrix(30, 0, -1, 0), glRotateRef(30, 0, -1, 0)},
        {"rotateX200", rotationMatrix(200, 3, 0, 0), glRotateRef(200, 1, 0, 0)},
        {"rotateSkewAxis", rotationMatrix(-47.5f, 1, 2, -3), glRotateRef(-47.5f, 1, 2, -3)},
        {"rotateUnnormalisedAxis", rotationMatrix(123, 0.01f, 0.02f, 0.005f), glRotateRef(123, 0.01, 0.02, 0.005)},
        {"perspectiveGame", perspectiveMatrix(60, 4.0f / 3.0f, 1, 10000), perspectiveRef(60, 4.0f / 3.0f, 1, 10000)},
        {"perspectiveNarrow", perspectiveMatrix(15, 2, 0.5f, 300), perspectiveRef(15, 2, 0.5, 300)},
        {"orthoScreen", orthographicMatrix(0, 640, 480, 0, -1, 1000), orthoRef(0, 640, 480, 0, -1, 1000)},
        {"ortho2D", orthographic2DMatrix(-3, 5, -2, 7), orthoRef(-3, 5, -2, 7, -1, 1)},
        {"lookAtGame", lookAtMatrix(vector4(0, 0, 500, 1), vector4(0, 0, 0, 1), vector4(0, 1, 0)),
         lookAtRef(eye1, at1, up1)},
        {"lookAtOblique", lookAtMatrix(vector4(30, -20, 100, 1), vector4(5, 7, -3, 1), vector4(0.2f, 1, 0.1f)),
         lookAtRef(eye2, at2, up2)},
    };
}

class MatrixFormula : public testing::TestWithParam<MatrixCase> {};

TEST_P(MatrixFormula, MatchesTheDocumentedFormula)
{
    const MatrixCase& c = GetParam();
    for (int i = 0; i < 16; ++i) {
        // The tolerance is absolute up to magnitude 1 and relative above it, because the precision
        // of a float shrinks as values grow: an element of −500 may be off by 5e-4, one of 0 by
        // 1e-6.
        const double tolerance = 1e-6 * std::fmax(1.0, std::fabs(c.expected.m[i]));
        EXPECT_NEAR(c.actual.m[i], c.expected.m[i], tolerance) << "element " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Builders, MatrixFormula, testing::ValuesIn(matrixCases()),
                         [](const testing::TestParamInfo<MatrixCase>& info) { return info.param.name; });

TEST(Matrix, RotationAboutATinyAxisChangesNothing)
{
    matrix44 m = translationMatrix(1, 2, 3);
    // The axis is only about 7.1e-5 long. It is expected to count as no axis at all, so the matrix
    // keeps its translation instead of being turned about a normalised version of it.
    m.rotate(90, 0, 5e-5f, 0.5e-4f);
    EXPECT_EQ(m, translationMatrix(1, 2, 3));
}

TEST(Matrix, RotationTurnsCounterClockwise)
{
    // A quarter turn about z takes (1, 0, 0) to (cos 90°, sin 90°, 0) = (0, 1, 0). A transposed
    // matrix or a reversed sign would give y = −1.
    const vector4 p = rotationMatrix(90, 0, 0, 1) * vector4::point(1, 0, 0);
    EXPECT_NEAR(p.x, 0, 1e-6);
    EXPECT_NEAR(p.y, 1, 1e-6);
    EXPECT_EQ(p.w, 1);
}

// The member operations post-multiply, as GL applies them to the current matrix.
TEST(Matrix, MemberOperationsPostMultiply)
{
    // The base is a camera rather than the identity, so that multiplying on the wrong side would
    // give a different result.
    const matrix44 base = lookAtMatrix(vector4(3, 4, 50, 1), vector4(0, 1, 0, 1), vector4(0, 1, 0));
    matrix44 chained = base;
    chained.translate(5, -6, 7).rotate(33, 1, 1, 0).scale(2, 3, 4);
    const matrix44 product = base * translationMatrix(5, -6, 7) * rotationMatrix(33, 1, 1, 0) * scaleMatrix(2, 3, 4);
    EXPECT_EQ(chained, product);

    // The matrix nearest the vector acts first: x = 1 is doubled to 2 and then moved to 12. The
    // other order would give (1 + 10) · 2 = 22.
    const vector4 p = translationMatrix(10, 0, 0) * (scaleMatrix(2, 2, 2) * vector4::point(1, 1, 1));
    EXPECT_EQ(p, vector4(12, 2, 2, 1));
    // A direction is not moved by the translation, and its result has w = 0 even though the input
    // had w = 1.
    EXPECT_EQ(transformDirection(translationMatrix(10, 0, 0), vector4(1, 1, 1, 1)), vector4(1, 1, 1, 0));
}

struct InverseCase {
    std::string name;
    matrix44 m;
};

std::vector<InverseCase> inverseCases()
{
    matrix44 frame = translationMatrix(120, -40, 3);
    frame.rotate(37, 0.3f, 1, 0.2f).scale(2, 0.5f, 1.5f);
    // A quarter turn leaves the first two diagonal elements at about zero, which makes this case
    // hard for an elimination that does not exchange rows.
    matrix44 turned = translationMatrix(-700, 250, 0);
    turned.rotate(90, 0, 0, 1);
    matrix44 layered = lookAtMatrix(vector4(0, 0, 500, 1), vector4(10, 0, 0, 1), vector4(0, 1, 0));
    layered.translate(300, 20, 0).rotate(180, 0, 1, 0);
    return {
        {"translation", translationMatrix(5, -3, 1000)},
        {"rotationScale", frame},
        {"quarterTurn", turned},
        {"camera", layered},
        {"perspective", perspectiveMatrix(60, 4.0f / 3.0f, 1, 10000)},
    };
}

class Inverse : public testing::TestWithParam<InverseCase> {};

// A tolerance of 0 demands exact equality with the identity, which suits only matrices whose
// inverse has no rounding.
void expectIdentity(const matrix44& p, double tolerance)
{
    const matrix44 id;
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(p.m[i], id.m[i], tolerance) << "element " << i;
}

TEST_P(Inverse, RoundTripsWithAndWithoutPivoting)
{
    // Both orders of the product are checked for each inverse. The margin of 1e-4 leaves room for
    // float rounding, as the cases hold translations of up to 1000.
    const matrix44& m = GetParam().m;
    matrix44 a, b;
    ASSERT_TRUE(invertNoPivot(m, a));
    ASSERT_TRUE(invert(m, b));
    expectIdentity(m * a, 1e-4);
    expectIdentity(a * m, 1e-4);
    expectIdentity(m * b, 1e-4);
    expectIdentity(b * m, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Matrices, Inverse, testing::ValuesIn(inverseCases()),
                         [](const testing::TestParamInfo<InverseCase>& info) { return info.param.name; });

// A zero or a near-zero on the diagonal would ruin an elimination without row exchanges.
TEST(Matrix, InverseWithoutPivotingSurvivesAZeroPivot)
{
    // Read by columns, this swaps x and y and then adds (4, 5, 6), so the first pivot is exactly
    // 0. The inverse swaps back with the offset (−5, −4, −6); being whole numbers, these allow the
    // exact check below.
    const float swapXY[16] = {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1};
    const matrix44 m(swapXY);
    matrix44 inv;
    ASSERT_TRUE(invertNoPivot(m, inv));
    expectIdentity(m * inv, 0);
}

TEST(Matrix, SingularMatrixHasNoInverse)
{
    // A scale of 0 in y makes the determinant 0. The output starts as a translation to show that a
    // failed inversion overwrites it with the identity instead of leaving the old contents.
    const matrix44 flat = scaleMatrix(1, 0, 1);
    matrix44 out = translationMatrix(1, 1, 1);
    EXPECT_FALSE(invert(flat, out));
    EXPECT_EQ(out, matrix44());
    EXPECT_FALSE(invertNoPivot(flat, out));
    EXPECT_EQ(inverse(flat), matrix44());
}

// The game's view: from (0, 0, 500) at the origin, 60° field of view, aspect 4/3.
class GameView : public testing::Test {
protected:
    const matrix44 modelview = lookAtMatrix(vector4(0, 0, 500, 1), vector4(0, 0, 0, 1), vector4(0, 1, 0));
    const matrix44 projection = perspectiveMatrix(60, 4.0f / 3.0f, 1, 10000);
};

TEST_F(GameView, ProjectsKnownPoints)
{
    // Expected pixels follow from similar triangles at the point's distance from the eye. For
    // (100, 100, 0) that is 500, so y = 240 − 240 · 100 · 1.732 / 500 ≈ 156.9 and x, divided by
    // the aspect as well, is about 403.1. The point at z = −500 is 1000 away and its offsets halve
    // accordingly.
    const double cot30 = 1 / std::tan(pi / 6);
    struct {
        vector4 world;
        double x, y;
    } cases[] = {
        {vector4::point(0, 0, 0), 320, 240},
        {vector4::point(100, 100, 0), 320 + 320 * 100 * cot30 / (4.0 / 3.0) / 500, 240 - 240 * 100 * cot30 / 500},
        {vector4::point(-50, 20, -500), 320 - 320 * 50 * cot30 / (4.0 / 3.0) / 1000, 240 - 240 * 20 * cot30 / 1000},
        // The top edge of the view at z = 0.
        {vector4::point(0, static_cast<float>(500 / cot30), 0), 320, 0},
    };
    for (const auto& c : cases) {
        vector4 s;
        ASSERT_TRUE(projectToScreen(c.world, modelview, projection, s));
        EXPECT_NEAR(s.x, c.x, 1e-3);
        EXPECT_NEAR(s.y, c.y, 1e-3);
    }
}

TEST_F(GameView, DepthRunsFromNearToFar)
{
    vector4 nearPoint, farPoint;
    // With the eye at z = 500, z = 499 lies on the near plane at distance 1 and z = −9500 on the
    // far plane at distance 10000, so the depths must be 0 and 1.
    ASSERT_TRUE(projectToScreen(vector4::point(0, 0, 499), modelview, projection, nearPoint));
    ASSERT_TRUE(projectToScreen(vector4::point(0, 0, 500 - 10000), modelview, projection, farPoint));
    EXPECT_NEAR(nearPoint.z, 0, 1e-6);
    EXPECT_NEAR(farPoint.z, 1, 1e-6);
}

TEST_F(GameView, PointInTheEyePlaneCannotBeProjected)
{
    // A point at z = 500 has distance 0 from the eye plane, hence w = 0 and no possible division.
    // The odd starting values show that a failed projection leaves the output alone.
    vector4 s(7, 8, 9, 1);
    EXPECT_FALSE(projectToScreen(vector4::point(30, 40, 500), modelview, projection, s));
    EXPECT_EQ(s, vector4(7, 8, 9, 1));
}

TEST(Projection, ViewportOffsetsWindowCoordinates)
{
    // The viewport is x, y, width, height. Identity matrices leave (1, −1, 0) as it is, so x = 10
    // + 200 · (1 + 1) / 2 = 210, y = 20 + 100 · 0 = 20 and the depth is (0 + 1) / 2 = 0.5.
    const int viewport[4] = {10, 20, 200, 100};
    double win[3];
    ASSERT_TRUE(project(vector4::point(1, -1, 0), matrix44(), matrix44(), viewport, win));
    EXPECT_DOUBLE_EQ(win[0], 210);
    EXPECT_DOUBLE_EQ(win[1], 20);
    EXPECT_DOUBLE_EQ(win[2], 0.5);
}

// The toolkit's screen camera (y downward) maps logical coordinates onto themselves.
TEST(Projection, ScreenCameraKeepsLogicalCoordinates)
{
    // Bottom 480 and top 0 turn y downward. Logical x = 10 becomes 2 · 10 / 640 − 1 = −0.96875,
    // and 320 − 320 · 0.96875 is 10 again.
    const matrix44 projection = orthographicMatrix(0, 640, 480, 0, -1, 1000);
    const matrix44 modelview = lookAtMatrix(vector4(0, 0, 500, 1), vector4(0, 0, 0, 1), vector4(0, 1, 0));
    vector4 s;
    ASSERT_TRUE(projectToScreen(vector4::point(10, 20, 0), modelview, projection, s));
    EXPECT_NEAR(s.x, 10, 1e-4);
    EXPECT_NEAR(s.y, 20, 1e-4);
}

TEST(Vector, ThreeDimensionalOperationsIgnoreW)
{
    const vector4 a(1, 2, 3, 1), b(4, -5, 6, 1);
    // The sum is 4 − 10 + 18 = 12; counting w would make it 13.
    EXPECT_EQ(dot(a, b), 12);
    EXPECT_EQ(cross(a, b), vector4(27, 6, -13, 0));
    EXPECT_EQ(length(vector4(3, 4, 12, 1)), 13);
    EXPECT_EQ(a + vector4(1, 1, 1, 0), vector4(2, 3, 4, 1));
    // The difference of two points is a direction with w = 0, while a point plus a direction, as
    // above, stays a point with w = 1.
    EXPECT_EQ(b - a, vector4(3, -7, 3, 0));
    EXPECT_EQ(normalise(vector4(0, -8, 6, 1)), vector4(0, -0.8f, 0.6f, 0));
    // The default vector has to come back unchanged; a division by a zero length would give NaN,
    // which equals nothing.
    EXPECT_EQ(normalise(vector4()), vector4());
}

TEST(Box, BuildsFromHalfExtentsOrTwoPoints)
{
    // The signs of half extents do not matter: −2 still gives a box from −2 to 2.
    const Box h(vector4(-2, 3, -0.5f));
    EXPECT_EQ(h.maximum(), vector4(2, 3, 0.5f, 1));
    EXPECT_EQ(h.minimum(), vector4(-2, -3, -0.5f, 1));
    // The two points need not be the lowest and highest corners, since each axis is sorted by
    // itself. Equal values, as in z here, give a box without thickness.
    const Box p(vector4(5, -1, 2), vector4(-3, 4, 2));
    EXPECT_EQ(p.maximum(), vector4(5, 4, 2, 1));
    EXPECT_EQ(p.minimum(), vector4(-3, -1, 2, 1));
}

TEST(Box, BoxesThatOnlyTouchOverlap)
{
    const Box a(vector4(1, 1, 1), vector4(0, 0, 0));
    // The intervals are closed, so sharing only the plane x = 1 counts as overlap and a gap of
    // 0.0001 does not. The last box overlaps in x and y but not in z, so one separated axis is
    // enough.
    EXPECT_TRUE(a.overlaps(Box(vector4(2, 1, 1), vector4(1, 0, 0))));
    EXPECT_FALSE(a.overlaps(Box(vector4(2, 1, 1), vector4(1.0001f, 0, 0))));
    EXPECT_FALSE(a.overlaps(Box(vector4(1, 1, -0.5f), vector4(0, 0, -1))));
}

TEST(Box, TransformedBoxEnclosesTheTurnedCorners)
{
    matrix44 m = translationMatrix(10, 0, 0);
    // The rotation is applied to the box before the translation. The corner (1, −1) turns to (√2,
    // 0) and moves to x = 10 + √2, while z is untouched and stays within ±1.
    m.rotate(45, 0, 0, 1);
    const Box b = Box(vector4(1, 1, 1)).transformed(m);
    const float r = std::sqrt(2.0f);
    EXPECT_NEAR(b.maximum().x, 10 + r, 1e-5);
    EXPECT_NEAR(b.minimum().x, 10 - r, 1e-5);
    EXPECT_NEAR(b.maximum().y, r, 1e-5);
    EXPECT_NEAR(b.minimum().z, -1, 1e-5);
}

} // namespace
