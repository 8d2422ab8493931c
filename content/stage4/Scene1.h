#pragma once
// Stage 4's first scene, 3200 frames (1600 of advance at −0.5): the hall's machinery, one piece
// at a time, then two together.
//   1. (0–250) The floor and ceiling run past; plain fighters in threes from the right, high,
//      then low, so the ship learns the hall.
//   2. (280–600) Act1, a gear train on the floor and the ceiling that rolls with the world: it
//      only narrows the hall. Between its gears a press lets fighters out as it comes in.
//   3. (700–1000) Act2, a lift in the floor: as it comes near it rises, its gear turning with
//      it, and carries a laser turret up whose shutters open and whose glow warms for two
//      seconds before the beam: the low half of the hall closes while the turret lasts.
//   4. (1050–1500) Act3, a laser gear hanging from the ceiling: its amps glow from red to white
//      before the beams, which close the top of the hall, so with Act2's beam below the ship
//      flies the lane between; its counterweight turns it a little as it warms. A bolt hatch
//      beside it powers it: break the hatch and the gear breaks with it.
//   5. (1400–1600) Blocks drift in, and a rest before the next scene.

#include "content/stage4/Scene.h"

namespace trenzel::stage4 {

class Scene1 : public LeftScrollScene {
public:
    static constexpr int lastFrame = 3200;

    // The gear train: a large and a small gear meshing on the floor, a large one on the ceiling,
    // each turned by the act's own travel; while the press between them comes in over the edge
    // it lets out `count` fighters, one every `period` frames, high and low by turns.
    class Act1 : public Act {
    public:
        static constexpr float rollFactor = 0.5f;
        static constexpr int count = 4;
        static constexpr int period = 45;
        Act1(float x, float y);
        int getReleased() const { return released_; }

    protected:
        void act(int frame) override;

    private:
        int released_ = 0;
    };

    // The lift: built once within reach, hidden in the floor; it rises by `rise` once the scroll
    // has brought it to x = liftAt, turning its gear with it (Linkage2), and carries a laser
    // turret that opens as the lift starts and fires 120 frames later.
    class Act2 : public Machine {
    public:
        static constexpr float liftAt = 280.0f;
        static constexpr float rise = 150.0f;
        static constexpr int riseFrames = 240;
        Act2(float x, float y);

    protected:
        void build() override;
    };

    // The laser gear under the ceiling with its counterweight and its bolt hatch: the gear warms
    // once the scroll has brought it to x = warmAt, while the counterweight sinks by weightDrop
    // and turns it (Linkage2) by weightDrop × turnFactor, a little clockwise, so that its beams
    // keep off the ship's lane; the hatch opens once it is well on the screen; a destroy linkage
    // breaks the gear with the hatch, which goes once it has passed the ship.
    class Act3 : public Machine {
    public:
        static constexpr float warmAt = 380.0f;
        static constexpr float hatchAt = 300.0f;
        static constexpr float weightDrop = -80.0f;
        static constexpr int weightFrames = 360;
        static constexpr float turnFactor = 0.0625f;
        // The hatch goes once carried past this, and the gear with it: its beams reach far.
        static constexpr float hatchGoneX = -450.0f;
        Act3(float x, float y);

    protected:
        void build() override;
    };

    explicit Scene1(StageBase& stage) : LeftScrollScene(stage) {}

protected:
    void script(int frame) override;

private:
    void trio(float y);
};

} // namespace trenzel::stage4
