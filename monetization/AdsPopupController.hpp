#pragma once
#include <string>

#include "gameflow/GameManager.hpp"
#include "platform/Component.hpp"
#include "platform/ui/Button.hpp"
#include "presentation/LocalizedText.hpp"

/// Fills the two-button ad popup and reports the pressed button.
class AdsPopupController : public engine::Component {
 public:
  engine::WeakRef<engine::Button> leftButton;
  engine::WeakRef<engine::Button> rightButton;
  PopupReturnDelegate delegateFunc;
  engine::WeakRef<LocalizedText> titleLT;
  engine::WeakRef<LocalizedText> messageLT;
  engine::WeakRef<LocalizedText> selectLeftLT;
  engine::WeakRef<LocalizedText> selectRightLT;

  /// The four strings are localization keys.
  void PopupOpen(std::string title, std::string message, std::string leftBtn, std::string rightBtn,
                 PopupReturnDelegate returnDelegateFunc);
  /// Bound to the buttons: 0 for the left one, 1 for the right one.
  void PopupBtnClick(int btnIdx);
};
