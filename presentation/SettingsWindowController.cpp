#include "presentation/SettingsWindowController.hpp"

#include "presentation/SoundManager.hpp"

void SettingsWindowController::MasterVolumeMuteToggle() {
  SoundManager* sound = SoundManager::instance;
  if (sound == nullptr) return;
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
