/*
 * Narrows a pair of models down to one contact. detect() settles the special types first, unpacks
 * compounds by calling itself on their elements, and hands the remaining leaf pairs to a static
 * shape test. Those tests write only to a Contact passed in by detect(), and keep() copies it into
 * the detector on a hit, so a miss cannot disturb the stored result. Each shape test has one fixed
 * normal direction, and detect() swaps arguments or flips the sign so that the stored normal runs
 * from a to b. The box tests work in the box's own frame and transform the contact back to the
 * world at the end.
 */
#include "vesk/CollisionDetector.h"

#include <cmath>

namespace vesk {

namespace {

constexpr double pi = 3.14159265358979323846;

// Forces w to 1, so that w cancels to 0 when two points are subtracted and does not leak into
// lengths and dot products.
vector4 asPoint(const vector4& v) { return vector4(v.x, v.y, v.z, 1.0f); }

// The nearest face of the box [lo, hi] expanded by r, for a point p strictly inside it: depth,
// the inward normal of that face and p moved onto the face, all in the box's frame. Ties go to
// +x, −x, +y, −y, +z, −z in this order.
void nearestFace(const Box& box, float r, const vector4& p, float& depth, vector4& normal, vector4& onFace)
{
    const vector4& hi = box.maximum();
    const vector4& lo = box.minimum();
    // Distances from p to the six expanded faces, positive while p is strictly inside. With hi.x =
    // 1, r = 0.5 and p.x = 1.2 the first entry is 0.3; if that is the smallest, depth is 0.3, the
    // normal is -x and onFace.x is 1.5.
    const float pen[6] = {
        (hi.x + r) - p.x, p.x - (lo.x - r),
        (hi.y + r) - p.y, p.y - (lo.y - r),
        (hi.z + r) - p.z, p.z - (lo.z - r),
    };
    int best = 0;
    // The strict comparison keeps the earlier face on a tie, which the fixed tie order relies on.
    for (int i = 1; i < 6; ++i)
        if (pen[i] < pen[best])
            best = i;
    // Entries come in max/min pairs per axis: index 3 gives axis 1 and an odd remainder, so it is
    // the low y face and its inward normal is +y.
    const int axis = best / 2;
    const bool maxFace = best % 2 == 0;
    depth = pen[best];
    normal = vector4();
    normal[axis] = maxFace ? -1.0f : 1.0f;
    onFace = asPoint(p);
    onFace[axis] = maxFace ? hi[axis] + r : lo[axis] - r;
}

bool strictlyInside(const Box& box, float r, const vector4& p)
{
    const vector4& hi = box.maximum();
    const vector4& lo = box.minimum();
    // A point exactly on a face is outside. Writing the test as a negated conjunction also makes a
    // NaN coordinate count as outside.
    for (int k = 0; k < 3; ++k)
        if (!(lo[k] - r < p[k] && p[k] < hi[k] + r))
            return false;
    return true;
}

// Degrees between two vectors; 0 when either has no length.
double angleBetween(const vector4& a, const vector4& b)
{
    const double la = length(a), lb = length(b);
    if (la == 0.0 || lb == 0.0)
        return 0.0;
    double c = static_cast<double>(dot(a, b)) / (la * lb);
    // Rounding can push the cosine of nearly parallel vectors slightly past 1 or -1, where acos
    // would return NaN.
    if (c > 1.0) c = 1.0;
    if (c < -1.0) c = -1.0;
    return std::acos(c) * 180.0 / pi;
}

} // namespace

bool CollisionDetector::detect(const ICollisionModel& a, const ICollisionModel& b)
{
    using M = ICollisionModel;
    const int ta = a.getType(), tb = b.getType();
    // Tested before typeNone and before compounds are opened, so this order decides that typeAll
    // against typeNone is a hit.
    if (ta == M::typeAll || tb == M::typeAll) {
        keep(Contact{0.0f, vector4(0.0f, 0.0f, 0.0f, 1.0f), vector4()});
        return true;
    }
    if (ta == M::typeNone || tb == M::typeNone)
        return false;

    // The recursive call has already stored the contact when it returns true, so nothing is kept
    // here. Compounds may nest, and with two compounds the elements of a form the outer loop and
    // those of b the inner one.
    if (ta == M::typeCompound) {
        const auto& c = static_cast<const CompoundCollisionModel&>(a);
        for (int i = 0; i < c.getCount(); ++i)
            if (detect(c.getModel(i), b))
                return true;
        return false;
    }
    if (tb == M::typeCompound) {
        const auto& c = static_cast<const CompoundCollisionModel&>(b);
        for (int i = 0; i < c.getCount(); ++i)
            if (detect(a, c.getModel(i)))
                return true;
        return false;
    }

    // Type numbers are all below 8, so each ordered pair gets its own key: sphere-box is 2 * 8 + 4
    // = 20, box-sphere is 4 * 8 + 2 = 34.
    const auto pair = [](int x, int y) { return x * 8 + y; };
    const int key = pair(ta, tb);
    // Rejects unsupported pairs early. The last else below depends on this: only polygon-sphere
    // can reach it, so a new pair needs an entry here and its own branch there.
    if (key != pair(M::typeSphere, M::typeSphere) && key != pair(M::typeSphere, M::typeBox) &&
        key != pair(M::typeBox, M::typeSphere) && key != pair(M::typeBox, M::typeBox) &&
        key != pair(M::typeSphere, M::typePolygon) && key != pair(M::typePolygon, M::typeSphere))
        return false;
    if (!a.getBoundingBox().overlaps(b.getBoundingBox()))
        return false;

    using Sphere = SimplePointCollisionModel;
    using Oriented = BoxCollisionModel;
    using Mesh = IPolygonCollisionModel;
    Contact c{};
    bool hit = false;
    if (key == pair(M::typeSphere, M::typeSphere)) {
        hit = sphereSphere(static_cast<const Sphere&>(a), static_cast<const Sphere&>(b), c);
    } else if (key == pair(M::typeSphere, M::typeBox)) {
        hit = boxSphere(static_cast<const Oriented&>(b), static_cast<const Sphere&>(a), c);
    } else if (key == pair(M::typeBox, M::typeSphere)) {
        hit = boxSphere(static_cast<const Oriented&>(a), static_cast<const Sphere&>(b), c);
        // boxSphere's normal runs from the sphere into the box, but here the box is a. The flip
        // also happens on a miss, where c is simply dropped.
        c.normal = -c.normal;
    } else if (key == pair(M::typeBox, M::typeBox)) {
        // b is passed as the reference box because boxBox's normal points into the reference,
        // which gives the direction from a to b.
        hit = boxBox(static_cast<const Oriented&>(b), static_cast<const Oriented&>(a), c);
    } else if (key == pair(M::typeSphere, M::typePolygon)) {
        hit = sphereMesh(static_cast<const Sphere&>(a), static_cast<const Mesh&>(b), c);
        // The triangle's normal points out of the mesh, toward the sphere.
        c.normal = -c.normal;
    } else {
        hit = sphereMesh(static_cast<const Sphere&>(b), static_cast<const Mesh&>(a), c);
    }
    if (hit)
        keep(c);
    return hit;
}

void CollisionDetector::keep(const Contact& c)
{
    depth_ = c.depth;
    position_ = c.position;
    normal_ = c.normal;
}

bool CollisionDetector::sphereSphere(const SimplePointCollisionModel& a, const SimplePointCollisionModel& b,
                                     Contact& out)
{
    const vector4 ca = asPoint(a.getCenter()), cb = asPoint(b.getCenter());
    const vector4 ab = cb - ca;
    if (!spheresMeet(ca, a.getRadius(), cb, b.getRadius()))
        return false;
    const float d = length(ca - cb);
    // R is above zero here, since spheresMeet needs it to exceed a distance, so the division below
    // is defined. The contact splits the centre line in the ratio of the radii: with radii 1 and 3
    // and centres 2 apart, depth is 2 and the point lies 0.5 from a's centre.
    const float R = a.getRadius() + b.getRadius();
    out.depth = R - d;
    out.normal = normalise(ab);
    const float ra = a.getRadius();
    out.position = vector4(ca.x + ab.x * ra / R, ca.y + ab.y * ra / R, ca.z + ab.z * ra / R, 1.0f);
    return true;
}

bool CollisionDetector::boxSphere(const BoxCollisionModel& box, const SimplePointCollisionModel& sphere,
                                  Contact& out)
{
    const float r = sphere.getRadius();
    // In the box's frame the sphere shrinks to its centre and the box grows by r on each side,
    // which leaves a point-in-box test. The radius is used unscaled in that frame.
    const vector4 c = transformPoint(box.getInverseMatrix(), sphere.getCenter());
    if (!strictlyInside(box.getBox(), r, c))
        return false;
    vector4 n, p;
    // p ends up on the expanded face, so the reported position lies r beyond the box's own face.
    nearestFace(box.getBox(), r, c, out.depth, n, p);
    out.position = asPoint(transformPoint(box.getMatrix(), p));
    out.normal = normalise(transformDirection(box.getMatrix(), n));
    return true;
}

bool CollisionDetector::boxBox(const BoxCollisionModel& reference, const BoxCollisionModel& other,
                               Contact& out)
{
    const Box& a = reference.getBox();
    const Box& b = other.getBox();
    const matrix44& aInv = reference.getInverseMatrix();
    const matrix44& bMat = other.getMatrix();

    // Separating axes, worked out in the reference box's frame: separation survives any
    // invertible affine map, and there the reference box is axis-aligned.
    const vector4 aCenter = a.center();
    const vector4 aHalf = a.size() * 0.5f;
    const vector4 bHalf = b.size() * 0.5f;
    // Goes from the other box's frame to the world and then into the reference frame; the edges
    // below take the same route as directions, so translation does not affect them.
    const vector4 bCenter = transformPoint(aInv, transformPoint(bMat, b.center()));
    vector4 bEdge[3]; // half edges of the other box
    for (int j = 0; j < 3; ++j) {
        vector4 e;
        e[j] = bHalf[j];
        bEdge[j] = transformDirection(aInv, transformDirection(bMat, e));
    }
    const vector4 d = bCenter - aCenter;
    const vector4 unit[3] = {vector4(1, 0, 0), vector4(0, 1, 0), vector4(0, 0, 1)};

    // Compares the projected centre distance with the sum of the projected half extents. Axes need
    // no normalising because both sides scale alike. With half extents of 1 each and centres 2.5
    // apart along x, 2.5 > 2 separates. Parallel edges give a zero cross product, and 0 > 0 is
    // false, so such an axis never rules out a hit.
    auto separates = [&](const vector4& axis) {
        const float ra = aHalf.x * std::fabs(axis.x) + aHalf.y * std::fabs(axis.y) + aHalf.z * std::fabs(axis.z);
        const float rb = std::fabs(dot(bEdge[0], axis)) + std::fabs(dot(bEdge[1], axis)) +
                         std::fabs(dot(bEdge[2], axis));
        return std::fabs(dot(d, axis)) > ra + rb;
    };
    for (int i = 0; i < 3; ++i)
        if (separates(unit[i]))
            return false;
    // Cross products of edge pairs give the other box's face normals even where the transform has
    // skewed it, which the edges themselves would not.
    for (int j = 0; j < 3; ++j)
        if (separates(cross(bEdge[(j + 1) % 3], bEdge[(j + 2) % 3])))
            return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separates(cross(unit[i], bEdge[j])))
                return false;

