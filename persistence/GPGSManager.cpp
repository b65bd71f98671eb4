/*
 * Signs the player in to the cloud saved-game service and moves the progress text between one
 * named saved game and SaveLoadManager. The work runs in asynchronous chains: a load passes
 * through Open, LoadGame, Read and LoadData, a save through Open, SaveGame, Commit and SaveData. A
 * failed load falls back to the local file. Saves are counted in pendingCommits_ until they are
 * answered. commitsHeld_ joins the two chains: a cloud copy refused at load as too large blocks
 * commits until it has been set aside.
 */
#include "persistence/GPGSManager.hpp"

#include <utility>

#include "persistence/SaveLoadManager.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Text.hpp"

GPGSManager* GPGSManager::instance = nullptr;

namespace {
using engine::CloudStatus;
}  // namespace

void GPGSManager::Awake() {
  if (instance != nullptr && instance != this) {
    GetEngine().Destroy(&gameObject());
    return;
  }
  instance = this;
  GetEngine().DontDestroyOnLoad(gameObject());
}

void GPGSManager::Start() { GPGSLogin = false; }

void GPGSManager::OnDestroy() {
  // A duplicate rejected in Awake is destroyed as well, and it must not clear the pointer to the
  // surviving manager.
  if (instance == this) instance = nullptr;
}

engine::CloudSavedGames& GPGSManager::SavedGame() const { return GetEngine().Services().Cloud(); }

void GPGSManager::LogIn() {
  engine::WeakRef<GPGSManager> self(this);
  SavedGame().Authenticate([self](bool success, const std::string& id, const std::string&) {
    GPGSManager* manager = self.Get();
    if (manager == nullptr) return;
    manager->GPGSLogin = success;
    if (success) manager->GPGSId = id;
  });
}

// Unlike the other overload, this one leaves GPGSLogin alone and passes the outcome to the
// callback, which runs even if the manager is gone by then.
void GPGSManager::LogIn(LoginCallback callBackAction) {
  engine::WeakRef<GPGSManager> self(this);
  SavedGame().Authenticate([self, callback = std::move(callBackAction)](bool success, const std::string& id, const std::string&) {
    if (GPGSManager* manager = self.Get(); manager != nullptr && success) manager->GPGSId = id;
    if (callback) callback(success);
  });
}

void GPGSManager::LogOut() {
  SavedGame().SignOut();
  GPGSLogin = false;
}

const std::string& GPGSManager::PlayerId() const { return SavedGame().PlayerId(); }
const std::string& GPGSManager::PlayerName() const { return SavedGame().PlayerName(); }

void GPGSManager::LoadCloud() {
  engine::WeakRef<GPGSManager> self(this);
  SavedGame().Open(SAVED_GAME_NAME, engine::ConflictPolicy::LastKnownGood,
                   [self](CloudStatus status, const engine::SavedGame& game) {
                     if (GPGSManager* manager = self.Get()) {
                       manager->LoadGame(status, game);
                     } else if (SaveLoadManager::instance != nullptr) {
                       SaveLoadManager::instance->LoadFromFile();
                     }
                   });
}

void GPGSManager::LoadGame(CloudStatus status, const engine::SavedGame& game) {
  if (status != CloudStatus::Success) {
    if (SaveLoadManager::instance != nullptr) SaveLoadManager::instance->LoadFromFile();
    return;
  }
  engine::WeakRef<GPGSManager> self(this);
  SavedGame().Read(game, [self](CloudStatus readStatus, const std::string& data) {
    if (GPGSManager* manager = self.Get()) {
      manager->LoadData(readStatus, data);
    } else if (SaveLoadManager::instance != nullptr) {
      SaveLoadManager::instance->LoadFromFile();
    }
  });
}

void GPGSManager::LoadData(CloudStatus status, const std::string& LoadedData) {
  SaveLoadManager* saves = SaveLoadManager::instance;
  if (status == CloudStatus::Success) {
    if (saves != nullptr) saves->LoadFromCloud(LoadedData);
    return;
  }
  engine::Log::Error("$$ ## GPGSManager : LoadData Fail");
  // A copy too large to be progress is refused for good, not just this time: kept aside, it is
  // not committed over.
  if (status == CloudStatus::TooLarge) SetAsideCloud();
  // Does not wait for the set-aside to finish: commitsHeld_ is already up, so a save that follows
  // this load cannot overwrite the cloud copy.
  if (saves != nullptr) saves->LoadFromFile();
}

