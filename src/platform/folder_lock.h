#pragma once

#include <functional>
#include <string>

// An exclusive lock on a folder between the programs of this machine (an
// advisory lock on the folder itself, so nothing is left in it): one program
// at a time may hold it, and the lock goes with the program that held it,
// however that program ends. The current project takes it while it makes a
// folder a project, so that two programs started on the same new folder do
// not both build its database.
namespace platform {

class TFolderLock {
 public:
  // Waits until the folder is free, then holds it. `waiting` is called once,
  // before the wait, when another program holds the folder. Raises EOsError
  // with the system's reason when the folder cannot be opened or locked.
  explicit TFolderLock(const std::string& folder, const std::function<void()>& waiting = {});
  ~TFolderLock();
  TFolderLock(const TFolderLock&) = delete;
  TFolderLock& operator=(const TFolderLock&) = delete;

 private:
  int m_fd = -1;
};

}  // namespace platform
