/*
 * Turns the save's time text and the present time into the seconds away and the seconds to play.
 */
#include "app/play/AwayClock.hpp"

#include <algorithm>
#include <charconv>

#include "platform/Log.hpp"

AwayTime AwayClock::Measure(const std::string& stored, int64_t now, int64_t capSeconds) {
  AwayTime time;
  if (stored.empty()) return time;
  int64_t saved = 0;
  const auto [end, error] = std::from_chars(stored.data(), stored.data() + stored.size(), saved);
  // The whole text must be digits: "12x" parses as 12 but stops early and is turned down.
  if (error != std::errc() || end != stored.data() + stored.size() || saved < 0) {
    engine::Log::Warning("AwayClock: the save's time \"" + stored + "\" is not a time; nothing is caught up");
    return time;
  }
  // A clock set back gives nothing, and the next save simply takes the present.
  if (now <= saved) return time;
  time.away = now - saved;
  if (time.away < MIN_SECONDS) return time;
  time.capped = time.away > capSeconds;
  // A negative cap counts as zero, so toPlay never falls below it.
  time.toPlay = std::min(time.away, std::max<int64_t>(capSeconds, 0));
  return time;
}
