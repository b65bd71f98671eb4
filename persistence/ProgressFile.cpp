#include "persistence/ProgressFile.hpp"

#include <limits>

#include "persistence/ProgressRules.hpp"
#include "platform/Log.hpp"
#include "platform/storage/SafeFile.hpp"

namespace {

using State = engine::KeyValueFile::LoadState;

bool Damaged(State state) { return state == State::SetAside || state == State::Unreadable; }

// A backup is only worth keeping while the file it copies is one the game could read. The write
// that follows in the same folder syncs the folder for both.
bool KeepBackup(const std::filesystem::path& directory) {
  std::string why;
  if (engine::SafeFile::CopyAtomically(directory / ProgressFile::FILE_NAME, directory / ProgressFile::BACKUP_NAME, why,
                                       false)) {
    return true;
  }
  engine::Log::Warning(std::string("ProgressFile: could not keep the backup ") + ProgressFile::BACKUP_NAME + " (" + why +
                       ")");
  return false;
}

}  // namespace

ProgressFile::ProgressFile(std::filesystem::path directory)
    : directory_(std::move(directory)), file_(directory_, FILE_NAME) {
  const State state = file_.State();
  if (state == State::Loaded) {
    opened_ = Opened::Loaded;
    diskGood_ = true;
    return;
  }
  if (state == State::Missing) {
    // A file lost while its backup is whole (deleted by hand, a sync gone wrong) is no fresh start:
    // the backup is loaded, and the first save puts a progress file beside it again.
    const engine::KeyValueFile backup(directory_, BACKUP_NAME);
    if (backup.State() == State::Loaded && file_.LoadText(backup.Text())) {
      engine::Log::Warning(std::string("ProgressFile: ") + FILE_NAME + " was missing; the backup was loaded");
      opened_ = Opened::BackupForMissing;
    }
    return;
  }
  if (!Damaged(state)) return;
  // The damaged file is already kept aside by the key-value layer; the backup takes its place.
  const engine::KeyValueFile backup(directory_, BACKUP_NAME);
  if (backup.State() == State::Loaded && file_.LoadText(backup.Text())) {
    engine::Log::Warning(std::string("ProgressFile: ") + FILE_NAME + " was damaged; the backup was loaded");
    opened_ = Opened::RestoredBackup;
  } else {
    engine::Log::Error(std::string("ProgressFile: ") + FILE_NAME + " was damaged and no good backup is left; starting fresh");
    opened_ = Opened::DamagedFresh;
  }
}

bool ProgressFile::Commit() {
  // Raised with every write, so that of two copies (the local file, the cloud's) the newer is known.
  const int32_t counter = ProgressRules::SaveCounter(file_);
  file_.Write(ProgressRules::SAVE_COUNTER_KEY, counter < std::numeric_limits<int32_t>::max() ? counter + 1 : counter);
  if (diskGood_) KeepBackup(directory_);
  if (!file_.Save()) return false;
  diskGood_ = true;
  ++writes_;
  return true;
}

bool ProgressFile::Adopt(std::string_view text) {
  // The cache is touched only after the text has passed the check, so a refused text leaves the
  // present progress intact.
  if (!Check(text).empty()) return false;
  return file_.LoadText(text);
}

std::string ProgressFile::Check(std::string_view text) {
  if (text.empty()) return "the file is empty";
  // The size is tested before the document is parsed, which spares the work on an oversized text.
  if (text.size() > engine::KeyValueFile::MAX_FILE_BYTES) return "the file is too large to be a save";
  if (!engine::KeyValueFile::IsDocument(text)) return "the file is not a whole save (damaged, cut short or altered)";
  return {};
}

std::string ProgressFile::CheckProgress(std::string_view text) {
  if (std::string why = Check(text); !why.empty()) return why;
  // The first format has no checksum: an edit to it cannot be told from a save.
  if (!engine::KeyValueFile::IsSignedDocument(text)) return "the file is of a format without a checksum";
  engine::KeyValueFile parsed(std::filesystem::temp_directory_path() / "sealkeep-unbound", FILE_NAME);
  engine::LogCapture quiet;
  if (!parsed.LoadText(text)) return "the file is not a whole save";
  if (std::string why = ProgressRules::Check(parsed); !why.empty()) return "it is not progress: " + why;
  return {};
}

std::filesystem::path ProgressFile::KeepReplaced(const std::filesystem::path& directory, std::string& why) {
  const std::filesystem::path current = directory / FILE_NAME;
  const std::string base = (directory / BEFORE_IMPORT_NAME).string();
  for (int counter = 0; counter < 1000; ++counter) {
    const std::filesystem::path target = counter == 0 ? base : base + "." + std::to_string(counter);
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(target, ec))) continue;
    if (engine::SafeFile::CopyAtomically(current, target, why)) return target;
    return {};
  }
  why = "every name from " + base + " to " + base + ".999 is taken";
  return {};
}

bool ProgressFile::Install(const std::filesystem::path& directory, std::string_view text, std::string& why,
                           std::filesystem::path* kept) {
  why = CheckProgress(text);
  if (!why.empty()) return false;
  const std::filesystem::path current = directory / FILE_NAME;
  std::string bytes, readWhy;
  if (engine::SafeFile::ReadAll(current, bytes, readWhy, engine::KeyValueFile::MAX_FILE_BYTES) ==
      engine::SafeFile::ReadResult::Ok) {
    if (engine::KeyValueFile::IsDocument(bytes)) {
      // Kept under a name of its own, which later saves never write: the backup turns over with
      // each of them.
      std::filesystem::path aside = KeepReplaced(directory, readWhy);
      if (aside.empty() || !KeepBackup(directory)) {
        why = "the current save could not be kept (" + (aside.empty() ? readWhy : std::string("the backup")) + ")";
        return false;
      }
      if (kept != nullptr) *kept = std::move(aside);
    } else if (engine::SafeFile::MoveAside(current, ".corrupt", readWhy).empty()) {
      // A damaged file is never overwritten unseen, not even by a good one.
      why = "the damaged current save could not be kept aside (" + readWhy + ")";
      return false;
    }
  }
  if (engine::KeyValueFile::WriteAllText(directory, FILE_NAME, text)) return true;
  why = "the save could not be written in " + directory.string();
  return false;
}

bool ProgressFile::Delete(const std::filesystem::path& directory) {
  // Both deletions run before their results are combined. Joined directly with &&, a failure on
  // the first would skip the second.
  const bool main = engine::KeyValueFile::DeleteFile(directory, FILE_NAME);
  const bool backup = engine::KeyValueFile::DeleteFile(directory, BACKUP_NAME);
  return main && backup;
}
