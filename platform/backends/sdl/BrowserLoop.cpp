#include "platform/backends/sdl/BrowserLoop.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/stack.h>

#include <utility>

namespace {

engine::BrowserLoopHooks hooks;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int sealkeep_browser_pass() {
  if (hooks.pass()) return 1;
  if (hooks.ended) hooks.ended();
  return 0;
}

EMSCRIPTEN_KEEPALIVE void sealkeep_browser_hidden(int hidden) {
  if (hooks.hidden) hooks.hidden(hidden != 0);
}

}  // extern "C"

namespace engine {

void RunInBrowser(BrowserLoopHooks loopHooks) {
  hooks = std::move(loopHooks);
  // Leaving for the browser unwinds the stack pointer, and every callback would then build its
  // frames over the caller's state; starting each one from here keeps that state intact.
  // clang-format off
  EM_ASM({
    var sp = $0;
    var tick = function() {
      stackRestore(sp);
      if (_sealkeep_browser_pass()) {
        requestAnimationFrame(tick);
      } else if (Module.onGameEnd) {
        Module.onGameEnd();
      }
    };
    document.addEventListener("visibilitychange", function() {
      stackRestore(sp);
      _sealkeep_browser_hidden(document.hidden ? 1 : 0);
      if (document.hidden && Module.onPageHidden) Module.onPageHidden();
    });
    requestAnimationFrame(tick);
  }, emscripten_stack_get_current());
  // clang-format on
  emscripten_exit_with_live_runtime();
  __builtin_unreachable();
}

}  // namespace engine
#endif
