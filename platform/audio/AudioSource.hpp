#pragma once
#include <memory>
#include <string>

#include "platform/Component.hpp"
#include "platform/audio/AudioClip.hpp"

namespace engine {

class AudioSystem;

/// A player on an object. `Play` runs its clip (looping when asked); `PlayOneShot` adds an
/// overlapping voice that keeps the pitch and pan it started with. Volume and mute act on every voice of
/// the source at once. Disabling or destroying the source stops it.
class AudioSource : public Component {
 public:
  std::shared_ptr<const AudioClip> clip;
  /// Name of the mixer group this source plays through; empty or unknown: "Master".
  std::string outputAudioMixerGroup;
  float volume = 1.0f;  ///< linear, 0..1
  float pitch = 1.0f;   ///< playback speed; 2 plays an octave up in half the time
  float panStereo = 0.0f;  ///< place between the speakers: -1 left, 0 centre, 1 right
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;

  /// Plays `clip` from its start, replacing what `Play` started before; one-shots go on.
  void Play();
  /// Plays `oneShotClip` once over whatever else plays, at `volume` x `volumeScale`.
  void PlayOneShot(std::shared_ptr<const AudioClip> oneShotClip, float volumeScale = 1.0f);
  /// Stops every voice of this source, one-shots included.
  void Stop();
  /// True while any voice of this source plays.
  bool isPlaying() const;
  /// Seconds into the clip that `Play` started; 0 when it is not playing.
  float time() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  AudioSystem& System() const;
  bool CanPlay(const char* what) const;
};

}  // namespace engine
