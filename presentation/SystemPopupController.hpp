#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Enums.hpp"
#include "platform/Component.hpp"
#include "platform/render/Texture.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "presentation/LocalizedText.hpp"

/// Told which button closed a popup: 0 left, 1 centre, 2 right.
using PopupReturnDelegate = std::function<void(int btnIdx)>;

/// Fills the one system popup reused for every message: icon, title, message and up to three
/// buttons, and reports the pressed button through GameManager to the caller's callback.
class SystemPopupController : public engine::Component {
 public:
  static constexpr int LEFT_BUTTON = 0;
  static constexpr int CENTER_BUTTON = 1;
  static constexpr int RIGHT_BUTTON = 2;

  engine::WeakRef<engine::Image> icon;
  engine::WeakRef<engine::Button> leftButton;
  engine::WeakRef<engine::Button> centerButton;
  engine::WeakRef<engine::Button> rightButton;
  /// Indexed by PopupIcon.
  std::vector<std::shared_ptr<const engine::Sprite>> iconSpriteArr;
  PopupReturnDelegate delegateFunc;
  engine::WeakRef<LocalizedText> titleLT;
  engine::WeakRef<LocalizedText> messageLT;
  engine::WeakRef<LocalizedText> selectLeftLT;
  engine::WeakRef<LocalizedText> selectCenterLT;
  engine::WeakRef<LocalizedText> selectRightLT;
  /// Shown only by the daily gift.
  engine::WeakRef<engine::Image> sealStoneImg;

  /// Fills the popup. The strings are text keys; a button without a key is hidden.
  void PopupOpen(PopupType popupType, PopupIcon popupIcon, const std::string& title, const std::string& message,
                 const std::optional<std::string>& leftBtn, const std::optional<std::string>& centerBtn,
                 const std::optional<std::string>& rightBtn, PopupReturnDelegate returnDelegateFunc);
  /// The action of the three buttons, bound with 0, 1 and 2.
  void PopupBtnClick(int btnIdx);

  /// How the rebirth message names the coming rebirth: "1st", "2nd", "11th", "21st" in English,
  /// the plain number in Korean, and "#" (left as it is) in any other language.
  static std::string RebirthOrdinal(int rebirthNumber, Language language);

 private:
  void ShowIcon(PopupIcon popupIcon);
  void PlayGiftAnimation(engine::Image& image);
  void ShowRebirthNumber();
  static void SetButton(engine::Button* button, LocalizedText* caption, const std::optional<std::string>& key);
};
