/*
 * Runs the course of a dungeon level: it sets the level number, finds that level's row in the
 * table, restyles the scene to match and then starts the enemies. A start goes through GameStart,
 * InitDungeonLevel, DungeonGenerate and AfterBGChange, linked by timed calls, so each stage relies
 * on what the one before it stored. Clearing a level or reviving the player re-enters the chain at
 * DungeonGenerate. The stages share dungeonLevel and currentDungeonLevelData, a pointer into
 * dungeonLevelDataArr, so that array must not be resized while a level is running. A death pauses
 * the game until PlayerRevive resumes it.
 */
#include "gameflow/DungeonManager.hpp"

#include <algorithm>
#include <string>

#include "combat/PlayerCharacter.hpp"
#include "enemies/EnemyManager.hpp"
#include "gameflow/BackgroundRepeat.hpp"
#include "gameflow/GameManager.hpp"
#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/KeyValueFile.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/tween/TweenShortcuts.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/NoticeLine.hpp"
#include "presentation/SoundManager.hpp"
#include "progression/PlayerStatusManager.hpp"
#include "rebirth/RebirthController.hpp"

DungeonManager* DungeonManager::instance = nullptr;

namespace {

constexpr const char* LEVEL_DATA_ERROR = "DungeonLevelData 데이터 오류";
constexpr int SEAL_STONE_SLOT = 12;
constexpr int PENALTY_SLOT_END = 10;  // gems to gem fragments; never mana stones, unlocks or seal stones

// Null without an inventory manager, so callers test the result before using it.
InventorySlot* FirstInventorySlot(int slotIndex) {
  return InventoryManager::instance != nullptr ? InventoryManager::instance->FirstStack(slotIndex) : nullptr;
}

void PlaySfx(const char* clipName) {
  if (SoundManager::instance != nullptr) SoundManager::instance->Play(clipName, SoundType::SFX);
}

// A colour tween of a UI graphic that dies with it.
void TweenGraphicColor(engine::TweenManager& tweens, engine::Graphic& graphic, engine::Color color, float duration) {
  engine::Graphic* g = &graphic;
  // Both lambdas hold a bare pointer; the alive token given to SetTarget is what keeps the tween
  // from writing to a destroyed graphic.
  tweens.To<engine::Color>([g] { return g->color; }, [g](engine::Color c) { g->color = c; }, color, duration)
      .SetTarget(g, g->AliveToken());
}

// Writes the alpha channel only, so the graphic keeps whatever red, green and blue it has.
void TweenGraphicAlpha(engine::TweenManager& tweens, engine::Graphic& graphic, float alpha, float duration) {
  engine::Graphic* g = &graphic;
  tweens.To<float>([g] { return g->color.a; }, [g](float a) { g->color.a = a; }, alpha, duration)
      .SetTarget(g, g->AliveToken());
}

}  // namespace

void DungeonManager::Awake() {
  // A second manager, such as one from a reloaded scene, removes its own object and leaves the
  // first one and its state in charge.
  if (instance != nullptr && instance != this) {
    GetEngine().Destroy(&gameObject());
    return;
  }
  instance = this;
  GetEngine().DontDestroyOnLoad(gameObject());
}

void DungeonManager::Start() {
  currentLevelTotalWaveCount = 0;
  currentWaveIdx = 0;
  if (engine::GameObject* player = GetEngine().FindWithTag("Player")) {
    playerChracter = player->GetComponent<PlayerCharacter>();
  }
  if (gameStartFlag) GameStart();
}

void DungeonManager::OnDestroy() {
  // A duplicate destroyed by Awake also ends up here and must not clear the pointer to the
  // surviving manager.
  if (instance == this) instance = nullptr;
}

// Changes the number only: the scene follows when DungeonGenerate runs. The value is not
// range-checked, so callers bound it first. It is also copied to gameData, which InitDungeonLevel
// prefers over the save file once game data is loaded.
void DungeonManager::DungeonLevel(int32_t value) {
  dungeonLevel = value;
  if (engine::Text* text = dungeonLevelText.Get()) {
    text->text = std::to_string(value);
    engine::GameObject& label = text->gameObject();
    // The label swells to double size and shrinks back, one second in all.
    GetEngine()
        .Tweens()
        .CreateSequence()
        .Append(engine::DOScale(label, 2.0f, 0.5f).SetEase(engine::Ease::OutQuart))
        .Append(engine::DOScale(label, 1.0f, 0.5f).SetEase(engine::Ease::InQuart))
        .SetTarget(&label, label.AliveToken());
  }
  if (GameManager::instance != nullptr) GameManager::instance->gameData.DungeonLevel = value;
}

