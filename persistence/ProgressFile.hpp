#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/storage/KeyValueFile.hpp"

/// The progress file on disk with its backup: opening falls back to the backup when the file is
/// damaged, and every write keeps the previous good file as the backup before replacing it.
class ProgressFile {
 public:
  static constexpr const char* FILE_NAME = "SaveData.qsv";
  static constexpr const char* BACKUP_NAME = "SaveData.qsv.bak";
  /// The progress an import replaced; never written by a save ("...before-import.1" and on when taken).
  static constexpr const char* BEFORE_IMPORT_NAME = "SaveData.qsv.before-import";

  /// What opening found.
  enum class Opened {
    Fresh,           // no progress file yet
    Loaded,          // the progress file
    RestoredBackup,  // the progress file was damaged and kept aside; the backup was loaded
    BackupForMissing,  // no progress file but a good backup, which was loaded
    DamagedFresh,    // the progress file was damaged and no good backup was left: a fresh start
  };

  explicit ProgressFile(std::filesystem::path directory);

  Opened HowOpened() const { return opened_; }
  engine::KeyValueFile& Cache() { return file_; }
  const engine::KeyValueFile& Cache() const { return file_; }
  const std::filesystem::path& Directory() const { return directory_; }

  /// Writes the cache to the file in one step, the previous good file becoming the backup first.
  /// False, with the error logged, when the file could not be written.
  bool Commit();
  /// Progress writes that reached the disk.
  int Writes() const { return writes_; }

  /// Replaces the cache with `text` when it is a whole progress document; false otherwise.
  bool Adopt(std::string_view text);
  /// Why `text` is not a progress document that a load would take; empty when it is.
  static std::string Check(std::string_view text);
  /// Why `text` is not progress to take from outside (an import, the cloud): besides `Check`, it
  /// must carry a checksum and hold only what a save writes, in range. Empty when it is.
  static std::string CheckProgress(std::string_view text);
  /// Puts `text` in place of the progress file of `directory`; the current progress is kept under
  /// BEFORE_IMPORT_NAME (its path in `kept`) and as the backup. False, with the reason in `why`,
  /// when the text fails `CheckProgress` or cannot be written.
  static bool Install(const std::filesystem::path& directory, std::string_view text, std::string& why,
                      std::filesystem::path* kept = nullptr);
  /// Removes the progress file and its backup; true when neither is left.
  static bool Delete(const std::filesystem::path& directory);

 private:
  static std::filesystem::path KeepReplaced(const std::filesystem::path& directory, std::string& why);

  std::filesystem::path directory_;
  engine::KeyValueFile file_;
  Opened opened_ = Opened::Fresh;
  // True while the file on disk is one this program read whole or wrote: only such a file may
  // become the backup.
  bool diskGood_ = false;
  int writes_ = 0;
};