    // Candidates of the other box in its own frame: the centre, the face centres (+x, −x, +y,
    // −y, +z, −z), then the midpoints of the edges along x (y, z = ++, +−, −+, −−), along y
    // (x, z = ++, +−, −+, −−) and along z (x, y = ++, +−, −+, −−).
    // DO NOT REORDER: the first qualifying candidate is the contact on every machine.
    const vector4& hi = b.maximum();
    const vector4& lo = b.minimum();
    const vector4 mid = b.center();
    const vector4 candidates[19] = {
        vector4(mid.x, mid.y, mid.z, 1),
        vector4(hi.x, mid.y, mid.z, 1), vector4(lo.x, mid.y, mid.z, 1),
        vector4(mid.x, hi.y, mid.z, 1), vector4(mid.x, lo.y, mid.z, 1),
        vector4(mid.x, mid.y, hi.z, 1), vector4(mid.x, mid.y, lo.z, 1),
        vector4(mid.x, hi.y, hi.z, 1), vector4(mid.x, hi.y, lo.z, 1),
        vector4(mid.x, lo.y, hi.z, 1), vector4(mid.x, lo.y, lo.z, 1),
        vector4(hi.x, mid.y, hi.z, 1), vector4(hi.x, mid.y, lo.z, 1),
        vector4(lo.x, mid.y, hi.z, 1), vector4(lo.x, mid.y, lo.z, 1),
        vector4(hi.x, hi.y, mid.z, 1), vector4(hi.x, lo.y, mid.z, 1),
        vector4(lo.x, hi.y, mid.z, 1), vector4(lo.x, lo.y, mid.z, 1),
    };

