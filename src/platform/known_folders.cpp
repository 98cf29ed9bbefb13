#include "platform/known_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {
namespace {

std::filesystem::path env_path(const char* name) {
  const char* value = std::getenv(name);
  return (value && *value) ? std::filesystem::path(value) : std::filesystem::path();
}

}  // namespace

std::filesystem::path Temp_Folder() {
  auto p = env_path("TMPDIR");
  return p.empty() ? std::filesystem::path("/tmp") : p;
}

std::filesystem::path Home_Folder() {
  auto p = env_path("HOME");
  if (!p.empty()) return p;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/";
}

}  // namespace platform
