#pragma once
// One of the eight fixed-function GL lights. A new Light takes the first free slot i and drives
// GL_LIGHT0 + i; when all eight are taken it drives none and enable/disable do nothing. Main
// thread only.

#include "vesk/Object.h"
#include "vesk/vector4.h"

namespace vesk {

class Light : public Object {
public:
    static constexpr int slotCount = 8;

    Light();
    // Disables the light and frees its slot.
    ~Light() override;
    Light(const Light&) = delete;
    Light& operator=(const Light&) = delete;

    // With a slot: sets the enabled flag and loads position, colours and attenuations into GL.
    void enable();
    // With a slot: clears the flag and switches the GL light off.
    void disable();

    // 0 to 7 (GL_LIGHT0 + slot), or −1 when the light drives none.
    int getSlot() const { return slot_; }
    bool isEnabled() const { return enabled_; }
    // Whether some live Light holds slot i.
    static bool isSlotTaken(int i);

    // Owners set these before enabling.
    void setPosition(const vector4& p) { position_ = p; }
    void setAmbient(const vector4& c) { ambient_ = c; }
    void setDiffuse(const vector4& c) { diffuse_ = c; }
    void setSpecular(const vector4& c) { specular_ = c; }
    void setAttenuation(float constant, float linear, float quadratic)
    {
        constantAttenuation_ = constant;
        linearAttenuation_ = linear;
        quadraticAttenuation_ = quadratic;
    }
    const vector4& getPosition() const { return position_; }
    const vector4& getAmbient() const { return ambient_; }
    const vector4& getDiffuse() const { return diffuse_; }
    const vector4& getSpecular() const { return specular_; }
    float getConstantAttenuation() const { return constantAttenuation_; }
    float getLinearAttenuation() const { return linearAttenuation_; }
    float getQuadraticAttenuation() const { return quadraticAttenuation_; }

private:
    // The GL side of enable and disable.
    void enableGL() const;
    void disableGL() const;

    vector4 position_{0.0f, 0.0f, 0.0f, 1.0f};
    vector4 ambient_{0.2f, 0.2f, 0.2f, 1.0f};
    vector4 diffuse_{0.8f, 0.8f, 0.8f, 1.0f};
    vector4 specular_{1.0f, 1.0f, 1.0f, 1.0f};
    float constantAttenuation_ = 1.0f;
    float linearAttenuation_ = 0.0f;
    float quadraticAttenuation_ = 0.0f;
    int slot_ = -1;
    bool enabled_ = false;
};

} // namespace vesk
