#pragma once
#include <cstdint>
#include <map>

/// The recipes the player has mixed: by recipe key (gem code x 10 + special stone), the outcomes
/// seen so far as bits 0 to 2 (one per outcome of the recipe).
class MixBook {
 public:
  static constexpr int32_t OUTCOMES = 3;
  static constexpr int32_t ALL_OUTCOMES = (1 << OUTCOMES) - 1;
  static constexpr int32_t STONES = 3;

  /// A key the mixer can make: one of its gem codes with one of the three stones.
  static bool KnownKey(int32_t key);

  void Record(int32_t key, int32_t outcome);
  /// Takes a saved entry; false (and nothing kept) for a key or outcomes the mixer cannot make.
  bool Restore(int32_t key, int32_t outcomes);
  /// The outcomes seen of `key`, 0 while it was never mixed.
  int32_t Outcomes(int32_t key) const;
  const std::map<int32_t, int32_t>& Entries() const { return entries_; }
  void Clear() { entries_.clear(); }

 private:
  std::map<int32_t, int32_t> entries_;
};
