#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "core/program_variables.h"
#include "core/project_file_names.h"

// The option readers of the commands: every option is read by section and
// name with a caller default of 0, false or the empty text, so that the menu
// and variable table supplies the effective default. A bare file name of a
// project section resolves in the project folder.
namespace option_reads {

inline std::string file(const std::string& section, const char* key) { return GetVarFileName(section, key, ""); }
inline double real(const std::string& section, const char* key) { return GetVarFloat(section, key, 0); }
inline int integer(const std::string& section, const char* key) { return GetVarInt(section, key, 0); }
inline bool flag(const std::string& section, const char* key) { return GetVarBool(section, key, false); }
inline std::string text(const std::string& section, const char* key) { return GetVarString(section, key, ""); }
// The worker threads the user allows (SYS NUMBER_PROCESSORS), 0 for every
// usable processor: each command that runs in parallel hands it to its engine.
inline int processors() { return GetVarInt("SYS", "NUMBER_PROCESSORS", 0); }

// One option of a command's options struct: the member it fills, its
// section and name, and the caller default, whose type says how the store
// reads it (0 a whole number, 0.0 a real, false a flag, "" a text). A member
// of another type than its default's does not compile, so a row cannot read
// a real into a whole number by mistake. A command lists its plain options
// as a table of rows and reads them in one call.
template <typename Options>
class TOptionRow {
 public:
  template <typename Value>
  TOptionRow(Value Options::*member, std::string section, const char* name, Value fallback)
      : m_read([member, section = std::move(section), name, fallback](Options& options) {
          options.*member = read_value(section, name, fallback);
        }) {}
  TOptionRow(std::string Options::*member, std::string section, const char* name, const char* fallback)
      : m_read([member, section = std::move(section), name, fallback](Options& options) {
          options.*member = GetVarString(section, name, fallback);
        }) {}
  void Read(Options& options) const { m_read(options); }

 private:
  static int read_value(const std::string& section, const char* name, int fallback) {
    return GetVarInt(section, name, fallback);
  }
  static double read_value(const std::string& section, const char* name, double fallback) {
    return GetVarFloat(section, name, fallback);
  }
  static bool read_value(const std::string& section, const char* name, bool fallback) {
    return GetVarBool(section, name, fallback);
  }
  std::function<void(Options&)> m_read;
};

template <typename Options>
void rows(Options& options, std::initializer_list<TOptionRow<Options>> table) {
  for (const TOptionRow<Options>& row : table) row.Read(options);
}

}  // namespace option_reads
