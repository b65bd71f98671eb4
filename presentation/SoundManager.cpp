/*
 * Turns clip names into sound and volume choices into mixer levels. Awake makes one instance
 * survive scene loads and builds four players and two clip dictionaries, which every later play or
 * stop relies on; Start then loads the stored volumes. Play and PlayAt meet in PlayPanned, which
 * looks the name up and picks the player by SoundType. Music and effects share one set of volume
 * steps, each described by a Channel, while the master mute has its own mixer level and leaves
 * theirs alone. The settings window is optional: without it the levels still change and just the
 * display steps are skipped.
 */
#include "presentation/SoundManager.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/CameraView.hpp"
#include "platform/render/DrawList.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/KeyValueFile.hpp"

SoundManager* SoundManager::instance = nullptr;

// A tenfold drop in volume costs 20 dB: 1 gives 0 dB, 0.1 gives -20 dB and 0.0001 gives -80 dB,
// the same level as MUTED_DB. Zero would give minus infinity, so the volume must stay above it.
float SoundManager::ToDecibels(float volume) { return 20.0f * std::log10(volume); }

void SoundManager::Awake() {
  if (instance != nullptr && instance != this) {
    // A second copy leaves before Init, so its player pointers stay null and the first copy's
    // players keep running.
    GetEngine().Destroy(&gameObject());
    return;
  }
  instance = this;
  GetEngine().DontDestroyOnLoad(gameObject());
  Init();
}

void SoundManager::Start() {
  // The check keeps a rejected copy from loading the settings a second time over the live ones.
  if (instance == this) LoadVolumeSetting();
}

void SoundManager::OnDestroy() {
  // A rejected copy is destroyed too, and that must not clear the pointer to the surviving
  // manager.
  if (instance == this) instance = nullptr;
}

void SoundManager::Init() {
  sfxAudioSource = &CreatePlayer(sfxAudioMixerGroup, false);
  randomizeSfxAudioSource = &CreatePlayer(radomizeSfxAudioMixerGroup, false);
  bgmAudioSource = &CreatePlayer(bgmAudioMixerGroup, true);
  ambientAudioSource = &CreatePlayer(ambientAudioMixerGroup, true);
  audioClipSFXDict = BuildDictionary(audioClipSFXArr);
  audioClipBGMDict = BuildDictionary(audioClipBGMArr);
}

engine::AudioSource& SoundManager::CreatePlayer(const std::string& group, bool loop) {
  auto& player = gameObject().AddComponent<engine::AudioSource>();
  player.outputAudioMixerGroup = group;
  player.loop = loop;
  return player;
}

SoundManager::ClipDictionary SoundManager::BuildDictionary(const ClipList& clips) {
  ClipDictionary dictionary;
  for (const auto& clip : clips) {
    // Null entries are skipped, and emplace keeps the first clip when two share a name.
    if (clip != nullptr) dictionary.emplace(clip->name, clip);
  }
  return dictionary;
}

void SoundManager::Play(const std::string& clipName, SoundType soundType) { PlayPanned(clipName, soundType, 0.0f); }

void SoundManager::PlayAt(const std::string& clipName, SoundType soundType, engine::Vector3 worldPosition) {
  PlayPanned(clipName, soundType, PanAt(worldPosition));
}

float SoundManager::PanAt(engine::Vector3 worldPosition) {
  const engine::Camera* camera = GetEngine().Render().MainCamera(GetEngine());
  if (camera == nullptr) return 0.0f;
  const engine::Vector2 canvas = engine::CameraView(*camera).WorldToCanvas({worldPosition.x, worldPosition.y});
  // Maps canvas x from 0..width to -1..1. A point a quarter of the way across gives 0.25 * 2 - 1 =
  // -0.5, so a pan of -0.4 after MAX_PAN; points outside the view are clamped to the edge.
  const float across = canvas.x / engine::DrawList::kCanvasWidth * 2.0f - 1.0f;
  return std::clamp(across, -1.0f, 1.0f) * MAX_PAN;
}

