#include "player/Blaster.h"
#include "player/GLaser.h"
#include "player/Laser.h"
#include "player/LaserBit.h"
#include "player/LockMarker.h"
#include "player/Ray.h"
#include "player/RedRay.h"
#include "player/RedRayBit.h"

namespace trenzel {

void GLaser::draw() {}
void Ray::draw() {}
void LockMarker::Drawer::draw() {}
void Laser::draw() {}
void LaserBit::draw() {}
void RedRay::draw() {}
void RedRayBit::draw() {}
void Blaster::draw() {}

} // namespace trenzel
