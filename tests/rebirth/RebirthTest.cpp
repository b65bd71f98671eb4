// The rebirth in the whole main scene on the packaged content: the last level's final wave falls,
// the warlock comes, the question is answered through the pointer, the hero steps through the
// portal and level 1 begins again with the run reset and the belongings kept.
#include <gtest/gtest.h>


#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/content/ContentLoader.hpp"
#include "app/scene/MainScene.hpp"
#include "combat/PlayerCharacter.hpp"
#include "enemies/Enemy.hpp"
#include "enemies/EnemyManager.hpp"
#include "gameflow/DungeonManager.hpp"
#include "gameflow/GameManager.hpp"
#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "platform/Engine.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/storage/KeyValueFile.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/PopupView.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"
#include "presentation/LocalizationManager.hpp"
#include "presentation/LocalizedText.hpp"
#include "presentation/SoundManager.hpp"
#include "presentation/SystemPopupController.hpp"
#include "progression/PlayerStatusManager.hpp"
#include "progression/WeaponSlot.hpp"
#include "rebirth/RebirthController.hpp"
#include "rebirth/RebirthPortal.hpp"
#include "rebirth/RebirthWarlock.hpp"
#include "tests/support/MainSceneHarness.hpp"

namespace fs = std::filesystem;
using Phase = RebirthController::Phase;

namespace {

// The sound state a run starts from. The same value is expected again after the rebirth, so the
// two cases show that the staging neither leaves the master muted nor unmutes one that was muted
// before.
struct RebirthCase {
  const char* name;
  bool masterMutedBefore;
};
// GoogleTest finds this through argument-dependent lookup and prints the case's name instead of
// its raw bytes.
void PrintTo(const RebirthCase& c, std::ostream* out) { *out << c.name; }

// The main scene started on the last level, its daily gift taken. With SEALKEEP_PICTURES set to a
// folder, the steps of the staging also leave pictures there.
struct RebirthFixture : ::testing::Test {
  engine::Engine engine;
  std::unique_ptr<ContentLoader> content;
  fs::path data = testsupport::FreshDataFolder("sealkeep_rebirth");
  engine::GameObject* canvas = nullptr;
  int32_t lastLevel = 0;

  void SetUp() override {
    testsupport::UsePackagedAssets(engine, data);
    // The adjustment captures the fixture, so it reads lastLevel when it runs, not when it is
    // registered. The level count is known only once this call has filled content, and it has to
    // be stored before the scene is loaded. The macro makes SetUp return when the helper fails
    // fatally; a plain call would carry on.
    ASSERT_NO_FATAL_FAILURE(testsupport::RegisterMainScene(
        engine, content, testsupport::MainSceneKnobs().Adjust([this](MainSceneContent& built) { built.startLevel = lastLevel; })));
    // Levels count from 1, so the number of entries is also the last level's number.
    lastLevel = static_cast<int32_t>(content->Levels().dungeonLevelDataArr.size());
    testsupport::LoadAndStart(engine, kMainSceneName);
    ASSERT_NO_FATAL_FAILURE(testsupport::FindMainCanvas(engine, canvas));
    engine.RunFor(2.6);
    ASSERT_TRUE(Popup().isVisible()) << "the daily gift greets a first start";
    // The rebirth asks its question through this same popup, so the gift has to be closed first;
    // otherwise the later waits for a visible popup would hold at once.
    Tap(CentreButton());
  }
  // The instances are static and outlive the fixture. They are set to null so that the next test
  // does not meet a pointer to an object of this engine, which is destroyed with the fixture's
  // members after TearDown.
  void TearDown() override {
    fs::remove_all(data);
    GameManager::instance = nullptr;
    LocalizationManager::instance = nullptr;
    SoundManager::instance = nullptr;
  }

  // These accessors look the object up on each call and dereference it without a check, so they
  // are valid only once SetUp has started the scene.
  static GameManager& Game() { return *GameManager::instance; }
  static DungeonManager& Dungeon() { return *DungeonManager::instance; }
  static PlayerStatusManager& Status() { return *PlayerStatusManager::instance; }
  static RebirthController& Rebirth() { return *GameManager::instance->rebirthController; }
  static PlayerCharacter& Hero() { return *Dungeon().GetPlayer(); }
  engine::PopupView& Popup() const { return *Game().systemPopup.Get(); }
  SystemPopupController& PopupController() const { return *Game().systemPopupController.Get(); }
  engine::GameObject& CentreButton() const { return PopupController().centerButton->gameObject(); }
  static InventorySlot& Stack(ItemIndex index) { return *InventoryManager::instance->FirstStack(ToInt(index)); }

