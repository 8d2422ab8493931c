#pragma once
// Tests two collision models and keeps the contact of the last positive test.
//
// Results must be identical on every machine: each test is plain float arithmetic in a fixed
// order, and candidates, faces and triangles are always visited in the same order.

#include "vesk/CollisionModel.h"
#include "vesk/vector4.h"

namespace vesk {

class CollisionDetector {
public:
    // True when a and b touch. Then the contact is in depth, position (w = 1) and normal (unit,
    // pointing from a toward b); after false they keep the previous contact.
    //
    // By type: 1 with anything is a hit (depth 0, at the origin, zero normal), 0 with anything a
    // miss; 7 tests each element in order against the other model and the first hit wins; then
    // sphere–sphere, box–sphere, box–box and sphere–mesh, each after a bounding-box pre-test;
    // other pairs miss.
    bool detect(const ICollisionModel& a, const ICollisionModel& b);
    bool detect(const ICollisionModel* a, const ICollisionModel* b)
    {
        return a != nullptr && b != nullptr && detect(*a, *b);
    }

    // Whether two spheres touch, decided exactly as the sphere–sphere test decides (in either
    // order): the sum of the radii is greater than the distance of the centres.
    static bool spheresMeet(const vector4& ca, float ra, const vector4& cb, float rb)
    {
        const vector4 d(ca.x - cb.x, ca.y - cb.y, ca.z - cb.z, 0.0f);
        return ra + rb > length(d);
    }

    float getDepth() const { return depth_; }
    const vector4& getPosition() const { return position_; }
    const vector4& getNormal() const { return normal_; }

private:
    struct Contact {
        float depth;
        vector4 position;
        vector4 normal;
    };

    static bool sphereSphere(const SimplePointCollisionModel& a, const SimplePointCollisionModel& b,
                             Contact& out);
    // Normal from the sphere into the box.
    static bool boxSphere(const BoxCollisionModel& box, const SimplePointCollisionModel& sphere,
                          Contact& out);
    // Normal from other into the reference box.
    static bool boxBox(const BoxCollisionModel& reference, const BoxCollisionModel& other, Contact& out);
    // Normal of the hit triangle, pointing out of the mesh.
    static bool sphereMesh(const SimplePointCollisionModel& sphere, const IPolygonCollisionModel& mesh,
                           Contact& out);

    void keep(const Contact& c);

    float depth_ = 0.0f;
    vector4 position_{0.0f, 0.0f, 0.0f, 1.0f};
    vector4 normal_;
};

} // namespace vesk
