/*
 * Assembles the main scene from loaded content: the managers, the frame with its screens and
 * windows, the battle, the input controls and the first-steps guide. BuildMainScene runs the steps
 * in a fixed order, because later steps look up components that earlier ones put on the layout's
 * objects, or take the layouts and controllers they returned. Clicks are wired with small handlers
 * that hold plain pointers, so the components must live as long as the buttons. Content that is
 * absent leaves its part out or passes on a null pointer, which the receiving step checks. The
 * save component is added at the very end.
 */
#include "app/scene/MainScene.hpp"

#include <vector>

#include "app/content/ContentLoader.hpp"
#include "app/scene/BattleArea.hpp"
#include "app/scene/DesktopControls.hpp"
#include "app/scene/DropItemPrefab.hpp"
#include "app/screens/AdsPopupLayout.hpp"
#include "app/screens/BuffPanelLayout.hpp"
#include "app/screens/CombineLayout.hpp"
#include "app/screens/InventoryLayout.hpp"
#include "app/screens/MainScreenLayout.hpp"
#include "app/screens/MultiplierRowLayout.hpp"
#include "app/screens/FirstStepsLayout.hpp"
#include "app/screens/NoticeLineLayout.hpp"
#include "app/screens/PopupsLayout.hpp"
#include "app/screens/RareItemsLayout.hpp"
#include "app/screens/RecipeBookLayout.hpp"
#include "app/screens/SealStoneLayout.hpp"
#include "app/screens/SettingsWindowLayout.hpp"
#include "app/screens/SkillLevelsOverview.hpp"
#include "app/screens/SkillScreenLayout.hpp"
#include "app/screens/UpgradeTabsLayout.hpp"
#include "combat/PlayerCharacter.hpp"
#include "enemies/Enemy.hpp"
#include "enemies/EnemyManager.hpp"
#include "gameflow/DungeonManager.hpp"
#include "gameflow/GameManager.hpp"
#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "items/MixButton.hpp"
#include "items/RareItemTabController.hpp"
#include "monetization/RewardedAdsButton.hpp"
#include "monetization/GetSealStoneController.hpp"
#include "monetization/UpgradeStatsMultiplierController.hpp"
#include "persistence/SaveLoadManager.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PopupView.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/FirstStepsGuide.hpp"
#include "presentation/GuideUIController.hpp"
#include "presentation/LocalizationManager.hpp"
#include "presentation/NestedScrollManager.hpp"
#include "presentation/SettingsWindowController.hpp"
#include "presentation/SoundManager.hpp"
#include "presentation/UIPanelController.hpp"
#include "presentation/UpgradePanelController.hpp"
#include "progression/EquipmentTabController.hpp"
#include "progression/PlayerStatusManager.hpp"
#include "progression/StatusTabController.hpp"
#include "skills/SkillsTabController.hpp"

namespace {

/// Puts a fresh game on another level before the level flow reads the record, once the load has
/// filled it: a load from the cloud answers a few frames in, and until then the progress is not
/// loaded (no save may be made) and would replace the level.
class StartLevel : public engine::Component {
 public:
  // Apply reads this only at the moment it writes the record, so it has to be set before the load
  // completes.
  int32_t level = 1;
  void Start() override { Apply(); }
  void Update() override { Apply(); }

