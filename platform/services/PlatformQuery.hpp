#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

enum class PlatformKind { Desktop, Android };

/// The language the device is set to; the game has texts for English and Korean.
enum class SystemLanguage { English, Korean, Other };

/// What the game may ask of the device it runs on.
class PlatformQuery {
 public:
  virtual ~PlatformQuery() = default;

  virtual PlatformKind Kind() const = 0;
  /// True when the device has a back key (on the desktop: Escape).
  virtual bool HasBackKey() const = 0;
  /// The language the device is set to.
  virtual SystemLanguage Language() const = 0;
  /// The app's version text, e.g. "0.1.0".
  virtual const std::string& AppVersion() const = 0;
  /// The app's private folder for save files and logs.
  virtual const std::filesystem::path& PersistentDataPath() const = 0;
  /// The folder of the packaged assets.
  virtual const std::filesystem::path& AssetsPath() const = 0;
  /// Reads the packaged asset at `relativePath` (below the assets folder) into `out`; false, with
  /// an error logged, when it is missing or the path would leave the assets folder.
  virtual bool ReadAsset(std::string_view relativePath, std::string& out) const = 0;
  /// Seconds since 1970 (UTC) by the device's wall clock.
  virtual int64_t UnixTime() const {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  }
};

}  // namespace engine
