/*
 * Carries the window's size and fullscreen state between the settings file, the window and the
 * settings screen. WithRememberedWindow and RememberWindow are the two ends of one round trip and
 * share the keys, the file and the Plausible check. FollowFullscreen links toggle and window in
 * both directions, and OpenAtStart opens a chosen screen shortly after the start.
 */
#include "app/WindowSettings.hpp"

#include <cstdint>

#include "app/screens/SettingsWindowLayout.hpp"
#include "platform/backends/sdl/SdlBackend.hpp"
#include "platform/Engine.hpp"
#include "platform/storage/KeyValueFile.hpp"
#include "platform/ui/PopupView.hpp"
#include "platform/ui/Toggle.hpp"
#include "presentation/SettingsWindowController.hpp"
#include "presentation/UIPanelController.hpp"

namespace {

constexpr int32_t kMinSide = 16;
constexpr int32_t kMaxSide = 16384;

// Applied on reading as well as on writing, so a damaged or hand-edited size is ignored.
bool Plausible(int32_t side) { return side >= kMinSide && side <= kMaxSide; }

}  // namespace

CommandLineOptions WithRememberedWindow(CommandLineOptions options, const std::string& dataDir) {
  if (options.windowGiven || options.headless || !options.screenshotPath.empty()) return options;
  const engine::KeyValueFile settings(dataDir, SettingsWindowController::SETTING_FILE);
  int32_t width = 0;
  int32_t height = 0;
  // Width and height are taken as a pair; if either is absent or implausible, both defaults stay.
  if (settings.TryRead(kWindowWidthKey, width) && settings.TryRead(kWindowHeightKey, height) && Plausible(width) &&
      Plausible(height)) {
    options.windowWidth = width;
    options.windowHeight = height;
  }
  return options;
}

void RememberWindow(const engine::SdlBackend& window, const std::string& dataDir) {
  int width = 0;
  int height = 0;
  if (!window.WindowedSize(width, height) || !Plausible(width) || !Plausible(height)) return;
  engine::KeyValueFile settings(dataDir, SettingsWindowController::SETTING_FILE);
  settings.Write(kWindowWidthKey, static_cast<int32_t>(width));
  settings.Write(kWindowHeightKey, static_cast<int32_t>(height));
  settings.Save();
}

void FollowFullscreen(engine::SdlBackend& window, const SettingsWindowLayout& settings) {
  engine::Toggle* toggle = settings.fullscreenToggle;
  if (toggle == nullptr) return;
  // Set without notifying, here and in the callback below, so showing the state does not switch
  // the window again.
  toggle->SetIsOnWithoutNotify(window.IsFullscreen());
  toggle->onValueChanged.Subscribe([&window](bool on) { window.SetFullscreen(on); });
  // The callback is stored in the window and can outlive the toggle, hence the weak reference.
  engine::WeakRef<engine::Toggle> shown = toggle;
  window.onFullscreenChanged = [shown](bool on) {
    if (engine::Toggle* target = shown.Get()) target->SetIsOnWithoutNotify(on);
  };
}

void OpenAtStart(const SettingsWindowLayout& settings, const std::string& what) {
  engine::WeakRef<engine::PopupView> view = settings.view;
  engine::WeakRef<SettingsWindowController> controller = settings.controller;
  engine::Engine* engine = &settings.view->GetEngine();
  // The views may be gone when the delay ends, so they are held weakly.
  engine->scheduler.DelayedCall(0.1f, [engine, view, controller, what] {
    if (what == "settings" || what == "credits") {
      if (view) view->Show(false);
      if (what == "credits" && controller) controller->CreditBtnToggle();
      return;
    }
    // Any other word, not just "rare", selects the rare item panel.
    const int panel = what == "upgrade" ? UIPanelController::UPGRADE_PANEL
                      : what == "combine" ? UIPanelController::COMBINATION_PANEL
                                          : UIPanelController::RARE_ITEM_PANEL;
    if (auto* panels = engine->FindObjectOfType<UIPanelController>()) panels->SwitchPanel(panel);
  });
}