void DungeonManager::GameStart() {
  GameManager::instance->FadeInEffect();
  // The level number must be set before DungeonGenerate searches for it, hence 2 seconds here and
  // 3 for the generation.
  GetEngine().scheduler.DelayedCall(2.0f, [this] { InitDungeonLevel(); }, this, true);
  Invoke("DungeonGenerate", 3.0f, [this] { DungeonGenerate(); });
}

int32_t DungeonManager::SavedDungeonLevel() const {
  // Opens the save file anew on each call; a save without the key counts as level 1.
  engine::KeyValueFile save(GetEngine().Services().Platform().PersistentDataPath(), SAVE_FILE);
  return save.Read<int32_t>(DUNGEON_LEVEL_KEY, 1);
}

void DungeonManager::InitDungeonLevel() {
  if (engine::CanvasGroup* group = dungeonLevelCanvasGroup.Get()) group->alpha = 1;
  const GameManager* game = GameManager::instance;
  DungeonLevel(KnownLevel(game != nullptr && game->isGameDataLoaded ? game->gameData.DungeonLevel : SavedDungeonLevel()));
}

// A saved level the table does not hold would leave the battle waiting for a level that never comes.
int32_t DungeonManager::KnownLevel(int32_t level) const {
  const auto last = static_cast<int32_t>(dungeonLevelDataArr.size());
  // An empty table lets the level through unchanged, because clamping to the range 1 to 0 is
  // undefined; DungeonGenerate then reports the missing data. With 100 rows, a saved 0 becomes 1
  // and a saved 120 becomes 100.
  if (last == 0 || (level >= 1 && level <= last)) return level;
  const int32_t known = std::clamp(level, 1, last);
  engine::Log::Warning("The saved dungeon level " + std::to_string(level) + " is not in the level table (1 to " +
                       std::to_string(last) + "); level " + std::to_string(known) + " is used");
  return known;
}

void DungeonManager::DungeonGenerate() {
  if (dungeonLevelDataArr.empty()) {
    engine::Log::Error(LEVEL_DATA_ERROR);
    return;
  }
  // Cleared first so that a failed search cannot leave the previous level's row in use; in that
  // case nothing further is scheduled.
  currentDungeonLevelData = nullptr;
  for (const DungeonLevelData& data : dungeonLevelDataArr) {
    if (data.level == dungeonLevel) {
      currentDungeonLevelData = &data;
      break;
    }
  }
  if (currentDungeonLevelData == nullptr) {
    engine::Log::Error(LEVEL_DATA_ERROR);
    return;
  }
  UpdateDungeonLevelIcon();
  if (BackgroundRepeat* background = backgroundRepeat.Get()) {
    background->ChangeMainTexture(currentDungeonLevelData->backgroundTexture.texture);
  }
  ChangeBackgroundColorAll(currentDungeonLevelData->backgroundColor);
  // The wait outlasts the 0.5 second background tint, so enemies appear against the finished
  // colours.
  Invoke("AfterBGChange", 0.6f, [this] { AfterBGChange(); });
}

engine::Color DungeonManager::LevelTextColor(ColorType colorType) {
  // The default stays for a colour that is none of the three below.
  const char* html = "#f5f5f5";
  if (colorType == ColorType::Red) html = "#b01014";
  if (colorType == ColorType::Green) html = "#1e6f50";
  if (colorType == ColorType::Blue) html = "#0098dc";
  engine::Color color;
  engine::Color::TryParseHtml(html, color);
  return color;
}

