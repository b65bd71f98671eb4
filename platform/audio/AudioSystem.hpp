#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "platform/audio/PeakLimiter.hpp"

namespace engine {

class AudioSource;

/// Clips by name, the mixer, and the voices that sources start. `Update` advances every voice by
/// real time; while an output listens (a device, a recorder: `AttachOutput`) it also mixes them,
/// each placed by its source's pan, into interleaved stereo float samples that pass a peak limiter
/// after every volume, so that no setting can clip, and that the output takes with
/// `TakeMixedSamples`. Without a listener nothing is mixed and the voices still end on time.
class AudioSystem {
 public:
  static constexpr int OUTPUT_FREQUENCY = 44100;
  static constexpr int OUTPUT_CHANNELS = 2;

  AudioSystem() = default;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  AudioMixer mixer;
  /// Beyond this many voices the oldest one is cut to make room.
  int maxVoices = 64;
  /// Mixed samples kept for the output; older ones are dropped when nobody takes them.
  float maxBufferedSeconds = 0.5f;
  /// Hears each mix as it is made (stereo, interleaved), beside any output: a recorder listens here.
  std::function<void(const std::vector<float>& mix)> mixListener;

  /// Registers a clip under its name, replacing one of the same name.
  std::shared_ptr<const AudioClip> AddClip(AudioClip clip);
  /// The clip of that name, or null.
  std::shared_ptr<const AudioClip> FindClip(std::string_view name) const;
  size_t ClipCount() const { return clips_.size(); }
  /// Every clip name, sorted.
  std::vector<std::string> ClipNames() const;

  /// Advances playback by `unscaledDeltaTime` seconds and appends the mix of that time.
  void Update(float unscaledDeltaTime);
  /// Moves the mixed samples (left, right, left, ...) to the end of `out`; returns the frames moved.
  size_t TakeMixedSamples(std::vector<float>& out);
  /// An output starts or stops listening; the mix runs while at least one listens.
  void AttachOutput() { ++listeners_; }
  void DetachOutput();
  bool Mixing() const { return listeners_ > 0; }
  int VoiceCount() const { return static_cast<int>(voices_.size()); }
  const PeakLimiter& Limiter() const { return limiter_; }

 private:
  friend class AudioSource;

  struct Voice {
    const AudioSource* source = nullptr;
    std::weak_ptr<bool> alive;
    std::shared_ptr<const AudioClip> clip;
    double position = 0;  // in clip frames
    float volumeScale = 1;
    float pitch = 1;  // one-shots keep theirs (and their pan); the main voice follows the source
    float pan = 0;
    float lastGain = -1;  // gain at the end of the previous mix; -1 before the first
    bool oneShot = false;
    bool finished = false;
  };

  void StartVoice(const AudioSource& source, std::shared_ptr<const AudioClip> clip, float volumeScale, bool oneShot);
  void StopMainVoice(const AudioSource& source);
  void StopVoices(const AudioSource& source);
  bool IsPlaying(const AudioSource& source) const;
  float PlaybackTime(const AudioSource& source) const;

  void MixVoice(Voice& voice, std::vector<float>& mix, size_t frames) const;
  /// Moves the voice on by `frames` output frames without producing samples.
  void AdvanceVoice(Voice& voice, size_t frames) const;
  float TargetGain(const Voice& voice) const;
  void AppendOutput(const std::vector<float>& mix);

  std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips_;
  std::vector<Voice> voices_;
  std::vector<float> mix_;
  PeakLimiter limiter_;
  // The output is a ring of the newest samples: `outputSize_` of them, starting at `outputStart_`.
  std::vector<float> output_;
  size_t outputStart_ = 0;
  size_t outputSize_ = 0;
  double pendingFrames_ = 0;
  int listeners_ = 0;
};

}  // namespace engine
