#include "platform/known_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace platform {
namespace {

std::filesystem::path env_path(const char* name) {
  const char* value = std::getenv(name);
  return (value && *value) ? std::filesystem::path(value) : std::filesystem::path();
}

std::filesystem::path env_path_or(const char* name, const std::filesystem::path& fallback) {
  auto p = env_path(name);
  return p.empty() ? fallback : p;
}

}  // namespace

std::filesystem::path Temp_Folder() { return env_path_or("TMPDIR", "/tmp"); }

std::filesystem::path Home_Folder() {
  auto p = env_path("HOME");
  if (!p.empty()) return p;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/";
}

std::filesystem::path Documents_Folder() {
  auto p = env_path_or("XDG_DOCUMENTS_DIR", Home_Folder() / "Documents");
  std::error_code ec;
  std::filesystem::create_directories(p, ec);
  return p;
}

std::filesystem::path Local_App_Data_Folder() {
  return env_path_or("XDG_DATA_HOME", Home_Folder() / ".local" / "share");
}

std::filesystem::path Common_App_Data_Folder() { return env_path_or("OV_COMMON_DATA", Local_App_Data_Folder()); }

std::filesystem::path Common_Documents_Folder() { return env_path_or("XDG_PUBLICSHARE_DIR", Home_Folder() / "Public"); }

std::filesystem::path Program_Files_Folder() {
  auto exe = Executable_Path();
  if (exe.empty()) return {};
  return exe.parent_path().parent_path();
}

std::filesystem::path Executable_Path() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : p;
}

}  // namespace platform
