#pragma once
// The stage 1 boss's generators: spinning cubes on the core layer, each holding one target that
// the ships must destroy to open the core. A closed target ignores every hit; the generator
// counts its closed time down and then opens it. The cube glows in the colour of its state.

#include "world/Breakable.h"
#include "content/stage1/Boss.h"
#include "world/HaveParent.h"
#include "world/HavePosition.h"
#include "world/Kinds.h"
#include "world/SpinningCube.h"
#include "world/TPointCollision.h"

namespace trenzel::stage1 {

class Boss::GeneratorCollision : public TPointCollision<Breakable<IEnemy>> {
public:
    using Base = TPointCollision<Breakable<IEnemy>>;
    static constexpr float radius = 15.0f;
    static constexpr float life = 100.0f;

    // Registers with the current game, on the generator, open.
    explicit GeneratorCollision(Generator* generator);

    bool isClosed() const { return closed_; }
    void setClosed(bool closed) { closed_ = closed; }
    // Hit in the current message pass.
    bool isFlashing() const { return damageThisFrame_ > 0.0f; }

    void processMessages() override;
    void onDamage(DamageMessage* message) override;
    void onCollide(CollideMessage* message) override;
    void takeDamage(float amount) override;

private:
    bool closed_ = false;
    float damageThisFrame_ = 0.0f;
};

class Boss::Generator : public SpinningCube<HaveParent<HavePosition<IEffect>>> {
public:
    using Base = SpinningCube<HaveParent<HavePosition<IEffect>>>;
    static constexpr vesk::vector4 closedColour{0.4f, 0.4f, 0.5f, 1.0f};
    static constexpr vesk::vector4 openColour{0.7f, 0.7f, 0.0f, 1.0f};
    static constexpr vesk::vector4 hitColour{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr vesk::vector4 darkColour{-0.2f, -1.0f, -1.0f, 1.0f};

    // Registers with the current game, on the layer at the position, without a target.
    Generator(GameObject* layer, const vesk::vector4& position);

    // The live target, or null.
    GeneratorCollision* getTarget() const { return target_; }
    // A new target unless the live one stands; closed for n frames, or open at once for n = 0.
    void renewTarget();
    void close(int frames);
    int getCountdown() const { return countdown_; }
    const vesk::vector4& getColour() const { return colour_; }

    void onUpdate(UpdateMessage* message) override;
    void draw() override;

private:
    GeneratorCollision* target_ = nullptr;
    int countdown_ = 0;
    vesk::vector4 colour_ = closedColour;
};

} // namespace trenzel::stage1
