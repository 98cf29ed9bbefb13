#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/errors/ov_error.h"

// The machine-wide settings that an administrator sets for every user of the
// program. They live in the INI file /etc/xdg/Vantorel/Orvane16.conf (the
// environment variable OV_REGISTRY_FILE names another file, for tests); a key
// path such as "Software\Vantorel\Orvane16" opens the section named by its
// last part, "[Orvane16]". An absent file or section is an absent key.
namespace platform {

class TMemIniFile;

// A value that is absent or of the wrong kind.
class ERegistryException : public EOvError {
 public:
  using EOvError::EOvError;
};

std::filesystem::path Machine_Settings_File();

class TRegistry {
 public:
  TRegistry();
  ~TRegistry();
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  bool KeyExists(const std::string& key) const;
  // Read-only; false when the key does not exist.
  bool OpenKeyReadOnly(const std::string& key);
  void CloseKey();

  bool ValueExists(const std::string& name) const;
  // Empty text for an absent value.
  std::string ReadString(const std::string& name) const;
  // Raises ERegistryException when the value is absent or no integer.
  int ReadInteger(const std::string& name) const;

 private:
  std::unique_ptr<TMemIniFile> m_file;
  std::string m_section;
};

}  // namespace platform
