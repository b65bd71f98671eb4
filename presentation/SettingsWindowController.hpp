#pragma once
#include <memory>

#include "core/Enums.hpp"
#include "platform/Component.hpp"
#include "platform/Event.hpp"
#include "platform/render/Texture.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Slider.hpp"

namespace engine {
class Animator;
class CanvasGroup;
class KeyValueFile;
class RectTransform;
class Toggle;
class ToggleGroup;
}  // namespace engine

/// The settings window: two sliders in [0.0001, 1] and three mute toggles driving SoundManager,
/// the English and Korean toggles, the credits panel with its little looping show, and the
/// colour-blind aid.
class SettingsWindowController : public engine::Component {
 public:
  static constexpr const char* SETTING_FILE = "SettingData.qsv";
  static constexpr const char* LANGUAGE_KEY = "LANGUAGE";
  /// Whether red, green and blue cues also carry a shape.
  static constexpr const char* COLOR_BLIND_AID_KEY = "ColorBlindAid";
  static constexpr float CREDIT_FADE_SECONDS = 0.5f;

  std::shared_ptr<const engine::Sprite> volumeOnIcon;
  std::shared_ptr<const engine::Sprite> volumeOffIcon;
  engine::WeakRef<engine::Slider> bgmVolumeSlider;
  engine::WeakRef<engine::Slider> sfxVolumeSlider;
  engine::WeakRef<engine::Image> masterVolumeToggleImg;
  engine::WeakRef<engine::Image> bgmVolumeToggleImg;
  engine::WeakRef<engine::Image> sfxVolumeToggleImg;
  std::shared_ptr<const engine::Sprite> greenFillSprite;
  std::shared_ptr<const engine::Sprite> blackFillSprite;
  engine::WeakRef<engine::Image> bgmFillImg;
  engine::WeakRef<engine::Image> sfxFillImg;

  /// Set only while the matching toggle is being handled, so that the slider moves it makes are
  /// not taken for the player's.
  bool masterMuteToggleClick = false;
  bool bgmMuteToggleClick = false;
  bool sfxMuteToggleClick = false;

  /// The language choice; the toggles' object names end in their language's digit.
  engine::WeakRef<engine::ToggleGroup> toggleGroup;
  engine::WeakRef<engine::Toggle> englishToggle;
  engine::WeakRef<engine::Toggle> koreanToggle;
  /// Raised after every language change.
  engine::Event<> languageChangeDelegateChain;

  bool creditIsOn = false;
  engine::WeakRef<engine::Image> coverImg;
  engine::WeakRef<engine::CanvasGroup> licenseCanvasGroup;
  engine::WeakRef<engine::RectTransform> noteImgL;
  engine::WeakRef<engine::RectTransform> noteImgR;
  engine::WeakRef<engine::RectTransform> bgImgA;
  engine::WeakRef<engine::RectTransform> bgImgB;
  engine::WeakRef<engine::Animator> characterAnimator;
  engine::WeakRef<engine::Animator> enemyAnimator;
  engine::WeakRef<engine::Image> characterSprite;
  engine::WeakRef<engine::Image> enemySprite;

  /// Set through SetColorBlindAid, which tells the listeners.
  bool colorBlindAid = false;
  engine::WeakRef<engine::Toggle> colorBlindAidToggle;
  /// Raised with the new state whenever the aid is switched.
  engine::Event<bool> colorBlindAidChanged;

  /// Hides the credits.
  void Awake() override;
  /// Loads the language and the colour-blind aid.
  void Start() override;

  void MasterVolumeMuteToggle();
  void BGMVolumeMuteToggle();
  void SFXVolumeMuteToggle();

  void MasterVolumeUIChange(bool isMute);
  void BGMVolumeUIChange(bool isMute);
  void SFXVolumeUIChange(bool isMute);

  /// The value-change action of both language toggles.
  void LanguageToggle(bool selected);
  /// Switches the texts to `lang`; the same language again does nothing.
  void LanguageChange(int lang);
  void LoadLanguageSetting();
  /// Writes the chosen language; the next save calls it.
  void SaveLanguageSetting();
  /// Puts the chosen language into an open settings file, which the caller saves.
  void WriteLanguageSetting(engine::KeyValueFile& settings) const;

  /// Opens the credits, or closes them when open.
  void CreditBtnToggle();
  void CloseCredit();

  /// Switches the colour-blind aid and keeps the choice in the settings file.
  void ColorBlindAidToggle(bool isOn);
  /// Switches the aid for this run only.
  void SetColorBlindAid(bool isOn);

 private:
  void ShowIcon(engine::Image* icon, bool isMute) const;
  void ShowFill(engine::Image* fill, bool isMute) const;
  void OpenCredit();
  void ShutCredit();
  void FadeImage(engine::Image* image, float alpha);
  void FadeLicense(float alpha);
  void BounceNote(engine::RectTransform* note, float delay);
  void PulseBackground(engine::RectTransform* background, float delay);
  void LoadColorBlindAid();
};
