#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Event.hpp"
#include "platform/Scene.hpp"
#include "platform/render/Texture.hpp"

namespace engine {
class GameObject;
class Image;
class PopupView;
class Text;
}  // namespace engine

class LocalizedText;
class SkillUnlockPopupController;
class SpecialStoneItem;

/// The gem mixer's controller: rolls the filled mixer N times on the recipe its gems and special
/// stone choose, shows the totals, throws the winnings out as pickups and empties the mixer.
class MixButton : public engine::Component {
 public:
  /// A roll or a mix that cannot be made; the mixer keeps its contents.
  class MixFailure : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  static constexpr int32_t SKILL_ITEM_INDEX = 11;
  static constexpr int32_t MANA_STONE_INDEX = 10;
  static constexpr int32_t FIRST_SKILL_ID = 800;
  static constexpr int RESULT_LINES = 4;
  /// Seconds of real time the totals stay shown.
  static constexpr float RESULT_CLEAR_DELAY = 4;
  static constexpr float RESULT_POP_SCALE = 1.4f;
  static constexpr float RESULT_POP_SECONDS = 0.12f;

  engine::WeakRef<engine::PopupView> popup;
  engine::WeakRef<LocalizedText> resultText0, resultText1, resultText2, resultText3;
  engine::WeakRef<engine::Image> resultItemIcon0, resultItemIcon1, resultItemIcon2, resultItemIcon3;
  engine::WeakRef<engine::Image> skillUnlockPopupIcon;
  engine::WeakRef<engine::Text> skillUnlockPopupText;
  engine::WeakRef<SkillUnlockPopupController> skillUnlockPopupController;
  /// Icon per item index 0 to 12; entry 11 stands for a skill.
  std::vector<std::shared_ptr<const engine::Sprite>> itemIconArr;
  /// The recipes by key (gem code x 10 + special stone), copied from `recipeTable` at start.
  std::map<int32_t, std::string> mixData;
  /// Localization key per item index and skill id.
  std::map<int32_t, std::string> itemNameData;
  /// The totals of the mix in progress, by item index or skill id.
  std::map<int32_t, float> addItems;
  engine::Prefab dropItemTemplate;
  float timeTillHit = 1;
  float flaotVal = 2;
  float randPosX = 0.4f;
  float randPosY = 0.2f;
  engine::GameObject* throwPoint = nullptr;
  float destroyDelay = 2;

  /// The authored recipe table; set in the scene.
  const std::map<int32_t, std::string>* recipeTable = nullptr;
  /// Raised after every mix that went through, with its number of rolls.
  engine::Event<int> mixed;
  /// Raised for every skill a mix unlocked.
  engine::Event<int> skillUnlocked;

  void Start() override;

  /// Bound to the mix button. False when the mix could not be made: logged, refused with a sound,
  /// nothing consumed.
  bool MixItems();
  /// One roll; throws MixFailure when the recipe is missing or unreadable.
  void MixResult(int gemNum, int gemCnt, const SpecialStoneItem& spStone);
  /// The outcome index drawn with the weights "w0:w1:w2".
  int ChooseProbIdx(const std::string& chanceStr);
  /// Unlocks the code's skill and answers its id, or the mana stones' index when it was known.
  int GetSkill(int gemNum);
  void MakeAddItemDic(int slotIdx, float qty);
  /// Throws one pickup of `dropItemIdx`: 0 small (1), 1 medium (10), 2 large (100).
  void CreateDropItem(int dropItemIdx, int itemSize);
  void MixFinish();
  void ClearResult();
  void ConfirmAddItem() {}

  /// The gem code of the raw sum of the gem types.
  static int GemCode(int rawSum);
  /// The text key of what outcome item `item` of a recipe for `gemCode` gives.
  static std::string ItemNameKey(int32_t item, int32_t gemCode);

 private:
  void Mix();
  void ShowResults();
  void PayOut();
  void ShowSkillUnlock(int skillId);
  std::array<LocalizedText*, RESULT_LINES> ResultTexts() const;
  std::array<engine::Image*, RESULT_LINES> ResultIcons() const;
  std::shared_ptr<const engine::Sprite> SkillIcon(int skillId) const;

  float ranVal = 1;
};