void SoundManager::PlayPanned(const std::string& clipName, SoundType soundType, float pan) {
  const auto sfx = audioClipSFXDict.find(clipName);
  const auto bgm = audioClipBGMDict.find(clipName);
  // The warning is for names in neither dictionary. A clip that exists but is asked for with the
  // wrong kind of SoundType plays nothing, without a message.
  if (sfx == audioClipSFXDict.end() && bgm == audioClipBGMDict.end()) {
    engine::Log::Warning(clipName + " is not Contained in audioClip***Dict");
    return;
  }
  const bool isSfx = sfx != audioClipSFXDict.end();
  const bool isBgm = bgm != audioClipBGMDict.end();
  switch (soundType) {
    case SoundType::SFX:
      if (!isSfx) break;
      // The pan stays on the shared player, so it is written before each shot; a centred effect
      // would otherwise inherit the place of the one before.
      sfxAudioSource->panStereo = pan;
      sfxAudioSource->PlayOneShot(sfx->second);
      break;
    case SoundType::RandomizeSFX:
      if (!isSfx) break;
      // A fresh pitch per shot, 0.8 to 1.2 by default, keeps a repeated effect from sounding
      // identical.
      randomizeSfxAudioSource->pitch = GetEngine().random.Range(lowPitchRange, highPitchRange);
      randomizeSfxAudioSource->panStereo = pan;
      randomizeSfxAudioSource->PlayOneShot(sfx->second);
      break;
    case SoundType::BGM:
      if (!isBgm) break;
      bgmAudioSource->clip = bgm->second;
      bgmAudioSource->Play();
      // Remembers the last music started; stopping it does not clear the name, and ambience leaves
      // it untouched.
      currentBgmName = clipName;
      break;
    case SoundType::Ambient:
      if (!isBgm) break;
      ambientAudioSource->clip = bgm->second;
      ambientAudioSource->Play();
      break;
  }
}

void SoundManager::Stop(SoundType soundType) {
  switch (soundType) {
    case SoundType::SFX:
      sfxAudioSource->Stop();
      break;
    case SoundType::RandomizeSFX:
      randomizeSfxAudioSource->Stop();
      break;
    case SoundType::BGM:
      bgmAudioSource->Stop();
      break;
    case SoundType::Ambient:
      ambientAudioSource->Stop();
      break;
  }
}

void SoundManager::StopAll() {
  for (SoundType type : {SoundType::SFX, SoundType::RandomizeSFX, SoundType::BGM, SoundType::Ambient}) Stop(type);
}

SoundManager::Channel SoundManager::Music() {
  // The Channel holds a reference to beforeBGMVolume, so a write through it changes the manager's
  // own field even though the steps take the Channel as const. The member pointers are applied to
  // whichever window is present at that moment.
  return {"BGMVolume", beforeBGMVolume, &SettingsWindowController::bgmMuteToggleClick,
          &SettingsWindowController::bgmVolumeSlider, &SettingsWindowController::BGMVolumeUIChange};
}

SoundManager::Channel SoundManager::Effects() {
  return {"SFXVolume", beforeSFXVolume, &SettingsWindowController::sfxMuteToggleClick,
          &SettingsWindowController::sfxVolumeSlider, &SettingsWindowController::SFXVolumeUIChange};
}

void SoundManager::SetLevel(const char* parameter, float decibels) { GetEngine().Audio().mixer.SetFloat(parameter, decibels); }

void SoundManager::ShowChannel(const Channel& channel, bool isMute) {
  if (SettingsWindowController* window = settingsWindowController.Get()) (window->*channel.uiChange)(isMute);
}

engine::Slider* SoundManager::SliderOf(const Channel& channel) const {
  SettingsWindowController* window = settingsWindowController.Get();
  return window != nullptr ? (window->*channel.slider).Get() : nullptr;
}

void SoundManager::BGMVolumeControl(float changeVolume) { VolumeControl(Music(), changeVolume); }
void SoundManager::SFXVolumeControl(float changeVolume) { VolumeControl(Effects(), changeVolume); }
void SoundManager::BGMVolumeMute(float beforeVolume) { VolumeMute(Music(), beforeVolume); }
void SoundManager::SFXVolumeMute(float beforeVolume) { VolumeMute(Effects(), beforeVolume); }
void SoundManager::BGMVolumeUnMute() { VolumeUnMute(Music()); }
void SoundManager::SFXVolumeUnMute() { VolumeUnMute(Effects()); }

void SoundManager::VolumeControl(const Channel& channel, float changeVolume) {
  if (const SettingsWindowController* window = settingsWindowController.Get()) {
    // While a mute toggle is being handled, slider moves come from code. Acting on them would
    // overwrite the remembered volume and the level that the toggle is setting.
    if (window->*channel.toggleClick || window->masterMuteToggleClick) return;
  }
  // The bottom of the slider means mute. The remembered volume becomes DEFAULT_VOL, so a later
  // unmute comes back at 0.1 (-20 dB) and not at silence.
  if (changeVolume == MIN_VOL) {
    channel.beforeVolume = DEFAULT_VOL;
    SetLevel(channel.parameter, MUTED_DB);
    ShowChannel(channel, true);
    return;
  }
  SetLevel(channel.parameter, ToDecibels(changeVolume));
  // Under a master mute the channel's level still follows the slider, but its icon and fill keep
  // the muted look.
  if (!masterIsMute) ShowChannel(channel, false);
}

void SoundManager::VolumeMute(const Channel& channel, float beforeVolume) {
  if (engine::Slider* slider = SliderOf(channel)) slider->value(MIN_VOL);
  // Stored after the slider has moved, so that a change action set off by the move cannot leave
  // DEFAULT_VOL in place of the caller's volume.
  channel.beforeVolume = beforeVolume;
  SetLevel(channel.parameter, MUTED_DB);
  ShowChannel(channel, true);
}

