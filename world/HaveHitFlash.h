#pragma once
// The hit flash of breakable bodies: the damage taken in the current message pass, how many
// passes in a row the body was hit, and the frame of the last hit. The breakable chain's damage
// handler calls takeDamage; the inner chain provides getLife() and setLife().

#include "world/IGame.h"
#include "world/ObjectDraw.h"

namespace trenzel {

template <class T>
class HaveHitFlash : public T {
public:
    // Only a positive amount counts.
    virtual void takeDamage(float amount)
    {
        if (!(amount > 0.0f))
            return;
        this->setLife(this->getLife() - amount);
        damageThisFrame_ += amount;
        lastHitFrame_ = getGame().getFrame();
    }
    bool isFlashing() const { return damageThisFrame_ > 0.0f; }
    float getDamageThisFrame() const { return damageThisFrame_; }
    int getFlashCount() const { return flashCount_; }
    int getLastHitFrame() const { return lastHitFrame_; }
    // The emission colour the body is drawn with while it flashes; false when it does not.
    bool getFlashEmission(float rgba[4]) const
    {
        if (!isFlashing())
            return false;
        const float blink[4] = {0.5f, 0.3f, 0.0f, 1.0f};
        const float heavy[4] = {1.0f, 0.0f, 0.0f, 1.0f};
        const float light[4] = {0.8f, 0.3f, 0.0f, 1.0f};
        const float* c = (flashCount_ & 2) ? blink : damageThisFrame_ > 1.0f ? heavy : light;
        for (int i = 0; i < 4; ++i)
            rgba[i] = c[i];
        return true;
    }

    void processMessages() override
    {
        damageThisFrame_ = 0.0f;
        T::processMessages();
        flashCount_ = isFlashing() ? flashCount_ + 1 : 0;
    }

    void draw() override
    {
        float emission[4];
        const bool flashing = getFlashEmission(emission);
        if (flashing)
            setEmission(emission);
        T::draw();
        if (flashing) {
            const float none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
            setEmission(none);
        }
        if (getGame().getFrame() - lastHitFrame_ < 60)
            drawLifeGauge(this->getPosition(), this->getLife() / 5.0f);
    }

private:
    float damageThisFrame_ = 0.0f;
    int flashCount_ = 0;
    // Far enough back that a new body shows no gauge.
    int lastHitFrame_ = -1000000;
};

} // namespace trenzel
