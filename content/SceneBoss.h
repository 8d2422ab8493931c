#pragma once
// The boss scene of stages 1 to 4 and the end scene after it.

#include <string>

#include "content/StageBase.h"
#include "media/IMusic.h"
#include "vesk/vector4.h"

namespace trenzel {

// Frame 0: the field is cleared, the stage music fades over 2500 ms and the warning shows the
// boss title. Frame 200: "boss.ogg", the boss, the score lock and the boss camera range. The
// scene ends when the boss is dead: lock off, music fades over 3000 ms.
class SceneBoss : public SceneBase {
public:
    SceneBoss(StageBase& stage, std::wstring title, const vesk::vector4& cameraMax, const vesk::vector4& cameraMin,
              bool clearAtEnd);
    GameObject* getBoss() const { return boss_; }

protected:
    void step(int frame) override;
    virtual GameObject* createBoss() = 0;

private:
    std::wstring title_;
    vesk::vector4 cameraMax_;
    vesk::vector4 cameraMin_;
    bool clearAtEnd_;
    GameObject* boss_ = nullptr;
    vesk::Ref<IMusic> music_;
};

// Frame 240: the background fades to black and the stage result shows; frame 700: the end.
class SceneEnd : public SceneBase {
public:
    explicit SceneEnd(StageBase& stage) : SceneBase(stage) {}

protected:
    void step(int frame) override;
    // The stage's background fade, when it has one.
    virtual void startFade();
};

} // namespace trenzel
