#include "progression/PlayerStatusManager.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Engine.hpp"

PlayerStatusManager* PlayerStatusManager::instance = nullptr;

void PlayerStatusManager::Awake() {
  if (instance != nullptr && instance != this) {
    GetEngine().Destroy(&gameObject());
    return;
  }
  instance = this;
}

void PlayerStatusManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void PlayerStatusManager::LevelClearAddLife() { CurrentLife = std::min(maxLife, CurrentLife + maxLife * 0.5f); }

void PlayerStatusManager::SetZeroToFullLife() { CurrentLife = std::min(maxLife, CurrentLife + std::trunc(maxLife)); }
