#pragma once
#include <memory>
#include <string>

#include "platform/Component.hpp"
#include "platform/audio/AudioClip.hpp"

namespace engine {
class AudioSource;
}

/// Starts the title: has the loading screen load the main scene, and greets the player with a
/// bounce that follows the saved sound settings.
class LoadingTrigger : public engine::Component {
 public:
  static constexpr const char* MAIN_SCENE = "1 - Main Scene";
  static constexpr const char* SETTING_FILE = "SettingData.qsv";
  static constexpr float BOUNCE_DELAY = 0.25f;
  /// The level of a volume of 0.5, for a player who never set one.
  static constexpr float DEFAULT_SFX_DB = -6.0206003f;

  engine::AudioSource* sfxAudioSource = nullptr;
  /// The effects channel of the mixer; its parameter "SFXVolume" is the effects level.
  std::string sfxAudioMixerGroup = "SFX";
  std::shared_ptr<const engine::AudioClip> titleBoingSound;

  void Start() override;
  void PlayBounceSound();
};
