#include "gameflow/GameManager.hpp"

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"

GameManager* GameManager::instance = nullptr;

void GameManager::Awake() {
  if (instance != nullptr && instance != this) {
    GetEngine().Destroy(&gameObject());
    return;
  }
  instance = this;
  GetEngine().DontDestroyOnLoad(gameObject());
}

void GameManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}
