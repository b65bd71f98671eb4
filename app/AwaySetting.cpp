/*
 * Ties the away-progress switch to the settings file: the stored value sets the toggle's first
 * state, and a subscriber saves each later change.
 */
#include "app/AwaySetting.hpp"

#include "app/play/AwayCatchUp.hpp"
#include "app/screens/SettingsWindowLayout.hpp"
#include "platform/storage/KeyValueFile.hpp"
#include "platform/ui/Toggle.hpp"
#include "presentation/SettingsWindowController.hpp"

bool AwayProgressOn(const std::string& dataDir) {
  const engine::KeyValueFile file(dataDir, SettingsWindowController::SETTING_FILE);
  return file.Read(AwayCatchUp::SETTING_KEY, true);
}

void FollowAwaySetting(const SettingsWindowLayout& settings, const std::string& dataDir) {
  engine::Toggle* toggle = settings.awayToggle;
  if (toggle == nullptr) return;
  // Set silently, before subscribing, so that showing the stored value does not write it back.
  toggle->SetIsOnWithoutNotify(AwayProgressOn(dataDir));
  // The lambda keeps its own copy of dataDir, as it runs after this function has returned.
  toggle->onValueChanged.Subscribe([dataDir](bool on) {
    engine::KeyValueFile file(dataDir, SettingsWindowController::SETTING_FILE);
    file.Write(AwayCatchUp::SETTING_KEY, on);
    file.Save();
  });
}
