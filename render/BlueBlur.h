#pragma once
// Blue afterimages of the player's ship and beams: a small buffer into which the registered
// drawers draw every frame, over the last frame's picture grown about the ship and faded, so
// what moves leaves a zooming blue trail. The buffer is added onto the screen right after the
// ordinary objects. One per game, made on first request (getBlueBlur).
//
// Draws only with "shader" on; its buffers are made on the first draw that does.

#include <vector>

#include "vesk/FrameBufferObject.h"
#include "vesk/Object.h"
#include "vesk/matrix44.h"
#include "vesk/vector2.h"
#include "vesk/vector4.h"
#include "world/Kinds.h"

namespace trenzel {

class DestroyMessage;
class UpdateMessage;

class BlueBlur : public IEffect {
public:
    static constexpr int bufferWidth = 320;
    static constexpr int bufferHeight = 240;
    static constexpr float drawPriority = 1.1f;
    // Per frame, the old picture grows by this many screen units (split between the sides
    // about the centre) and this much of it fades.
    static constexpr float zoom = 5.0f;
    static constexpr float fade = 0.075f;

    // Registers with the current game. A second one while one exists raises std::runtime_error
    // "BlueBlur::BlueBlur()".
    BlueBlur();
    ~BlueBlur() override;

    // Draws the object into the blur buffer after this step, with the game's camera. Call it
    // from the object's update, every step it should leave an afterimage.
    void addDrawer(GameObject* drawer);
    // The point on the 640 × 480 screen (y downward) that the afterimage grows away from; the
    // ship sets its own screen position.
    void setCenter(float x, float y) { center_ = vesk::vector2(x, y); }
    const vesk::vector2& getCenter() const { return center_; }
    // The drawers registered in the game's current step.
    const std::vector<GameObject*>& getDrawers();

    void onUpdate(UpdateMessage* message) override;
    void draw() override;
    float getDrawPriority() override { return drawPriority; }
    const vesk::vector4& getPosition() override { return position_; }
    const vesk::matrix44& getMatrix() override { return matrix_; }
    // It lives as long as the game: only the game's final kill removes it.
    void onDestroy(DestroyMessage* message) override;

    // The buffer that holds the afterimage now (null before the first draw), and the one the
    // next draw writes.
    const vesk::FrameBufferObject* getBuffer() const { return buffers_[current_].get(); }
    const vesk::FrameBufferObject* getNextBuffer() const { return buffers_[1 - current_].get(); }
    // The rectangle the last picture is drawn over, grown about the centre: (x0, y0)–(x1, y1).
    static void zoomRect(const vesk::vector2& center, float& x0, float& y0, float& x1, float& y1);

private:
    void forgetEarlierSteps();
    void createBuffers();

    std::vector<GameObject*> drawers_;
    // The step in which drawers_ was filled.
    int drawersFrame_ = -1;
    // Two buffers taking turns: the new picture is drawn from the old one, never from itself.
    vesk::Ref<vesk::FrameBufferObject> buffers_[2];
    int current_ = 0;
    vesk::vector2 center_{0, 0};
    vesk::vector4 position_{0, 0, 0, 1};
    vesk::matrix44 matrix_;
};

// The current game's blur, made and registered with it when it has none. Call it during the
// step (an update), never while drawing: making it takes an object id.
BlueBlur* getBlueBlur();

} // namespace trenzel
