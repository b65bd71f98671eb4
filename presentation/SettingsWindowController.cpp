/*
 * Drives the settings window: mute buttons, language choice, colour-blind aid and the animated
 * credits. Mute buttons pass the request to the sound manager, while the separate UIChange methods
 * only swap sprites. Language and aid are read from the settings file in Start, and changes to
 * them are announced through events. An aid change is written at once, whereas a language change
 * reaches the file only through the save methods. Opening the credits starts fades and endless
 * tweens, which closing has to kill and reset.
 */
#include "presentation/SettingsWindowController.hpp"

#include <string>

#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/KeyValueFile.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/ToggleGroup.hpp"
#include "presentation/LocalizationManager.hpp"
#include "presentation/SoundManager.hpp"

namespace {

constexpr float kNoteRise = 6.0f;
// One way only: a note needs two legs, 1 second, to rise and come back, and a background 4 seconds
// to shrink and regrow.
constexpr float kNoteLegSeconds = 0.5f;
constexpr float kNoteRDelay = 0.3f;
constexpr float kPulseLegSeconds = 2.0f;
constexpr float kPulseBDelay = 0.1f;

void PlaySfx(const char* clip) {
  if (SoundManager::instance != nullptr) SoundManager::instance->Play(clip, SoundType::SFX);
}

}  // namespace

void SettingsWindowController::Awake() {
  // The credits start hidden, and their cover neither shows nor takes taps until OpenCredit.
  if (engine::CanvasGroup* license = licenseCanvasGroup.Get()) license->SetShown(false);
  if (engine::Image* cover = coverImg.Get()) {
    cover->color.a = 0;
    cover->raycastTarget = false;
  }
}

void SettingsWindowController::Start() {
  LoadLanguageSetting();
  LoadColorBlindAid();
}

void SettingsWindowController::MasterVolumeMuteToggle() {
  SoundManager* sound = SoundManager::instance;
  if (sound == nullptr) return;
  // True only while the sound manager's call runs, so code reached from that call can tell that
  // the button caused the change. The music and effects toggles below use their own flags
  // likewise.
  masterMuteToggleClick = true;
  if (sound->masterIsMute) {
    sound->MasterVolumeUnMute();
  } else {
    sound->MasterVolumeMute();
  }
  masterMuteToggleClick = false;
}

void SettingsWindowController::BGMVolumeMuteToggle() {
  SoundManager* sound = SoundManager::instance;
  engine::Slider* slider = bgmVolumeSlider.Get();
  if (sound == nullptr || slider == nullptr) return;
  bgmMuteToggleClick = true;
  // The slider decides the direction here, not a mute flag: at MIN_VOL the button unmutes, at any
  // other value it mutes and hands over the current level.
  if (slider->value() == SoundManager::MIN_VOL) {
    sound->BGMVolumeUnMute();
  } else {
    sound->BGMVolumeMute(slider->value());
  }
  bgmMuteToggleClick = false;
}

void SettingsWindowController::SFXVolumeMuteToggle() {
  SoundManager* sound = SoundManager::instance;
  engine::Slider* slider = sfxVolumeSlider.Get();
  if (sound == nullptr || slider == nullptr) return;
  sfxMuteToggleClick = true;
  if (slider->value() == SoundManager::MIN_VOL) {
    sound->SFXVolumeUnMute();
  } else {
    sound->SFXVolumeMute(slider->value());
  }
  sfxMuteToggleClick = false;
}

void SettingsWindowController::MasterVolumeUIChange(bool isMute) { ShowIcon(masterVolumeToggleImg.Get(), isMute); }

void SettingsWindowController::BGMVolumeUIChange(bool isMute) {
  ShowIcon(bgmVolumeToggleImg.Get(), isMute);
  ShowFill(bgmFillImg.Get(), isMute);
}

void SettingsWindowController::SFXVolumeUIChange(bool isMute) {
  ShowIcon(sfxVolumeToggleImg.Get(), isMute);
  ShowFill(sfxFillImg.Get(), isMute);
}

void SettingsWindowController::ShowIcon(engine::Image* icon, bool isMute) const {
  if (icon != nullptr) icon->sprite = isMute ? volumeOffIcon : volumeOnIcon;
}

void SettingsWindowController::ShowFill(engine::Image* fill, bool isMute) const {
  if (fill != nullptr) fill->sprite = isMute ? blackFillSprite : greenFillSprite;
}

