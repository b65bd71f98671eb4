/*
 * Forwards a source's playback calls to the engine's AudioSystem, which holds the voices, while
 * the source holds the settings. Starting a sound needs an enabled source; stopping and asking do
 * not.
 */
#include "platform/audio/AudioSource.hpp"

#include <string>
#include <utility>

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/audio/AudioSystem.hpp"

namespace engine {

void AudioSource::Play() {
  // A missing clip is passed over silently here, whereas PlayOneShot logs a warning.
  if (clip == nullptr || !CanPlay("Play")) return;
  // False marks the main voice, which replaces the previous one; PlayOneShot passes true and so
  // overlaps.
  System().StartVoice(*this, clip, 1.0f, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShotClip, float volumeScale) {
  if (oneShotClip == nullptr) {
    Log::Warning("AudioSource '" + gameObject().name + "': PlayOneShot without a clip");
    return;
  }
  if (!CanPlay("PlayOneShot")) return;
  System().StartVoice(*this, std::move(oneShotClip), volumeScale, true);
}

void AudioSource::Stop() { System().StopVoices(*this); }

bool AudioSource::isPlaying() const { return System().IsPlaying(*this); }

float AudioSource::time() const { return System().PlaybackTime(*this); }

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

AudioSystem& AudioSource::System() const { return GetEngine().Audio(); }

bool AudioSource::CanPlay(const char* what) const {
  if (IsActiveAndEnabled()) return true;
  Log::Warning("AudioSource '" + gameObject().name + "': " + what + " on a disabled source plays nothing");
  return false;
}

}  // namespace engine