 private:
  void Apply() {
    GameManager* game = GameManager::instance;
    // Does nothing until the manager exists and its data is loaded; the next Update tries again.
    // Once done_ is set the write is never repeated, so a level reached later in play is kept.
    if (done_ || game == nullptr || !game->isGameDataLoaded) return;
    game->gameData.DungeonLevel = level;
    done_ = true;
  }
  bool done_ = false;
};

/// Fells the first wave of the game as soon as its enemies have taken their numbers, with the
/// wave counted as the level's last, so the level's clear follows through the game's own flow.
class ClearLevel : public engine::Component {
 public:
  void Update() override {
    // One manager gives the enemies and the other takes the wave number, so both must exist; until
    // then the check repeats every frame.
    if (done || EnemyManager::instance == nullptr || DungeonManager::instance == nullptr) return;
    std::vector<Enemy*> enemies;
    for (engine::GameObject* spot : EnemyManager::instance->enemySpawnSpot) {
      for (const auto& child : spot->Children()) {
        // A destroyed child may still be listed under its spot. It is treated like a child without
        // an Enemy, so it cannot hold the wave back.
        Enemy* enemy = child->IsDestroyed() ? nullptr : child->GetComponent<Enemy>();
        if (enemy == nullptr) continue;
        if (!enemy->isAlive) return;  // not started yet
        // Enemies are only gathered here and struck after the loop. The blow therefore falls on
        // the whole wave or on none of it, and nothing a death does to a spot's children can
        // disturb this walk.
        enemies.push_back(enemy);
      }
    }
    // Spots without enemies mean that the wave has not spawned, so done stays false and the search
    // goes on.
    if (enemies.empty()) return;
    done = true;
    // Set before the blows, so whatever a death sets off already finds the last wave's index in
    // place.
    DungeonManager::instance->currentWaveIdx = DungeonManager::instance->currentLevelTotalWaveCount;
    // Twice what the life and defence need, whatever the colours: no hit beyond the enemy.
    for (Enemy* enemy : enemies) {
      // With a maxHealth of 50 and a defence of 20 this is 2 * 50 * 120 / 100 + 1 = 121. The
      // division comes after the products, so whole numbers lose little to rounding, and the + 1
      // keeps the damage above zero even when the rest comes to nothing.
      enemy->EnemyTakeDamage(enemy->enemyColorType, 2 * enemy->maxHealth * (enemy->defence + 100) / 100 + 1);
    }
  }

 private:
  bool done = false;
};

/// Shows another main screen than the first, and an upgrade tab, once the panels have started.
class OpenScreen : public engine::Component {
 public:
  /// False for a name the command line would not take.
  bool Set(const MainScreenLayout& layout, UpgradePanelController& upgradePanel, const std::string& name) {
    // The order is that of the main screens: the position found here indexes layout.tabs and is
    // passed to SwitchPanel, so "combine" gives 2. Reordering the names would open the wrong
    // screens.
    static const std::vector<std::string> names{"skills", "upgrade", "combine", "rare"};
    const bool upgradeTab = name.starts_with("upgrade-");
    // The part after "upgrade-" only picks the inner tab, so the search uses plain "upgrade":
    // "upgrade-equipment" finds index 1 here and asks for EQUIPMENT_TAB further down.
    const auto found = std::find(names.begin(), names.end(), upgradeTab ? "upgrade" : name);
    // Leaves before any field is written, so the pointers stay null and Update has nothing to
    // open.
    if (found == names.end()) return false;
    panelIdx = static_cast<int>(found - names.begin());
    // The switcher is a component of the tab bar, so AddPanelSwitcher must have run before this;
    // otherwise the lookup has nothing to find and Update skips the switch.
    panels = layout.tabBar->GetComponent<UIPanelController>();
    tab = layout.tabs[static_cast<size_t>(panelIdx)].button;
    if (upgradeTab) {
      // Stays null for a plain screen name, and Update then leaves the inner tab as it is.
      upgrade = &upgradePanel;
      upgradeTabIdx = name == "upgrade-equipment" ? UpgradePanelController::EQUIPMENT_TAB : UpgradePanelController::STATS_TAB;
    }
    return true;
  }
  void Update() override {
    if (done) return;
    // One shot: from the next frame on the player's own choice of screen is left alone.
    done = true;
    if (panels != nullptr) panels->SwitchPanel(panelIdx);
    // The panel was switched directly and not by a click on its tab, so the tab button has to be
    // selected as well.
    if (tab != nullptr) tab->Select();
    if (upgrade != nullptr) upgrade->TabClick(upgradeTabIdx);
  }

