/*
 * Keeps clips by name and plays the voices that sources start, turning elapsed time into output
 * frames. Update either mixes each live voice into mix_ or merely moves it on, drops the finished
 * ones, and sends the mix through the limiter to mixListener and the output ring. MixVoice and
 * AdvanceVoice have to agree on step, looping and ending, so that a sound lasts as long with a
 * listener as without. voices_ stays ordered from oldest to newest, and a voice's raw source
 * pointer is followed only after Update has checked its alive token.
 */
#include "platform/audio/AudioSystem.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/audio/AudioSource.hpp"
#include "platform/audio/PanLaw.hpp"

namespace engine {

namespace {

// A destroyed source's address can be reused by a new one; its alive token cannot.
bool Owns(const auto& voice, const AudioSource& source) { return voice.alive.lock() == source.AliveToken(); }

}  // namespace

std::shared_ptr<const AudioClip> AudioSystem::AddClip(AudioClip clip) {
  auto shared = std::make_shared<const AudioClip>(std::move(clip));
  // The name is read from the shared clip because the parameter has been moved from. Voices still
  // playing a replaced clip hold their own pointer to it.
  clips_[shared->name] = shared;
  return shared;
}

std::shared_ptr<const AudioClip> AudioSystem::FindClip(std::string_view name) const {
  const auto it = clips_.find(std::string(name));
  return it != clips_.end() ? it->second : nullptr;
}

void AudioSystem::Update(float unscaledDeltaTime) {
  pendingFrames_ += std::max(0.0f, unscaledDeltaTime) * static_cast<double>(OUTPUT_FREQUENCY);
  // Only whole frames are made and the fraction waits for the next call: 0.016 s is 705.6 frames,
  // so 705 are made now and 706 next time. Without the carry, playback would fall behind real
  // time.
  const auto frames = static_cast<size_t>(pendingFrames_);
  pendingFrames_ -= static_cast<double>(frames);
  const bool mixing = Mixing();
  if (mixing) mix_.assign(frames * OUTPUT_CHANNELS, 0.0f);
  for (Voice& voice : voices_) {
    // Has to come before the voice is mixed or advanced, since both follow voice.source, which
    // dangles once the source is gone.
    if (voice.alive.expired() || !*voice.alive.lock()) voice.finished = true;
    if (voice.finished) continue;
    if (mixing) {
      MixVoice(voice, mix_, frames);
    } else {
      AdvanceVoice(voice, frames);
    }
  }
  // Erased after the loop, as erasing inside it would invalidate the iteration.
  std::erase_if(voices_, [](const Voice& v) { return v.finished; });
  if (!mixing) return;
  limiter_.Process(mix_);
  if (mixListener) mixListener(mix_);
  AppendOutput(mix_);
}

void AudioSystem::DetachOutput() {
  // A detach without an attach is ignored; a negative count would swallow the next AttachOutput.
  if (listeners_ > 0) --listeners_;
}

std::vector<std::string> AudioSystem::ClipNames() const {
  std::vector<std::string> names;
  names.reserve(clips_.size());
  for (const auto& entry : clips_) names.push_back(entry.first);
  std::sort(names.begin(), names.end());
  return names;
}

size_t AudioSystem::TakeMixedSamples(std::vector<float>& out) {
  // The ring is copied in two parts: up to the end of its storage, then what wrapped to the front.
  // With 8 slots, a start of 6 and 4 samples held, 2 come from the end and 2 from the front.
  const size_t firstPart = std::min(outputSize_, output_.size() - outputStart_);
  out.insert(out.end(), output_.begin() + static_cast<std::ptrdiff_t>(outputStart_),
             output_.begin() + static_cast<std::ptrdiff_t>(outputStart_ + firstPart));
  out.insert(out.end(), output_.begin(), output_.begin() + static_cast<std::ptrdiff_t>(outputSize_ - firstPart));
  const size_t frames = outputSize_ / OUTPUT_CHANNELS;
  outputStart_ = 0;
  outputSize_ = 0;
  return frames;
}

void AudioSystem::StartVoice(const AudioSource& source, std::shared_ptr<const AudioClip> clip, float volumeScale,
                             bool oneShot) {
  // Done before the limit is tested, so that a source restarting its own clip does not cost
  // another voice its place.
  if (!oneShot) StopMainVoice(source);
  // A limit of at least 1 guarantees that there is a first voice to erase, even when maxVoices is
  // zero or negative.
  if (static_cast<int>(voices_.size()) >= std::max(1, maxVoices)) voices_.erase(voices_.begin());
  Voice voice;
  voice.source = &source;
  voice.alive = source.AliveToken();
  voice.clip = std::move(clip);
  voice.volumeScale = volumeScale;
  voice.pitch = source.pitch;
  voice.pan = source.panStereo;
  voice.oneShot = oneShot;
  voices_.push_back(std::move(voice));
}

void AudioSystem::StopMainVoice(const AudioSource& source) {
  std::erase_if(voices_, [&](const Voice& v) { return Owns(v, source) && !v.oneShot; });
}

void AudioSystem::StopVoices(const AudioSource& source) {
  std::erase_if(voices_, [&](const Voice& v) { return Owns(v, source); });
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
  return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return Owns(v, source); });
}

