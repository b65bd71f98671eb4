#include "platform/physics/PhysicsWorld.hpp"

namespace engine {

void PhysicsWorld::Step(float) {}
void PhysicsWorld::DeliverContacts() {}

}  // namespace engine
