#pragma once
#include <string>

#include "gameflow/GameManager.hpp"
#include "platform/Component.hpp"

/// Fills the two-button ad popup and reports the pressed button.
class AdsPopupController : public engine::Component {
 public:
  PopupReturnDelegate delegateFunc;

  /// The four strings are localization keys.
  void PopupOpen(std::string title, std::string message, std::string leftBtn, std::string rightBtn,
                 PopupReturnDelegate returnDelegateFunc);
};
