#pragma once
#include "core/GameData.hpp"
#include "platform/Component.hpp"

/// The process-wide owner of the progress record. Survives scene loads; a second copy removes
/// itself.
class GameManager : public engine::Component {
 public:
  static GameManager* instance;

  /// The one progress record of the run; the load fills it.
  GameData gameData;

  void Awake() override;
  void OnDestroy() override;
};
