#include "persistence/SaveLoadManager.hpp"

#include "core/Enums.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "progression/ArmorSlot.hpp"
#include "progression/PlayerStatusManager.hpp"
#include "progression/WeaponSlot.hpp"

SaveLoadManager* SaveLoadManager::instance = nullptr;

void SaveLoadManager::Awake() {
  if (instance != nullptr && instance != this) {
    GetEngine().Destroy(&gameObject());
    return;
  }
  instance = this;
  GetEngine().DontDestroyOnLoad(gameObject());
  LoadData();
}

void SaveLoadManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void SaveLoadManager::LoadData() {
  PlayerStatusManagerLoad();
  EquipmentSlotLoad();
}

void SaveLoadManager::PlayerStatusManagerLoad() {
  PlayerStatusManager* status = PlayerStatusManager::instance;
  if (status == nullptr) return;
  // No progress file is read yet, so every key takes its default: the state of a first start.
  status->Strength = 10;
  status->StrengthChange();
  status->Dexterity = 10;
  status->DexterityChange();
  status->Intelligence = 10;
  status->IntelligenceChange();
  const auto id = [](SkillId skill) { return static_cast<int32_t>(skill); };
  status->SetPlayerSkill(engine::IntDictionary{
      {id(SkillId::Thrust), 1}, {id(SkillId::DoubleShot), 1}, {id(SkillId::Blizzard), 1}, {id(SkillId::SpeedUp), 1}});
  // Slots 0 and 4 open and empty.
  status->SetPlayerSkillSetting(engine::IntDictionary{{0, -1}, {4, -1}});
  status->InitPlayerStatus();
  status->CurrentLifeLoad(0, true);
  status->CurrentManaLoad(0, true);
}

void SaveLoadManager::EquipmentSlotLoad() {
  // First-start values until the progress file is read: every item at level 1 with no experience.
  if (engine::GameObject* object = GetEngine().FindWithTag("WeaponSlot")) {
    if (WeaponSlot* weapons = object->GetComponent<WeaponSlot>()) {
      weapons->currentSwordLevel = weapons->currentBowLevel = weapons->currentStaffLevel = 1;
      weapons->currentSwordEXP = weapons->currentBowEXP = weapons->currentStaffEXP = 0;
      weapons->equippedWeaponType = WeaponType::Sword;
      weapons->LoadComplete();
    }
  }
  if (engine::GameObject* object = GetEngine().FindWithTag("ArmorSlot")) {
    if (ArmorSlot* armors = object->GetComponent<ArmorSlot>()) {
      armors->currentPlateLevel = armors->currentLeatherLevel = armors->currentClothLevel = 1;
      armors->currentPlateEXP = armors->currentLeatherEXP = armors->currentClothEXP = 0;
      armors->equippedArmorType = ArmorType::Plate;
      armors->LoadComplete();
    }
  }
}

void SaveLoadManager::SaveData() {
  // The sections are written once the progress file has its layout.
}
