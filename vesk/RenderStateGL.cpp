// The GL side of cameras, lights, fog and materials, apart from their CPU state so that the
// math builds and runs without a GL context.

#include <GL/glew.h>

#include "vesk/Camera.h"
#include "vesk/Fog.h"
#include "vesk/Light.h"
#include "vesk/Material.h"

namespace vesk {

namespace {

struct Floats4 {
    GLfloat v[4];
    explicit Floats4(const vector4& c) : v{c.x, c.y, c.z, c.w} {}
};

} // namespace

// The matrices loaded are exactly the ones the simulation keeps; GLU would compute its own.
void Camera::loadMatricesGL() const
{
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection_.data());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(modelview_.data());
}

void Light::enableGL() const
{
    const GLenum light = GL_LIGHT0 + static_cast<GLenum>(slot_);
    glEnable(light);
    glLightfv(light, GL_POSITION, Floats4(position_).v);
    glLightfv(light, GL_AMBIENT, Floats4(ambient_).v);
    glLightfv(light, GL_DIFFUSE, Floats4(diffuse_).v);
    glLightfv(light, GL_SPECULAR, Floats4(specular_).v);
    glLightf(light, GL_CONSTANT_ATTENUATION, constantAttenuation_);
    glLightf(light, GL_LINEAR_ATTENUATION, linearAttenuation_);
    glLightf(light, GL_QUADRATIC_ATTENUATION, quadraticAttenuation_);
}

void Light::disableGL() const { glDisable(GL_LIGHT0 + static_cast<GLenum>(slot_)); }

void Fog::enableGL() const
{
    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, start_);
    glFogf(GL_FOG_END, end_);
    glFogfv(GL_FOG_COLOR, Floats4(color_).v);
}

void Fog::disableGL() const { glDisable(GL_FOG); }

void Material::applyGL() const
{
    glMaterialfv(GL_FRONT, GL_AMBIENT, Floats4(ambient_).v);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, Floats4(diffuse_).v);
    glMaterialfv(GL_FRONT, GL_SPECULAR, Floats4(specular_).v);
    glMaterialfv(GL_FRONT, GL_EMISSION, Floats4(emission_).v);
    glMaterialf(GL_FRONT, GL_SHININESS, shininess_);
}

} // namespace vesk
