#pragma once
// The fighter's behaviours. Positions are relative to the fighter's layer; "follow the scroll"
// adds the world's scroll velocity, turned into that layer, every frame.

#include "content/EnemyControler.h"
#include "content/Fighter.h"

namespace trenzel {

// velocity = direction × speed when bound.
class Fighter_Straight : public EnemyControler<Fighter, Fighter_Straight> {
public:
    explicit Fighter_Straight(float speed, bool followScroll = false);
    void setObject(GameObject* o) override;
    void onUpdate(UpdateMessage* message) override;

private:
    float speed_;
    bool followScroll_;
};

// Always follows the scroll.
class Fighter_Straight2 : public Fighter_Straight {
public:
    explicit Fighter_Straight2(float speed) : Fighter_Straight(speed, true) {}
};

// An eased dash of distance d, a fresh group, 40 frames turning towards the nearest ship, then
// accelerating away.
class Fighter_Rush : public EnemyControler<Fighter, Fighter_Rush> {
public:
    explicit Fighter_Rush(float distance = 90, bool followScroll = false);
    void onUpdate(UpdateMessage* message) override;

private:
    void dash();
    void turn();
    void leave();

    float distance_;
    bool followScroll_;
};

} // namespace trenzel
