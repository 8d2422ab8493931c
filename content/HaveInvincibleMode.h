#pragma once
// An invulnerable mode that an owner (a boss) switches: while on, every hit is ignored. Switching
// flashes the body (white on, yellow off); the glow then settles to a pale blue while on and fades
// out while off.

#include <string>

#include "vesk/vector4.h"
#include "world/DebugText.h"
#include "world/Message.h"
#include "world/ObjectDraw.h"

namespace trenzel {

template <class T>
class HaveInvincibleMode : public T {
public:
    void setInvincibleMode(bool on)
    {
        if (on && !invincible_)
            emission_ = vesk::vector4(1.5f, 1.5f, 1.5f, 1.0f);
        else if (!on && invincible_)
            emission_ = vesk::vector4(2.0f, 2.0f, 0.0f, 1.0f);
        invincible_ = on;
    }
    bool isInvincibleMode() const { return invincible_; }
    const vesk::vector4& getInvincibleEmission() const { return emission_; }

    void onDamage(DamageMessage* message) override
    {
        if (!invincible_)
            T::onDamage(message);
    }
    void onUpdate(UpdateMessage* message) override
    {
        T::onUpdate(message);
        if (invincible_) {
            const vesk::vector4 settled(0.4f, 0.4f, 0.5f, emission_.w);
            emission_ += (settled - emission_) * 0.05f;
        } else {
            emission_.x -= emission_.x * 0.05f;
            emission_.y -= emission_.y * 0.05f;
            emission_.z -= emission_.z * 0.05f;
        }
    }
    void draw() override
    {
        if (!(emission_.x > 0.01f)) {
            T::draw();
            return;
        }
        const float glow[4] = {emission_.x, emission_.y, emission_.z, emission_.w};
        setEmission(glow);
        T::draw();
        const float none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        setEmission(none);
    }

    std::string toString() override
    {
        return T::toString() + debugText("invincible: %s\n", invincible_ ? "true" : "false");
    }

private:
    bool invincible_ = false;
    vesk::vector4 emission_{0.0f, 0.0f, 0.0f, 1.0f};
};

} // namespace trenzel
