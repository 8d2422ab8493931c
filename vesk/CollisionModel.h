#pragma once
// Collision models: what a solid looks like to the collision detector.
//
// Bounding boxes are cached and recomputed lazily after a change. Objects refresh their models
// during their update, so the caches are clean when the collision threads read them; nothing may
// change a model while those threads run.

#include <array>
#include <vector>

#include "vesk/Box.h"
#include "vesk/Object.h"
#include "vesk/matrix44.h"
#include "vesk/vector4.h"

namespace vesk {

class ICollisionModel : public Object {
public:
    // The type numbers the detector dispatches on.
    enum : int {
        typeNone = 0,     // switched off: collides with nothing
        typeAll = 1,      // collides with everything
        typeSphere = 2,   // SimplePointCollisionModel
        typeBox = 4,      // BoxCollisionModel
        typePolygon = 5,  // IPolygonCollisionModel
        typeCompound = 7, // CompoundCollisionModel
    };

    ~ICollisionModel() override = default;
    // The model's own type while enabled, typeNone while switched off.
    virtual int getType() const = 0;
    // World-aligned.
    virtual const Box& getBoundingBox() const = 0;

    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

protected:
    int typeIfEnabled(int type) const { return enabled_ ? type : typeNone; }

private:
    bool enabled_ = true;
};

// Collides with everything (type 1). Its bounding box covers all of space.
class AllCollisionModel : public ICollisionModel {
public:
    int getType() const override { return typeIfEnabled(typeAll); }
    const Box& getBoundingBox() const override;
};

// A sphere (type 2).
class SimplePointCollisionModel : public ICollisionModel {
public:
    SimplePointCollisionModel() = default;
    SimplePointCollisionModel(const vector4& center, float radius);

    int getType() const override { return typeIfEnabled(typeSphere); }
    const Box& getBoundingBox() const override;

    const vector4& getCenter() const { return center_; }
    float getRadius() const { return radius_; }
    void setCenter(const vector4& c);
    void setRadius(float r);

private:
    vector4 center_{0.0f, 0.0f, 0.0f, 1.0f};
    float radius_ = 0.0f;
    mutable Box bounds_;
    mutable bool dirty_ = true;
};

// An oriented box (type 4): a box in its own frame, the matrix from that frame to the world and
// the inverse of that matrix.
class BoxCollisionModel : public ICollisionModel {
public:
    BoxCollisionModel() = default;
    // The inverse is computed with vesk::invert.
    BoxCollisionModel(const Box& box, const matrix44& matrix);

    int getType() const override { return typeIfEnabled(typeBox); }
    // The box around the eight transformed corners.
    const Box& getBoundingBox() const override;

    const Box& getBox() const { return box_; }
    const matrix44& getMatrix() const { return matrix_; }
    const matrix44& getInverseMatrix() const { return inverse_; }

    void setBox(const Box& box);
    // Computes the inverse with vesk::invert.
    void setMatrix(const matrix44& matrix);
    // For callers that already hold the inverse.
    void setMatrix(const matrix44& matrix, const matrix44& inverse);

private:
    Box box_;
    matrix44 matrix_;
    matrix44 inverse_;
    mutable Box bounds_;
    mutable bool dirty_ = true;
};

using Triangle = std::array<int, 3>;

// A triangle mesh in world coordinates: vertices, vertex index triples, one normal per triangle.
class IPolygonCollisionModel : public ICollisionModel {
public:
    int getType() const override { return typeIfEnabled(typePolygon); }
    virtual const std::vector<vector4>& getVertices() const = 0;
    virtual const std::vector<vector4>& getNormals() const = 0;
    virtual const std::vector<Triangle>& getTriangles() const = 0;
};

class SimplePolygonCollisionModel : public IPolygonCollisionModel {
public:
    SimplePolygonCollisionModel() = default;
    SimplePolygonCollisionModel(std::vector<vector4> vertices, std::vector<Triangle> triangles);

    // The box around the vertices (the empty box at the origin for an empty mesh).
    const Box& getBoundingBox() const override;
    const std::vector<vector4>& getVertices() const override { return vertices_; }
    const std::vector<vector4>& getNormals() const override { return normals_; }
    const std::vector<Triangle>& getTriangles() const override { return triangles_; }

    // Replaces the mesh. Each normal is normalise(cross(v1 − v0, v2 − v0)) of its triangle
    // (i0, i1, i2), so counter-clockwise triangles seen from outside face outward. Every index
    // must name a vertex.
    void setMesh(std::vector<vector4> vertices, std::vector<Triangle> triangles);
    // Moves the vertices of the same triangles and recomputes the normals and bounds.
    void setVertices(std::vector<vector4> vertices);

private:
    void computeNormals();

    std::vector<vector4> vertices_;
    std::vector<Triangle> triangles_;
    std::vector<vector4> normals_;
    mutable Box bounds_;
    mutable bool dirty_ = true;
};

// A list of models tested in order (type 7).
class CompoundCollisionModel : public ICollisionModel {
public:
    int getType() const override { return typeIfEnabled(typeCompound); }
    // The box around the elements' boxes (the empty box at the origin without elements).
    const Box& getBoundingBox() const override;

    int getCount() const { return static_cast<int>(models_.size()); }
    const ICollisionModel& getModel(int i) const { return *models_[static_cast<std::size_t>(i)]; }

    void add(const Ref<ICollisionModel>& model);
    void clear();
    // An element changed: recompute the bounding box on the next request.
    void invalidate() { dirty_ = true; }

private:
    std::vector<Ref<ICollisionModel>> models_;
    mutable Box bounds_;
    mutable bool dirty_ = true;
};

} // namespace vesk
