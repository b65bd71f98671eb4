#include "gameflow/GameManager.hpp"

#include "monetization/AdsPopupController.hpp"
#include "platform/Engine.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PopupView.hpp"
#include "presentation/SoundManager.hpp"

GameManager* GameManager::instance = nullptr;

void GameManager::Awake() {
  isGameDataLoaded = false;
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

void GameManager::AdsPopupOpen(std::string title, std::string message, std::string leftBtn, std::string rightBtn,
                               PopupReturnDelegate returnDelegateFunc) {
  if (adsPopup != nullptr) adsPopup->Show();
  if (adsPopupController != nullptr) {
    adsPopupController->PopupOpen(std::move(title), std::move(message), std::move(leftBtn), std::move(rightBtn),
                                  std::move(returnDelegateFunc));
  }
}

void GameManager::PauseGame() {
  resumeUnmuteFlag = false;
  if (SoundManager::instance != nullptr && !SoundManager::instance->masterIsMute) {
    SoundManager::instance->MasterVolumeMute();
    resumeUnmuteFlag = true;
  }
  GetEngine().time.timeScale = 0;
  isPaused = true;
}

void GameManager::ResumeGame() {
  if (resumeUnmuteFlag && SoundManager::instance != nullptr) SoundManager::instance->MasterVolumeUnMute();
  GetEngine().time.timeScale = 1;
  isPaused = false;
}

void GameManager::FadeInEffect() {
  engine::Image* image = fadeEffectImg;
  if (image == nullptr) return;
  image->color = engine::Color::FromBytes(19, 19, 19, 255);
  GetEngine()
      .Tweens()
      .To<float>([image] { return image->color.a; }, [image](float a) { image->color.a = a; }, 0.0f, 4.0f)
      .SetTarget(image, image->AliveToken());
}
