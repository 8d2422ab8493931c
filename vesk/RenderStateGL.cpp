// The GL side of cameras, lights, fog and materials. Until the GL toolkit fills these in they
// load nothing: the CPU state (matrices, flags, light slots) is complete without them.

#include "vesk/Camera.h"
#include "vesk/Fog.h"
#include "vesk/Light.h"
#include "vesk/Material.h"

namespace vesk {

void Camera::loadMatricesGL() const {}

void Light::enableGL() const {}
void Light::disableGL() const {}

void Fog::enableGL() const {}
void Fog::disableGL() const {}

void Material::applyGL() const {}

} // namespace vesk
