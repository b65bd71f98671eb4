#include "gameflow/DungeonManager.hpp"

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"

DungeonManager* DungeonManager::instance = nullptr;

void DungeonManager::Awake() {
  if (instance != nullptr && instance != this) {
    GetEngine().Destroy(&gameObject());
    return;
  }
  instance = this;
  GetEngine().DontDestroyOnLoad(gameObject());
}

void DungeonManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void DungeonManager::DungeonLevel(int32_t level) { dungeonLevel = level; }

PlayerCharacter* DungeonManager::GetPlayer() const {
  if (playerChracter == nullptr) engine::Log::Error("PlayerCharacter is Null");
  return playerChracter;
}

void DungeonManager::BackGroundMovingForward() {}

void DungeonManager::BackGroundMovingStop() {}

bool DungeonManager::ClearCurrentLevel() { return true; }
