#pragma once
// A game object with a body that collides with other solids.

#include <cstdint>

#include "vesk/GridCell.h"
#include "world/GameObject.h"

namespace vesk {
class ICollisionModel;
} // namespace vesk

namespace trenzel {

// Takes a fresh group number, for solids that should share one group (and never collide with
// each other).
unsigned newGroup();

class Solid : public GameObject {
public:
    // Starts in a group of its own.
    Solid();

    // Answers "setGroup" (unsigned int).
    bool call(const std::string& name, const boost::any& argument) override;
    unsigned getKind() override;
    virtual vesk::ICollisionModel* getCollisionModel() = 0;
    // Tests this solid against its neighbours with larger ids and sends both parties of every
    // hit their collide message. Runs on collision threads: it only reads objects.
    virtual void collide();
    // Decides which model of a pair is tested against which.
    virtual float getVolume() = 0;
    virtual vesk::vector4 getCenter();
    virtual unsigned getGroup();
    // 0 collides with every group.
    virtual void setGroup(unsigned group);

private:
    friend class World;

    unsigned group_;
    // The world's: the grid cells this solid is in, so that it leaves exactly those even if its
    // model changed meanwhile. None (from beyond to) while it is in no cell.
    vesk::GridCell gridFrom_{0, 0, 0};
    vesk::GridCell gridTo_{-1, -1, -1};
    // Its place among the world's box snapshots while it is in the grid.
    std::uint32_t gridSlot_ = noGridSlot;
    // Its place in the world's collision index of the last phase (checked by id before use).
    std::uint32_t indexSlot_ = noGridSlot;
    static constexpr std::uint32_t noGridSlot = 0xffffffffu;
};

} // namespace trenzel
