#pragma once
// The stage backgrounds of plain boxes (stages 1 and 2): a camera that follows the game camera's
// target with fixed offsets, black linear fog and a bluish material. A frame is the boxes in one
// batch, the fade overlay, then a depth clear so that the play field is drawn over the
// background, never into it.

#include <algorithm>
#include <vector>

#include "render/BackgroundBase.h"
#include "vesk/Camera.h"
#include "vesk/Fog.h"
#include "vesk/Material.h"
#include "vesk/Object.h"
#include "vesk/vector4.h"

namespace trenzel {

class BoxBackground : public BackgroundBase {
public:
    // The camera at target + eyeOffset looking at target + lookOffset; fog ends at fogEnd.
    BoxBackground(float fogEnd, const vesk::vector4& eyeOffset, const vesk::vector4& lookOffset);

    // Where the camera stands from the game camera's target.
    void setEyeOffset(const vesk::vector4& offset) { eyeOffset_ = offset; }
    const vesk::vector4& getEyeOffset() const { return eyeOffset_; }
    // Follows the game camera's target; a frame's draw calls it first.
    void placeCamera();
    const vesk::PerspectiveCamera& getCamera() const { return camera_; }
    const vesk::Fog& getFog() const { return fog_; }

protected:
    // The whole frame with these boxes (anything with getMatrix() and getMesh()); nothing
    // without graphics.
    template <class Blocks>
    void drawFrame(const Blocks& blocks)
    {
        drawFrame(blocks, [] {});
    }
    // The same with afterScene run between the boxes and the fade overlay.
    template <class Blocks, class AfterScene>
    void drawFrame(const Blocks& blocks, AfterScene&& afterScene);
    // The boxes into order, farthest from the camera first; with the depth test on, the order
    // of equal distances shows nowhere.
    template <class Block>
    void sortFarFirst(const std::vector<vesk::Ref<Block>>& blocks, std::vector<Block*>& order) const
    {
        order.clear();
        for (const vesk::Ref<Block>& block : blocks)
            order.push_back(block.get());
        const vesk::vector4 eye = camera_.getPosition();
        auto distance = [&eye](Block* b) {
            const vesk::vector4 d = b->getPosition() - eye;
            return d.x * d.x + d.y * d.y + d.z * d.z;
        };
        std::stable_sort(order.begin(), order.end(), [&](Block* a, Block* b) { return distance(a) > distance(b); });
    }
    vesk::PerspectiveCamera& sceneCamera() { return camera_; }
    vesk::Fog& sceneFog() { return fog_; }

private:
    vesk::PerspectiveCamera camera_;
    vesk::Fog fog_;
    vesk::Material material_;
    vesk::vector4 eyeOffset_;
    vesk::vector4 lookOffset_;
    // The boxes' quads of the last draw, in place; kept so that a draw allocates nothing.
    std::vector<float> quads_;
};

} // namespace trenzel
