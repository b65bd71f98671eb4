#pragma once
#include <cstdint>
#include <string>

/// How much of the time since the last save is played at the start.
struct AwayTime {
  /// Seconds since the save by the wall clock; 0 when the save has no time or the clock went back.
  int64_t away = 0;
  /// Seconds to play: none under a minute, at most the cap.
  int64_t toPlay = 0;
  bool capped = false;
};

/// The rules of the time away, counted from the wall-clock time the save carries.
class AwayClock {
 public:
  /// Less than this is a restart, not time away.
  static constexpr int64_t MIN_SECONDS = 60;
  /// Twelve hours: a night or a working day is caught up whole, and a month away still costs only a
  /// few seconds at the start; beyond it the game would only reward leaving it closed.
  static constexpr int64_t DEFAULT_CAP_SECONDS = 12 * 3600;

  /// `stored` is the save's time as text (empty when the save has none, as an old one).
  static AwayTime Measure(const std::string& stored, int64_t now, int64_t capSeconds = DEFAULT_CAP_SECONDS);
};