 private:
  UIPanelController* panels = nullptr;
  engine::Button* tab = nullptr;
  UpgradePanelController* upgrade = nullptr;
  int panelIdx = 0;
  int upgradeTabIdx = 0;
  bool done = false;
};

// The camera sees 10 world units of height: 96 canvas units per world unit on the 540 x 960 canvas.
constexpr float kCameraHalfHeight = 5.0f;

void AddCamera(engine::Scene& scene) {
  engine::GameObject& object = scene.CreateObject("Main Camera");
  object.tag = "MainCamera";
  // World objects such as the hero are placed at z 0, so the camera stands 10 units away from
  // their plane along z.
  object.transform.localPosition = {0, 0, -10};
  auto& camera = object.AddComponent<engine::Camera>();
  camera.orthographicSize = kCameraHalfHeight;
  camera.backgroundColor = engine::Color{0.07f, 0.06f, 0.09f, 1};
}

LocalizationManager& AddLocalization(engine::Scene& scene) {
  return scene.CreateObject("LocalizationManager").AddComponent<LocalizationManager>();
}

// Looks each name up in the audio system and keeps the order of the names. A name without a clip
// is left out, so the list can be shorter: if the second of three is missing, the third clip lands
// at index 1.
SoundManager::ClipList FindClips(const engine::AudioSystem& audio, const std::vector<std::string>& names) {
  SoundManager::ClipList clips;
  for (const std::string& name : names) {
    if (auto clip = audio.FindClip(name)) clips.push_back(std::move(clip));
  }
  return clips;
}

// Fills the effect and song lists right after adding the component; the settings window's
// controller follows later, in AddSettingsWindow, once that window exists.
SoundManager& AddSound(engine::Scene& scene, const MainSceneSounds& sounds) {
  auto& manager = scene.CreateObject("SoundManager").AddComponent<SoundManager>();
  const engine::AudioSystem& audio = scene.GetEngine().Audio();
  manager.audioClipSFXArr = FindClips(audio, sounds.effects);
  manager.audioClipBGMArr = FindClips(audio, sounds.songs);
  return manager;
}

GameManager& AddGameManager(engine::Scene& scene) {
  return scene.CreateObject("GameManager").AddComponent<GameManager>();
}

UIPanelController& AddPanelSwitcher(const MainScreenLayout& layout) {
  // Kept on the tab bar's object because OpenScreen, AddSkillOverview and AddDesktopControls find
  // it there with GetComponent.
  auto& panels = layout.tabBar->AddComponent<UIPanelController>();
  // The panel constants index both the screens and the tabs, so a screen and the button that opens
  // it must share one index in the layout.
  panels.skillCanvasGroup = layout.screens[UIPanelController::SKILL_PANEL];
  panels.upgradeCanvasGroup = layout.screens[UIPanelController::UPGRADE_PANEL];
  panels.combinationCanvasGroup = layout.screens[UIPanelController::COMBINATION_PANEL];
  panels.rareItemCanvasGroup = layout.screens[UIPanelController::RARE_ITEM_PANEL];
  panels.skillPanelBtn = layout.tabs[UIPanelController::SKILL_PANEL].button;
  panels.upgradePanelBtn = layout.tabs[UIPanelController::UPGRADE_PANEL].button;
  panels.combinationPanelBtn = layout.tabs[UIPanelController::COMBINATION_PANEL].button;
  panels.rareItemPanelBtn = layout.tabs[UIPanelController::RARE_ITEM_PANEL].button;
  for (int i = 0; i < MainScreenLayout::kScreenCount; ++i) {
    // The index is captured by value, so each button keeps its own number; a reference to i would
    // dangle once the loop has ended.
    layout.tabs[i].button->onClick.Subscribe([target = &panels, i] { target->SwitchPanel(i); });
  }
  return panels;
}

// Puts the controller on the upgrade screen's object and fills its lists in step: entry i of each
// list belongs to tab i, the number that the button passes to TabClick.
UpgradePanelController& AddUpgradeTabs(const MainScreenLayout& layout) {
  const MainScreenLayout::UpgradeTabs& tabs = layout.upgradeTabs;
  auto& controller = layout.screens[UIPanelController::UPGRADE_PANEL]->gameObject().AddComponent<UpgradePanelController>();
  for (int i = 0; i < MainScreenLayout::kUpgradeTabCount; ++i) {
    controller.Tab.emplace_back(tabs.pages[i]);
    controller.TabBtnImage.emplace_back(tabs.buttonImages[i]);
    // The tabs share one pair of pictures, yet the controller takes a sprite per tab, so the same
    // pair is added each time round.
    controller.IdleSprite.push_back(tabs.idleSprite);
    controller.SelectSprite.push_back(tabs.selectSprite);
    tabs.buttons[i]->onClick.Subscribe([target = &controller, i] { target->TabClick(i); });
  }
  return controller;
}

void AddSkillPager(const MainScreenLayout& layout) {
  const MainScreenLayout::SkillPager& pager = layout.skillPager;
  // Placed on the skill screen's object, where AddSkillOverview and AddDesktopControls look it up;
  // both must therefore run after this.
  auto& manager = layout.screens[UIPanelController::SKILL_PANEL]->gameObject().AddComponent<NestedScrollManager>();
  manager.scrollbarHorizontal = pager.scrollbar;
  manager.bottomTabSlider = pager.tabSlider;
  // The manager's arrays have a fixed size, so they are filled by index and not appended to; the
  // pager needs at least SIZE entries in each of its own arrays.
  for (size_t i = 0; i < NestedScrollManager::SIZE; ++i) {
    manager.bottomBtnRectTfArr[i] = pager.buttonRects[i];
    manager.bottomIconTextRectTfArr[i] = pager.iconTextRects[i];
    manager.bottomImgRectTfArr[i] = pager.imageRects[i];
    manager.contentCanvasGroupsArr[i] = pager.pages[i];
    pager.buttons[i]->onClick.Subscribe([target = &manager, i] { target->TabClick(static_cast<int>(i)); });
  }
}

// Builds the system popup and the ads popup on the main canvas and hands the game manager a view
// and a controller for each, so that it can open them itself.
void AddPopups(engine::Scene& scene, const MainScreenLayout& layout, GameManager& gameManager) {
  const PopupsLayout popups = BuildPopupsLayout(scene, layout.canvas->gameObject());
  gameManager.systemPopup = popups.systemPopup;
  gameManager.systemPopupController = popups.systemPopupController;
  const AdsPopupLayout ads = BuildAdsPopupLayout(scene, layout.canvas->gameObject());
  gameManager.adsPopup = ads.view;
  gameManager.adsPopupController = ads.controller;
  layout.guideButton.button->onClick.Subscribe(
      [guide = popups.guideUIController] { guide->InactivateDefault(); });
}

/// The seal-stone popup, and the drawer that the top bar's "+" opens.
void AddSealStoneWindows(engine::Scene& scene, const MainScreenLayout& layout, GameManager& gameManager) {
  // The popup and the drawer come from one build. The game manager gets both controllers, while
  // the drawer's view is kept only by the click handler below.
  const SealStoneLayout windows = BuildSealStoneLayout(scene, layout.canvas->gameObject());
  gameManager.sealStonePopup = windows.popup;
  gameManager.sealStonePopupController = windows.popupController;
  gameManager.getSealStoneController = windows.drawerController;
  engine::GameObject& watch = windows.watchButton->gameObject();
  // The tag comes from RewardedAdsButton itself, so code that searches by that constant finds this
  // button.
  watch.tag = RewardedAdsButton::TAG;
  watch.AddComponent<RewardedAdsButton>();
  layout.sealStoneDrawerButton.button->onClick.Subscribe(
      [drawer = windows.drawer, controller = windows.drawerController] {
        // Two calls are needed: the view only brings the drawer up, while the controller does its
        // own work for the opening.
        drawer->Show();
        controller->OpenGetSealStoneDrawer();
      });
}

/// The full-screen veil of the game manager's fades, over the frame but under the popups, so the
/// daily gift that opens mid-fade reads clearly. It starts clear and never takes a tap.
void AddFadeImage(engine::Scene& scene, const MainScreenLayout& layout, GameManager& gameManager) {
  engine::GameObject& object = scene.CreateObject("FadeEffect", &layout.canvas->gameObject());
  // Stretched over its parent, so the veil covers the whole canvas whatever its size.
  engine::RectTransform::Of(object).Stretch();
  auto& image = object.AddComponent<engine::Image>();
  // The last byte is the alpha: zero leaves the dark grey invisible until a fade raises it.
  image.color = engine::Color::FromBytes(19, 19, 19, 0);
  image.raycastTarget = false;
  gameManager.fadeEffectImg = &image;
}

/// The frame with its controllers: the panel switcher, the screens' own tabs and the popups.
MainScreenLayout AddMainScreen(engine::Scene& scene, GameManager& gameManager, const std::string& openScreen,
                               FirstStepsGuide*& guide) {
  MainScreenLayout layout = BuildMainScreen(scene);
  // Over the screens, under every window and popup: those cover it and keep their taps.
  guide = &AddFirstSteps(scene, layout.canvas->gameObject());
  // Must stay between the screens and the popups, since what is created later on the canvas lies
  // over what came before.
  AddFadeImage(scene, layout, gameManager);
  UIPanelController& panels = AddPanelSwitcher(layout);
  gameManager.uIPanelController = &panels;
  UpgradePanelController& upgrade = AddUpgradeTabs(layout);
  // Comes after the switcher and the upgrade tabs, because Set looks the first up on the tab bar
  // and takes the second by reference. The result of Set is not needed: with an unknown name the
  // component stays idle.
  if (!openScreen.empty()) scene.CreateObject("OpenScreen").AddComponent<OpenScreen>().Set(layout, upgrade, openScreen);
  AddSkillPager(layout);
  AddPopups(scene, layout, gameManager);
  AddSealStoneWindows(scene, layout, gameManager);
  return layout;
}

/// The settings window behind the top bar's gear; it loads the text table when the scene starts.
SettingsWindowLayout AddSettingsWindow(engine::Scene& scene, const MainScreenLayout& layout,
                                       LocalizationManager& localization, SoundManager& sound) {
  // Both managers receive the same controller, which is why they are created before the window and
  // passed in here.
  const SettingsWindowLayout settings = BuildSettingsWindow(scene, layout.canvas->gameObject());
  localization.settingsWindowController = settings.controller;
  sound.settingsWindowController = settings.controller;
  layout.settingsButton.button->onClick.Subscribe([view = settings.view] { view->Show(); });
  return settings;
}

void AddBattle(engine::Scene& scene, const MainSceneContent& content, MainScreenLayout& layout,
               GameManager& gameManager, const SkillScreenLayout& skills, const UpgradeTabsLayout& upgradeTabs,
               MainSceneParts& parts) {
  // Without levels there is no battle at all: the fields of parts.battle keep their defaults, and
  // the start-level and clear-level options have no effect.
  if (content.levels == nullptr) return;
  // BuildBattleArea takes the tables by reference, so absent gear is replaced by empty tables.
  // Being static, they outlive this call even if something built from them keeps a reference.
  static const WeaponTables noWeapons;
  static const ArmorTables noArmors;
  const BattleArea battle =
      BuildBattleArea(scene, *content.levels, content.weapons != nullptr ? *content.weapons : noWeapons,
                      content.armors != nullptr ? *content.armors : noArmors, layout);
  gameManager.rebirthController = battle.rebirth;
  gameManager.healthBarCanvasGroup = battle.heroBars;
  // The hero is built here but the skill screen earlier, so the two can only be joined at this
  // point.
  battle.hero->skillSettingSlotController = skills.controller;
  AddBuffPanel(scene, *layout.battleArea);
  ConnectUpgradeTabs(upgradeTabs, battle);
  // Without a value no component is made, and the level in the loaded record stands.
  if (content.startLevel) {
    scene.CreateObject("StartLevel").AddComponent<StartLevel>().level = *content.startLevel;
  }
  if (content.clearLevel) scene.CreateObject("ClearLevel").AddComponent<ClearLevel>();
  parts.battle.dungeon = battle.dungeon;
  parts.battle.enemies = battle.enemies;
  parts.battle.hero = battle.hero;
}

/// The combination screen's mixer and the rare-item screen.
/// Returns the rare-item screen's controller, when there are rare items to show.
RareItemTabController* AddItemScreens(engine::Scene& scene, const MainSceneContent& content,
                                      const MainScreenLayout& layout, const InventoryLayout& inventory,
                                      MainSceneParts& parts) {
  // The recipes may be null, and the pointer is passed on as such. The last argument is a height
  // 0.4 world units above the battle's ground line.
  const CombineLayout combine = AddCombineScreen(scene, layout, inventory,
                                                 content.mixRecipes != nullptr ? &content.mixRecipes->mixData : nullptr,
                                                 BattleField::kGroundY + 0.4f);
  // A mix throws its result into the battle as a pickup.
  combine.mixButton->dropItemTemplate = DropItemPrefab(scene.GetEngine());
  AddRecipeBook(scene, layout, inventory, content.mixRecipes != nullptr ? &content.mixRecipes->mixData : nullptr);
  // Stays null when there are no rare items; AddMultipliers then gives that row a handler that
  // drops the choice.
  RareItemTabController* rareTab = nullptr;
  if (content.rareItems != nullptr) rareTab = AddRareItemsScreen(scene, layout, inventory, *content.rareItems).tab;
  parts.mixButton = combine.mixButton;
  return rareTab;
}

/// The x1/x10/x100 rows of the five upgrade screens, each handing its choice to its screen.
/// The skills page of the upgrade screen, whose columns open the skills list on their family.
void AddSkillOverview(engine::Scene& scene, const MainScreenLayout& layout, const SkillScreenLayout& skills) {
  SkillLevelsOverview* overview = AddSkillLevelsOverview(scene, layout, skills.entries);
  if (overview == nullptr) return;
  // Both components are looked up once, now, and not at each click, so the switcher and the pager
  // must already be on their objects.
  overview->openFamily = [panels = layout.tabBar->GetComponent<UIPanelController>(),
                          pager = layout.screens[UIPanelController::SKILL_PANEL]->gameObject().GetComponent<NestedScrollManager>()](
                             int family) {
    // The screen is brought up first, then its page; the family number serves directly as the
    // pager's tab index.
    if (panels != nullptr) panels->SwitchPanel(UIPanelController::SKILL_PANEL);
    if (pager != nullptr) pager->TabClick(family);
  };
}

MultiplierRows AddMultipliers(engine::Scene& scene, const MainScreenLayout& layout, const UpgradeTabsLayout& upgradeTabs,
                              const SkillScreenLayout& skills, RareItemTabController* rareTab) {
  const MultiplierRows rows = AddMultiplierRows(scene, layout);
  // Makes a handler that stores a row's choice in the given field. The field's address is kept, so
  // its tab must outlive the row; with a null address the choice is simply dropped.
  auto into = [](MulNum* field) {
    return [field](MulNum m) {
      if (field != nullptr) *field = m;
    };
  };
  rows.stats->deliver = into(upgradeTabs.statusTab != nullptr ? &upgradeTabs.statusTab->multiplierNumber : nullptr);
  rows.equipment->deliver =
      into(upgradeTabs.equipmentTab != nullptr ? &upgradeTabs.equipmentTab->multiplierNumber : nullptr);
  rows.skills->deliver = into(skills.tab != nullptr ? &skills.tab->multiplierNumber : nullptr);
  rows.rareItem->deliver = into(rareTab != nullptr ? &rareTab->multiplierNumber : nullptr);
  // The inventory takes its multiplier through a method and as a plain number, so this row cannot
  // use the shared handler. The instance is looked up at each choice, not when the scene is built.
  rows.combination->deliver = [](MulNum m) {
    if (InventoryManager::instance != nullptr) InventoryManager::instance->ChangeMixQtyMultiplier(ToInt(m));
  };
  return rows;
}

/// The keys and the game controller, pressing the buttons of the screen and its windows.
void AddDesktopControls(engine::Scene& scene, const MainScreenLayout& layout) {
  // A reference into the new component: what is assigned below lands in the component itself.
  DesktopControlsParts& parts = scene.CreateObject("DesktopControls").AddComponent<DesktopControls>().parts;
  // The loop runs over the component's slots, not the layout's, so the layout must have at least
  // as many.
  for (size_t i = 0; i < parts.skillSlots.size(); ++i) parts.skillSlots[i] = layout.skillSlots[i].button;
  for (size_t i = 0; i < parts.screenTabs.size(); ++i) parts.screenTabs[i] = layout.tabs[i].button;
  parts.panels = layout.tabBar->GetComponent<UIPanelController>();
  parts.guideButton = layout.guideButton.button;
  auto& upgrade = parts.subTabs[UIPanelController::UPGRADE_PANEL];
  upgrade.buttons.assign(layout.upgradeTabs.buttons.begin(), layout.upgradeTabs.buttons.end());
  // No tab number is read here: the open tab is the first page with an alpha above zero. Alphas of
  // 0 and 1 give tab 1, and 0 is the answer when no page shows.
  upgrade.current = [pages = layout.upgradeTabs.pages] {
    for (size_t i = 0; i < pages.size(); ++i) {
      if (pages[i] != nullptr && pages[i]->alpha > 0) return static_cast<int>(i);
    }
    return 0;
  };
  auto& skills = parts.subTabs[UIPanelController::SKILL_PANEL];
  skills.buttons.assign(layout.skillPager.buttons.begin(), layout.skillPager.buttons.end());
  // Unlike the upgrade tabs, the pager keeps its own index, which is read afresh at each call; the
  // fallback is tab 0.
  skills.current = [pager = layout.screens[UIPanelController::SKILL_PANEL]->gameObject().GetComponent<NestedScrollManager>()] {
    return pager != nullptr ? pager->targetIndex : 0;
  };
}

/// The save, made last: it loads when it wakes, after everything it fills has claimed its instance.
/// The rows whose unlocks it keeps are set before that.
void AddSaves(engine::Scene& scene, const MultiplierRows& rows) {
  auto* saves = &scene.CreateObject("SaveLoadManager").AddComponent<SaveLoadManager>();
  // Each row goes to the field of its own screen. The fields are of the same kind, so a swap might
  // well compile and would mix up the unlocks that are kept.
  saves->upgradeStatsMultiplierController = rows.stats;
  saves->upgradeEquipmentMultiplierController = rows.equipment;
  saves->upgradeSkillsMultiplierController = rows.skills;
  saves->combinationMultiplierController = rows.combination;
  saves->rareItemMultiplierController = rows.rareItem;
}

/// The gems' stacks come first in the item order: ruby, emerald, sapphire.
constexpr int kGemStacks = 3;

bool AttributePointBought() {
  const PlayerStatusManager* status = PlayerStatusManager::instance;
  // The three attributes are judged by their sum: 10 + 10 + 10 is 30 and answers no, 11 + 10 + 10
  // is 31 and answers yes. Without a status manager the answer is no.
  return status != nullptr && status->Strength + status->Dexterity + status->Intelligence > 30;
}

bool EmptySkillSlot() {
  const PlayerStatusManager* status = PlayerStatusManager::instance;
  if (status == nullptr || !status->playerSkillSetting) return false;
  for (const auto& [slot, skill] : *status->playerSkillSetting) {
    // A negative skill number means that the slot is free, and the first such slot settles it.
    // Skill 0 counts as a real skill, and an empty table answers no.
    if (skill < 0) return true;
  }
  return false;
}

bool HoldsGems() {
  const InventoryManager* inventory = InventoryManager::instance;
  if (inventory == nullptr) return false;
  for (int index = 0; index < kGemStacks; ++index) {
    // A gem without a stack gives null and is passed over, so one filled stack among the three is
    // enough.
    const InventorySlot* stack = inventory->FirstStack(index);
    if (stack != nullptr && stack->totalStacks > 0) return true;
  }
  return false;
}

bool HoldsSealStones(const engine::Text* count) {
  if (count == nullptr) return false;
  for (char c : count->text) {
    // Reads the shown text and not a number: any digit from 1 to 9 means more than zero. "0"
    // answers no, "10" and "1,200" answer yes, and an empty text answers no; separators need no
    // parsing.
    if (c >= '1' && c <= '9') return true;
  }
  return false;
}

/// The first steps, in the loop's order; the pointers only watch, they never change the game.
void AddGuide(FirstStepsGuide& guide, engine::Scene& scene, const MainScreenLayout& layout,
              const SettingsWindowLayout& settings, const UpgradeTabsLayout& upgradeTabs) {
  // Popups stop the game clock; the settings window does not.
  guide.paused = [&scene, view = settings.view] {
    // Read at each call through a captured reference, so the scene has to outlive the guide.
    return scene.GetEngine().time.timeScale == 0 || (view != nullptr && view->isVisible());
  };
  engine::Button* upgradeTab = layout.tabs[UIPanelController::UPGRADE_PANEL].button;
  // Null when the status tab is absent; the first step is then added without a button.
  engine::Button* strengthUp = upgradeTabs.statusTab != nullptr ? upgradeTabs.statusTab->strUp : nullptr;
  // A step names its text, the button to point at, the tab that leads to that button, and the
  // condition for showing it. The tab is null where the button is part of the main frame. This
  // first step has no condition of its own.
  guide.AddStep({"firststeps_attribute", strengthUp, upgradeTab, [] { return true; }});
  guide.AddStep({"firststeps_weapon", layout.upgradeTabs.buttons[1], upgradeTab, AttributePointBought});
  guide.AddStep({"firststeps_skill", layout.skillSlots[0].button, nullptr, EmptySkillSlot});
  guide.AddStep({"firststeps_combine", layout.tabs[UIPanelController::COMBINATION_PANEL].button, nullptr, HoldsGems});
  guide.AddStep({"firststeps_sealstones", layout.sealStoneDrawerButton.button, nullptr,
                 [count = layout.sealStoneText] { return HoldsSealStones(count); }});
  // A second handler on the gear button, beside the one that shows the window: opening the
  // settings also puts the guide to rest.
  layout.settingsButton.button->onClick.Subscribe([target = &guide] { target->Rest(); });
  if (settings.firstStepsButton != nullptr) {
    settings.firstStepsButton->onClick.Subscribe([target = &guide] { target->ShowAgain(); });
  }
}

}  // namespace

