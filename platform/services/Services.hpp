#pragma once

namespace engine {

/// The platform's services, installed by the app.
struct Services {
  /// Delivers the answers of the services that arrived since the last frame, on the game loop.
  void Update(float unscaledDeltaTime);
};

}  // namespace engine
