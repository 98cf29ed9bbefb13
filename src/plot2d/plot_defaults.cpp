#include "plot2d/plot_defaults.h"

#include <filesystem>

#include "core/format_settings.h"
#include "core/program_environment.h"
#include "core/service_slots.h"
#include "core/text_conversions.h"
#include "platform/mem_ini_file.h"

namespace {

TCustomDefaults* program_defaults = nullptr;
[[maybe_unused]] const bool program_defaults_slot =
    Register_Window_Slot("Program_Defaults", [] { return program_defaults != nullptr; });

std::string Configuration_File() {
  if (!DNA) throw EOvError("The program environment is not set up (OrvDefaults.ini).");
  return (std::filesystem::path(DNA->Orvane_Config_Folder) / "OrvDefaults.ini").string();
}

}  // namespace

TCustomDefaults* Program_Defaults() { return program_defaults; }
void Set_Program_Defaults(TCustomDefaults* store) { program_defaults = store; }

TIniDefaults::TIniDefaults() : TIniDefaults(Configuration_File()) {}

TIniDefaults::TIniDefaults(const std::string& file_name) : ini(std::make_unique<platform::TMemIniFile>(file_name)) {}

TIniDefaults::~TIniDefaults() = default;

// A failed write is not reported: defaults are a convenience, and the next
// write tries again.
void TIniDefaults::Flush() {
  try {
    ini->UpdateFile();
  } catch (const EOvError&) {
  }
}

std::string TIniDefaults::ReadString(const std::string& ClassName, const std::string& PropertyName,
                                     const std::string& Value) {
  return ini->ReadString(ClassName, PropertyName, Value);
}

double TIniDefaults::ReadFloat(const std::string& ClassName, const std::string& PropertyName, double Value) {
  if (!ini->ValueExists(ClassName, PropertyName)) return Value;
  double value = 0;
  return Try_Text_To_Real(ini->ReadString(ClassName, PropertyName, ""), value) ? value : Value;
}

int TIniDefaults::ReadInteger(const std::string& ClassName, const std::string& PropertyName, int Value) {
  return ini->ReadInteger(ClassName, PropertyName, Value);
}

bool TIniDefaults::ReadBool(const std::string& ClassName, const std::string& PropertyName, bool Value) {
  return ini->ReadBool(ClassName, PropertyName, Value);
}

void TIniDefaults::WriteString(const std::string& ClassName, const std::string& PropertyName,
                               const std::string& Value) {
  ini->WriteString(ClassName, PropertyName, Value);
  Flush();
}

// Fifteen significant digits with the user's decimal separator.
void TIniDefaults::WriteFloat(const std::string& ClassName, const std::string& PropertyName, double Value) {
  std::string text = Real_To_US_Text(15, Value);
  const std::string& separator = Local_Format_Settings().DecimalSeparator;
  if (const auto dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, separator);
  ini->WriteString(ClassName, PropertyName, text);
  Flush();
}

void TIniDefaults::WriteInteger(const std::string& ClassName, const std::string& PropertyName, int Value) {
  ini->WriteInteger(ClassName, PropertyName, Value);
  Flush();
}

void TIniDefaults::WriteBool(const std::string& ClassName, const std::string& PropertyName, bool Value) {
  ini->WriteBool(ClassName, PropertyName, Value);
  Flush();
}
