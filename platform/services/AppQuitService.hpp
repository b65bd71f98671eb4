#pragma once
#include <functional>

#include "platform/services/QuitService.hpp"

namespace engine {

/// Quits through a callback the app gives (the engine's quit: components hear OnApplicationQuit
/// and the loop stops). Without a callback a quit is logged and ignored.
class AppQuitService : public QuitService {
 public:
  explicit AppQuitService(std::function<void()> quit = {}) : quit_(std::move(quit)) {}

  /// Runs the callback the first time; later calls are ignored.
  void Quit() override;
  /// True once Quit was called.
  bool QuitAsked() const { return asked_; }

 private:
  std::function<void()> quit_;
  bool asked_ = false;
};

}  // namespace engine
