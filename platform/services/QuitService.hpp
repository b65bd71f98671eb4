#pragma once

namespace engine {

/// Ends the app.
class QuitService {
 public:
  virtual ~QuitService() = default;
  /// Asks the app to quit; the frame in progress still ends.
  virtual void Quit() = 0;
};

}  // namespace engine
