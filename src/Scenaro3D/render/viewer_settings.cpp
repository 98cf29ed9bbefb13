/*
 * Keeps one in-memory settings file for all viewers, counted by its users. Each GetInstance call
 * needs one matching RemoveInstance, which writes the file and frees the copy when the count
 * reaches zero. Numbers are stored as text and converted here.
 */
#include "Scenaro3D/render/viewer_settings.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/program_environment.h"

namespace viewer_settings_detail {
std::unique_ptr<TSC3DMemIniFile> shared_file;
int user_count = 0;
}  // namespace viewer_settings_detail

TSC3DMemIniFile& TSC3DMemIniFile::GetInstance(const std::string& file_name) {
  using namespace viewer_settings_detail;
  if (user_count == 0 || !shared_file) shared_file = std::make_unique<TSC3DMemIniFile>(file_name);
  ++user_count;
  return *shared_file;
}

void TSC3DMemIniFile::RemoveInstance() {
  using namespace viewer_settings_detail;
  // A surplus call does nothing, so the count never drops below zero.
  if (user_count <= 0 || !shared_file) return;
  --user_count;
  try {
    shared_file->UpdateFile();
  } catch (...) {
    // A settings file that cannot be written (read-only folder) costs the
    // user the viewer's choices, never the closing of the viewer.
  }
  if (user_count == 0) shared_file.reset();
}

// Does not count a user, so the pointer is valid only while some viewer holds the copy.
TSC3DMemIniFile* TSC3DMemIniFile::Current() { return viewer_settings_detail::shared_file.get(); }
int TSC3DMemIniFile::Users() { return viewer_settings_detail::user_count; }

double TSC3DMemIniFile::ReadFloat(const std::string& section, const std::string& name, double default_value) const {
  const std::string text = ReadString(section, name, std::string());
  if (text.empty()) return default_value;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The whole text must be a number: "0.5x" yields the default.
  return end && *end == '\0' ? value : default_value;
}

void TSC3DMemIniFile::WriteFloat(const std::string& section, const std::string& name, double value) {
  char text[40];
  // Fifteen significant digits; a float 0.1 widened to double is written as 0.100000001490116.
  std::snprintf(text, sizeof text, "%.15g", value);
  WriteString(section, name, text);
}

std::string Viewer_Settings_File_Name() {
  std::string folder = DNA ? DNA->Orvane_Config_Folder : std::string();
  if (folder.empty()) folder = std::filesystem::temp_directory_path().string();
  return (std::filesystem::path(folder) / "Scenaro3D13.ini").string();
}
