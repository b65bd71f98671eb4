#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class KeyValueFile;
}

/// What a progress file may hold: every key a save writes, with its type and the range of values
/// the game can live with. An import or a cloud copy outside them is refused; a local file is
/// loaded with its values brought into these ranges.
class ProgressRules {
 public:
  /// Far beyond what play reaches (a rebirth takes hours), and low enough that the enemies'
  /// growth (1.02 a step, nine steps a rebirth) stays a finite float on the last level.
  static constexpr int32_t MAX_REBIRTHS = 400;
  static constexpr int32_t MAX_DUNGEON_LEVEL = 999;
  static constexpr int32_t MIN_ATTRIBUTE = 10;
  static constexpr int32_t MAX_ATTRIBUTE = 10'000'000;
  static constexpr int32_t MAX_EXP = 100'000'000;
  static constexpr int32_t MAX_AD_COUNTER = 100;
  static constexpr int32_t MAX_RARE_STACKS = 9999;
  /// The rates and their tops are shares; none of the game's own exceeds these.
  static constexpr float MAX_RATE = 10;
  static constexpr float MAX_DODGE = 1;
  /// The key of the save counter: each write raises it, so the newer of two copies is known.
  static constexpr const char* SAVE_COUNTER_KEY = "SaveCounter";
  /// The recipes mixed: recipe key -> the outcomes seen, as bits.
  static constexpr const char* MIX_BOOK_KEY = "MixBook";

  /// Why `file` is not progress a save could have written (an unknown key, a value of another
  /// type or out of range, no dungeon level); empty when it is.
  static std::string Check(const engine::KeyValueFile& file);
  /// True for the id of one of the fourteen skills.
  static bool KnownSkill(int32_t id);
  /// The save counter of `file`; 0 for a file from before the counter.
  static int32_t SaveCounter(const engine::KeyValueFile& file);
  /// The counter of a progress text, or nothing when the text is not a document.
  static int64_t SaveCounterOf(std::string_view text);
};
