/*
 * Turns a parsed patch into samples by summing its layers into one buffer and then shaping the
 * whole. Render fixes the buffer length first, since later stages work in place and drop whatever
 * falls past the end. Each layer is built and filtered apart before it is mixed in; then come the
 * patch-wide filters, distortion, repeat, echo, and last the fade, gain and clipping. The length
 * helpers scale times by the same Options as the renderers, so both must change together.
 * RenderClips derives those Options from the patch alone, which keeps renderings repeatable.
 */
#include "platform/audio/Synth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/SynthError.hpp"
#include "platform/audio/SynthPatchReader.hpp"

namespace engine {

namespace {

using Waveform = SynthPatch::Waveform;
using SweepCurve = SynthPatch::SweepCurve;
using Envelope = SynthPatch::Envelope;
using FilterSweep = SynthPatch::FilterSweep;
using SynthLayer = SynthPatch::Layer;
using Echo = SynthPatch::Echo;
using Repeat = SynthPatch::Repeat;

constexpr double RATE = Synth::SAMPLE_RATE;
constexpr double TWO_PI = 2.0 * std::numbers::pi;
constexpr float NYQUIST = Synth::SAMPLE_RATE / 2.0f;
constexpr float END_FADE_SECONDS = 0.003f;
constexpr float MAX_ECHO_TAIL_SECONDS = 3.0f;
// Cutoffs change slowly; recomputing the coefficient every few samples saves an exp per sample.
constexpr size_t FILTER_UPDATE_INTERVAL = 16;

// The cast to an unsigned byte makes names with bytes above 127 hash alike whether or not char is
// signed.
uint32_t Fnv1a(std::string_view text) {
  uint32_t hash = 2166136261u;
  for (const char c : text) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
  return hash;
}

/// Small fast generator for noise and jitter; quality is ample for sound.
struct XorShift {
  uint32_t state;
  // A zero state would stay zero through the shifts and xors for good, so a zero seed is swapped
  // for a fixed nonzero one.
  explicit XorShift(uint32_t seed) : state(seed != 0 ? seed : 0x9e3779b9u) {}
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  /// In [-1, 1].
  float Signed() { return static_cast<float>(Next() >> 8) / static_cast<float>(1u << 23) - 1.0f; }
};

/// sin(2 pi phase) for a phase in [0, 1), to within about 0.1 %; the library sine was most of
/// the rendering time.
float FastSine(float phase) {
  // sin(2 pi p) = -sin(pi x) with x = 2p - 1 in [-1, 1): a parabola through the zeros and peaks,
  // then one refinement step towards the true curve.
  const float x = 2.0f * phase - 1.0f;
  // At phase 0.125, x is -0.75 and y is -0.75; the refinement below brings the result to about
  // 0.7078, against a true 0.7071.
  const float y = 4.0f * x * (1.0f - std::fabs(x));
  return -(0.225f * (y * std::fabs(y) - y) + y);
}

// Rounds to the nearest sample. Negative times become 0 first, because converting a negative
// double to size_t is undefined.
size_t Samples(double seconds) { return static_cast<size_t>(std::max(0.0, seconds) * RATE + 0.5); }

// An end value of 0 means no sweep, and the early return also keeps zero out of the division.
// Halfway from 100 to 400, the linear curve gives 250 and the exponential one 200, an equal
// musical interval each way.
float SweepValue(float from, float to, float u, SweepCurve curve) {
  if (to <= 0.0f || from <= 0.0f) return from;
  return curve == SweepCurve::Linear ? from + (to - from) * u : from * std::pow(to / from, u);
}

// The clamp keeps the result strictly between 0 and 1, so the filter state moves towards its input
// and never overshoots it.
float FilterCoefficient(float cutoff) {
  return static_cast<float>(1.0 - std::exp(-TWO_PI * std::clamp(cutoff, 10.0f, 20000.0f) / RATE));
}

/// A one-pole low-pass, or its complement as a high-pass, with a cutoff that glides.
class OnePole {
 public:
  OnePole(const FilterSweep& sweep, float scale, bool highPass, size_t length)
      : sweep_(sweep), scale_(scale), highPass_(highPass), length_(std::max<size_t>(1, length)) {}
  // Must be called with n rising by one from 0: the coefficient is only refreshed at multiples of
  // the interval, and the call with n = 0 replaces its initial value.
  float Process(float x, size_t n) {
    if (n % FILTER_UPDATE_INTERVAL == 0) {
      const float u = std::min(1.0f, static_cast<float>(n) / static_cast<float>(length_));
      coefficient_ = FilterCoefficient(SweepValue(sweep_.from, sweep_.to, u, SweepCurve::Exponential) * scale_);
    }
    low_ += coefficient_ * (x - low_);
    return highPass_ ? x - low_ : low_;
  }