void SettingsWindowController::LanguageToggle(bool selected) {
  // The toggle being switched off is ignored, so a switch from one language to another is handled
  // once.
  if (!selected) return;
  engine::ToggleGroup* group = toggleGroup.Get();
  engine::Toggle* active = group != nullptr ? group->GetFirstActiveToggle() : nullptr;
  if (active == nullptr) return;
  const std::string& name = active->gameObject().name;
  // The last character of the active toggle's name carries the language number, so a name ending
  // in "1" selects 1. Renaming these toggles in the scene can break the choice; a name without a
  // final digit does nothing.
  if (name.empty() || name.back() < '0' || name.back() > '9') return;
  LanguageChange(name.back() - '0');
}

void SettingsWindowController::LanguageChange(int lang) {
  LocalizationManager* localization = LocalizationManager::instance;
  // Choosing the current language again plays no sound, reloads nothing and raises no event.
  if (localization == nullptr || lang == ToInt(localization->selectedLanguage)) return;
  PlaySfx("Pop sounds_3");
  localization->selectedLanguage = static_cast<Language>(lang);
  if (lang == ToInt(Language::English) || lang == ToInt(Language::Korean)) {
    localization->LoadLocalizedText(localization->selectedLanguage);
  } else {
    engine::Log::Error("예외케이스발생");
  }
  // Raised after the table load, so listeners that look up texts get the new language. An unknown
  // number is logged and keeps the old table, but still raises the event.
  languageChangeDelegateChain.Invoke();
}

void SettingsWindowController::LoadLanguageSetting() {
  LocalizationManager* localization = LocalizationManager::instance;
  if (localization == nullptr) return;
  const engine::KeyValueFile settings(GetEngine().Services().Platform().PersistentDataPath(), SETTING_FILE);
  int32_t stored = 0;
  if (settings.TryRead(LANGUAGE_KEY, stored)) {
    // Set before the toggle is switched on: should that call lead to LanguageChange, the languages
    // already match and it returns early.
    localization->selectedLanguage = static_cast<Language>(stored);
    if (stored == ToInt(Language::Korean) && koreanToggle) koreanToggle->isOn(true);
    if (stored == ToInt(Language::English) && englishToggle) englishToggle->isOn(true);
  } else {
    // With nothing stored English is chosen, but the choice is not written to the file here.
    localization->selectedLanguage = Language::English;
    if (englishToggle) englishToggle->isOn(true);
  }
  localization->LoadLocalizedText(localization->selectedLanguage);
}

void SettingsWindowController::SaveLanguageSetting() {
  if (LocalizationManager::instance == nullptr) return;
  engine::KeyValueFile settings(GetEngine().Services().Platform().PersistentDataPath(), SETTING_FILE);
  WriteLanguageSetting(settings);
  settings.Save();
}

// Only writes into the caller's settings object; the caller must save it, and can add other values
// first.
void SettingsWindowController::WriteLanguageSetting(engine::KeyValueFile& settings) const {
  if (const LocalizationManager* localization = LocalizationManager::instance) {
    settings.Write(LANGUAGE_KEY, ToInt(localization->selectedLanguage));
  }
}

void SettingsWindowController::CreditBtnToggle() {
  if (creditIsOn) {
    ShutCredit();
  } else {
    OpenCredit();
  }
}

void SettingsWindowController::CloseCredit() {
  if (creditIsOn) CreditBtnToggle();
}

void SettingsWindowController::OpenCredit() {
  PlaySfx("Swish");
  FadeImage(coverImg.Get(), 1.0f);
  if (engine::Image* cover = coverImg.Get()) cover->raycastTarget = true;
  // Decides what the next CreditBtnToggle does and lets CloseCredit skip credits that are already
  // shut.
  creditIsOn = true;
  FadeLicense(1.0f);
  BounceNote(noteImgL.Get(), 0.0f);
  BounceNote(noteImgR.Get(), kNoteRDelay);
  PulseBackground(bgImgA.Get(), 0.0f);
  PulseBackground(bgImgB.Get(), kPulseBDelay);
  for (engine::Animator* animator : {characterAnimator.Get(), enemyAnimator.Get()}) {
    if (animator != nullptr) animator->enabled(true);
  }
  FadeImage(characterSprite.Get(), 1.0f);
  FadeImage(enemySprite.Get(), 1.0f);
}

