#pragma once

namespace engine {

/// Clips, players and the mixer.
class AudioSystem {
 public:
  void Update(float unscaledDeltaTime);
};

}  // namespace engine