 private:
  FilterSweep sweep_;
  float scale_;
  bool highPass_;
  size_t length_;
  float coefficient_ = 1.0f;
  float low_ = 0.0f;
};

// Each filter starts from silence and glides over the range given. For a layer that includes the
// release; for the whole sound it includes the room reserved for repeats and echo, so a longer
// tail slows the patch-wide glide.
void ApplyFilters(std::vector<float>& buffer, size_t begin, size_t end, const FilterSweep& lowpass,
                  const FilterSweep& highpass, float scale) {
  const size_t length = end - begin;
  if (lowpass.Active()) {
    OnePole filter(lowpass, scale, false, length);
    for (size_t n = 0; n < length; ++n) buffer[begin + n] = filter.Process(buffer[begin + n], n);
  }
  if (highpass.Active()) {
    OnePole filter(highpass, scale, true, length);
    for (size_t n = 0; n < length; ++n) buffer[begin + n] = filter.Process(buffer[begin + n], n);
  }
}

// The norm maps full scale back to full scale while quiet parts rise: with amount 0.5 the drive is
// 16, and an input of 0.1 comes out near 0.92.
void Distort(std::vector<float>& buffer, size_t begin, size_t end, float amount) {
  if (amount <= 0.0f) return;
  const float drive = 1.0f + 30.0f * amount;
  const float norm = 1.0f / std::tanh(drive);
  for (size_t n = begin; n < end; ++n) buffer[n] = std::tanh(drive * buffer[n]) * norm;
}

/// Envelope level while held, then falling through the release; curved falls sound natural.
float EnvelopeLevel(const Envelope& e, float t, float held) {
  // Rises linearly to 1, then falls along a square to the sustain level: with sustain 0.5, halfway
  // through the decay gives 0.5 + 0.5 * 0.25 = 0.625. The comparisons come before the divisions,
  // so a zero attack or decay never divides by zero.
  const auto heldLevel = [&e](float at) {
    if (at < e.attack) return at / e.attack;
    at -= e.attack;
    if (at >= e.decay) return e.sustain;
    const float rest = 1.0f - at / e.decay;
    return e.sustain + (1.0f - e.sustain) * rest * rest;
  };
  if (t < held) return heldLevel(t);
  if (e.release <= 0.0f) return 0.0f;
  const float rest = std::max(0.0f, 1.0f - (t - held) / e.release);
  // The release starts from the level reached when the hold ended, even in mid-attack: held for
  // 0.05 s of a 0.1 s attack, it falls from 0.5 rather than jumping to the sustain level.
  return heldLevel(held) * rest * rest;
}

float Oscillator(Waveform wave, double phase, float duty) {
  const auto p = static_cast<float>(phase);
  switch (wave) {
    case Waveform::Sine: return FastSine(p);
    case Waveform::Square: return p < duty ? 1.0f : -1.0f;
    case Waveform::Saw: return 2.0f * p - 1.0f;
    case Waveform::Triangle: return 1.0f - 4.0f * std::fabs(p - 0.5f);
    case Waveform::Noise: break;
  }
  return 0.0f;
}

// A gate replaces the layer's own length and is not multiplied by lengthScale, although the
// envelope times around it still are.
float HeldTime(const SynthLayer& layer, const SynthPatch& patch, const Synth::Options& options) {
  if (options.gate > 0.0f && !patch.percussive) return options.gate;
  return layer.length * options.lengthScale;
}

Envelope ScaledEnvelope(const Envelope& e, float scale) {
  return Envelope{e.attack * scale, e.decay * scale, e.sustain, e.release * scale};
}

// Both the buffer size and the layer's own range come from this sum, so a layer fits unless a
// fixed patch length cuts it short.
size_t LayerEnd(const SynthLayer& layer, const SynthPatch& patch, const Synth::Options& options) {
  const float release = layer.envelope.release * options.lengthScale;
  return Samples(layer.start * options.lengthScale + HeldTime(layer, patch, options) + release);
}

/// The raw wave of one layer, sample by sample: pitch sweep, vibrato and sample-and-hold noise.
class LayerWave {
 public:
  // The first held noise value is drawn from noise_, so noise_ must stay declared before
  // heldNoise_. The layer is kept by reference and has to outlive this object.
  LayerWave(const SynthLayer& layer, float pitchScale, float sweepTime, uint32_t seed)
      : layer_(layer),
        pitchScale_(pitchScale),
        sweepTime_(sweepTime),
        vibratoStep_(layer.vibratoRate / static_cast<float>(RATE)),
        noise_(seed),
        heldNoise_(noise_.Signed()) {}