  // Gathers the enemies standing under the spawn spots into a list of its own, so a caller can
  // kill them while looping over it. A destroyed object may still hang under its spot and is
  // passed over.
  std::vector<Enemy*> Enemies() const {
    std::vector<Enemy*> out;
    for (engine::GameObject* spot : EnemyManager::instance->enemySpawnSpot) {
      for (const auto& child : spot->Children()) {
        if (Enemy* enemy = child->IsDestroyed() ? nullptr : child->GetComponent<Enemy>()) out.push_back(enemy);
      }
    }
    return out;
  }
  // Steps until `done` holds, at most `seconds` of frames; false when it never did.
  template <typename Fn>
  bool RunUntil(Fn done, double seconds) {
    // Sixty frames count as one second, so 2.5 seconds are at most 150 steps. The condition is
    // tested before each step and once after the last, so one that already holds costs no frame.
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      if (done()) return true;
      engine.Step();
    }
    return done();
  }
  // Waits out the popup's show animation, then taps the button's centre.
  void Tap(engine::GameObject& button) {
    engine.RunFor(0.5);
    // The pointer works in canvas coordinates: a button at x 100 with width 40 is tapped at x 120.
    // Down and up fall on the same spot, and one frame passes before the caller looks at the
    // result.
    const engine::Rect r = engine::RectTransform::Of(button).CanvasRect();
    const engine::Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
    engine.Ui().SendPointer(engine::PointerEvent::Type::Down, centre);
    engine.Ui().SendPointer(engine::PointerEvent::Type::Up, centre);
    engine.Step();
  }
  // The wave on the field becomes the level's last and falls at once.
  void BeatTheFinalWave() {
    ASSERT_TRUE(RunUntil([this] { return !Enemies().empty(); }, 10)) << "the last level's first wave never came";
    // Moving the index to the total before the kill is what makes this wave's fall count as the
    // level's clear rather than as the step to a second wave.
    Dungeon().currentWaveIdx = Dungeon().currentLevelTotalWaveCount;
    engine.RunFor(0.2);  // they take their numbers when they start
    for (Enemy* enemy : Enemies()) {
      // Each enemy is hit with its own colour, for twice its full health scaled up by its defence:
      // 100 health and 50 defence give 2 * 100 * 150 / 100 + 1 = 301.
      enemy->EnemyTakeDamage(enemy->enemyColorType, 2 * enemy->maxHealth * (enemy->defence + 100) / 100 + 1);
    }
  }
  static bool Shown(RebirthWarlock& figure) { return figure.GetSpriteRenderer()->enabled(); }
  static bool Shown(RebirthPortal& figure) { return figure.GetSpriteRenderer()->enabled(); }
  void Picture(const std::string& name) { testsupport::Picture(engine, name); }
};

struct RebirthSoundFixture : RebirthFixture, ::testing::WithParamInterface<RebirthCase> {};

