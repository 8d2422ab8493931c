#include "world/Object.h"

namespace trenzel {

namespace {
// Main thread only. Only the order of ids matters: the game walks objects in ascending id.
unsigned lastId = 0;
int liveCount = 0;
} // namespace

Object::Object() : id_(++lastId) { ++liveCount; }

Object::~Object() { --liveCount; }

void Object::receive(Message*) {}

bool Object::call(const std::string&, const boost::any&) { return false; }

int Object::getLiveCount() { return liveCount; }

unsigned Object::getLastId() { return lastId; }

} // namespace trenzel