float AudioSystem::PlaybackTime(const AudioSource& source) const {
  for (const Voice& v : voices_) {
    if (Owns(v, source) && !v.oneShot && v.clip->frequency > 0) {
      // The position counts clip frames, so this is time within the clip: at pitch 2 it runs twice
      // as fast as the clock.
      return static_cast<float>(v.position / v.clip->frequency);
    }
  }
  return 0.0f;
}

float AudioSystem::TargetGain(const Voice& voice) const {
  const AudioSource& source = *voice.source;
  if (source.mute) return 0.0f;
  // The volume is held to 0..1 but volumeScale only from below, so a one-shot may play louder than
  // its source's volume.
  const float sourceGain = std::clamp(source.volume, 0.0f, 1.0f) * std::max(0.0f, voice.volumeScale);
  return sourceGain * mixer.Gain(mixer.FindGroup(source.outputAudioMixerGroup));
}

// Adds the voice to the mix, resampling by linear interpolation. The position moves in fractions
// of a clip frame: a 22050 Hz clip at pitch 1 has a step of 0.5, so every clip frame is followed
// by a value halfway to the next. The main voice reads pitch, pan and loop from its source at each
// call; a one-shot keeps its own pitch and pan and does not loop.
void AudioSystem::MixVoice(Voice& voice, std::vector<float>& mix, size_t frames) const {
  const AudioSource& source = *voice.source;
  const std::vector<float>& samples = voice.clip->samples;
  const auto clipFrames = static_cast<size_t>(voice.clip->FrameCount());
  const auto count = static_cast<double>(clipFrames);
  // A mono clip reads its one channel for both sides; a stereo one its own left and right.
  const size_t stride = voice.clip->channels > 1 ? 2 : 1;
  const size_t rightOffset = stride - 1;
  const bool looping = !voice.oneShot && source.loop;
  const float pitch = std::max(0.0f, voice.oneShot ? voice.pitch : source.pitch);
  const double step = pitch * voice.clip->frequency / static_cast<double>(OUTPUT_FREQUENCY);
  const PanLaw pan = PanLaw::At(voice.oneShot ? voice.pan : source.panStereo);
  // An empty clip has nothing to read and would make fmod divide by zero. When looping, its voice
  // stays, so the source still counts as playing.
  if (clipFrames == 0) {
    voice.finished = !looping;
    return;
  }
  // The gain glides across the chunk so that volume changes do not click.
  const float target = TargetGain(voice);
  // A negative lastGain means there is no earlier mix to glide from, so the voice starts at its
  // target.
  const float start = voice.lastGain < 0 ? target : voice.lastGain;
  const float slope = frames > 0 ? (target - start) / static_cast<float>(frames) : 0.0f;
  voice.lastGain = target;
  const auto at = [&](size_t frame, size_t channel) {
    if (frame < clipFrames) return samples[frame * stride + channel];
    // The frame after the last is the first again when looping, so the seam is interpolated too;
    // otherwise the clip runs out into silence.
    return looping ? samples[channel] : 0.0f;
  };
  for (size_t i = 0; i < frames; ++i) {
    const auto index = static_cast<size_t>(voice.position);
    const float frac = static_cast<float>(voice.position - static_cast<double>(index));
    // Counting from i + 1 lands the last frame on the target, where the next chunk starts: from 0
    // to 1 over 4 frames gives 0.25, 0.5, 0.75, 1.
    const float gain = start + slope * static_cast<float>(i + 1);
    const float leftA = at(index, 0), leftB = at(index + 1, 0);
    const float rightA = at(index, rightOffset), rightB = at(index + 1, rightOffset);
    mix[i * 2] += (leftA + (leftB - leftA) * frac) * gain * pan.left;
    mix[i * 2 + 1] += (rightA + (rightB - rightA) * frac) * gain * pan.right;
    voice.position += step;
    if (voice.position >= count) {
      if (!looping) {
        voice.finished = true;
        return;
      }
      // fmod rather than one subtraction, because a large step can pass a short clip several
      // times: 250 in a clip of 100 frames becomes 50.
      voice.position = std::fmod(voice.position, count);
    }
  }
}