void DungeonManager::UpdateDungeonLevelIcon() {
  engine::TweenManager& tweens = GetEngine().Tweens();
  const ColorType colorType = currentDungeonLevelData->levelColorType;
  // The icon fades out for 0.5 seconds, changes its sprite while invisible and fades in for
  // another 0.5, ending together with the one second text tween. The delayed calls hold a weak
  // reference because the image may be destroyed while they wait.
  if (engine::Image* icon = dungenLevelIcon.Get()) {
    TweenGraphicAlpha(tweens, *icon, 0.0f, 0.5f);
    const size_t index = static_cast<size_t>(colorType);
    engine::WeakRef<engine::Image> iconRef = icon;
    GetEngine().scheduler.DelayedCall(
        0.5f,
        [this, iconRef, index] {
          if (!iconRef) return;
          if (index < dungenLevelIconArr.size()) {
            iconRef->sprite = dungenLevelIconArr[index];
          } else {
            engine::Log::Error("dungenLevelIconArr has no icon for colour " + std::to_string(index));
          }
        },
        this, true);
    // Scheduled apart from the swap, so the icon becomes visible again with its old sprite even
    // when the colour has no icon.
    GetEngine().scheduler.DelayedCall(
        0.5f, [iconRef, &tweens] { if (iconRef) TweenGraphicAlpha(tweens, *iconRef.Get(), 1.0f, 0.5f); }, this, true);
  }
  if (engine::Text* text = dungeonLevelText.Get()) TweenGraphicColor(tweens, *text, LevelTextColor(colorType), 1.0f);
}

void DungeonManager::AfterBGChange() {
  const DungeonLevelData& level = *currentDungeonLevelData;
  // Music shared by consecutive levels plays on instead of starting over.
  if (SoundManager* sound = SoundManager::instance; sound != nullptr && sound->currentBgmName != level.bgmClipName) {
    sound->Play(level.bgmClipName, SoundType::BGM);
  }
  // The counters describe the new level before the first spawn is requested.
  currentLevelTotalWaveCount = level.TotalWaveCount();
  currentWaveIdx = 0;
  EnemyManager::instance->EnemySpawn();
  if (EnemyManager::instance->GetCurrentEnemyCount() > 0) {
    if (PlayerCharacter* player = GetPlayer()) player->SetCharacterState(CharacterState::Attack);
  }
}

// Returns true when a next level was started and false when the last one was beaten, which leads
// to the rebirth and leaves dungeonLevel as it is. The event fires in both cases, before the
// number changes, so listeners still see the level just cleared.
bool DungeonManager::ClearCurrentLevel() {
  levelCleared.Invoke();
  // The row count serves as the highest level: with 100 rows, clearing level 100 gives 101 and
  // ends the climb.
  if (dungeonLevel + 1 > static_cast<int32_t>(dungeonLevelDataArr.size())) {
    if (PlayerCharacter* player = GetPlayer()) player->SetCharacterState(CharacterState::Idle);
    if (GameManager::instance != nullptr && GameManager::instance->rebirthController != nullptr) {
      GameManager::instance->rebirthController->RebirthAnimationStart();
    } else {
      engine::Log::Error("The last level is beaten but the scene has no rebirth to stage.");
    }
    return false;
  }
  PlayerStatusManager::instance->LevelClearAddLife();
  DungeonLevel(dungeonLevel + 1);
  DungeonGenerate();
  return true;
}

// Restarts the level that dungeonLevel now names, so a penalty must lower it beforehand. The old
// enemies are reset at once, while the new ones come only after the background change.
void DungeonManager::ResetDungen() {
  EnemyManager::instance->ResetEnemy();
  DungeonGenerate();
}

PlayerCharacter* DungeonManager::GetPlayer() const {
  PlayerCharacter* player = playerChracter.Get();
  if (player == nullptr) engine::Log::Error("PlayerCharacter is Null");
  return player;
}

void DungeonManager::PlayerDie() {
  GameManager& game = *GameManager::instance;
  game.PauseGame();
  game.AdCallType = AdCallType::Death;
  game.AdsPopupOpen("adpop_title_death", "adpop_message_death", "adpop_select_death_no", "adpop_select_death_yes",
                    [this](int btnIdx) { AdsPopupRtnFunc(btnIdx); });
}

void DungeonManager::AdsPopupRtnFunc(int btnIdx) {
  // Button 0 accepts the penalty; other indices change nothing here.
  if (btnIdx == 0) PlayerDieWithPenalty();
}

