/*
 * Keeps a player's saved games as plain files in one folder behind the cloud-service interface.
 * Signing in starts a numbered session, and opening a game stamps its handle with that number; the
 * calls that use the handle pass through one check that turns away stale handles and bad names
 * before a path is built. File work happens inside the call itself, but its answer is posted to a
 * queue and reaches the callback only when the per-frame update delivers it.
 */
#include "platform/services/FolderCloudSavedGames.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/Log.hpp"
#include "platform/storage/SafeFile.hpp"

namespace engine {

FolderCloudSavedGames::FolderCloudSavedGames() : FolderCloudSavedGames(Settings{}) {}

FolderCloudSavedGames::FolderCloudSavedGames(Settings settings) : settings_(std::move(settings)) {
  if (settings_.playerId.empty()) settings_.playerId = SystemUserName();
  if (settings_.playerName.empty()) settings_.playerName = SystemUserName();
}

std::string FolderCloudSavedGames::SystemUserName() {
  // An empty variable counts as unset: with USER empty and LOGNAME "ann" the result is "ann", and
  // the password entry is asked only when both give nothing.
  for (const char* variable : {"USER", "LOGNAME"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  const passwd* entry = ::getpwuid(::getuid());
  return entry != nullptr && entry->pw_name != nullptr ? entry->pw_name : "player";
}

void FolderCloudSavedGames::Folder(std::filesystem::path folder) {
  // Naming the same folder again must not end the session, so this test comes before the sign-out.
  if (folder == settings_.folder) return;
  SignOut();
  settings_.folder = std::move(folder);
}

void FolderCloudSavedGames::Authenticate(AuthenticateCallback callback) {
  std::error_code ec;
  const bool there = !settings_.folder.empty() && std::filesystem::is_directory(settings_.folder, ec);
  const bool usable = there && ::access(settings_.folder.c_str(), W_OK) == 0;
  if (settings_.folder.empty()) {
    Log::Warning("Cloud: no cloud folder is set; saves stay local");
  } else if (!there) {
    Log::Warning("Cloud: the folder " + settings_.folder.string() + " is not there; saves stay local");
  } else if (!usable) {
    Log::Warning("Cloud: the folder " + settings_.folder.string() + " cannot be written; saves stay local");
  }
  // The folder is judged at the time of the call, but the session starts on delivery. The captured
  // count spots a sign-out in between: asked at 0, then SignOut makes it 1, and 0 != 1 fails the
  // sign-in.
  answers_.Post([this, usable, asked = signInsCancelled_, callback = std::move(callback)] {
    const bool success = usable && asked == signInsCancelled_;
    // Numbers are not reused, so a handle from an earlier session fails the comparison in Check.
    // Counting up before use keeps 0 free to mean signed out. This must precede the callback,
    // since PlayerId and PlayerName look at session_.
    if (success) session_ = ++lastSession_;
    if (callback) callback(success, PlayerId(), PlayerName());
  });
}

void FolderCloudSavedGames::SignOut() {
  session_ = 0;
  ++signInsCancelled_;
}

CloudStatus FolderCloudSavedGames::Check(const SavedGame& game, std::string_view action) const {
  const std::string what = "Cloud " + std::string(action) + " of \"" + game.name + "\": ";
  std::string why;
  if (!IsAuthenticated()) {
    Log::Warning(what + "not signed in");
    return CloudStatus::NotAuthenticated;
  }
  // The name is checked before callers hand the game to PathOf, which joins it to the folder as it
  // stands.
  if (!SafeFile::IsPlainName(game.name, why)) {
    Log::Error(what + "refused, " + why);
    return CloudStatus::BadRequest;
  }
  if (game.session != session_) {
    Log::Warning(what + "not open");
    return CloudStatus::BadRequest;
  }
  return CloudStatus::Success;
}

void FolderCloudSavedGames::Open(std::string_view name, ConflictPolicy, OpenCallback callback) {
  // Stamped with the current session, so for an open only the sign-in and name tests in Check can
  // fail. No file is touched or created here.
  SavedGame game{std::string(name), session_};
  CloudStatus status = Check(game, "open");
  if (status == CloudStatus::Success && faults.open) {
    Log::Error("Cloud open of \"" + game.name + "\": failed on purpose");
    status = CloudStatus::Failed;
  }
  // A handle with session 0 is refused later too: Check compares it only while signed in, when
  // session_ is not 0.
  if (status != CloudStatus::Success) game.session = 0;
  answers_.Post([status, game = std::move(game), callback = std::move(callback)] {
    if (callback) callback(status, game);
  });
}

void FolderCloudSavedGames::Read(const SavedGame& game, ReadCallback callback) {
  CloudStatus status = Check(game, "read");
  std::string data, why;
  if (status == CloudStatus::Success && faults.read) {
    Log::Error("Cloud read of \"" + game.name + "\": failed on purpose");
    status = CloudStatus::Failed;
  }
  if (status == CloudStatus::Success) {
    const SafeFile::ReadResult result = SafeFile::ReadAll(PathOf(game), data, why, settings_.maxBytes);
    // A Missing file stays a Success, because a game can be opened before anything was committed
    // to it.
    if (result == SafeFile::ReadResult::Failed || result == SafeFile::ReadResult::TooLarge) {
      Log::Error("Cloud read of " + PathOf(game).string() + ": " + why);
      status = result == SafeFile::ReadResult::TooLarge ? CloudStatus::TooLarge : CloudStatus::Failed;
    }
  }
  answers_.Post([status, data = std::move(data), callback = std::move(callback)] {
    if (callback) callback(status, data);
  });
}

void FolderCloudSavedGames::Commit(const SavedGame& game, std::string data, CommitCallback callback) {
  CloudStatus status = Check(game, "commit");
  std::string why;
  if (status == CloudStatus::Success && faults.commit) {
    Log::Error("Cloud commit of \"" + game.name + "\": failed on purpose");
    status = CloudStatus::Failed;
  }
  if (status == CloudStatus::Success && !SafeFile::WriteAtomically(PathOf(game), data, why)) {
    Log::Error("Cloud commit to " + PathOf(game).string() + ": " + why);
    status = CloudStatus::Failed;
  }
  answers_.Post([status, game, callback = std::move(callback)] {
    if (callback) callback(status, game);
  });
}

void FolderCloudSavedGames::Delete(const SavedGame& game, DeleteCallback callback) {
  CloudStatus status = Check(game, "delete");
  std::string why;
  if (status == CloudStatus::Success && !SafeFile::Remove(PathOf(game), why)) {
    Log::Error("Cloud delete of " + PathOf(game).string() + ": " + why);
    status = CloudStatus::Failed;
  }
  answers_.Post([status, callback = std::move(callback)] {
    if (callback) callback(status);
  });
}

void FolderCloudSavedGames::SetAside(const SavedGame& game, std::string_view suffix, DeleteCallback callback) {
  CloudStatus status = Check(game, "set-aside");
  std::error_code ec;
  // symlink_status looks at the link itself, so even a link whose target is gone gets moved. With
  // nothing at the path there is nothing to keep, and the answer is Success.
  if (status == CloudStatus::Success && std::filesystem::exists(std::filesystem::symlink_status(PathOf(game), ec))) {
    std::string why;
    const std::filesystem::path kept = SafeFile::MoveAside(PathOf(game), suffix, why);
    if (kept.empty()) {
      Log::Error("Cloud set-aside of " + PathOf(game).string() + ": " + why);
      status = CloudStatus::Failed;
    } else {
      Log::Warning("Cloud: " + PathOf(game).string() + " is kept as " + kept.string());
    }
  }
  answers_.Post([status, callback = std::move(callback)] {
    if (callback) callback(status);
  });
}

void FolderCloudSavedGames::Update(float) { answers_.Deliver(); }

}  // namespace engine
