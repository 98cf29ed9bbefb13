#pragma once

#include <memory>
#include <string>

#include "platform/mem_ini_file.h"

// The settings file every open 3D viewer shares ("Scenaro3D13.ini" in the
// user's configuration folder). It is read once, when the first viewer
// starts; all viewers then read and write one copy in memory, which goes to
// disk whole when a viewer saves its settings and whenever a viewer closes.
class TSC3DMemIniFile : public platform::TMemIniFile {
 public:
  using platform::TMemIniFile::TMemIniFile;

  // The shared copy, made on `file_name` when no viewer holds it yet (later
  // names are ignored); each call counts one more user.
  static TSC3DMemIniFile& GetInstance(const std::string& file_name);
  // One user fewer: writes the file, and frees the copy after the last user.
  static void RemoveInstance();
  // The shared copy while any viewer holds it, else nullptr.
  static TSC3DMemIniFile* Current();
  static int Users();

  double ReadFloat(const std::string& section, const std::string& name, double default_value) const;
  void WriteFloat(const std::string& section, const std::string& name, double value);
};

// The file's usual place: the program's configuration folder.
std::string Viewer_Settings_File_Name();
