#include "gameflow/GameManager.hpp"

#include "monetization/AdsPopupController.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PopupView.hpp"
#include "presentation/SoundManager.hpp"
#include "presentation/UIPanelController.hpp"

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

void GameManager::SystemPopupOpen(PopupType popupType, PopupIcon popupIcon, const std::string& title,
                                  const std::string& message, const std::optional<std::string>& leftBtn,
                                  const std::optional<std::string>& centerBtn,
                                  const std::optional<std::string>& rightBtn, PopupReturnDelegate returnDelegateFunc) {
  if (engine::PopupView* view = systemPopup.Get()) view->Show();
  if (SystemPopupController* controller = systemPopupController.Get()) {
    controller->PopupOpen(popupType, popupIcon, title, message, leftBtn, centerBtn, rightBtn,
                          std::move(returnDelegateFunc));
  }
}

// Takes the callback by value: it may open the next popup, which replaces the stored one.
void GameManager::SystemPopupClose(int btnIdx, PopupReturnDelegate returnDelegateFunc) {
  if (engine::PopupView* view = systemPopup.Get()) view->Hide();
  if (returnDelegateFunc) returnDelegateFunc(btnIdx);
}

int GameManager::GetCurrentGuideUI() const {
  const UIPanelController* panels = uIPanelController.Get();
  if (panels == nullptr) return ToInt(Guide::Default);
  return panels->currentPanelIdx + 1;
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