void DungeonManager::PlayerDieWithPenalty() {
  engine::Random& random = GetEngine().random;
  // One roll sets both the number of slot draws and the levels lost. A slot can be drawn more than
  // once, and a draw that finds no stack is skipped without reducing the level loss.
  const int n = random.Range(1, 4);
  for (int i = 0; i < n; ++i) {
    InventorySlot* slot = FirstInventorySlot(random.Range(0, PENALTY_SLOT_END));
    // Uses the level the player died on, since it is lowered only after the loop.
    if (slot != nullptr) slot->SubPenaltyStacks(dungeonLevel);
  }
  const int32_t lowered = dungeonLevel - n;
  const int32_t before = dungeonLevel;
  // Never drops below level 1. From level 2 with a roll of 3, lowered is -1, the level becomes 1,
  // and the notice reports the real loss of 1 rather than 3.
  DungeonLevel(lowered <= 1 ? 1 : lowered);
  PlayerRevive();
  NoticeLine::Post(*this, "notice_levels_lost", NoticeLine::Kind::Loss, std::to_string(before - dungeonLevel));
  revivedWithPenalty.Invoke();
}

void DungeonManager::PlayerDieWithNoPenalty() {
  // The amount is repeated as text in the notice below, so the two must change together.
  if (InventorySlot* sealStones = FirstInventorySlot(SEAL_STONE_SLOT)) sealStones->AddStacks(5);
  PlayerRevive();
  NoticeLine::Post(*this, "notice_revived_gain", NoticeLine::Kind::Gain, "5");
  revivedWithoutPenalty.Invoke();
}

// Shared end of both ways to revive. Without a player the character steps are skipped, but life is
// still refilled, the pause from PlayerDie lifted and the level restarted.
void DungeonManager::PlayerRevive() {
  PlayerCharacter* player = GetPlayer();
  if (player != nullptr) player->isDie = false;
  engine::Scheduler& scheduler = GetEngine().scheduler;
  scheduler.DelayedCall(0.1f, [] { PlaySfx("UI_Electric_01"); }, this, true);
  scheduler.DelayedCall(0.56f, [] { PlaySfx("Player digging 5"); }, this, true);
  if (player != nullptr) player->SetCharacterState(CharacterState::Revive);
  PlayerStatusManager::instance->SetZeroToFullLife();
  GameManager::instance->ResumeGame();
  ResetDungen();
}

void DungeonManager::BackGroundMovingForward() { MoveBackground(true, true); }
void DungeonManager::BackGroundMovingBackward() { MoveBackground(true, false); }
void DungeonManager::BackGroundMovingStop() { MoveBackground(false, true); }

// The wave flow scrolls the background from many places; a field without one just stands still.
void DungeonManager::MoveBackground(bool goFlag, bool moveForward) {
  if (BackgroundRepeat* background = backgroundRepeat.Get()) background->SetBackGroundMoving(goFlag, moveForward);
}

void DungeonManager::ChangeBackgroundColorAll(engine::Color color) { TintBackground(color, 0.5f); }
void DungeonManager::ChangeBackgroundColorAllDirect(engine::Color color) { TintBackground(color, 0.0f); }

// A direct tint also stops a tint still under way, which would otherwise paint over it.
void DungeonManager::TintBackground(engine::Color color, float duration) {
  engine::TweenManager& tweens = GetEngine().Tweens();
  BackgroundRepeat* background = backgroundRepeat.Get();
  // The line belongs to the background object and is skipped without one; the images below are
  // tinted either way.
  if (engine::SpriteRenderer* line = background != nullptr ? background->horizontalLineSpriteRenderer.Get() : nullptr) {
    if (duration > 0) {
      engine::DOColor(*line, color, duration);
    } else {
      engine::DOKill(*line);
      line->color = color;
    }
  }
  for (const engine::WeakRef<engine::Image>& image : backgroundImageArr) {
    if (!image) continue;
    if (duration > 0) {
      TweenGraphicColor(tweens, *image.Get(), color, duration);
    } else {
      tweens.KillTarget(image.Get());
      image->color = color;
    }
  }
}