// Apart from the sound names the content holds pointers into the loader's tables, so the loader
// must outlive its use. The start level, the opening screen and the hooks keep their defaults for
// the caller to set.
MainSceneContent MainSceneContentOf(const ContentLoader& loaded) {
  MainSceneContent content;
  content.sounds = {loaded.SoundNames(), loaded.SongNames()};
  content.levels = &loaded.Levels();
  content.weapons = &loaded.Weapons();
  content.armors = &loaded.Armors();
  content.items = &loaded.Items();
  content.skills = &loaded.Skills();
  content.rareItems = &loaded.RareItems();
  content.mixRecipes = &loaded.MixRecipes();
  return content;
}

MainSceneParts BuildMainScene(engine::Scene& scene, const MainSceneContent& content) {
  MainSceneParts parts;
  LocalizationManager& localization = AddLocalization(scene);
  SoundManager& sound = AddSound(scene, content.sounds);
  AddCamera(scene);
  GameManager& gameManager = AddGameManager(scene);
  parts.gameManager = &gameManager;
  // Filled in by AddMainScreen, which makes the guide early for its place on the canvas; its steps
  // are added near the end, once the buttons they point at exist.
  FirstStepsGuide* guide = nullptr;
  MainScreenLayout layout = AddMainScreen(scene, gameManager, content.openScreen, guide);
  const SettingsWindowLayout settings = AddSettingsWindow(scene, layout, localization, sound);
  if (content.onSettingsWindow) content.onSettingsWindow(settings);
  const InventoryLayout inventory = AddInventory(scene, layout, content.items);
  parts.inventory = inventory.manager;
  const SkillScreenLayout skills = AddSkills(scene, layout, content.skills);
  const UpgradeTabsLayout upgradeTabs = BuildUpgradeTabs(scene, layout);
  parts.upgradeTabs = upgradeTabs;
  // Before the multiplier rows, since the rare-item row writes into the controller returned here.
  RareItemTabController* rareTab = AddItemScreens(scene, content, layout, inventory, parts);
  const MultiplierRows rows = AddMultipliers(scene, layout, upgradeTabs, skills, rareTab);
  AddSkillOverview(scene, layout, skills);
  AddBattle(scene, content, layout, gameManager, skills, upgradeTabs, parts);
  AddDesktopControls(scene, layout);
  AddGuide(*guide, scene, layout, settings, upgradeTabs);
  AddNoticeLine(scene, layout.canvas->gameObject());
  // The last moment at which the caller can reach the finished parts before the save component
  // exists.
  if (content.beforeLoad) content.beforeLoad(parts);
  AddSaves(scene, rows);
  return parts;
}
