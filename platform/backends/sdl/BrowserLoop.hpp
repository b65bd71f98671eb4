#pragma once
#include <functional>

namespace engine {

/// What the browser calls the game back for.
struct BrowserLoopHooks {
  /// One pass of the frame loop, once an animation frame; false ends the loop.
  std::function<bool()> pass;
  /// After the loop ended.
  std::function<void()> ended;
  /// The page was hidden (true) or shown again (false). The browser stops animation frames in a
  /// hidden page, so what must happen before (a save) happens here, at once.
  std::function<void(bool hidden)> hidden;
};

#ifdef __EMSCRIPTEN__
/// Hands the frame loop to the browser and never returns: the caller's stack frame, and all the
/// run's state on it, stays alive for the callbacks.
[[noreturn]] void RunInBrowser(BrowserLoopHooks hooks);
#endif

}  // namespace engine
