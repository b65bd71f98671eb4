#pragma once
#include "platform/Component.hpp"

/// Writes the progress file from the live components and rebuilds them from it at start.
/// Survives scene loads; a second copy removes itself.
class SaveLoadManager : public engine::Component {
 public:
  static SaveLoadManager* instance;

  void Awake() override;
  void OnDestroy() override;

  /// Writes every section to the progress file.
  void SaveData();
};
