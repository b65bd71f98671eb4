#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// A whole sound record, filled from JSON by SynthPatchReader. Times are in seconds, frequencies
/// in hertz, gains linear.
struct SynthPatch {
  enum class Waveform { Sine, Square, Saw, Triangle, Noise };
  enum class SweepCurve { Linear, Exponential };

  /// Attack, decay to the sustain level while the note is held, release after it ends.
  struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 1.0f;
    float release = 0.05f;
  };

  /// A one-pole filter whose cutoff glides from `from` to `to` over the layer; off when `from` is 0.
  struct FilterSweep {
    float from = 0.0f;
    float to = 0.0f;
    bool Active() const { return from > 0.0f; }
  };

  /// One oscillator (or noise source) with its own timing, envelope, pitch sweep and filters.
  struct Layer {
    Waveform wave = Waveform::Sine;
    float start = 0.0f;   ///< offset into the sound
    float length = 0.2f;  ///< held time; the release follows it
    float gain = 1.0f;
    float frequency = 440.0f;  ///< for noise: a sample-and-hold rate, 0 for white noise
    float frequencyEnd = 0.0f;  ///< 0: no sweep
    SweepCurve curve = SweepCurve::Exponential;
    float sweepTime = 0.0f;  ///< 0: the whole held time
    float duty = 0.5f;       ///< square waves only
    float vibratoRate = 0.0f;
    float vibratoDepth = 0.0f;  ///< semitones
    Envelope envelope;
    FilterSweep lowpass;
    FilterSweep highpass;
    float distortion = 0.0f;  ///< 0..1
  };

  /// A feedback delay on the whole sound.
  struct Echo {
    float delay = 0.0f;  ///< 0: off
    float feedback = 0.3f;
    float mix = 0.3f;
  };

  /// The whole sound played again `count` times in all, each `decay` times the level of the one before.
  struct Repeat {
    int count = 1;
    float interval = 0.1f;
    float decay = 1.0f;
  };

  /// How far numbered variants stray from the record, as fractions.
  struct Jitter {
    float pitch = 0.04f;
    float length = 0.08f;
    float filter = 0.15f;
  };

  std::string name;
  int variants = 0;        ///< 0: one clip named `name`; N: clips numbered 1..N
  float length = 0.0f;     ///< 0: as long as the layers and echo ring
  float gain = 1.0f;
  float distortion = 0.0f;
  bool percussive = false;  ///< as an instrument, notes keep the record's own lengths
  uint32_t seed = 0;
  FilterSweep lowpass;
  FilterSweep highpass;
  Repeat repeat;
  Echo echo;
  Jitter jitter;
  std::vector<Layer> layers;
};

}  // namespace engine
