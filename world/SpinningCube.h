#pragma once
// A tumbling object drawn as the shared cube model, scaled to its box (or, on a chain without a
// box, to its own cube size) and turned by the spin.

#include <type_traits>
#include <utility>

#include "vesk/Box.h"
#include "vesk/matrix44.h"
#include "world/HaveSpinAttrib2.h"
#include "world/ObjectDraw.h"

namespace trenzel {

template <class T, class = void>
struct HasBox : std::false_type {};
template <class T>
struct HasBox<T, std::void_t<decltype(std::declval<T&>().getBox())>> : std::true_type {};

template <class T>
class SpinningCube : public HaveSpinAttrib2<T> {
public:
    // Half the cube's edge, for chains without a box.
    void setCubeSize(float halfEdge) { halfEdge_ = halfEdge; }

    // The box the cube is drawn as, in the object's frame.
    vesk::Box getCubeBox()
    {
        if constexpr (HasBox<T>::value)
            return this->getBox();
        else
            return vesk::Box(vesk::vector4(halfEdge_, halfEdge_, halfEdge_, 0.0f));
    }

    void draw() override
    {
        const vesk::Box box = getCubeBox();
        vesk::matrix44 m = this->getMatrix();
        m.translate(box.center());
        m.scale(box.size());
        drawCubeModel(m);
    }

private:
    float halfEdge_ = 1.0f;
};

} // namespace trenzel
