/*
 * Keeps the progress file and one backup in step. Opening loads the file or, when it is damaged,
 * the backup; Commit copies the file on disk to the backup and then writes the cache over it.
 * diskGood_ ties the two together: it stays false after a damaged opening, so the first write
 * cannot replace a good backup with a bad file. The static functions work on a folder directly,
 * without an open cache.
 */
#include "persistence/ProgressFile.hpp"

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
  // A state that is neither loaded nor damaged leaves opened_ at Fresh.
  if (!Damaged(state)) return;
  // The damaged file is already kept aside by the key-value layer; the backup takes its place.
  const engine::KeyValueFile backup(directory_, BACKUP_NAME);
  // The backup's text goes into the cache alone; diskGood_ stays false until the next successful
  // Commit.
  if (backup.State() == State::Loaded && file_.LoadText(backup.Text())) {
    engine::Log::Warning(std::string("ProgressFile: ") + FILE_NAME + " was damaged; the backup was loaded");
    opened_ = Opened::RestoredBackup;
  } else {
    engine::Log::Error(std::string("ProgressFile: ") + FILE_NAME + " was damaged and no good backup is left; starting fresh");
    opened_ = Opened::DamagedFresh;
  }
}

bool ProgressFile::Commit() {
  // A failed backup is logged but does not stop the save.
  if (diskGood_) KeepBackup(directory_);
  // On failure diskGood_ and the write count stay as they were.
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

bool ProgressFile::Install(const std::filesystem::path& directory, std::string_view text, std::string& why) {
  why = Check(text);
  if (!why.empty()) return false;
  const std::filesystem::path current = directory / FILE_NAME;
  std::string bytes, readWhy;
  if (engine::SafeFile::ReadAll(current, bytes, readWhy, engine::KeyValueFile::MAX_FILE_BYTES) ==
      engine::SafeFile::ReadResult::Ok) {
    if (engine::KeyValueFile::IsDocument(bytes)) {
      // Stricter than Commit: without a backup the installation stops, and the current save stays
      // in place.
      if (!KeepBackup(directory)) {
        why = "the current save could not be kept as the backup";
        return false;
      }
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
