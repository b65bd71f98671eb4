#pragma once
#include "platform/Component.hpp"

/// Loads and saves the progress. Survives scene loads; a second copy removes itself.
class SaveLoadManager : public engine::Component {
 public:
  static SaveLoadManager* instance;

  void Awake() override;
  void OnDestroy() override;

  /// Restores the attributes, the skill dictionaries, life and mana into the player status.
  void PlayerStatusManagerLoad();
};
