#pragma once
// Impacts: a flash of light on the scene, a push on everything around, a sound and a ring, and
// the picture stretched outward from the impact point for a moment. Impacts at the same time
// share one budget of strength: a new impact gets less the stronger the current strongest one
// is (1 − c², c the strongest strength at its creation), so two big impacts at once do not
// double the glare. The strongest impact's strength fades with it, and a fading one hands over
// to another that has become stronger.

#include <memory>

#include "vesk/vector4.h"
#include "world/HavePosition.h"
#include "world/Kinds.h"

namespace vesk {
class Light;
} // namespace vesk

namespace trenzel {

class ImpactBase : public HavePosition<IEffect> {
public:
    // The shared strongest strength (0 when no impact holds it) and the id of its holder.
    static float getStrongest();
    static unsigned getStrongestId();

    // Registers with the current game; becomes the strongest if strength exceeds it.
    ImpactBase(const vesk::vector4& p, float strength, int duration);
    ~ImpactBase() override;

    float getStrength() const { return strength_; }
    int getDuration() const { return duration_; }
    int getFrameCount() const { return count_; }
    // max(1 − count ÷ duration, 0).
    float getFade() const;
    // What the impact's light shines with now.
    const vesk::vector4& getLightDiffuse() const { return diffuse_; }

    void onUpdate(UpdateMessage* message) override;
    void onKill(KillMessage* message) override;
    void draw() override;
    float getDrawPriority() override { return 20.0f; }

protected:
    // 1 − c² with c the strongest strength now.
    static float sharedStrength();
    virtual vesk::vector4 diffuseFor(float fade) const;
    // The picture bursting out from the impact's place on the screen, with alpha fade × strength.
    virtual void drawDistortion();

private:
    void letGo();

    int count_ = 0;
    int duration_;
    float strength_;
    vesk::vector4 diffuse_{0.0f, 0.0f, 0.0f, 1.0f};
    // Only with a GL context; headless games have none.
    std::unique_ptr<vesk::Light> light_;
};

class SmallImpact : public ImpactBase {
public:
    explicit SmallImpact(const vesk::vector4& p);
};

class MediumImpact : public ImpactBase {
public:
    explicit MediumImpact(const vesk::vector4& p);
};

class BigImpact : public ImpactBase {
public:
    explicit BigImpact(const vesk::vector4& p);
};

class BossDestroyImpact : public ImpactBase {
public:
    explicit BossDestroyImpact(const vesk::vector4& p);
};

// The blast's impact: a blue glare stretched along the blast's direction.
class DirectionalImpact : public ImpactBase {
public:
    DirectionalImpact(const vesk::vector4& p, const vesk::vector4& direction);
    const vesk::vector4& getDirection() const { return direction_; }
    void draw() override;
    float getDrawPriority() override { return 19.9f; }

protected:
    vesk::vector4 diffuseFor(float fade) const override;
    // Stretched along the blast's direction on the screen instead.
    void drawDistortion() override;

private:
    vesk::vector4 direction_;
};

// Pushes every solid within radius of p outward: an Accel of normalise(o − p) × max(strength −
// distance ÷ radius, 0), sent from `from`.
void shockWave(const vesk::vector4& p, float radius, float strength, GameObject* from = nullptr);

} // namespace trenzel
