#pragma once
// The front-face surface material of lit geometry. Main thread only.

#include "vesk/Object.h"
#include "vesk/vector4.h"

namespace vesk {

class Material : public Object {
public:
    // Sets the front-face ambient, diffuse, specular and emission colours and the shininess.
    void apply() const { applyGL(); }

    void setAmbient(const vector4& c) { ambient_ = c; }
    void setDiffuse(const vector4& c) { diffuse_ = c; }
    void setSpecular(const vector4& c) { specular_ = c; }
    void setEmission(const vector4& c) { emission_ = c; }
    void setShininess(float s) { shininess_ = s; }
    const vector4& getAmbient() const { return ambient_; }
    const vector4& getDiffuse() const { return diffuse_; }
    const vector4& getSpecular() const { return specular_; }
    const vector4& getEmission() const { return emission_; }
    float getShininess() const { return shininess_; }

private:
    void applyGL() const;

    vector4 ambient_{0.2f, 0.2f, 0.2f, 1.0f};
    vector4 diffuse_{0.8f, 0.8f, 0.8f, 1.0f};
    vector4 specular_{0.0f, 0.0f, 0.0f, 0.0f};
    vector4 emission_{0.0f, 0.0f, 0.0f, 0.0f};
    float shininess_ = 60.0f;
};

} // namespace vesk
