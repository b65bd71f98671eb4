#pragma once
#include <string>

/// The claim of one running game on a data folder: an exclusive `flock` on "<data>/.lock", held
/// while this object lives and let go by the system if the process dies. A second game, or an
/// import, on the same folder would overwrite the first one's progress with its own.
class DataFolderLock {
 public:
  static constexpr const char* FILE_NAME = ".lock";

  DataFolderLock() = default;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  ~DataFolderLock();

  /// Takes the folder without waiting. False, with a sentence for the player in `error`, when
  /// another game holds it or the lock file cannot be made.
  bool Take(const std::string& dataDirectory, std::string& error);
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};
