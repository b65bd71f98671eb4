#include "app/HeadlessPlayer.hpp"

#include "gameflow/GameManager.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/PopupView.hpp"
#include "presentation/SystemPopupController.hpp"

namespace {

bool Shown(const engine::WeakRef<engine::Button>& button) {
  return button && button->gameObject().activeSelf();
}

}  // namespace

void HeadlessPlayer::Update() {
  const GameManager* game = GameManager::instance;
  if (game == nullptr) return;
  const engine::PopupView* view = game->systemPopup.Get();
  SystemPopupController* popup = game->systemPopupController.Get();
  if (view == nullptr || popup == nullptr || !view->isVisible() || view->IsAnimating()) return;
  if (Shown(popup->centerButton) && !Shown(popup->leftButton) && !Shown(popup->rightButton)) {
    popup->PopupBtnClick(1);
  }
}
