/*
 * Holds the geometry of the collision shapes and supplies each with a bounding box for the
 * detector's early rejection. Apart from the match-all model, whose box is constant, shapes build
 * their box on the first request after a change: modifying calls set a dirty flag and
 * getBoundingBox clears it. Mesh normals are different, being recomputed at once whenever the mesh
 * changes. Code that alters a shape must therefore set the flag, or the detector will go on
 * testing against old bounds.
 */
#include "vesk/CollisionModel.h"

#include <cassert>
#include <limits>
#include <utility>

namespace vesk {

const Box& AllCollisionModel::getBoundingBox() const
{
    // The largest finite floats, so any finite box overlaps this one.
    static const float big = std::numeric_limits<float>::max();
    static const Box everywhere(vector4(big, big, big), vector4(-big, -big, -big));
    return everywhere;
}

SimplePointCollisionModel::SimplePointCollisionModel(const vector4& center, float radius)
    : center_(center.x, center.y, center.z, 1.0f), radius_(radius)
{
}

const Box& SimplePointCollisionModel::getBoundingBox() const
{
    if (dirty_) {
        const vector4 r(radius_, radius_, radius_, 0.0f);
        bounds_ = Box(center_ + r, center_ - r);
        dirty_ = false;
    }
    return bounds_;
}

void SimplePointCollisionModel::setCenter(const vector4& c)
{
    center_ = vector4(c.x, c.y, c.z, 1.0f);
    dirty_ = true;
}

void SimplePointCollisionModel::setRadius(float r)
{
    radius_ = r;
    dirty_ = true;
}

BoxCollisionModel::BoxCollisionModel(const Box& box, const matrix44& matrix) : box_(box)
{
    // Goes through the one-argument setMatrix so that the inverse is filled in as well.
    setMatrix(matrix);
}

const Box& BoxCollisionModel::getBoundingBox() const
{
    if (dirty_) {
        // The axis-aligned box around the transformed box, which may be larger than the box itself
        // when the matrix rotates.
        bounds_ = box_.transformed(matrix_);
        dirty_ = false;
    }
    return bounds_;
}

void BoxCollisionModel::setBox(const Box& box)
{
    box_ = box;
    dirty_ = true;
}

void BoxCollisionModel::setMatrix(const matrix44& matrix)
{
    matrix44 inv;
    invert(matrix, inv);
    setMatrix(matrix, inv);
}

// For callers that already have the inverse. The two must belong together, as nothing here checks
// them: the detector enters the box's frame with one and leaves it with the other.
void BoxCollisionModel::setMatrix(const matrix44& matrix, const matrix44& inverse)
{
    matrix_ = matrix;
    inverse_ = inverse;
    dirty_ = true;
}

SimplePolygonCollisionModel::SimplePolygonCollisionModel(std::vector<vector4> vertices,
                                                         std::vector<Triangle> triangles)
{
    setMesh(std::move(vertices), std::move(triangles));
}

const Box& SimplePolygonCollisionModel::getBoundingBox() const
{
    if (dirty_) {
        // Without this case the seed below would read vertex 0 of an empty list.
        if (vertices_.empty()) {
            bounds_ = Box();
        } else {
            // Seeded from a real vertex, so the bounds do not stretch to the origin. Vertices that
            // no triangle uses count as well.
            vector4 hi = vertices_[0], lo = vertices_[0];
            for (const vector4& v : vertices_) {
                for (int k = 0; k < 3; ++k) {
                    if (v[k] > hi[k]) hi[k] = v[k];
                    if (v[k] < lo[k]) lo[k] = v[k];
                }
            }
            bounds_ = Box(hi, lo);
        }
        dirty_ = false;
    }
    return bounds_;
}

void SimplePolygonCollisionModel::setMesh(std::vector<vector4> vertices, std::vector<Triangle> triangles)
{
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    // Needs both lists in place, since the normals are read through the triangle indices.
    computeNormals();
}

// Keeps the triangles, so the new list must still cover every index they use.
void SimplePolygonCollisionModel::setVertices(std::vector<vector4> vertices)
{
    vertices_ = std::move(vertices);
    computeNormals();
}

// Leaves exactly one normal per triangle at the same index, which the sphere–mesh test relies on.
void SimplePolygonCollisionModel::computeNormals()
{
    normals_.clear();
    normals_.reserve(triangles_.size());
    for (const Triangle& t : triangles_) {
        // Checked only in builds without NDEBUG; elsewhere valid indices are the caller's duty.
        assert(t[0] >= 0 && t[1] >= 0 && t[2] >= 0 && static_cast<std::size_t>(t[0]) < vertices_.size() &&
               static_cast<std::size_t>(t[1]) < vertices_.size() && static_cast<std::size_t>(t[2]) < vertices_.size());
        const vector4& v0 = vertices_[static_cast<std::size_t>(t[0])];
        const vector4& v1 = vertices_[static_cast<std::size_t>(t[1])];
        const vector4& v2 = vertices_[static_cast<std::size_t>(t[2])];
        // Vertex order decides the side: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1), so
        // counter-clockwise triangles face the viewer.
        normals_.push_back(normalise(cross(v1 - v0, v2 - v0)));
    }
    dirty_ = true;
}

const Box& CompoundCollisionModel::getBoundingBox() const
{
    if (dirty_) {
        bounds_ = Box();
        for (std::size_t i = 0; i < models_.size(); ++i) {
            const Box& b = models_[i]->getBoundingBox();
            // The first element replaces the default box instead of being united with it, so that
            // box adds nothing to the result.
            bounds_ = i == 0 ? b : bounds_.united(b);
        }
        dirty_ = false;
    }
    return bounds_;
}

// The order of adding is the order the detector tries elements in, so it decides which contact is
// reported when several touch.
void CompoundCollisionModel::add(const Ref<ICollisionModel>& model)
{
    models_.push_back(model);
    dirty_ = true;
}

void CompoundCollisionModel::clear()
{
    models_.clear();
    dirty_ = true;
}

} // namespace vesk
