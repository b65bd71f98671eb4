#include "persistence/SaveLoadManager.hpp"

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"

SaveLoadManager* SaveLoadManager::instance = nullptr;

void SaveLoadManager::Awake() {
  if (instance != nullptr && instance != this) {
    GetEngine().Destroy(&gameObject());
    return;
  }
  instance = this;
  GetEngine().DontDestroyOnLoad(gameObject());
}

void SaveLoadManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void SaveLoadManager::SaveData() {
  // The sections are written once the progress file has its layout.
}