TEST_P(RebirthSoundFixture, LastLevelsClearLeadsThroughThePortalToLevelOneResetWithBelongingsKept) {
  if (GetParam().masterMutedBefore) SoundManager::instance->MasterVolumeMute();
  // A run worth resetting: bought attributes, levelled skills, one more unlocked, belongings.
  Status().SetStrength(55);
  Status().SetDexterity(31);
  Status().SetIntelligence(23);
  engine::IntDictionary skills = *Status().GetPlayerSkill();
  // The new levels go into a copy while the loop walks the status's own dictionary, so the walk is
  // not disturbed. The copy stays around, and its size tells at the end whether a skill was lost.
  for (const auto& [skill, level] : *Status().GetPlayerSkill()) skills.Set(skill, 7);
  skills.Set(ToInt(SkillId::ChargeAttack), 4);
  Status().SetPlayerSkill(skills);
  Stack(ItemIndex::SealStone).AddStacks(33);
  Stack(ItemIndex::Ruby).AddStacks(120);
  WeaponSlot& weapons = *Status().GetWeaponSlot();
  weapons.currentBowLevel = 6;
  // Taken after the stones were added, for an exact comparison at the end. The rubies get only the
  // lower bound of 120, so what they held before or gain on the way does not matter.
  const int32_t sealStones = Stack(ItemIndex::SealStone).totalStacks;
  const engine::IntDictionary slotsBefore = *Status().GetPlayerSkillSetting();

  BeatTheFinalWave();
  ASSERT_TRUE(RunUntil([] { return Rebirth().CurrentPhase() == Phase::WarlockEntering; }, 5));
  EXPECT_EQ(Hero().currentCharacterState, CharacterState::Idle);
  RebirthWarlock& warlock = *Rebirth().rebirthWarlock;
  RebirthPortal& portal = *Rebirth().rebirthPortal;
  EXPECT_TRUE(Shown(warlock));
  EXPECT_FALSE(Shown(portal));
  engine.RunFor(1.2);
  Picture("rebirth-warlock");

  // With the 1.2 seconds already run, the limit lies 3.7 seconds after the warlock began to enter.
  ASSERT_TRUE(RunUntil([this] { return Popup().isVisible(); }, 2.5)) << "the question comes 3 seconds in";
  EXPECT_EQ(PopupController().titleLT->textElement->text,
            LocalizationManager::instance->GetLocalizedValue("syspop_title_rebirth"));
  // The record's count is still 0 here, and the message names the rebirth to come, the first.
  EXPECT_NE(PopupController().messageLT->textElement->text.find("1st"), std::string::npos);
  // The centre button alone is offered, so the question can be accepted but not declined.
  EXPECT_FALSE(PopupController().leftButton->gameObject().activeSelf());
  EXPECT_FALSE(PopupController().rightButton->gameObject().activeSelf());
  engine.RunFor(0.5);
  Picture("rebirth-popup");
  // Six idle seconds would show a question that answers itself after a time.
  engine.RunFor(6);
  EXPECT_EQ(Rebirth().CurrentPhase(), Phase::AwaitingAnswer) << "the question waits for its button";
  EXPECT_EQ(Dungeon().DungeonLevel(), lastLevel);
  EXPECT_FALSE(Shown(portal));

  Tap(CentreButton());
  EXPECT_EQ(Rebirth().CurrentPhase(), Phase::Spell);
  EXPECT_TRUE(warlock.GetAnimator()->GetBool("Spell"));
  ASSERT_TRUE(RunUntil([&] { return Shown(portal); }, 1));
  engine.RunFor(0.3);
  Picture("rebirth-spell");
  ASSERT_TRUE(RunUntil([] { return Hero().currentCharacterState == CharacterState::IntoThePortal; }, 2));
  EXPECT_FALSE(warlock.GetAnimator()->GetBool("Spell"));
  engine.RunFor(0.9);
  Picture("rebirth-portal");
  EXPECT_FLOAT_EQ(Game().healthBarCanvasGroup->alpha, 0);
  EXPECT_EQ(GameManager::instance->gameData.RebirthCount, 0) << "nothing is reset before the hero is through";

  // The moment level 1's first enemies appear, everything is reset and the save was asked for.
  bool levelOneWave = false;
  // The checks run inside the event, because frames after it could hide a reset that came late.
  // Waves of other levels are ignored, and the flag lets only the first wave of level 1 be
  // checked.
  const auto token = EnemyManager::instance->waveSpawned.Subscribe([&] {
    if (Dungeon().DungeonLevel() != 1 || levelOneWave) return;
    levelOneWave = true;
    const GameData& record = Game().gameData;
    EXPECT_EQ(record.RebirthCount, 1);
    EXPECT_EQ(record.DungeonLevel, 1);
    // The progress file holds the same, once the saves write it.
    if (fs::exists(data / "SaveData.qsv")) {
      // The default -1 is no valid value for these keys, so a missing entry fails instead of
      // passing for a stored number.
      engine::KeyValueFile saved(data, "SaveData.qsv");
      EXPECT_EQ(saved.Read("GameData.RebirthCount", -1), 1);
      EXPECT_EQ(saved.Read("GameData.DungeonLevel", -1), 1);
      EXPECT_EQ(saved.Read("Strength", -1), 10);
    }
  });
  ASSERT_TRUE(RunUntil([&] { return levelOneWave; }, 8)) << "level 1 never began";
  EnemyManager::instance->waveSpawned.Unsubscribe(token);

  EXPECT_EQ(Game().gameData.RebirthCount, 1);
  EXPECT_EQ(Dungeon().DungeonLevel(), 1);
  EXPECT_EQ(Dungeon().currentDungeonLevelData->level, 1);
  EXPECT_EQ(Status().Strength, 10);
  EXPECT_EQ(Status().Dexterity, 10);
  EXPECT_EQ(Status().Intelligence, 10);
  EXPECT_FLOAT_EQ(Status().CurrentLife, Status().maxLife);
  // Together with the loop below this separates the two halves of the rule: levels fall back from
  // 7 and 4 to 1, but no skill is locked again.
  ASSERT_EQ(Status().GetPlayerSkill()->Size(), skills.Size()) << "every skill stays unlocked";
  for (const auto& [skill, level] : *Status().GetPlayerSkill()) EXPECT_EQ(level, 1) << skill;
  EXPECT_EQ(*Status().GetPlayerSkillSetting(), slotsBefore);
  EXPECT_EQ(Stack(ItemIndex::SealStone).totalStacks, sealStones);
  EXPECT_GE(Stack(ItemIndex::Ruby).totalStacks, 120);
  EXPECT_EQ(weapons.currentBowLevel, 6);
  EXPECT_EQ(SoundManager::instance->masterIsMute, GetParam().masterMutedBefore);
  EXPECT_FALSE(Game().isPaused);
  EXPECT_EQ(engine.time.timeScale, 1);

  // Level 1 already runs while the staging finishes; the two figures are hidden only once the
  // phase is back to Idle.
  ASSERT_TRUE(RunUntil([] { return Rebirth().CurrentPhase() == Phase::Idle; }, 3));
  EXPECT_FALSE(Shown(warlock));
  EXPECT_FALSE(Shown(portal));
  engine.RunFor(2);
  EXPECT_FLOAT_EQ(Game().healthBarCanvasGroup->alpha, 1);
  EXPECT_EQ(Hero().currentCharacterState, CharacterState::Attack);
  Picture("rebirth-level-one");
}

