/*
 * Answers registry-style queries from the sections of one INI file. A successful OpenKeyReadOnly
 * sets m_file and m_section together, and the value methods work on that pair until CloseKey or
 * the next open, which drops the old key even when it then fails.
 */
#include "platform/registry.h"

#include <cstdlib>
#include <limits>

#include "platform/mem_ini_file.h"

namespace platform {
namespace {

// Trailing separators go first, so "A\B\" gives "B"; a key of separators alone gives empty text.
std::string last_key_part(const std::string& key) {
  std::string trimmed = key;
  while (!trimmed.empty() && (trimmed.back() == '\\' || trimmed.back() == '/')) trimmed.pop_back();
  const auto separator = trimmed.find_last_of("\\/");
  return separator == std::string::npos ? trimmed : trimmed.substr(separator + 1);
}

}  // namespace

std::filesystem::path Machine_Settings_File() {
  const char* overridden = std::getenv("OV_REGISTRY_FILE");
  // A variable set to empty text counts as unset.
  if (overridden && *overridden) return overridden;
  return "/etc/xdg/Vantorel/Orvane16.conf";
}

TRegistry::TRegistry() = default;
TRegistry::~TRegistry() = default;

bool TRegistry::KeyExists(const std::string& key) const {
  std::error_code ec;
  const auto file = Machine_Settings_File();
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  try {
    return TMemIniFile(file).SectionExists(last_key_part(key));
  } catch (const EOvError&) {
    return false;
  }
}

bool TRegistry::OpenKeyReadOnly(const std::string& key) {
  CloseKey();
  if (!KeyExists(key)) return false;
  m_file = std::make_unique<TMemIniFile>(Machine_Settings_File());
  m_section = last_key_part(key);
  return true;
}

void TRegistry::CloseKey() {
  m_file.reset();
  m_section.clear();
}

bool TRegistry::ValueExists(const std::string& name) const { return m_file && m_file->ValueExists(m_section, name); }

std::string TRegistry::ReadString(const std::string& name) const {
  return m_file ? m_file->ReadString(m_section, name, std::string()) : std::string();
}

int TRegistry::ReadInteger(const std::string& name) const {
  // Also raised when no key is open, so m_file is not null below.
  if (!ValueExists(name)) throw ERegistryException("Invalid data type for '" + name + "'");
  // Two different defaults tell a stored integer from text that is none.
  const int value = m_file->ReadInteger(m_section, name, std::numeric_limits<int>::min());
  // Text that is no integer returns each default in turn and raises; a stored minimum int comes
  // back as itself both times and is returned.
  if (value == std::numeric_limits<int>::min() &&
      m_file->ReadInteger(m_section, name, std::numeric_limits<int>::max()) == std::numeric_limits<int>::max())
    throw ERegistryException("Invalid data type for '" + name + "'");
  return value;
}

}  // namespace platform
