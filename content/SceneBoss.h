#pragma once
// The boss scene and the end scene after it. Stages 1 to 4 change to "boss.ogg" for the fight;
// the last stage keeps its own music, brings its boss later and sets no camera range.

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
    int getBossFrame() const { return bossFrame_; }

protected:
    // The stage music plays on through the warning and the fight; the boss comes at bossFrame,
    // the camera keeps the stage's range, and the field is cleared when the boss dies.
    SceneBoss(StageBase& stage, std::wstring title, int bossFrame);

    void step(int frame) override;
    virtual GameObject* createBoss() = 0;

private:
    std::wstring title_;
    int bossFrame_ = 200;
    bool bossMusic_ = true;
    bool setsCamera_ = true;
    vesk::vector4 cameraMax_;
    vesk::vector4 cameraMin_;
    bool clearAtEnd_;
    GameObject* boss_ = nullptr;
    vesk::Ref<IMusic> music_;
};

// Frame 240: the background fades to black and the stage result shows; frame 700: the end. The
// last stage starts its fade and its result at frames of its own.
class SceneEnd : public SceneBase {
public:
    static constexpr int lastFrame = 700;
    explicit SceneEnd(StageBase& stage, int fadeFrame = 240, int resultFrame = 240)
        : SceneBase(stage), fadeFrame_(fadeFrame), resultFrame_(resultFrame)
    {
    }

protected:
    void step(int frame) override;
    // The stage's background fade, when it has one.
    virtual void startFade();

private:
    int fadeFrame_;
    int resultFrame_;
};

} // namespace trenzel