TEST_F(RebirthFixture, ASecondClearWhileTheWarlockComesStartsNothingNew) {
  BeatTheFinalWave();
  ASSERT_TRUE(RunUntil([] { return Rebirth().CurrentPhase() == Phase::WarlockEntering; }, 5));
  // The first clear's staging is already under way, so this repeated clear has to be dropped, not
  // queued.
  Game().ClearGame();
  ASSERT_TRUE(RunUntil([this] { return Popup().isVisible(); }, 3.5));
  Tap(CentreButton());
  // The tap has already started the spell, so this is a second start of the same one.
  Rebirth().WarlockSpellStart();
  ASSERT_TRUE(RunUntil([] { return Dungeon().DungeonLevel() == 1; }, 10));
  // Four more seconds give a doubled staging time to show itself as a count of 2 or a phase other
  // than Idle.
  engine.RunFor(4);
  EXPECT_EQ(Game().gameData.RebirthCount, 1) << "one rebirth for one clear";
  EXPECT_EQ(Rebirth().CurrentPhase(), Phase::Idle);
}

// The back key's quit question takes the place of the rebirth's; "no" brings the rebirth's back.
TEST_F(RebirthFixture, TheQuitQuestionDoesNotLoseTheRebirthsQuestion) {
  BeatTheFinalWave();
  ASSERT_TRUE(RunUntil([] { return Rebirth().IsAwaitingAnswer(); }, 6));
  engine.RunFor(0.5);
  // The key is only put into the input here; the next step handles it.
  engine.input.PushBackKey();
  engine.Step();
  const std::string quitTitle = LocalizationManager::instance->GetLocalizedValue("syspop_title_quit");
  ASSERT_EQ(PopupController().titleLT->textElement->text, quitTitle);
  // The right button is the "no". After it the popup has to show again by itself, with the first
  // question's title and a centre button that still works.
  Tap(PopupController().rightButton->gameObject());
  engine.RunFor(0.5);
  ASSERT_TRUE(Popup().isVisible());
  EXPECT_EQ(PopupController().titleLT->textElement->text,
            LocalizationManager::instance->GetLocalizedValue("syspop_title_rebirth"));
  Tap(CentreButton());
  ASSERT_TRUE(RunUntil([] { return Dungeon().DungeonLevel() == 1; }, 6));
  EXPECT_EQ(Game().gameData.RebirthCount, 1);
}

// The name becomes the suffix of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Sound, RebirthSoundFixture,
                         ::testing::Values(RebirthCase{"MasterOn", false}, RebirthCase{"MasterMuted", true}),
                         [](const ::testing::TestParamInfo<RebirthCase>& info) { return std::string(info.param.name); });

}  // namespace
