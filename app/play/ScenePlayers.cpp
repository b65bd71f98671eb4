#include "app/play/ScenePlayers.hpp"

#include "app/play/Autoplay.hpp"
#include "app/play/HeadlessPlayer.hpp"
#include "app/play/InvariantWatch.hpp"
#include "platform/Scene.hpp"

void AddScenePlayers(engine::Scene& scene, const ScenePlayers& players) {
  // Beside a play script the stand-in only uses the skills, and only when asked to.
  HeadlessPlayer* stand = nullptr;
  if (players.headless || players.skillsAuto || players.autoplay) {
    auto& player = scene.CreateObject("HeadlessPlayer").AddComponent<HeadlessPlayer>();
    stand = &player;
    player.onDeath = players.onDeath;
    player.skillsAuto = players.skillsAuto || players.autoplay;
    player.answersPopups = players.headless;
  }
  if (players.invariantFailure != nullptr) {
    scene.CreateObject("InvariantWatch").AddComponent<InvariantWatch>().failure = players.invariantFailure;
  }
  if (players.autoplay) {
    auto& autoplay = scene.CreateObject("Autoplay").AddComponent<Autoplay>();
    autoplay.policy.greed = players.greed;
    autoplay.sloppy = players.sloppy;
    autoplay.watchAds = players.watchAds;
    autoplay.weapons = players.weapons;
    autoplay.armors = players.armors;
    autoplay.timeline = players.timeline;
    autoplay.player = stand;
  }
}
