#include "persistence/GPGSManager.hpp"

#include <utility>

#include "platform/Engine.hpp"
#include "platform/services/Services.hpp"

GPGSManager* GPGSManager::instance = nullptr;

void GPGSManager::Awake() {
  if (instance != nullptr && instance != this) {
    GetEngine().Destroy(&gameObject());
    return;
  }
  instance = this;
  GetEngine().DontDestroyOnLoad(gameObject());
}

void GPGSManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void GPGSManager::LogIn(LoginCallback callBackAction) {
  GetEngine().Services().Cloud().Authenticate(
      [callback = std::move(callBackAction)](bool success, const std::string&, const std::string&) {
        if (callback) callback(success);
      });
}

const std::string& GPGSManager::PlayerId() const { return GetEngine().Services().Cloud().PlayerId(); }
const std::string& GPGSManager::PlayerName() const { return GetEngine().Services().Cloud().PlayerName(); }
