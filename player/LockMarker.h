#pragma once
// The mark on a locked enemy: it closes in on the target from 120 to 20 units while it fades
// in, and lives until the target or its holder (the locking ship, then the ray fired at the
// target) dies. Markers are drawn together by the game's one Drawer.

#include "vesk/vector4.h"
#include "world/HaveSprite.h"
#include "world/HaveTransform.h"
#include "world/Kinds.h"
#include "world/SpriteDrawer.h"

namespace trenzel {

class LockMarker : public HaveSprite<HaveTransform<IEffect>> {
public:
    // Owns the game's markers and draws them in one batch above everything but the impacts.
    class Drawer : public SpriteDrawer<LockMarker> {
    public:
        // The current game's drawer, made (and registered) on first use.
        static Drawer& get();
        ~Drawer() override;
        float getDrawPriority() override { return 11.0f; }
        void draw() override;

    private:
        Drawer() = default;
    };

    // Joins the drawer's list.
    LockMarker(GameObject* target, GameObject* holder);

    void onUpdate(UpdateMessage* message) override;
    // Markers are drawn by their drawer.
    float getDrawPriority() override { return -1.0f; }

    void setHolder(GameObject* holder) { holder_ = holder; }
    GameObject* getTarget() const { return target_; }
    GameObject* getHolder() const { return holder_; }
    float getSize() const { return size_; }
    // White; alpha rises as the marker closes in.
    const vesk::vector4& getColor() const { return color_; }

    // Counted: the drawer holds a marker from its creation until it dies, and a ship holds the
    // markers of its locks, so a marker the drawer let go of is not deleted under the ship.
    // The drawer's hold ends with release().
    void addRef() { ++holds_; }
    void release() override;

private:
    ~LockMarker() override = default;
    void follow();

    GameObject* target_;
    GameObject* holder_;
    float size_ = 120.0f;
    vesk::vector4 color_{1.0f, 1.0f, 1.0f, 0.0f};
    int holds_ = 1;
};

} // namespace trenzel
