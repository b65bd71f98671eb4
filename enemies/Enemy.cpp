#include "enemies/Enemy.hpp"

void Enemy::EnemyTakeDamage(ColorType /*playerAttackColorType*/, float /*playerDamage*/) {}
