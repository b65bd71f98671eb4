#pragma once
#include <cstdint>
#include <deque>
#include <random>

namespace engine {

/// The engine's random source. Integer draws lie in [min, max), fractional draws in [min, max],
/// `Value()` in [0, 1]. Seedable; tests can script the next results. The generator's sequence is
/// fixed by the standard and the mapping onto ranges is ours, so a seed draws the same numbers
/// with every standard library.
class Random {
 public:
  explicit Random(uint32_t seed = 0x5ea1u) { InitState(seed); }

  void InitState(uint32_t seed);

  /// Whole number in [min, max); returns min when max <= min.
  int Range(int min, int max);
  /// Fraction in [min, max], both ends included.
  float Range(float min, float max);
  /// Uniform value in [0, 1].
  float Value();

  /// The next integer draws return these values in order (each must lie in the draw's bounds,
  /// or it is clamped into them); for tests.
  void ScriptInts(std::initializer_list<int> values) { scriptedInts_.insert(scriptedInts_.end(), values); }
  /// The next fractional draws (Range(float) and Value()) return these values, clamped.
  void ScriptFloats(std::initializer_list<float> values) {
    scriptedFloats_.insert(scriptedFloats_.end(), values);
  }
  void ClearScript() {
    scriptedInts_.clear();
    scriptedFloats_.clear();
  }

 private:
  std::mt19937 generator_;
  std::deque<int> scriptedInts_;
  std::deque<float> scriptedFloats_;
};

}  // namespace engine
