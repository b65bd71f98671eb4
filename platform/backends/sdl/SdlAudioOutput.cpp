#include "platform/backends/sdl/SdlAudioOutput.hpp"

#include <SDL.h>

#include <algorithm>

#include "platform/Log.hpp"
#include "platform/Time.hpp"
#include "platform/audio/AudioSystem.hpp"

namespace engine {

namespace {

constexpr int CHANNELS = AudioSystem::OUTPUT_CHANNELS;
constexpr size_t GAME_FRAME_SAMPLES =
    static_cast<size_t>(AudioSystem::OUTPUT_FREQUENCY * static_cast<double>(Time::fixedDeltaTime) + 0.5);
constexpr size_t TARGET_FRAMES = GAME_FRAME_SAMPLES * SdlAudioOutput::TARGET_QUEUED_GAME_FRAMES;
constexpr size_t MAX_FRAMES = GAME_FRAME_SAMPLES * SdlAudioOutput::MAX_QUEUED_GAME_FRAMES;

}  // namespace

SdlAudioOutput::~SdlAudioOutput() { Shutdown(); }

bool SdlAudioOutput::Init(const std::string& driverName) {
  if (IsOpen()) return true;
  const char* previous = SDL_GetHint(SDL_HINT_AUDIODRIVER);
  const std::string previousDriver = previous != nullptr ? previous : "";
  // Override priority: a driver named in the environment would otherwise win over the caller's.
  if (!driverName.empty()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driverName.c_str(), SDL_HINT_OVERRIDE);
  const int started = SDL_InitSubSystem(SDL_INIT_AUDIO);
  if (!driverName.empty()) {
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (previous != nullptr) SDL_SetHint(SDL_HINT_AUDIODRIVER, previousDriver.c_str());
  }
  if (started != 0) {
    Log::Warning(std::string("No audio: ") + SDL_GetError() + "; the game plays silent");
    return false;
  }
  subsystemStarted_ = true;
  SDL_AudioSpec want{};
  want.freq = AudioSystem::OUTPUT_FREQUENCY;
  want.format = AUDIO_F32SYS;
  want.channels = CHANNELS;
  want.samples = 512;
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts to whatever the hardware wants, so our mix format holds.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    Log::Warning(std::string("No audio device: ") + SDL_GetError() + "; the game plays silent");
    Shutdown();
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioOutput::Pump(AudioSystem& audio) {
  pending_.clear();
  const size_t frames = audio.TakeMixedSamples(pending_);
  if (!IsOpen()) return;
  const size_t queued = QueuedFrames();
  if (queued == 0) {
    // The device ran dry (first frame, or the loop stalled): pad with silence so the next
    // frames arrive before it empties again.
    const std::vector<float> silence((TARGET_FRAMES - std::min(TARGET_FRAMES, frames)) * CHANNELS, 0.0f);
    Queue(silence.data(), silence.size() / CHANNELS);
  }
  // When the game runs ahead of the device, keep the newest samples and drop the rest.
  const size_t room = MAX_FRAMES - std::min(MAX_FRAMES, QueuedFrames());
  const size_t kept = std::min(frames, room);
  Queue(pending_.data() + (frames - kept) * CHANNELS, kept);
}

void SdlAudioOutput::Shutdown() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (subsystemStarted_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemStarted_ = false;
  }
}

size_t SdlAudioOutput::QueuedFrames() const {
  if (!IsOpen()) return 0;
  return SDL_GetQueuedAudioSize(device_) / (sizeof(float) * CHANNELS);
}

void SdlAudioOutput::Queue(const float* samples, size_t frames) {
  if (frames == 0) return;
  const auto bytes = static_cast<Uint32>(frames * CHANNELS * sizeof(float));
  if (SDL_QueueAudio(device_, samples, bytes) != 0) Log::Warning(std::string("Audio queue: ") + SDL_GetError());
}

}  // namespace engine
