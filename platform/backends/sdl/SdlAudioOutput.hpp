#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AudioSystem;

/// Plays the engine's mix on an SDL audio device (44100 Hz, stereo, float). Fed from the main
/// loop each frame through SDL's queue, which is kept a few frames long so sound follows the game
/// closely. Without a device it logs a warning once and the game goes on silent.
class SdlAudioOutput {
 public:
  /// Frames of the game loop the device queue aims to hold.
  static constexpr int TARGET_QUEUED_GAME_FRAMES = 3;
  /// Beyond this many game frames queued, new samples are dropped rather than adding latency.
  static constexpr int MAX_QUEUED_GAME_FRAMES = 6;

  SdlAudioOutput() = default;
  ~SdlAudioOutput();
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  /// Opens the default device, through the named SDL audio driver when one is given; false (with
  /// a warning) when there is none.
  bool Init(const std::string& driverName = {});
  /// Moves the mixed samples of the frame into the device queue; drains them silently when closed.
  void Pump(AudioSystem& audio);
  /// Closes the device; safe to call twice.
  void Shutdown();

  bool IsOpen() const { return device_ != 0; }
  /// Stereo frames waiting in the device queue.
  size_t QueuedFrames() const;

 private:
  void Queue(const float* samples, size_t frames);

  uint32_t device_ = 0;
  bool subsystemStarted_ = false;
  std::vector<float> pending_;
};

}  // namespace engine
