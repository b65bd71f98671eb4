#pragma once
#include <string>

#include "app/content/GearTableLoader.hpp"
#include "app/play/DeathAnswer.hpp"

namespace engine {
class Scene;
}
class PacingTimeline;

/// Who plays the main scene besides (or instead of) a person.
struct ScenePlayers {
  /// A run without a window answers the popups that offer a single button.
  bool headless = false;
  /// How a run without a window answers the ad offered at the hero's death.
  DeathAnswer onDeath = DeathAnswer::Decline;
  /// A run without a window equips and taps skills by itself.
  bool skillsAuto = false;
  /// The run plays its economy by itself, with this share of its orbs spent each round.
  bool autoplay = false;
  double greed = 1;
  /// ... carelessly: a purchase round every ten minutes, no turn to the heal and the shield.
  bool sloppy = false;
  /// ... and takes the seal-stone drawer's rewarded ads.
  bool watchAds = false;
  /// The gear the autoplay weighs; must outlive the scene.
  const WeaponTables* weapons = nullptr;
  const ArmorTables* armors = nullptr;
  /// Told of the autoplayed run's pacing when set; must outlive the scene.
  PacingTimeline* timeline = nullptr;
  /// Set: the scene checks its invariants every game minute and writes the first broken one here.
  std::string* invariantFailure = nullptr;
};

/// Adds the stand-in player, the invariant watch and the autoplay that `players` asks for to a
/// built main scene, before it starts.
void AddScenePlayers(engine::Scene& scene, const ScenePlayers& players);
