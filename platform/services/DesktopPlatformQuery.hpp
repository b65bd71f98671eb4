#pragma once
#include <functional>
#include <optional>

#include "platform/services/PlatformQuery.hpp"

namespace engine {

/// The desktop: Escape is the back key, the language comes from the locale environment, and the
/// app names its data and assets folders.
class DesktopPlatformQuery : public PlatformQuery {
 public:
  using Environment = std::function<const char*(const char*)>;

  /// Reads the language from the process environment; the assets folder starts as
  /// `DefaultAssetsPath()`, the data folder empty until the app names it.
  DesktopPlatformQuery();
  /// Reads the language through `environment` (a getenv); for tests.
  explicit DesktopPlatformQuery(const Environment& environment);

  PlatformKind Kind() const override { return PlatformKind::Desktop; }
  bool HasBackKey() const override { return true; }
  SystemLanguage Language() const override { return language_; }
  void Language(SystemLanguage language) { language_ = language; }
  const std::string& AppVersion() const override { return appVersion_; }
  void AppVersion(std::string version) { appVersion_ = std::move(version); }
  const std::filesystem::path& PersistentDataPath() const override { return persistentDataPath_; }
  void PersistentDataPath(std::filesystem::path path) { persistentDataPath_ = std::move(path); }
  const std::filesystem::path& AssetsPath() const override { return assetsPath_; }
  void AssetsPath(std::filesystem::path path) { assetsPath_ = std::move(path); }
  bool ReadAsset(std::string_view relativePath, std::string& out) const override;
  int64_t UnixTime() const override { return fixedTime_ ? *fixedTime_ : PlatformQuery::UnixTime(); }
  /// Stops the wall clock at `seconds` since 1970, for tests and tools; nothing lets it run again.
  void FixTime(std::optional<int64_t> seconds) { fixedTime_ = seconds; }

  /// The language of the first locale variable that is set, in the C library's order: LANGUAGE
  /// (its first entry), LC_ALL, LC_MESSAGES, LANG. "ko..." is Korean; "en...", "C", "POSIX" or
  /// nothing set is English; any other language is Other.
  static SystemLanguage LanguageFromEnvironment(const Environment& environment);
  /// The user's data folder for `appName`: $XDG_DATA_HOME/appName, else
  /// $HOME/.local/share/appName, else appName below the working folder. Not created here.
  static std::filesystem::path DataPathFor(std::string_view appName, const Environment& environment);
  /// The assets of the program at `executable`: an "assets" folder beside it, else `installed`
  /// taken from the executable's folder (an installed build, wherever its prefix was moved), else
  /// `source` (a build run in place).
  static std::filesystem::path AssetsPathFor(const std::filesystem::path& executable,
                                             const std::filesystem::path& installed,
                                             const std::filesystem::path& source);
  /// AssetsPathFor this process's executable, the install layout it was built for and its source tree.
  static std::filesystem::path DefaultAssetsPath();

 private:
  SystemLanguage language_ = SystemLanguage::English;
  std::string appVersion_;
  std::filesystem::path persistentDataPath_;
  std::filesystem::path assetsPath_;
  std::optional<int64_t> fixedTime_;
};

}  // namespace engine
