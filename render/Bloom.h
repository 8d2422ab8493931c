#pragma once
// The glow around bright things: the finished picture (the game's back-buffer copy) has its
// bright parts blurred in three resolutions, which are added back onto the screen. A game object
// of its own, drawn after the ships and beams and before the heads-up displays.
//
// Draws only with "shader" on and "bloom" above 0.001; the GL objects are made on the first
// draw that does, so a game that never blooms makes none. With the impacts' distortion on, the
// first draw also takes the back-buffer copy once, blooming or not: the renderer builds its copy
// path at the first copy, which under Mesa takes longer than five frames, and the game's first
// frame (a fade-in from black) is where that goes unnoticed, not the first impact in play.

#include <array>

#include "vesk/FrameBufferObject.h"
#include "vesk/Object.h"
#include "vesk/ProgramObject.h"
#include "vesk/matrix44.h"
#include "vesk/vector4.h"
#include "world/Kinds.h"

namespace trenzel {

class DestroyMessage;
class IFrameBuffer;

class Bloom : public IEffect {
public:
    static constexpr int baseWidth = 240;
    static constexpr int baseHeight = 180;
    static constexpr int levelCount = 3;
    static constexpr float drawPriority = 10.0f;

    // The rectangle on the 640 × 480 screen that the blurred picture is drawn over. The levels
    // sample the whole of the back copy's texture, of which the picture fills only
    // width ÷ allocated width across and height ÷ allocated height up; stretching the result so
    // that this part lands on the screen puts the glow where its source is.
    struct Rect {
        float x0, y0, x1, y1;
    };
    static Rect compositeRect(const IFrameBuffer& back, bool nonPowerOfTwo);

    // Registers with the current game.
    Bloom();
    ~Bloom() override;

    void draw() override;
    float getDrawPriority() override { return drawPriority; }
    const vesk::vector4& getPosition() override { return position_; }
    const vesk::matrix44& getMatrix() override { return matrix_; }
    // It lives as long as the game: only the game's final kill removes it.
    void onDestroy(DestroyMessage* message) override;

    // Whether the first blooming draw has made the program and buffers.
    bool hasGLObjects() const { return static_cast<bool>(program_); }
    const vesk::FrameBufferObject* getBase() const { return base_.get(); }
    const vesk::FrameBufferObject* getLevel(int i, bool b) const { return (b ? levelB_ : levelA_)[i].get(); }
    // The rectangle of the last composite.
    const Rect& getLastRect() const { return lastRect_; }

private:
    void createGLObjects();
    void blurLevel(int level, IFrameBuffer& back);

    vesk::Ref<vesk::ProgramObject> program_;
    std::array<vesk::Ref<vesk::FrameBufferObject>, levelCount> levelA_;
    std::array<vesk::Ref<vesk::FrameBufferObject>, levelCount> levelB_;
    vesk::Ref<vesk::FrameBufferObject> base_;
    Rect lastRect_{0, 0, 0, 0};
    bool copyPrepared_ = false;
    vesk::vector4 position_{0, 0, 0, 1};
    vesk::matrix44 matrix_;
};

} // namespace trenzel
