#pragma once
// The cells of the stage 3 boss's arena: small cubes laid in rows across the field that ride the
// scroll past the boss. A CellBlock breaks (into debris the blast can throw at the core) and shields
// the ship from beams; the guard rings grind it down where they sweep through a row. A CellGround
// is a solid cell that nothing breaks.

#include "content/Ground.h"
#include "world/Breakable.h"

namespace trenzel::stage3 {

// Cells ride the scroll and are gone once well past the top of the field.
class CellBase {
public:
    static constexpr float halfSize = 12.0f;
    // A row's cell k stands at x = (k − 8) × spacing.
    static constexpr int rowLength = 17;
    static constexpr float spacing = 60.0f;
    static float cellX(int k) { return spacing * static_cast<float>(k - rowLength / 2); }
};

class CellBlock : public Breakable<Ground>, public CellBase {
public:
    using Base = Breakable<Ground>;
    // The ship's laser breaks one in under half a second; an enemy beam (0.5 a frame for 80
    // frames) burns through two in a column, so a column is cover for a whole beam.
    static constexpr float life = 24.0f;
    // What a guard takes off it for each frame of contact.
    static constexpr float guardWear = 0.4f;

    // Registers with the current game at the place.
    explicit CellBlock(const vesk::vector4& position);

    void onUpdate(UpdateMessage* message) override;
    void onCollide(CollideMessage* message) override;
};

class CellGround : public Ground, public CellBase {
public:
    // Registers with the current game at the place.
    explicit CellGround(const vesk::vector4& position);

    void onUpdate(UpdateMessage* message) override;
};

} // namespace trenzel::stage3