void AudioSystem::AdvanceVoice(Voice& voice, size_t frames) const {
  const AudioSource& source = *voice.source;
  const auto count = static_cast<double>(voice.clip->FrameCount());
  const bool looping = !voice.oneShot && source.loop;
  if (count == 0) {
    voice.finished = !looping;
    return;
  }
  const float pitch = std::max(0.0f, voice.oneShot ? voice.pitch : source.pitch);
  const double step = pitch * voice.clip->frequency / static_cast<double>(OUTPUT_FREQUENCY);
  // The first mix after a listener joins starts at the target gain instead of gliding from silence.
  voice.lastGain = -1;
  // One jump stands for all the steps that MixVoice would take, so a change to the step or the end
  // test belongs in both.
  voice.position += step * static_cast<double>(frames);
  if (voice.position < count) return;
  if (!looping) {
    voice.finished = true;
  } else {
    voice.position = std::fmod(voice.position, count);
  }
}

void AudioSystem::AppendOutput(const std::vector<float>& mix) {
  // Rounded down to whole frames before the channels are counted, so the limit is even and left
  // and right stay paired: 0.5 s is 22050 frames, or 44100 samples.
  const auto limit = static_cast<size_t>(std::max(0.0f, maxBufferedSeconds) * OUTPUT_FREQUENCY) * OUTPUT_CHANNELS;
  if (output_.size() != limit) {
    // The limit changed (or this is the first mix): keep the newest samples in a ring of the new size.
    std::vector<float> kept;
    // Has to run before output_ is resized, as it reads the old ring in order.
    TakeMixedSamples(kept);
    output_.assign(limit, 0.0f);
    outputStart_ = 0;
    outputSize_ = 0;
    if (kept.size() > limit) kept.erase(kept.begin(), kept.end() - static_cast<std::ptrdiff_t>(limit));
    for (float s : kept) output_[outputSize_++] = s;
  }
  // Nothing is kept, and the modulo below would divide by zero.
  if (limit == 0) return;
  for (const float s : mix) {
    const size_t end = (outputStart_ + outputSize_) % limit;
    output_[end] = s;
    if (outputSize_ < limit) {
      ++outputSize_;
    } else {
      // In a full ring the write position is the start, so the oldest sample has just been
      // overwritten and the start moves on.
      outputStart_ = (outputStart_ + 1) % limit;
    }
  }
}

}  // namespace engine
