#pragma once
#include <memory>

#include "platform/Component.hpp"
#include "platform/render/Texture.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Slider.hpp"

/// The settings window's volume controls: two sliders in [0.0001, 1] driving SoundManager, three
/// mute toggles, and the icons and slider fills that show each channel's mute state.
class SettingsWindowController : public engine::Component {
 public:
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

  void MasterVolumeMuteToggle();
  void BGMVolumeMuteToggle();
  void SFXVolumeMuteToggle();

  void MasterVolumeUIChange(bool isMute);
  void BGMVolumeUIChange(bool isMute);
  void SFXVolumeUIChange(bool isMute);

 private:
  void ShowIcon(engine::Image* icon, bool isMute) const;
  void ShowFill(engine::Image* fill, bool isMute) const;
};