void SettingsWindowController::ShutCredit() {
  PlaySfx("Swoosh");
  FadeImage(coverImg.Get(), 0.0f);
  if (engine::Image* cover = coverImg.Get()) cover->raycastTarget = false;
  creditIsOn = false;
  FadeLicense(0.0f);
  engine::TweenManager& tweens = GetEngine().Tweens();
  for (engine::RectTransform* note : {noteImgL.Get(), noteImgR.Get()}) {
    if (note == nullptr) continue;
    // The bounce loops forever, so it must be killed before the height is reset, or its next step
    // would overwrite the 0. The reset matters too: BounceNote aims 6 above the current height, so
    // a note left at 4 would next bounce between 4 and 10.
    tweens.KillTarget(note);
    note->anchoredPosition = {note->anchoredPosition.x, 0};
  }
  for (engine::RectTransform* background : {bgImgA.Get(), bgImgB.Get()}) {
    if (background == nullptr) continue;
    tweens.KillTarget(background);
    // Full size is restored because the pulse may be stopped anywhere down to 0, and the next
    // pulse starts from the scale it finds.
    background->gameObject().transform.localScale = engine::Vector3::One();
  }
  for (engine::Animator* animator : {characterAnimator.Get(), enemyAnimator.Get()}) {
    if (animator != nullptr) animator->enabled(false);
  }
  FadeImage(characterSprite.Get(), 0.0f);
  FadeImage(enemySprite.Get(), 0.0f);
}

void SettingsWindowController::FadeImage(engine::Image* image, float alpha) {
  if (image == nullptr) return;
  // Ends a fade still running on this image, so two do not pull its alpha opposite ways. The new
  // fade starts from the present alpha: credits shut at 0.4 fade from 0.4 to 0.
  GetEngine().Tweens().KillTarget(image);
  GetEngine()
      .Tweens()
      .To<float>([image] { return image->color.a; }, [image](float a) { image->color.a = a; }, alpha,
                 CREDIT_FADE_SECONDS)
      .SetTarget(image, image->AliveToken());
}

void SettingsWindowController::FadeLicense(float alpha) {
  engine::CanvasGroup* license = licenseCanvasGroup.Get();
  if (license == nullptr) return;
  const bool shown = alpha > 0;
  // Input switches at once rather than after the fade, so a closing page stops taking taps while
  // it is still visible.
  license->blocksRaycasts = shown;
  license->interactable = shown;
  GetEngine().Tweens().KillTarget(license);
  GetEngine()
      .Tweens()
      .To<float>([license] { return license->alpha; }, [license](float a) { license->alpha = a; }, alpha,
                 CREDIT_FADE_SECONDS)
      .SetTarget(license, license->AliveToken());
}

void SettingsWindowController::BounceNote(engine::RectTransform* note, float delay) {
  if (note == nullptr) return;
  const float top = note->anchoredPosition.y + kNoteRise;
  GetEngine()
      .Tweens()
      .To<float>([note] { return note->anchoredPosition.y; },
                 [note](float y) { note->anchoredPosition = {note->anchoredPosition.x, y}; }, top, kNoteLegSeconds)
      .SetTarget(note, note->AliveToken())
      .SetEase(engine::Ease::OutCirc)
      .SetLoops(-1, engine::LoopType::Yoyo)
      .SetDelay(delay);
}

void SettingsWindowController::PulseBackground(engine::RectTransform* background, float delay) {
  if (background == nullptr) return;
  // A reference, so the tween writes straight into the object's transform. All three axes take the
  // value read from x.
  engine::Vector3& scale = background->gameObject().transform.localScale;
  GetEngine()
      .Tweens()
      .To<float>([&scale] { return scale.x; }, [&scale](float s) { scale = {s, s, s}; }, 0.0f, kPulseLegSeconds)
      .SetTarget(background, background->AliveToken())
      .SetEase(engine::Ease::InOutQuint)
      .SetLoops(-1, engine::LoopType::Yoyo)
      .SetDelay(delay);
}

void SettingsWindowController::ColorBlindAidToggle(bool isOn) {
  // Stops a repeated value from rewriting the file and waking the listeners.
  if (colorBlindAid == isOn) return;
  engine::KeyValueFile settings(GetEngine().Services().Platform().PersistentDataPath(), SETTING_FILE);
  settings.Write(COLOR_BLIND_AID_KEY, isOn);
  settings.Save();
  SetColorBlindAid(isOn);
}

void SettingsWindowController::SetColorBlindAid(bool isOn) {
  colorBlindAid = isOn;
  // Raised even when the value is unchanged, so loading at Start informs listeners already
  // subscribed.
  colorBlindAidChanged.Invoke(isOn);
}

void SettingsWindowController::LoadColorBlindAid() {
  const engine::KeyValueFile settings(GetEngine().Services().Platform().PersistentDataPath(), SETTING_FILE);
  const bool isOn = settings.Read(COLOR_BLIND_AID_KEY, false);
  // Set without notifying, as the value has just come from the file and SetColorBlindAid announces
  // it below. A missing setting counts as off.
  if (engine::Toggle* toggle = colorBlindAidToggle.Get()) toggle->SetIsOnWithoutNotify(isOn);
  SetColorBlindAid(isOn);
}