  // Advances the phase by one sample per call, so it must be called once for each sample in order;
  // t only drives the pitch sweep.
  float Next(float t) {
    // Below the Nyquist rate a step never passes a whole cycle, so one subtraction wraps it.
    phase_ += std::min(Frequency(t), NYQUIST) / RATE;
    const bool wrapped = phase_ >= 1.0;
    if (wrapped) phase_ -= 1.0;
    if (layer_.wave != Waveform::Noise) return Oscillator(layer_.wave, phase_, layer_.duty);
    // With a frequency, noise is sampled and held at that rate: a pitched, grainy rumble.
    if (layer_.frequency <= 0.0f || wrapped) heldNoise_ = noise_.Signed();
    return heldNoise_;
  }

 private:
  float Frequency(float t) {
    const float u = sweepTime_ > 0.0f ? std::min(1.0f, t / sweepTime_) : 1.0f;
    float frequency = SweepValue(layer_.frequency, layer_.frequencyEnd, u, layer_.curve) * pitchScale_;
    if (layer_.vibratoDepth > 0.0f) {
      // Depth is in semitones, so 12 swings the pitch between half and double.
      frequency *= std::exp2(layer_.vibratoDepth / 12.0f * FastSine(vibratoPhase_));
      vibratoPhase_ += vibratoStep_;
      vibratoPhase_ -= std::floor(vibratoPhase_);
    }
    return frequency;
  }

