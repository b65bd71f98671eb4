/*
 * Hands the main scene to the loading screen and a quarter of a second later plays the bounce.
 * PlayBounceSound reads the saved settings at that moment and sets the mixer level from them
 * first; the mute flag skips only the clip, not the level.
 */
#include "gameflow/LoadingTrigger.hpp"

#include <cmath>

#include "gameflow/LoadingSceneUIController.hpp"
#include "platform/Engine.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/KeyValueFile.hpp"

namespace {
// The slider's muted position.
constexpr float kMutedVolume = 0.0001f;
}  // namespace

void LoadingTrigger::Start() {
  if (LoadingSceneUIController* screen = LoadingSceneUIController::Instance(GetEngine())) screen->LoadScene(MAIN_SCENE);
  Invoke("PlayBounceSound", BOUNCE_DELAY, [this] { PlayBounceSound(); });
}

void LoadingTrigger::PlayBounceSound() {
  const engine::KeyValueFile settings(GetEngine().Services().Platform().PersistentDataPath(), SETTING_FILE);
  const bool play = !settings.Read("isMute", false);
  float volume = 0;
  if (settings.TryRead("SFXVolume", volume)) {
    if (volume == kMutedVolume) return;
    // Converts linear volume to decibels: 0.5 gives about -6.02, matching DEFAULT_SFX_DB. The
    // lower bound keeps zero out of the logarithm.
    GetEngine().Audio().mixer.SetFloat("SFXVolume", 20.0f * std::log10(std::fmax(volume, kMutedVolume)));
  } else {
    GetEngine().Audio().mixer.SetFloat("SFXVolume", DEFAULT_SFX_DB);
  }
  if (play && sfxAudioSource != nullptr && titleBoingSound) sfxAudioSource->PlayOneShot(titleBoingSound);
}
