#pragma once
#include "platform/Component.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

/// The settings window's cloud block: whether the player is signed in, and the manual cloud save.
class GPGSSettingController : public engine::Component {
 public:
  static constexpr const char* UNAVAILABLE = "Cloud save unavailable";
  static constexpr const char* UNAVAILABLE_KEY = "cloud_unavailable";
  /// Real seconds the save button rests after a press.
  static constexpr float SAVE_BUTTON_REST = 4;

  engine::Image* gpgsLoginIconImg = nullptr;
  engine::Button* gpgsSaveButton = nullptr;
  engine::Text* loginResultText = nullptr;
  engine::Text* gpgsSaveResultText = nullptr;

  /// Shows the sign-in state.
  void Start() override;
  /// Saves (to the cloud too when signed in) and rests the button for a while.
  void ClickSaveCloud();
};
