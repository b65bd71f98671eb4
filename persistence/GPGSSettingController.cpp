/*
 * Fills the cloud block of the settings window and runs its save button. The sign-in state is read
 * from GPGSManager once, in Start, and nothing here refreshes it later. A press hands the save to
 * SaveLoadManager and keeps the button disabled until a delayed call frees it.
 */
#include "persistence/GPGSSettingController.hpp"

#include "persistence/GPGSManager.hpp"
#include "persistence/SaveLoadManager.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/LocalizationManager.hpp"
#include "presentation/LocalizedText.hpp"

void GPGSSettingController::Start() {
  const GPGSManager* manager = GPGSManager::instance;
  // True only with a non-null manager, which the read of GPGSId below relies on.
  const bool signedIn = manager != nullptr && manager->GPGSLogin;
  if (gpgsLoginIconImg != nullptr) gpgsLoginIconImg->color = signedIn ? engine::Color::White() : engine::Color{0.5f, 0.5f, 0.5f, 1};
  if (gpgsSaveButton != nullptr) gpgsSaveButton->interactable = signedIn;
  // Said once, beside the greyed button, in the player's language as it changes.
  const LocalizationManager* words = LocalizationManager::instance;
  const std::string unavailable = words != nullptr ? words->GetLocalizedValue(UNAVAILABLE_KEY) : UNAVAILABLE;
  if (loginResultText != nullptr) {
    loginResultText->text = signedIn ? manager->GPGSId : unavailable;
    // Only the signed-out message is tied to a text key; a player id must not be replaced by a
    // translation.
    if (!signedIn && words != nullptr) {
      auto& follow = loginResultText->gameObject().AddComponent<LocalizedText>();
      follow.key = UNAVAILABLE_KEY;
      follow.textElement = loginResultText;
    }
  }
  if (gpgsSaveResultText != nullptr) gpgsSaveResultText->text.clear();
}

void GPGSSettingController::ClickSaveCloud() {
  // Disabled before the save starts, so further presses during the rest cannot start another.
  if (gpgsSaveButton != nullptr) gpgsSaveButton->interactable = false;
  if (SaveLoadManager::instance != nullptr) SaveLoadManager::instance->SaveData();
  // Real time: the window is open while the game may be paused.
  GetEngine().scheduler.DelayedCall(
      SAVE_BUTTON_REST,
      [this] {
        if (gpgsSaveButton != nullptr) gpgsSaveButton->interactable = true;
        if (gpgsSaveResultText != nullptr) gpgsSaveResultText->text.clear();
      },
      this, true);
}
