#pragma once
#include "platform/Component.hpp"

/// Writes the progress file from the live components and rebuilds them from it at start. Survives scene loads; a second copy removes itself.
class SaveLoadManager : public engine::Component {
 public:
  static SaveLoadManager* instance;

  /// Claims the instance and loads the progress at once, before the scene starts.
  void Awake() override;
  void OnDestroy() override;

  /// Loads every section the game has so far.
  void LoadData();
  /// Writes every section to the progress file.
  void SaveData();
  /// Restores the attributes, the skill dictionaries, life and mana into the player status.
  void PlayerStatusManagerLoad();
  /// Sets the weapon and armor levels, experience and equipped types, then lets each slot finish.
  void EquipmentSlotLoad();
};
