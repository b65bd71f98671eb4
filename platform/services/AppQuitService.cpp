#include "platform/services/AppQuitService.hpp"

#include "platform/Log.hpp"

namespace engine {

void AppQuitService::Quit() {
  if (asked_) return;
  asked_ = true;
  if (!quit_) {
    Log::Error("Quit: the app gave no way to quit");
    return;
  }
  // Moved out first: quitting may tear down what owns this service.
  auto quit = std::move(quit_);
  quit_ = nullptr;
  quit();
}

}  // namespace engine