void GPGSManager::SaveCloud() {
  engine::WeakRef<GPGSManager> self(this);
  // Counted before Open, so CommitPending is true from the moment of the request. Each path
  // through SaveGame and SaveData has to end in one CommitDone, or the count would stay up. Two
  // quick saves make it 2, and each answer takes one off.
  ++pendingCommits_;
  SavedGame().Open(SAVED_GAME_NAME, engine::ConflictPolicy::LastKnownGood,
                   [self](CloudStatus status, const engine::SavedGame& game) {
                     if (GPGSManager* manager = self.Get()) manager->SaveGame(status, game);
                   });
}

void GPGSManager::CommitDone() {
  // Stops at zero: from -1, the next SaveCloud would only reach 0 and CommitPending would deny a
  // commit that is under way.
  if (pendingCommits_ > 0) --pendingCommits_;
}

void GPGSManager::SaveGame(CloudStatus status, const engine::SavedGame& game) {
  // Tested once Open has answered, not in SaveCloud, so a save requested before the hold began is
  // stopped as well.
  if (commitsHeld_) {
    engine::Log::Warning("GPGSManager: the refused cloud copy is not kept aside; it is not overwritten");
    CommitDone();
    return;
  }
  if (status != CloudStatus::Success || SaveLoadManager::instance == nullptr) {
    CommitDone();
    return;
  }
  // The text of this moment, which already holds the save that asked for the commit.
  std::string text = SaveLoadManager::instance->SaveFileText();
  engine::WeakRef<GPGSManager> self(this);
  SavedGame().Commit(game, std::move(text), [self](CloudStatus commitStatus, const engine::SavedGame& committed) {
    if (GPGSManager* manager = self.Get()) manager->SaveData(commitStatus, committed);
  });
}

void GPGSManager::SaveData(CloudStatus status, const engine::SavedGame&) {
  CommitDone();
  std::string result = SAVE_SUCCESS;
  if (status != CloudStatus::Success) {
    engine::Log::Error("$$ ## GPGSManager : SaveData Fail");
    result = SAVE_FAIL;
  }
  // Looked up at each answer because this manager outlives the scenes; where no object has the
  // tag, the result is not displayed.
  if (engine::GameObject* tagged = GetEngine().FindWithTag(SAVE_RESULT_TAG)) {
    if (engine::Text* text = tagged->GetComponent<engine::Text>()) text->text = result;
  }
}

void GPGSManager::SetAsideCloud() {
  // Must be raised before the first asynchronous step, otherwise a SaveGame answered between Open
  // and SetAside would commit over the copy. Only a successful SetAside lowers it again.
  commitsHeld_ = true;
  engine::WeakRef<GPGSManager> self(this);
  SavedGame().Open(SAVED_GAME_NAME, engine::ConflictPolicy::LastKnownGood, [self](CloudStatus status, const engine::SavedGame& game) {
    GPGSManager* manager = self.Get();
    if (manager == nullptr) return;
    if (status != CloudStatus::Success) {
      engine::Log::Error("GPGSManager: the refused cloud copy cannot be opened to keep it aside; no commit this run");
      return;
    }
    manager->SavedGame().SetAside(game, ".corrupt", [self](CloudStatus kept) {
      GPGSManager* owner = self.Get();
      if (owner == nullptr) return;
      if (kept == CloudStatus::Success) {
        owner->commitsHeld_ = false;
      } else {
        engine::Log::Error("GPGSManager: the refused cloud copy could not be kept aside; no commit this run");
      }
    });
  });
}

// Opens first because Delete needs the handle that Open yields. A deletion is not counted in
// pendingCommits_, so CommitPending says nothing about it.
void GPGSManager::DeleteCloud() {
  engine::WeakRef<GPGSManager> self(this);
  SavedGame().Open(SAVED_GAME_NAME, engine::ConflictPolicy::LongestPlaytime,
                   [self](CloudStatus status, const engine::SavedGame& game) {
                     if (GPGSManager* manager = self.Get()) manager->DeleteGame(status, game);
                   });
}

void GPGSManager::DeleteGame(CloudStatus status, const engine::SavedGame& game) {
  if (status != CloudStatus::Success) {
    engine::Log::Error("$$ ## GPGSManager : DeleteGame Fail");
    return;
  }
  // No completion is passed, so only a failed Open leaves a log line here.
  SavedGame().Delete(game, {});
}
