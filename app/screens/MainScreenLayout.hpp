#pragma once
#include <array>
#include <memory>

namespace engine {
class Button;
class Canvas;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Scene;
class ScrollRect;
class Scrollbar;
class Slider;
struct Sprite;
class Text;
}  // namespace engine

class LocalizedText;

/// The objects of the main screen's frame that controllers hook into. Every pointer is owned by
/// the scene; the tree lives under `canvas`.
struct MainScreenLayout {
  static constexpr int kSkillSlotCount = 7;
  static constexpr int kMainSkillSlotCount = 4;  ///< slots 0..3 hold attacking skills, 4..6 support
  static constexpr int kScreenCount = 4;  ///< skills, upgrade, combination, rare items
  static constexpr int kUpgradeTabCount = 3;  ///< stats, equipment, skills
  static constexpr int kSkillPageCount = 4;   ///< strength, dexterity, intelligence, support

  /// Canvas units (top-left origin, y down) of the bands of the 540 x 960 picture.
  static constexpr float kCanvasWidth = 540;
  static constexpr float kTopBarHeight = 70;
  static constexpr float kBattleBottom = 384;  ///< 40 % of the height: the world shows through
  static constexpr float kSkillBarBottom = 480;
  static constexpr float kTabBarTop = 876;

  /// One equipped-skill slot: children "Icon", "Cover", "Border", "HelpText", "LevelText".
  struct SkillSlot {
    engine::GameObject* object = nullptr;
    engine::Button* button = nullptr;
    engine::Image* well = nullptr;    ///< the slot's own image, which takes the taps
    engine::Image* icon = nullptr;    ///< skill picture, or the empty or locked look
    engine::Image* cover = nullptr;   ///< cooldown cover, radial fill, starts at 0
    engine::Image* border = nullptr;
    engine::Text* helpText = nullptr;   ///< hint on an empty slot, starts transparent
    LocalizedText* helpTextLT = nullptr;
    engine::Text* levelText = nullptr;  ///< "LV  n", starts blank
  };

  /// A tab button with the children "CoverImage", "SelectedImage", "FrameImg", "SelectedFrameImg"
  /// (the last two inactive: they only hold the sprites of the two frame looks).
  struct Tab {
    engine::Button* button = nullptr;
    engine::Image* image = nullptr;  ///< the button's own frame image
    engine::GameObject* coverImage = nullptr;
    engine::GameObject* selectedImage = nullptr;
    engine::Image* frameImg = nullptr;
    engine::Image* selectedFrameImg = nullptr;
    engine::Image* icon = nullptr;
    engine::Text* label = nullptr;
    LocalizedText* labelLT = nullptr;
  };

  /// A button of the top bar with its picture.
  struct IconButton {
    engine::Button* button = nullptr;
    engine::Image* icon = nullptr;
  };

  engine::Canvas* canvas = nullptr;
  engine::GameObject* battleArea = nullptr;  ///< empty rectangle over the world's battle view

  engine::GameObject* topBar = nullptr;
  IconButton settingsButton;
  engine::Text* levelCaption = nullptr;  ///< localized "Level"
  engine::Text* levelText = nullptr;     ///< the level number, placeholder until the game fills it
  engine::Image* levelIcon = nullptr;
  engine::Image* sealStoneIcon = nullptr;
  engine::Text* sealStoneText = nullptr;  ///< the seal-stone count, placeholder until filled
  IconButton sealStoneDrawerButton;  ///< the "+" that opens the seal-stone drawer
  IconButton itemBagButton;
  IconButton guideButton;
  /// The level's progress under the bar: "Wave 2/4" and the next milestone, blank until filled.
  engine::Text* progressWaveText = nullptr;
  engine::Text* progressMilestoneText = nullptr;
  engine::Image* progressPlate = nullptr;

  engine::GameObject* skillBar = nullptr;
  std::array<SkillSlot, kSkillSlotCount> skillSlots{};
  engine::Text* messageText = nullptr;  ///< the message line under the slots
  LocalizedText* messageTextLT = nullptr;

  /// The upgrade screen's tabs: a row of buttons over one page each.
  struct UpgradeTabs {
    std::array<engine::Button*, kUpgradeTabCount> buttons{};
    std::array<engine::Image*, kUpgradeTabCount> buttonImages{};
    std::array<engine::CanvasGroup*, kUpgradeTabCount> pages{};
    std::shared_ptr<const engine::Sprite> idleSprite;
    std::shared_ptr<const engine::Sprite> selectSprite;
  };

  /// The skills screen's pager: the pages side by side in a scroll view over a bottom tab bar.
  /// Each tab is a button and, beside it, an icon-and-label element (children "Image", "Label").
  struct SkillPager {
    engine::ScrollRect* scrollRect = nullptr;
    engine::Scrollbar* scrollbar = nullptr;  ///< the pager's position, linked to the scroll view
    engine::Slider* tabSlider = nullptr;     ///< the marker under the tabs
    std::array<engine::Button*, kSkillPageCount> buttons{};
    std::array<engine::RectTransform*, kSkillPageCount> buttonRects{};
    std::array<engine::RectTransform*, kSkillPageCount> iconTextRects{};
    std::array<engine::RectTransform*, kSkillPageCount> imageRects{};
    std::array<engine::CanvasGroup*, kSkillPageCount> pages{};
  };

  engine::GameObject* screenArea = nullptr;
  /// Skills, upgrade, combination, rare items (the panel order), each its own visibility group.
  std::array<engine::CanvasGroup*, kScreenCount> screens{};
  SkillPager skillPager;
  UpgradeTabs upgradeTabs;
  engine::GameObject* tabBar = nullptr;
  std::array<Tab, kScreenCount> tabs{};
};

/// Creates the main screen's canvas and widget tree in `scene`, with the first screen shown and
/// its tab selected. The art comes from the sprites registered from assets/art/ui.
MainScreenLayout BuildMainScreen(engine::Scene& scene);
