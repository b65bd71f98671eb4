/*
 * Asks the loading screen for the main scene as soon as the title starts and plays one bounce
 * after a short delay. The settings file is read only when the bounce is due, so the volume and
 * mute state saved by then apply.
 */
#include "gameflow/LoadingTrigger.hpp"

#include "gameflow/LoadingSceneUIController.hpp"
#include "platform/Engine.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/KeyValueFile.hpp"
#include "presentation/SoundManager.hpp"

void LoadingTrigger::Start() {
  if (LoadingSceneUIController* screen = LoadingSceneUIController::Instance(GetEngine())) screen->LoadScene(MAIN_SCENE);
  Invoke("PlayBounceSound", BOUNCE_DELAY, [this] { PlayBounceSound(); });
}

void LoadingTrigger::PlayBounceSound() {
  const engine::KeyValueFile settings(GetEngine().Services().Platform().PersistentDataPath(), SETTING_FILE);
  const bool play = !settings.Read("isMute", false);
  float stored = 0;
  if (settings.TryRead("SFXVolume", stored)) {
    // The main scene reads the same value onto the slider's range; the title must not be louder.
    const float volume = SoundManager::SliderVolume("SFXVolume", stored);
    // At the slider's minimum no bounce plays and the mixer keeps the level it had.
    if (volume == SoundManager::MIN_VOL) return;
    GetEngine().Audio().mixer.SetFloat("SFXVolume", SoundManager::ToDecibels(volume));
  } else {
    GetEngine().Audio().mixer.SetFloat("SFXVolume", DEFAULT_SFX_DB);
  }
  // Mute only withholds the clip; the mixer's level has been set by then.
  if (play && sfxAudioSource != nullptr && titleBoingSound) sfxAudioSource->PlayOneShot(titleBoingSound);
}