void SoundManager::VolumeUnMute(const Channel& channel) {
  // Unmuting to the slider's minimum would still be silent, so that value is replaced by the
  // default.
  if (channel.beforeVolume == MIN_VOL) channel.beforeVolume = DEFAULT_VOL;
  SetLevel(channel.parameter, ToDecibels(channel.beforeVolume));
  if (engine::Slider* slider = SliderOf(channel)) slider->value(channel.beforeVolume);
  if (!masterIsMute) ShowChannel(channel, false);
}

void SoundManager::MasterVolumeMute() {
  masterIsMute = true;
  // The channels' own levels, sliders and remembered volumes stay as they are; they are just shown
  // as muted.
  SetLevel("MasterVolume", MUTED_DB);
  if (SettingsWindowController* window = settingsWindowController.Get()) {
    window->MasterVolumeUIChange(true);
    window->BGMVolumeUIChange(true);
    window->SFXVolumeUIChange(true);
  }
}

void SoundManager::MasterVolumeUnMute() {
  masterIsMute = false;
  SetLevel("MasterVolume", 0.0f);
  if (beforeBGMVolume == MIN_VOL) beforeBGMVolume = DEFAULT_VOL;
  if (beforeSFXVolume == MIN_VOL) beforeSFXVolume = DEFAULT_VOL;
  if (SettingsWindowController* window = settingsWindowController.Get()) {
    window->MasterVolumeUIChange(false);
    window->BGMVolumeUIChange(false);
    window->SFXVolumeUIChange(false);
  }
}

// The file is outside input: a volume off the slider's range would be a gain of hundreds of
// decibels, or NaN.
float SoundManager::SliderVolume(const char* key, float volume) {
  const float clamped = std::isnan(volume) ? DEFAULT_VOL : std::clamp(volume, MIN_VOL, MAX_VOL);
  // NaN compares unequal to everything, so it reaches the warning as well.
  if (clamped != volume) {
    engine::Log::Warning(std::string(SETTING_FILE) + ": \"" + key + "\" " + std::to_string(volume) +
                         " is outside the slider's range; " + std::to_string(clamped) + " is used");
  }
  return clamped;
}

void SoundManager::LoadChannel(const Channel& channel, float storedVolume, bool stored, float defaultVolume) {
  const float volume = stored ? SliderVolume(channel.parameter, storedVolume) : defaultVolume;
  // A stored value at or below the minimum was clamped to exactly MIN_VOL, which makes the
  // equality test reliable: a stored 0 becomes 0.0001 and loads as muted, with 0.1 kept for the
  // unmute.
  const bool muted = stored && volume == MIN_VOL;
  if (muted) channel.beforeVolume = DEFAULT_VOL;
  if (engine::Slider* slider = SliderOf(channel)) slider->value(volume);
  SetLevel(channel.parameter, muted ? MUTED_DB : ToDecibels(volume));
  ShowChannel(channel, muted);
}

void SoundManager::LoadVolumeSetting() {
  const engine::KeyValueFile settings(GetEngine().Services().Platform().PersistentDataPath(), SETTING_FILE);
  float volume = 0.0f;
  const bool hasMusic = settings.TryRead("BGMVolume", volume);
  LoadChannel(Music(), volume, hasMusic, MAX_VOL);
  // A failed read may leave the music volume in the variable; hasEffects makes LoadChannel ignore
  // it and take 0.5, about -6 dB.
  const bool hasEffects = settings.TryRead("SFXVolume", volume);
  LoadChannel(Effects(), volume, hasEffects, 0.5f);

  bool isMute = false;
  masterIsMute = settings.TryRead("isMute", isMute) && isMute;
  // Comes after both channels are loaded, since their loading draws them by their own state and
  // the master mute must draw over that.
  if (masterIsMute) {
    MasterVolumeMute();
    return;
  }
  SetLevel("MasterVolume", 0.0f);
  if (SettingsWindowController* window = settingsWindowController.Get()) window->MasterVolumeUIChange(false);
}

void SoundManager::SaveVolumeSetting() {
  engine::KeyValueFile settings(GetEngine().Services().Platform().PersistentDataPath(), SETTING_FILE);
  WriteVolumeSetting(settings);
  settings.Save();
}

void SoundManager::WriteVolumeSetting(engine::KeyValueFile& settings) {
  settings.Write("isMute", masterIsMute);
  // The slider is the source of the stored volume, so a muted channel is written as MIN_VOL and
  // loads as muted again. Without a window or slider the key is not written.
  if (const engine::Slider* slider = SliderOf(Music())) settings.Write("BGMVolume", slider->value());
  if (const engine::Slider* slider = SliderOf(Effects())) settings.Write("SFXVolume", slider->value());
}