    int chosen = -1;
    int nearest = 0;
    float nearestDistance = 0.0f;
    vector4 local[19];
    // The first candidate strictly inside wins, not the deepest one. The nearest candidate is used
    // only when all 19 fail, as can happen when the boxes meet only near a corner, since corners
    // are not candidates.
    for (int i = 0; i < 19; ++i) {
        local[i] = transformPoint(aInv, transformPoint(bMat, candidates[i]));
        if (strictlyInside(a, 0.0f, local[i])) {
            chosen = i;
            break;
        }
        const float dist = lengthSquared(local[i] - aCenter);
        if (i == 0 || dist < nearestDistance) {
            nearest = i;
            nearestDistance = dist;
        }
    }
    if (chosen < 0)
        chosen = nearest;

    vector4 n, onFace;
    // With the fallback candidate, which is not strictly inside, the smallest face distance is
    // zero or negative, and so is the reported depth.
    nearestFace(a, 0.0f, local[chosen], out.depth, n, onFace);
    out.position = asPoint(transformPoint(reference.getMatrix(), local[chosen]));
    out.normal = normalise(transformDirection(reference.getMatrix(), n));
    return true;
}

bool CollisionDetector::sphereMesh(const SimplePointCollisionModel& sphere, const IPolygonCollisionModel& mesh,
                                   Contact& out)
{
    const vector4 c = asPoint(sphere.getCenter());
    const float r = sphere.getRadius();
    const std::vector<vector4>& vertices = mesh.getVertices();
    const std::vector<vector4>& normals = mesh.getNormals();
    // Needs one normal for each triangle, at the same index, and indices that name existing
    // vertices; neither is checked here.
    const std::vector<Triangle>& triangles = mesh.getTriangles();

    int kept = -1;
    float keptDistance = 0.0f;
    vector4 keptPoint;
    for (std::size_t t = 0; t < triangles.size(); ++t) {
        const vector4 v[3] = {asPoint(vertices[static_cast<std::size_t>(triangles[t][0])]),
                              asPoint(vertices[static_cast<std::size_t>(triangles[t][1])]),
                              asPoint(vertices[static_cast<std::size_t>(triangles[t][2])])};
        const vector4& n = normals[t];
        // A corner closer than r ends the search at once, even if an earlier triangle has already
        // been kept as a face candidate.
        for (const vector4& corner : v) {
            const float dist = length(corner - c);
            if (dist < r) {
                out.depth = r - dist;
                out.position = corner;
                out.normal = n;
                return true;
            }
        }
        // Signed distance from the triangle's plane, positive on the side the unit normal points
        // to; q is the centre projected onto that plane.
        const float s = dot(c - v[0], n);
        const vector4 q = asPoint(c - n * s);
        // Seen from a point inside the triangle, the corners span a full turn: three times 120
        // degrees at the centre of an equilateral one. From outside the sum falls short of 360,
        // and the 358 limit leaves room for rounding.
        const double sum = angleBetween(v[0] - q, v[1] - q) + angleBetween(v[1] - q, v[2] - q) +
                           angleBetween(v[2] - q, v[0] - q);
        // Keeps the triangle whose plane is nearest by absolute distance; on a tie the earlier
        // triangle stays.
        if (sum > 358.0 && (kept < 0 || std::fabs(s) < std::fabs(keptDistance))) {
            kept = static_cast<int>(t);
            keptDistance = s;
            keptPoint = q;
        }
    }
    if (kept < 0 || !(r > keptDistance))
        return false;
    out.depth = r - keptDistance;
    out.position = keptPoint;
    out.normal = normals[static_cast<std::size_t>(kept)];
    return true;
}

} // namespace vesk
