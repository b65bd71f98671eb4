#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/SynthPatch.hpp"

namespace engine {

/// Renders sounds from parameter records: layered oscillators and noise with envelopes, pitch
/// sweeps, vibrato, gliding filters, distortion and echo. Nothing recorded; the same record
/// always renders the same samples.
class Synth {
 public:
  static constexpr int SAMPLE_RATE = AudioClip::DEFAULT_FREQUENCY;
  /// Raised whenever the same record would render different samples, so that caches refresh.
  static constexpr int VERSION = 1;

  /// How one rendering strays from the record (variants, notes of an instrument).
  struct Options {
    float pitchScale = 1.0f;   ///< multiplies every frequency
    float lengthScale = 1.0f;  ///< multiplies every time
    float filterScale = 1.0f;  ///< multiplies every cutoff
    float gate = 0.0f;         ///< > 0: every layer is held this long (a note), unless percussive
    uint32_t seed = 0;         ///< noise seed
  };

  /// The record in `jsonText`; throws SynthError naming the entry and field at fault.
  static SynthPatch Parse(std::string_view jsonText);
  /// The record's clips: one named after it, or its numbered variants, each slightly different.
  static std::vector<AudioClip> RenderClips(const SynthPatch& patch);
  /// Names of the clips `RenderClips` makes: "Step" with 3 variants gives "Step 1".."Step 3";
  /// a name holding "{n}" gets the number there instead ("Hit_{n}" gives "Hit_1").
  static std::vector<std::string> ClipNames(const SynthPatch& patch);
  /// The options of variant `number` (1-based) of a record.
  static Options VariantOptions(const SynthPatch& patch, int number);
  /// Samples of one rendering of the record.
  static std::vector<float> Render(const SynthPatch& patch, const Options& options);
};

}  // namespace engine
