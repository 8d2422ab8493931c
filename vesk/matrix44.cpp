/*
 * Builds 4 × 4 float transforms, combines and inverts them, and carries points through them to
 * screen coordinates. The in-place operations multiply from the right, so the one called last acts
 * on a point first. Both inversions reduce a row-major copy with a shared elimination step, and
 * the version that keeps the row order hands over to the exchanging one when a pivot is too small.
 * Single projections and ScreenProjector share one double-precision routine, while surelyInside
 * takes a shortcut through the combined matrix and may only answer true when that routine is bound
 * to agree.
 */
#include "vesk/matrix44.h"

#include <cmath>
#include <utility>

namespace vesk {

namespace {

constexpr double pi = 3.14159265358979323846;

// Row-major working copy for elimination: a[row][column].
struct Rows {
    float a[4][4];
};

Rows toRows(const matrix44& m)
{
    Rows r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            r.a[row][col] = m(row, col);
    return r;
}

matrix44 fromRows(const Rows& r)
{
    matrix44 m;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            m(row, col) = r.a[row][col];
    return m;
}

// One Gauss–Jordan step on column i: scale the pivot row to 1, then clear column i in the others.
void eliminate(Rows& a, Rows& inv, int i)
{
    // The pivot is saved first because the loop overwrites a[i][i] with 1 at j == i, after which
    // the later columns would be divided by 1. It must not be zero; both callers test for that
    // before the call.
    const float p = a.a[i][i];
    for (int j = 0; j < 4; ++j) {
        a.a[i][j] /= p;
        inv.a[i][j] /= p;
    }
    // Rows above the pivot are cleared as well as those below, so a ends as the identity and no
    // back substitution is needed.
    for (int k = 0; k < 4; ++k) {
        if (k == i)
            continue;
        // Saved for the same reason as the pivot: a[k][i] becomes 0 at j == i, while the remaining
        // columns and inv still need the factor.
        const float f = a.a[k][i];
        for (int j = 0; j < 4; ++j) {
            a.a[k][j] -= f * a.a[i][j];
            inv.a[k][j] -= f * inv.a[i][j];
        }
    }
}

} // namespace

matrix44::matrix44()
{
    // Indices 0, 5, 10 and 15 are the diagonal, where row equals column.
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

matrix44::matrix44(const float columnMajor[16])
{
    for (int i = 0; i < 16; ++i)
        m[i] = columnMajor[i];
}

matrix44& matrix44::multiply(const matrix44& b)
{
    *this = *this * b;
    return *this;
}

matrix44& matrix44::translate(float x, float y, float z)
{
    // Multiplying by a translation changes only the fourth column, and each line reads just its
    // own old element of it, so no temporary is needed. m[15] is updated too because the bottom
    // row need not be 0, 0, 0, 1, as in a perspective matrix.
    m[12] = m[0] * x + m[4] * y + m[8] * z + m[12];
    m[13] = m[1] * x + m[5] * y + m[9] * z + m[13];
    m[14] = m[2] * x + m[6] * y + m[10] * z + m[14];
    m[15] = m[3] * x + m[7] * y + m[11] * z + m[15];
    return *this;
}

matrix44& matrix44::scale(float x, float y, float z)
{
    // Each factor multiplies a whole column; the fourth is left alone, so scaling does not move
    // the frame's origin.
    m[0] *= x; m[4] *= y; m[8] *= z;
    m[1] *= x; m[5] *= y; m[9] *= z;
    m[2] *= x; m[6] *= y; m[10] *= z;
    m[3] *= x; m[7] *= y; m[11] *= z;
    return *this;
}

matrix44& matrix44::rotate(float degrees, float x, float y, float z)
{
    const float s = static_cast<float>(std::sin(static_cast<double>(degrees) * pi / 180.0));
    const float c = static_cast<float>(std::cos(static_cast<double>(degrees) * pi / 180.0));
    matrix44 r;

    // Rotations about a coordinate axis are written out directly, as GL does; they differ from
    // the general formula in the last bit of the diagonal.
    bool axisAligned = false;
    if (x == 0.0f) {
        if (y == 0.0f) {
            // A zero axis leaves axisAligned false and reaches the length test below, which
            // returns with the matrix unchanged.
            if (z != 0.0f) {
                axisAligned = true;
                r(0, 0) = c;
                r(1, 1) = c;
                // Only the sign of the single nonzero component matters, not its length: turning
                // about negative z is turning about positive z by the opposite angle, so the sines
                // change sign and the cosines stay.
                r(0, 1) = z < 0.0f ? s : -s;
                r(1, 0) = z < 0.0f ? -s : s;
            }
        } else if (z == 0.0f) {
            axisAligned = true;
            r(0, 0) = c;
            r(2, 2) = c;
            r(0, 2) = y < 0.0f ? -s : s;
            r(2, 0) = y < 0.0f ? s : -s;
        }
    } else if (y == 0.0f && z == 0.0f) {
        axisAligned = true;
        r(1, 1) = c;
        r(2, 2) = c;
        r(1, 2) = x < 0.0f ? s : -s;
        r(2, 1) = x < 0.0f ? -s : s;
    }

    if (!axisAligned) {
        const float mag = std::sqrt(x * x + y * y + z * z);
        if (mag <= 1.0e-4f)
            return *this;
        x /= mag;
        y /= mag;
        z /= mag;
        const float xx = x * x, yy = y * y, zz = z * z;
        const float xy = x * y, yz = y * z, zx = z * x;
        const float xs = x * s, ys = y * s, zs = z * s;
        const float oneC = 1.0f - c;
        // The axis-angle formula for a unit axis. For 120° about (1, 1, 1), c = -0.5 and oneC =
        // 1.5, so r(0, 0) = 1.5 / 3 - 0.5 = 0 and r(1, 0) = 0.5 + 0.5 = 1: the x axis turns onto
        // the y axis.
        r(0, 0) = (oneC * xx) + c;
        r(0, 1) = (oneC * xy) - zs;
        r(0, 2) = (oneC * zx) + ys;
        r(1, 0) = (oneC * xy) + zs;
        r(1, 1) = (oneC * yy) + c;
        r(1, 2) = (oneC * yz) - xs;
        r(2, 0) = (oneC * zx) - ys;
        r(2, 1) = (oneC * yz) + xs;
        r(2, 2) = (oneC * zz) + c;
    }
    return multiply(r);
}

// Exact comparison without tolerance: 0 and -0 count as equal, and a matrix holding a NaN is
// unequal even to itself.
bool operator==(const matrix44& a, const matrix44& b)
{
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i])
            return false;
    return true;
}

