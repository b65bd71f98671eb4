#include "gameflow/GameManager.hpp"

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "presentation/UIPanelController.hpp"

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
