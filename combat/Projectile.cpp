#include "combat/Projectile.hpp"
