#pragma once
#include <map>
#include <string>
#include <string_view>

#include "core/Enums.hpp"
#include "platform/Component.hpp"
#include "platform/Event.hpp"

class SettingsWindowController;

/// Owns the display language and the loaded text table; every interface text is looked up here by
/// key. Survives scene loads; a second copy removes itself.
class LocalizationManager : public engine::Component {
 public:
  static constexpr const char* EN_TEXT_FILE = "Localized_EN.txt";
  static constexpr const char* KR_TEXT_FILE = "Localized_KR.txt";
  /// Where the tables sit among the packaged assets.
  static constexpr const char* TEXT_ASSET_FOLDER = "text/";
  static constexpr const char* MISSING_TEXT = "Localized text not found";
  static constexpr const char* SETTING_FILE = "SettingData.qsv";
  static constexpr const char* LANGUAGE_KEY = "LANGUAGE";

  static LocalizationManager* instance;

  std::map<std::string, std::string, std::less<>> localizedText;
  bool isReady = false;
  std::string missingTextString = MISSING_TEXT;
  /// Raised after every table load, even one that found no table.
  engine::Event<> changeTextDelegateChain;
  Language selectedLanguage = Language::English;
  /// Set in the scene: the window whose language-change event the skill and rare-item slots follow.
  engine::WeakRef<SettingsWindowController> settingsWindowController;

  void Awake() override;
  void OnDestroy() override;

  /// The stored "LANGUAGE" setting, or the device's language (Korean, else English) written there.
  void InitSelectedLanguage();
  /// Replaces the table with the one of `language` (English for any value but Korean), then
  /// raises `changeTextDelegateChain`. A missing or broken table leaves it empty, logged.
  void LoadLocalizedText(Language language);
  /// The text for `key`, or `missingTextString`.
  std::string GetLocalizedValue(std::string_view key) const;
  bool GetIsReady() const { return isReady; }

  /// The packaged table name for `language`.
  static const char* TableFileName(Language language);

 private:
  bool ReadTable(const std::string& fileName, std::string& bytes) const;
  void CopyToDataFolder(const std::string& fileName, const std::string& bytes) const;
  void FillTable(const std::string& fileName, const std::string& bytes);
};
