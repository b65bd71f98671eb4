#pragma once

namespace engine {
class Button;
class GameObject;
class PopupView;
class Scene;
class Slider;
class Toggle;
}  // namespace engine
class GPGSSettingController;
class SettingsWindowController;

/// The settings window behind the top bar's gear, and the parts the scene and the tests reach.
struct SettingsWindowLayout {
  engine::PopupView* view = nullptr;
  SettingsWindowController* controller = nullptr;
  engine::Button* masterToggle = nullptr;
  engine::Button* bgmToggle = nullptr;
  engine::Button* sfxToggle = nullptr;
  engine::Slider* bgmSlider = nullptr;
  engine::Slider* sfxSlider = nullptr;
  engine::Toggle* englishToggle = nullptr;
  engine::Toggle* koreanToggle = nullptr;
  engine::Toggle* colorBlindToggle = nullptr;
  /// Switches the desktop window to fullscreen and back; the app answers it.
  engine::Toggle* fullscreenToggle = nullptr;
  /// Whether the time away is played at the start; the app keeps it in the settings file.
  engine::Toggle* awayToggle = nullptr;
  /// The cloud-save controls.
  engine::GameObject* cloudBlock = nullptr;
  engine::Button* cloudSaveButton = nullptr;
  GPGSSettingController* cloudController = nullptr;
  engine::Button* creditsButton = nullptr;
  /// Brings the first steps' pointers back; the scene answers it.
  engine::Button* firstStepsButton = nullptr;
  engine::Button* closeButton = nullptr;
  /// The dimming cover behind the credits; a tap on it closes them.
  engine::Button* creditsCover = nullptr;
};

/// Builds the window hidden on `canvas`, its sliders and toggles wired to the sound manager and to
/// the window's controller.
SettingsWindowLayout BuildSettingsWindow(engine::Scene& scene, engine::GameObject& canvas);
