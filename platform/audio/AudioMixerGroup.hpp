#pragma once
#include <string>

namespace engine {

/// One channel of the mixer; its level applies to everything routed to it and to its children.
struct AudioMixerGroup {
  std::string name;
  const AudioMixerGroup* parent = nullptr;
  std::string exposedParameter;  ///< name under which SetFloat reaches the level; may be empty
  float volumeDb = 0.0f;
};

}  // namespace engine