  const SynthLayer& layer_;
  float pitchScale_;
  float sweepTime_;
  float vibratoStep_;
  XorShift noise_;
  float heldNoise_;
  double phase_ = 0.0;
  float vibratoPhase_ = 0.0f;
};

// A separate buffer keeps this layer's filters and distortion off the others. Gain is applied
// before the distortion, so it also changes how hard the layer is driven.
void RenderLayer(const SynthLayer& layer, const SynthPatch& patch, const Synth::Options& options, uint32_t seed,
                 std::vector<float>& out) {
  const size_t begin = std::min(out.size(), Samples(layer.start * options.lengthScale));
  const size_t end = std::min(out.size(), LayerEnd(layer, patch, options));
  const float held = HeldTime(layer, patch, options);
  const Envelope envelope = ScaledEnvelope(layer.envelope, options.lengthScale);
  const float sweepTime = layer.sweepTime > 0.0f ? layer.sweepTime * options.lengthScale : held;
  LayerWave wave(layer, options.pitchScale, sweepTime, seed);
  constexpr float dt = 1.0f / static_cast<float>(RATE);
  std::vector<float> buffer(end - begin);
  for (size_t n = 0; n < buffer.size(); ++n) {
    const float t = static_cast<float>(n) * dt;
    buffer[n] = wave.Next(t) * EnvelopeLevel(envelope, t, held) * layer.gain;
  }
  ApplyFilters(buffer, 0, buffer.size(), layer.lowpass, layer.highpass, options.filterScale);
  Distort(buffer, 0, buffer.size(), layer.distortion);
  for (size_t n = 0; n < buffer.size(); ++n) out[begin + n] += buffer[n];
}

size_t RepeatTail(const Repeat& repeat, float lengthScale) {
  return Samples(static_cast<double>(repeat.count - 1) * repeat.interval * lengthScale);
}

// Copies are taken from the untouched first hit; reading from out would repeat the repeats. With
// decay 0.5 the second and third hits play at 0.5 and 0.25.
void ApplyRepeat(const Repeat& repeat, float lengthScale, std::vector<float>& out) {
  if (repeat.count <= 1) return;
  const std::vector<float> hit = out;  // zero beyond the first hit, so a copy of all of it will do
  float level = 1.0f;
  for (int k = 1; k < repeat.count; ++k) {
    level *= repeat.decay;
    const size_t offset = Samples(static_cast<double>(k) * repeat.interval * lengthScale);
    for (size_t n = 0; n + offset < out.size(); ++n) out[n + offset] += hit[n] * level;
  }
}

// Counts echoes until their level drops below 0.002. With mix and feedback both 0.3 that is 4.2,
// rounded up to 5, so a 0.1 s delay needs 0.5 s. The floor on feedback avoids the logarithm of
// zero.
float EchoTail(const Echo& echo) {
  if (echo.delay <= 0.0f || echo.mix <= 0.0f) return 0.0f;
  const float repeats = std::ceil(std::log(0.002f / echo.mix) / std::log(std::max(echo.feedback, 0.01f)));
  return std::min(MAX_ECHO_TAIL_SECONDS, std::max(1.0f, repeats) * echo.delay);
}

// The delay line holds the dry sound plus feedback, without the mix, so echoes arrive at mix, mix
// * feedback and so on. A delay of zero samples would read a line entry before it is written.
void ApplyEcho(const Echo& echo, float lengthScale, std::vector<float>& out) {
  const size_t delay = Samples(echo.delay * lengthScale);
  if (echo.delay <= 0.0f || delay == 0) return;
  std::vector<float> line(out.size());
  for (size_t n = 0; n < out.size(); ++n) {
    const float delayed = n >= delay ? line[n - delay] : 0.0f;
    line[n] = out[n] + echo.feedback * delayed;
    out[n] += echo.mix * delayed;
  }
}

// A fixed patch length is the total, tails included, and is ignored for gated notes. Otherwise the
// repeat and echo tails add up, because the echo also follows the last repeat.
size_t TotalSamples(const SynthPatch& patch, const Synth::Options& options) {
  const bool gated = options.gate > 0.0f && !patch.percussive;
  if (patch.length > 0.0f && !gated) return Samples(patch.length * options.lengthScale);
  size_t end = 0;
  for (const SynthLayer& layer : patch.layers) end = std::max(end, LayerEnd(layer, patch, options));
  return end + RepeatTail(patch.repeat, options.lengthScale) + Samples(EchoTail(patch.echo) * options.lengthScale);
}

// The last sample is scaled to 0, so a sound cut off by its fixed length does not end in a click.
void Finish(const SynthPatch& patch, std::vector<float>& out) {
  const size_t fade = std::min(out.size(), Samples(END_FADE_SECONDS));
  for (size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
  for (float& s : out) s = std::clamp(s * patch.gain, -1.0f, 1.0f);
}

}  // namespace

SynthPatch Synth::Parse(std::string_view jsonText) {
  return SynthPatchReader::ReadNamed(jsonText, "record");
}

std::vector<float> Synth::Render(const SynthPatch& patch, const Options& options) {
  std::vector<float> out(TotalSamples(patch, options), 0.0f);
  for (size_t i = 0; i < patch.layers.size(); ++i) {
    // The layer index goes into the seed so that two noise layers do not play identical noise.
    // Reordering layers therefore changes their noise.
    RenderLayer(patch.layers[i], patch, options, options.seed * 2654435761u + static_cast<uint32_t>(i) + 1u, out);
  }
  ApplyFilters(out, 0, out.size(), patch.lowpass, patch.highpass, options.filterScale);
  Distort(out, 0, out.size(), patch.distortion);
  ApplyRepeat(patch.repeat, options.lengthScale, out);
  ApplyEcho(patch.echo, options.lengthScale, out);
  Finish(patch, out);
  return out;
}

std::vector<std::string> Synth::ClipNames(const SynthPatch& patch) {
  if (patch.variants <= 0) return {patch.name};
  std::vector<std::string> names;
  const size_t slot = patch.name.find("{n}");
  for (int i = 1; i <= patch.variants; ++i) {
    std::string name = patch.name;
    if (slot != std::string::npos) {
      // Only the first "{n}" is replaced, and 3 is its length.
      name.replace(slot, 3, std::to_string(i));
    } else {
      name += " " + std::to_string(i);
    }
    names.push_back(std::move(name));
  }
  return names;
}

// The same seed feeds both the jitter here and the noise in Render. The three draws happen in a
// fixed order; adding or moving one changes the variants of existing records. A pitch jitter of
// 0.04 gives scales from 0.96 to 1.04.
Synth::Options Synth::VariantOptions(const SynthPatch& patch, int number) {
  Options options;
  options.seed = Fnv1a(patch.name) ^ (patch.seed * 0x85ebca6bu) ^ (static_cast<uint32_t>(number) * 0xc2b2ae35u);
  if (patch.variants <= 0) return options;
  XorShift rng(options.seed);
  options.pitchScale = 1.0f + patch.jitter.pitch * rng.Signed();
  options.lengthScale = 1.0f + patch.jitter.length * rng.Signed();
  options.filterScale = 1.0f + patch.jitter.filter * rng.Signed();
  return options;
}

std::vector<AudioClip> Synth::RenderClips(const SynthPatch& patch) {
  std::vector<AudioClip> clips;
  const std::vector<std::string> names = ClipNames(patch);
  for (size_t i = 0; i < names.size(); ++i) {
    clips.emplace_back(names[i], Render(patch, VariantOptions(patch, static_cast<int>(i) + 1)), SAMPLE_RATE);
  }
  return clips;
}

}  // namespace engine