matrix44 operator*(const matrix44& a, const matrix44& b)
{
    // The product is gathered in its own matrix, so multiply can assign it over a, and a and b may
    // be the same object.
    matrix44 p;
    for (int i = 0; i < 4; ++i) {
        const float ai0 = a(i, 0), ai1 = a(i, 1), ai2 = a(i, 2), ai3 = a(i, 3);
        for (int j = 0; j < 4; ++j)
            p(i, j) = ai0 * b(0, j) + ai1 * b(1, j) + ai2 * b(2, j) + ai3 * b(3, j);
    }
    return p;
}

matrix44 translationMatrix(float x, float y, float z) { return matrix44().translate(x, y, z); }
matrix44 scaleMatrix(float x, float y, float z) { return matrix44().scale(x, y, z); }
matrix44 rotationMatrix(float degrees, float x, float y, float z)
{
    return matrix44().rotate(degrees, x, y, z);
}

matrix44 lookAtMatrix(const vector4& eye, const vector4& target, const vector4& up)
{
    float forward[3] = {target.x - eye.x, target.y - eye.y, target.z - eye.z};
    float u[3] = {up.x, up.y, up.z};
    float side[3];

    auto normalize = [](float v[3]) {
        const float r = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        // A zero vector stays zero instead of turning into NaNs. If forward and up give a zero
        // cross product, side and u are both zero and the resulting matrix is singular.
        if (r == 0.0f)
            return;
        v[0] /= r;
        v[1] /= r;
        v[2] /= r;
    };
    auto crossInto = [](const float a[3], const float b[3], float out[3]) {
        out[0] = a[1] * b[2] - a[2] * b[1];
        out[1] = a[2] * b[0] - a[0] * b[2];
        out[2] = a[0] * b[1] - a[1] * b[0];
    };

    normalize(forward);
    crossInto(forward, u, side);
    normalize(side);
    // Replaces up by the true perpendicular. Side and forward are perpendicular unit vectors by
    // now, so the result needs no normalizing, and the up passed in need be neither unit length
    // nor perpendicular to the view.
    crossInto(side, forward, u);

    matrix44 r;
    for (int c = 0; c < 3; ++c) {
        r(0, c) = side[c];
        r(1, c) = u[c];
        r(2, c) = -forward[c];
    }
    matrix44 result;
    result.multiply(r);
    // Applied after the rotation in code, hence before it to a point: the eye moves to the origin
    // first. With the eye at (0, 0, 5) looking at the origin and up (0, 1, 0), the rotation is the
    // identity and the origin lands at z = -5.
    result.translate(-eye.x, -eye.y, -eye.z);
    return result;
}

