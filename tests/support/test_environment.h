#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace ov_test {

// A private home for one test: HOME, the XDG folders and TMPDIR point into a
// fresh temporary folder that is removed, and the old environment restored,
// when the object goes out of scope. With OV_TEST_KEEP set to a folder, this
// folder and every TempFolder are first copied there (see keep_copy).
class ScopedEnvironment {
 public:
  ScopedEnvironment();
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  const std::filesystem::path& root() const { return m_root; }
  std::filesystem::path home() const { return m_root / "home"; }
  std::filesystem::path temp() const { return m_root / "tmp"; }

  // Sets a variable for the lifetime of this object (restored afterwards).
  void set(const std::string& name, const std::string& value);

 private:
  std::filesystem::path m_root;
  std::map<std::string, std::optional<std::string>> m_saved;
};

// A fresh empty folder under the system temporary folder, removed on scope exit.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return m_path; }
  std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

 private:
  std::filesystem::path m_path;
};

// Writes a whole file as bytes; reads a whole file as bytes.
void write_file(const std::filesystem::path& file, const std::string& bytes);
std::string read_file(const std::filesystem::path& file);

// Folder of the small fixtures in tests/data.
std::filesystem::path data_folder();

// Script lines that give a project local metres for its coordinates, depths
// and output: the start of the batch tests' project scripts.
inline constexpr const char* Metres_Units_Script = R"(SQL:
DELETE FROM [ProjectInfo] WHERE [Category] = 'DBUnits' OR ([Category] = 'Units' AND [Item] = 'Output Units')
SQL-END:
SQL:
INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DBUnits', 'Coordinate Type', 'XY_LCS_Meters')
SQL-END:
SQL:
INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('DBUnits', 'Z Units', 'Linear_Meters')
SQL-END:
SQL:
INSERT INTO [ProjectInfo] ([Category], [Item], [Value]) VALUES ('Units', 'Output Units', 'XY_LCS_Meters')
SQL-END:
)";

}  // namespace ov_test
