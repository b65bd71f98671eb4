#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Enums.hpp"
#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "presentation/SettingsWindowController.hpp"

/// Plays every sound of the game by clip name on one player per SoundType, and keeps the mixer's
/// "MasterVolume", "BGMVolume" and "SFXVolume" levels in step with the settings window and the
/// settings file. Survives scene loads; a second copy removes itself.
class SoundManager : public engine::Component {
 public:
  using ClipList = std::vector<std::shared_ptr<const engine::AudioClip>>;
  using ClipDictionary = std::unordered_map<std::string, std::shared_ptr<const engine::AudioClip>>;

  static constexpr float MIN_VOL = 0.0001f;
  static constexpr float MAX_VOL = 1.0f;
  static constexpr float DEFAULT_VOL = 0.1f;
  static constexpr float MUTED_DB = -80.0f;
  static constexpr const char* SETTING_FILE = "SettingData.qsv";
  /// The farthest to a side an effect is placed, at the edge of the view and beyond.
  static constexpr float MAX_PAN = 0.8f;

  static SoundManager* instance;

  engine::AudioSource* sfxAudioSource = nullptr;
  engine::AudioSource* randomizeSfxAudioSource = nullptr;
  engine::AudioSource* bgmAudioSource = nullptr;
  engine::AudioSource* ambientAudioSource = nullptr;

  // Mixer groups by name; the master group carries "MasterVolume".
  std::string masterAudioMixerGroup = "Master";
  std::string sfxAudioMixerGroup = "SFX";
  std::string radomizeSfxAudioMixerGroup = "SFX";
  std::string bgmAudioMixerGroup = "BGM";
  std::string ambientAudioMixerGroup = "Ambient";

  float lowPitchRange = 0.8f;
  float highPitchRange = 1.2f;

  ClipList audioClipSFXArr;
  ClipList audioClipBGMArr;
  ClipDictionary audioClipSFXDict;
  ClipDictionary audioClipBGMDict;

  engine::WeakRef<SettingsWindowController> settingsWindowController;

  std::string currentBgmName;
  bool masterIsMute = false;
  float beforeBGMVolume = 1.0f;
  float beforeSFXVolume = 1.0f;

  /// The mixer level of a slider value: 20 x log10(v) dB.
  static float ToDecibels(float volume);
  /// A stored volume brought onto the slider's range (NaN gives the default), with a warning
  /// naming `key` when it was off.
  static float SliderVolume(const char* key, float volume);

  /// Plays a clip by name; effects go centred, as the screens' own sounds should.
  void Play(const std::string& clipName, SoundType soundType);
  /// Plays an effect placed between the speakers where `worldPosition` shows across the main
  /// camera's view; music and ambience ignore the place.
  void PlayAt(const std::string& clipName, SoundType soundType, engine::Vector3 worldPosition);
  /// The pan of a world point: -MAX_PAN at the view's left edge, MAX_PAN at its right, 0 without a camera.
  float PanAt(engine::Vector3 worldPosition);
  void Stop(SoundType soundType);
  void StopAll();

  /// Value-change actions of the music and effects sliders.
  void BGMVolumeControl(float changeVolume);
  void SFXVolumeControl(float changeVolume);

  void MasterVolumeMute();
  void MasterVolumeUnMute();
  void BGMVolumeMute(float beforeVolume);
  void BGMVolumeUnMute();
  void SFXVolumeMute(float beforeVolume);
  void SFXVolumeUnMute();

  void LoadVolumeSetting();
  void SaveVolumeSetting();
  /// Puts the volumes into an open settings file, which the caller saves.
  void WriteVolumeSetting(engine::KeyValueFile& settings);

  void TestBGM() { Play("01", SoundType::BGM); }
  void TestSFX() { Play("UI_Synth_02", SoundType::SFX); }
  void TestRadomizeSFX() { Play("UI_Synth_02", SoundType::RandomizeSFX); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  /// One channel (music or effects) seen through the same steps.
  struct Channel {
    const char* parameter;
    float& beforeVolume;
    bool SettingsWindowController::*toggleClick;
    engine::WeakRef<engine::Slider> SettingsWindowController::*slider;
    void (SettingsWindowController::*uiChange)(bool);
  };
  Channel Music();
  Channel Effects();

  void Init();
  void PlayPanned(const std::string& clipName, SoundType soundType, float pan);
  engine::AudioSource& CreatePlayer(const std::string& group, bool loop);
  static ClipDictionary BuildDictionary(const ClipList& clips);
  void SetLevel(const char* parameter, float decibels);
  void ShowChannel(const Channel& channel, bool isMute);
  engine::Slider* SliderOf(const Channel& channel) const;
  void VolumeControl(const Channel& channel, float changeVolume);
  void VolumeMute(const Channel& channel, float beforeVolume);
  void VolumeUnMute(const Channel& channel);
  void LoadChannel(const Channel& channel, float storedVolume, bool stored, float defaultVolume);
};