matrix44 perspectiveMatrix(float fovyDegrees, float aspect, float zNear, float zFar)
{
    const double fovy = fovyDegrees, a = aspect, n = zNear, f = zFar;
    const double radians = fovy / 2 * pi / 180;
    const double deltaZ = f - n;
    const double sine = std::sin(radians);
    if (deltaZ == 0 || sine == 0 || a == 0)
        return matrix44();
    const double cotangent = std::cos(radians) / sine;

    matrix44 p;
    p(0, 0) = static_cast<float>(cotangent / a);
    p(1, 1) = static_cast<float>(cotangent);
    p(2, 2) = static_cast<float>(-(f + n) / deltaZ);
    // Makes clip w equal to -z, so the later division shrinks distant points. With n = 1 and f = 3
    // the depth row is -2z - 3: z = -1 gives -1 / 1 = -1 and z = -3 gives 3 / 3 = 1.
    p(3, 2) = -1.0f;
    p(2, 3) = static_cast<float>(-2 * n * f / deltaZ);
    p(3, 3) = 0.0f;
    return matrix44().multiply(p);
}

matrix44 orthographicMatrix(float left, float right, float bottom, float top, float zNear, float zFar)
{
    matrix44 o;
    // Each axis maps its range onto -1..1: for 0..640, x = 640 gives 2 - 1 = 1. The two bounds of
    // each pair must differ, since their differences are divisors.
    o(0, 0) = 2.0f / (right - left);
    o(0, 3) = -(right + left) / (right - left);
    o(1, 1) = 2.0f / (top - bottom);
    o(1, 3) = -(top + bottom) / (top - bottom);
    o(2, 2) = -2.0f / (zFar - zNear);
    o(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return matrix44().multiply(o);
}

matrix44 orthographic2DMatrix(float left, float right, float bottom, float top)
{
    return orthographicMatrix(left, right, bottom, top, -1.0f, 1.0f);
}

bool invertNoPivot(const matrix44& m, matrix44& out)
{
    Rows a = toRows(m);
    // Starts as the identity and receives every row operation done on a, so it holds the inverse
    // once a has become the identity.
    Rows inv = toRows(matrix44());
    for (int i = 0; i < 4; ++i) {
        // The search includes the pivot itself and skips the finished rows above. With a largest
        // entry of 2, a pivot of 0.002 passes (2.048) and one of 0.001 does not (1.024). An
        // all-zero column needs its own test, as 0 < 0 is false.
        float largest = 0.0f;
        for (int r = i; r < 4; ++r)
            largest = std::fmax(largest, std::fabs(a.a[r][i]));
        // A pivot far smaller than its column (cos 90° comes out as 6e-17, not 0) would blow the
        // other rows up and lose every digit.
        if (std::fabs(a.a[i][i]) * 1024.0f < largest || largest == 0.0f)
            return invert(m, out);
        eliminate(a, inv, i);
    }
    // out is written only here, after the last chance to fall back to invert, which starts again
    // from m. So m and out may be the same matrix.
    out = fromRows(inv);
    return true;
}

bool invert(const matrix44& m, matrix44& out)
{
    Rows a = toRows(m);
    Rows inv = toRows(matrix44());
    for (int i = 0; i < 4; ++i) {
        int best = i;
        for (int r = i + 1; r < 4; ++r)
            if (std::fabs(a.a[r][i]) > std::fabs(a.a[best][i]))
                best = r;
        // Only an exact zero counts as singular; a nearly singular matrix still returns true, with
        // large entries in its inverse.
        if (a.a[best][i] == 0.0f) {
            out = matrix44();
            return false;
        }
        // Swapping the same rows in both makes the exchange part of the inverse, so nothing has to
        // be undone at the end.
        if (best != i) {
            std::swap(a.a[best], a.a[i]);
            std::swap(inv.a[best], inv.a[i]);
        }
        eliminate(a, inv, i);
    }
    out = fromRows(inv);
    return true;
}

matrix44 inverseNoPivot(const matrix44& m)
{
    matrix44 out;
    invertNoPivot(m, out);
    return out;
}

// The result alone cannot tell a singular matrix from the identity; callers who need to know use
// invert.
matrix44 inverse(const matrix44& m)
{
    matrix44 out;
    invert(m, out);
    return out;
}

namespace {

// gluProject's steps in double, with matrices already widened: the one arithmetic of project()
// and ScreenProjector, so that both give the same bits.
bool projectWidened(const vector4& p, const double modelview[16], const double projection[16],
                    const int viewport[4], double win[3])
{
    auto mul = [](const double m[16], const double in[4], double out[4]) {
        for (int i = 0; i < 4; ++i)
            out[i] = in[0] * m[0 * 4 + i] + in[1] * m[1 * 4 + i] + in[2] * m[2 * 4 + i] + in[3] * m[3 * 4 + i];
    };
    double in[4] = {p.x, p.y, p.z, 1.0};
    double eye[4];
    // mul writes its output while still reading its input, so the two must be different arrays.
    // The second call may reuse in, which holds clip coordinates from then on.
    mul(modelview, in, eye);
    mul(projection, eye, in);
    // Only w of exactly 0 is refused. A negative w, as for a point behind the eye of a perspective
    // view, still yields coordinates and true.
    if (in[3] == 0.0)
        return false;
    in[0] /= in[3];
    in[1] /= in[3];
    in[2] /= in[3];
    // From -1..1 to 0..1, then to the viewport: clip x = 1 with w = 2 gives 0.5, then 0.75, which
    // is 480 on a width of 640.
    in[0] = in[0] * 0.5 + 0.5;
    in[1] = in[1] * 0.5 + 0.5;
    in[2] = in[2] * 0.5 + 0.5;
    win[0] = in[0] * viewport[2] + viewport[0];
    win[1] = in[1] * viewport[3] + viewport[1];
    win[2] = in[2];
    return true;
}

const int screenViewport[4] = {0, 0, screenWidth, screenHeight};

vector4 toScreenCoordinates(const double win[3])
{
    // The flip is done in double before narrowing, so y is rounded to float once: window y 360
    // becomes 120.
    return vector4(static_cast<float>(win[0]), static_cast<float>(screenHeight - win[1]), static_cast<float>(win[2]),
                   1.0f);
}

} // namespace

bool project(const vector4& p, const matrix44& modelview, const matrix44& projection,
             const int viewport[4], double win[3])
{
    double mv[16], pr[16];
    // Widening float to double is exact, so doing it here per call or once in ScreenProjector
    // yields the same values.
    for (int i = 0; i < 16; ++i) {
        mv[i] = modelview.m[i];
        pr[i] = projection.m[i];
    }
    return projectWidened(p, mv, pr, viewport, win);
}

bool projectToScreen(const vector4& p, const matrix44& modelview, const matrix44& projection,
                     vector4& screen)
{
    double win[3];
    if (!project(p, modelview, projection, screenViewport, win))
        return false;
    screen = toScreenCoordinates(win);
    return true;
}

ScreenProjector::ScreenProjector() : ScreenProjector(matrix44(), matrix44()) {}

ScreenProjector::ScreenProjector(const matrix44& modelview, const matrix44& projection)
{
    for (int i = 0; i < 16; ++i) {
        modelview_[i] = modelview.m[i];
        projection_[i] = projection.m[i];
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            // The magnitude keeps what cancellation hides from the sum: terms 5 and -5 add up to
            // 0, yet their rounding error is judged against 10.
            double sum = 0.0, magnitude = 0.0;
            for (int k = 0; k < 4; ++k) {
                sum += projection_[k * 4 + r] * modelview_[c * 4 + k];
                magnitude += std::fabs(projection_[k * 4 + r]) * std::fabs(modelview_[c * 4 + k]);
            }
            combined_[c * 4 + r] = sum;
            magnitude_[c * 4 + r] = magnitude;
        }
}

bool ScreenProjector::toScreen(const vector4& p, vector4& screen) const
{
    double win[3];
    if (!projectWidened(p, modelview_, projection_, screenViewport, win))
        return false;
    screen = toScreenCoordinates(win);
    return true;
}

bool ScreenProjector::surelyInside(const vector4& p, float left, float top, float right, float bottom) const
{
    const double in[4] = {p.x, p.y, p.z, 1.0};
    const double size[4] = {std::fabs(in[0]), std::fabs(in[1]), std::fabs(in[2]), 1.0};
    double clip[4], bound[4];
    for (int i = 0; i < 4; ++i) {
        clip[i] = combined_[i] * in[0] + combined_[4 + i] * in[1] + combined_[8 + i] * in[2] + combined_[12 + i];
        bound[i] = magnitude_[i] * size[0] + magnitude_[4 + i] * size[1] + magnitude_[8 + i] * size[2] +
                   magnitude_[12 + i];
    }
    // Either way of computing a clip coordinate is within about 16 units of the last place (2^-53)
    // of its bound: take 10^-12 of it (NaNs and infinities fail the tests below).
    constexpr double slack = 1e-12;
    const double wLow = clip[3] - slack * bound[3], wHigh = clip[3] + slack * bound[3];
    // Written as a negation so that a NaN is refused too. A surely positive w also lets the tests
    // below multiply by w without reversing the inequalities.
    if (!(wLow > 0.0))
        return false;
    // x = 320 tx + 320 and y = 240 − 240 ty with t = clip / w, up to roundings far below
    // the narrowing of the bounds of t.
    constexpr double narrow = 1e-6;
    const double halfWidth = screenWidth / 2.0, halfHeight = screenHeight / 2.0;
    // Turns pixel limits into limits on clip / w, pulled inward: left = 160 gives -0.5 + narrow.
    // Since y is flipped, bottom supplies the low limit and top the high one.
    const double xLow = left / halfWidth - 1.0 + narrow, xHigh = right / halfWidth - 1.0 - narrow;
    const double yLow = 1.0 - bottom / halfHeight + narrow, yHigh = 1.0 - top / halfHeight - narrow;
    // clip / w within [low, high] for every clip and w within their error of the computed ones.
    auto within = [&](double c, double error, double low, double high) {
        // Picks the end of the w range that makes each test hardest. For w in 1.9..2.1, a high of
        // 0.5 allows c up to 0.95, while a high of -0.5 demands c down to -1.05.
        return c + error <= high * (high >= 0.0 ? wLow : wHigh) && c - error >= low * (low <= 0.0 ? wLow : wHigh);
    };
    // An empty rectangle, or one so thin that the inward margins cross, gives false even for a
    // point on it. Depth is not tested.
    return xLow < xHigh && yLow < yHigh && within(clip[0], slack * bound[0], xLow, xHigh) &&
           within(clip[1], slack * bound[1], yLow, yHigh);
}

} // namespace vesk
