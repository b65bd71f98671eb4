#pragma once
#include "platform/Component.hpp"

/// Marks an object as one of the hero's projectiles.
class Projectile : public engine::Component {};
