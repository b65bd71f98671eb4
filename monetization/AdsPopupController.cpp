/*
 * Puts texts on a two-button popup and keeps the caller's callback until a button is pressed.
 * PopupOpen must run before PopupBtnClick, which passes the stored callback on.
 */
#include "monetization/AdsPopupController.hpp"

#include "platform/GameObject.hpp"
#include "platform/Log.hpp"

namespace {

void ChangeText(const engine::WeakRef<LocalizedText>& text, const std::string& key) {
  if (LocalizedText* target = text.Get()) target->ChangeTextByKey(key);
}

void Activate(const engine::WeakRef<engine::Button>& button) {
  if (engine::Button* target = button.Get()) target->gameObject().SetActive(true);
}

}  // namespace

void AdsPopupController::PopupOpen(std::string title, std::string message, std::string leftBtn, std::string rightBtn,
                                   PopupReturnDelegate returnDelegateFunc) {
  ChangeText(titleLT, title);
  ChangeText(messageLT, message);
  ChangeText(selectLeftLT, leftBtn);
  ChangeText(selectRightLT, rightBtn);
  Activate(leftButton);
  Activate(rightButton);
  // A missing callback is only logged: the popup is still filled and the empty callback stored.
  if (!returnDelegateFunc) engine::Log::Error("델리게이트 함수가 전달되지 않았음");
  delegateFunc = std::move(returnDelegateFunc);
}

void AdsPopupController::PopupBtnClick(int btnIdx) {
  // The callback is not called here; GameManager receives it with the button index, and without a
  // GameManager the press does nothing.
  if (GameManager::instance != nullptr) GameManager::instance->AdsPopupClose(btnIdx, delegateFunc);
}
