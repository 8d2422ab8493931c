#pragma once
// A box in the object's frame and the cube mesh that draws it. The mesh's texture turns vary per
// object by the visual generator, never the game's.

#include <array>
#include <string>

#include <boost/any.hpp>

#include "vesk/Box.h"
#include "vesk/matrix44.h"
#include "vesk/vector4.h"
#include "world/ObjectDraw.h"

namespace trenzel {

using BoxMesh = std::array<float, boxVertexCount * boxVertexFloats>;

// Six quads, counter-clockwise seen from outside, white, texture (0, 0)–(1, 1) per face; the x
// faces and the y faces are each turned a quarter with probability 0.5.
void buildBoxMesh(const vesk::Box& box, BoxMesh& mesh);

// getVolume and getCenter override a solid's and are new operations on other roots, so this
// template spells no override at all.
template <class T>
class Box : public T {
public:
    Box() { buildBoxMesh(box_, mesh_); }

    virtual void setBox(const vesk::Box& box)
    {
        box_ = box;
        buildBoxMesh(box_, mesh_);
    }
    const vesk::Box& getBox() const { return box_; }
    const BoxMesh& getMesh() const { return mesh_; }
    virtual float getVolume()
    {
        const vesk::vector4& hi = box_.maximum();
        const vesk::vector4& lo = box_.minimum();
        return (hi.y - lo.y) * (hi.x - lo.x) * (hi.z - lo.z);
    }
    virtual vesk::vector4 getCenter() { return vesk::transformPoint(this->getMatrix(), box_.center()); }
    virtual void draw() { drawQuads(this->getMatrix(), mesh_.data(), boxVertexCount); }

    virtual bool call(const std::string& name, const boost::any& argument)
    {
        if (name == "setBox") {
            setBox(boost::any_cast<vesk::Box>(argument));
            return true;
        }
        return T::call(name, argument);
    }

private:
    vesk::Box box_;
    BoxMesh mesh_{};
};

} // namespace trenzel
