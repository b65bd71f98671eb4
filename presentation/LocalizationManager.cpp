/*
 * Keeps one manager alive across scenes, picks the language at Awake and loads a table only when
 * LoadLocalizedText is called. A load runs from the packaged asset to bytes, then to a copy in the
 * data folder, and then through LocalizationData into the map that lookups read. Listeners are
 * told last, so they see the finished table.
 */
#include "presentation/LocalizationManager.hpp"

#include <cstdint>

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/KeyValueFile.hpp"
#include "platform/storage/SafeFile.hpp"
#include "presentation/DebugLogger.hpp"
#include "presentation/LocalizationData.hpp"

LocalizationManager* LocalizationManager::instance = nullptr;

void LocalizationManager::Awake() {
  // A second copy leaves before it touches the settings or `instance`, so the first manager stays
  // in charge.
  if (instance != nullptr && instance != this) {
    GetEngine().Destroy(&gameObject());
    return;
  }
  instance = this;
  GetEngine().DontDestroyOnLoad(gameObject());
  InitSelectedLanguage();
}

void LocalizationManager::OnDestroy() {
  // The destroyed duplicate also comes through here and must not clear the pointer to the manager
  // still in use.
  if (instance == this) instance = nullptr;
}

void LocalizationManager::InitSelectedLanguage() {
  engine::PlatformQuery& platform = GetEngine().Services().Platform();
  engine::KeyValueFile settings(platform.PersistentDataPath(), SETTING_FILE);
  int32_t stored = 0;
  // A stored choice wins over the device's language. Without one, the device's language is written
  // back, so a later change on the device does not switch a choice already saved.
  if (settings.TryRead(LANGUAGE_KEY, stored)) {
    selectedLanguage = static_cast<Language>(stored);
    return;
  }
  selectedLanguage = platform.Language() == engine::SystemLanguage::Korean ? Language::Korean : Language::English;
  settings.Write(LANGUAGE_KEY, ToInt(selectedLanguage));
  settings.Save();
}

const char* LocalizationManager::TableFileName(Language language) {
  return language == Language::Korean ? KR_TEXT_FILE : EN_TEXT_FILE;
}

void LocalizationManager::LoadLocalizedText(Language language) {
  // Cleared before reading, so after a failed load lookups give `missingTextString` and not texts
  // of the previous language.
  localizedText.clear();
  const std::string fileName = TableFileName(language);
  std::string bytes;
  if (ReadTable(fileName, bytes)) {
    CopyToDataFolder(fileName, bytes);
    FillTable(fileName, bytes);
  } else {
    engine::Log::Error("Cannot find file! " + fileName);
  }
  // Set before the event and after a failed load too: a LocalizedText that starts later checks
  // this flag to decide whether to fill itself at once.
  isReady = true;
  changeTextDelegateChain.Invoke();
}

std::string LocalizationManager::GetLocalizedValue(std::string_view key) const {
  // The map's transparent comparison lets a string_view be looked up without building a string.
  const auto found = localizedText.find(key);
  return found == localizedText.end() ? missingTextString : found->second;
}

bool LocalizationManager::ReadTable(const std::string& fileName, std::string& bytes) const {
  return GetEngine().Services().Platform().ReadAsset(TEXT_ASSET_FOLDER + fileName, bytes);
}

// The copy beside the save files is what a player or tester can open on the device.
void LocalizationManager::CopyToDataFolder(const std::string& fileName, const std::string& bytes) const {
  const std::filesystem::path& dataPath = GetEngine().Services().Platform().PersistentDataPath();
  const std::filesystem::path filePath = dataPath / fileName;
  std::string why;
  if (!engine::SafeFile::WriteAtomically(filePath, bytes, why)) {
    engine::Log::Warning("Cannot copy " + fileName + " to " + filePath.string() + ": " + why);
    return;
  }
  // The logger holds only paths, so a temporary is enough; this line is reached only when the copy
  // was written.
  DebugLogger(dataPath).Log("filePath : " + filePath.string());
}

// The table is read from the bytes in hand, so a failed copy costs no texts.
void LocalizationManager::FillTable(const std::string& fileName, const std::string& bytes) {
  LocalizationData data;
  std::string why;
  // Parsing gives all entries or none, so one malformed entry leaves the whole table empty.
  if (!LocalizationData::Parse(bytes, data, why)) {
    engine::Log::Error("Text table " + fileName + " cannot be read: " + why);
    return;
  }
  for (LocalizationItem& item : data.items) {
    // The first entry of a key wins: a later copy is most likely a pasted line left behind.
    if (!localizedText.emplace(item.key, std::move(item.value)).second) {
      engine::Log::Error("Text table " + fileName + " holds the key \"" + item.key + "\" twice; the first is kept");
    }
  }
}
