#include "support/test_environment.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace ov_test {
namespace {

std::filesystem::path make_unique_folder(const std::string& stem) {
  const char* tmp = std::getenv("TMPDIR");
  std::filesystem::path base = (tmp && *tmp) ? tmp : "/tmp";
  std::random_device rd;
  std::mt19937_64 gen(rd());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path candidate = base / (stem + std::to_string(gen() % 1000000000ULL));
    std::error_code ec;
    if (std::filesystem::create_directories(candidate, ec) && !ec) return candidate;
  }
  throw std::runtime_error("cannot create a test folder under " + base.string());
}

// With OV_TEST_KEEP naming a folder, a test folder is copied there before it
// is removed, as <program>/<number>_<suite>.<test>: the numbers follow the
// order in which a program's tests let their folders go, so two runs of the
// same tests can be compared file by file (outputs before and after a change
// that must not alter them).
void keep_copy(const std::filesystem::path& folder) {
  const char* keep = std::getenv("OV_TEST_KEEP");
  if (!keep || !*keep) return;
  static int kept = 0;
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  char number[16];
  std::snprintf(number, sizeof number, "%04d_", ++kept);
  const std::string name =
      number + (test ? std::string(test->test_suite_name()) + "." + test->name() : std::string("outside_tests"));
  const std::filesystem::path target = std::filesystem::path(keep) / program_invocation_short_name / name;
  std::error_code ec;
  std::filesystem::create_directories(target, ec);
  std::filesystem::copy(folder, target, std::filesystem::copy_options::recursive, ec);
}

}  // namespace

ScopedEnvironment::ScopedEnvironment() : m_root(make_unique_folder("ov_env_")) {
  for (const char* sub : {"home", "tmp", "home/Documents", "home/Public", "home/.local/share", "home/.config"})
    std::filesystem::create_directories(m_root / sub);
  set("HOME", home().string());
  set("XDG_DATA_HOME", (home() / ".local/share").string());
  set("XDG_CONFIG_HOME", (home() / ".config").string());
  set("XDG_DOCUMENTS_DIR", (home() / "Documents").string());
  set("XDG_PUBLICSHARE_DIR", (home() / "Public").string());
  set("OV_COMMON_DATA", (home() / ".local/share").string());
  set("TMPDIR", temp().string());
}

ScopedEnvironment::~ScopedEnvironment() {
  for (const auto& [name, value] : m_saved) {
    if (value)
      ::setenv(name.c_str(), value->c_str(), 1);
    else
      ::unsetenv(name.c_str());
  }
  keep_copy(m_root);
  std::error_code ec;
  std::filesystem::remove_all(m_root, ec);
}

void ScopedEnvironment::set(const std::string& name, const std::string& value) {
  if (!m_saved.count(name)) {
    const char* old = std::getenv(name.c_str());
    m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
  }
  ::setenv(name.c_str(), value.c_str(), 1);
}

TempFolder::TempFolder() : m_path(make_unique_folder("ov_test_")) {}

TempFolder::~TempFolder() {
  keep_copy(m_path);
  std::error_code ec;
  std::filesystem::remove_all(m_path, ec);
}

void write_file(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + file.string());
  out << bytes;
}

std::string read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::filesystem::path data_folder() {
  const char* env = std::getenv("OV_TEST_DATA");
  return env ? std::filesystem::path(env) : std::filesystem::path("tests/data");
}

}  // namespace ov_test
