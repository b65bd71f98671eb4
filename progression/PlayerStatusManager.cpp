#include "progression/PlayerStatusManager.hpp"

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"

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
