#include "core/program_variables.h"

#include <filesystem>

#include "core/date_time.h"
#include "platform/errors/ov_error.h"
#include "core/option_read_record.h"
#include "core/program_environment.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/variable_table.h"
#include "platform/mem_ini_file.h"

std::unique_ptr<platform::TMemIniFile> Project_INI;

namespace {

// Makes sure the variable exists: the table default when the table declares
// it, else the caller's default in its stored form. True when the value was
// missing.
template <typename WriteDefault>
bool fill_missing(platform::TMemIniFile& file, const std::string& section, const std::string& name,
                  WriteDefault write_default) {
  if (file.ValueExists(section, name)) return false;
  if (!Write_Table_Default(section, name)) write_default();
  return true;
}

bool read_integer(const std::string& text, int& value) { return platform::Ini_Text_To_Integer(text, value); }

std::string two_digits(int value) {
  const std::string text = std::to_string(value % 100);
  return text.size() < 2 ? "0" + text : text;
}

// The value of "name=value" in a list of such lines; empty when absent.
std::string list_value(const std::vector<std::string>& list, const std::string& name) {
  for (const auto& line : list) {
    const auto equals = line.find('=');
    if (equals != std::string::npos && Texts_Equal(line.substr(0, equals), name, false)) return line.substr(equals + 1);
  }
  return {};
}

}  // namespace

platform::TMemIniFile& Settings_File_Of(const std::string& section) {
  if (section == "SYS") {
    if (!DNA || !DNA->Global_INI) throw EOvError("The Global INI is not open (SYS variables).");
    return *DNA->Global_INI;
  }
  if (!Project_INI) throw EOvError("No project settings file is open (section " + section + ").");
  return *Project_INI;
}

bool GetVarBool(const std::string& section, const std::string& name, bool default_value) {
  auto& file = Settings_File_Of(section);
  fill_missing(file, section, name, [&] { SetVarBool(section, name, default_value); });
  int value = 0;
  return read_integer(file.ReadString(section, name, std::string()), value) ? value != 0 : default_value;
}

int GetVarInt(const std::string& section, const std::string& name, int default_value) {
  auto& file = Settings_File_Of(section);
  fill_missing(file, section, name, [&] { SetVarInt(section, name, default_value); });
  int value = 0;
  if (!read_integer(file.ReadString(section, name, std::string()), value)) value = default_value;
  Note_Option_Read(section, name, std::to_string(value));
  return value;
}

double GetVarFloat(const std::string& section, const std::string& name, double default_value) {
  auto& file = Settings_File_Of(section);
  fill_missing(file, section, name, [&] { SetVarFloat(section, name, default_value); });
  double value = 0;
  return Try_Val_Real(file.ReadString(section, name, std::string()), value) ? value : default_value;
}

double GetVarDate(const std::string& section, const std::string& name, double default_value) {
  if (default_value == 0) default_value = Date_Today();
  auto& file = Settings_File_Of(section);
  if (!file.ValueExists(section, name) && !Write_Table_Default(section, name)) {
    SetVarFloat(section, name, default_value);
    return default_value;
  }
  return Text_To_DateTime_US_Or_Number(file.ReadString(section, name, std::string()), default_value);
}

std::string GetVarString(const std::string& section, const std::string& name, const std::string& default_value) {
  auto& file = Settings_File_Of(section);
  fill_missing(file, section, name, [&] { SetVarString(section, name, default_value); });
  std::string value = file.ReadString(section, name, default_value);
  Note_Option_Read(section, name, value);
  return value;
}

void GetVarSection(const std::string& section, std::vector<std::string>& list) {
  list = Settings_File_Of(section).ReadSectionValues(section);
}

void SetVarBool(const std::string& section, const std::string& name, bool value) {
  Settings_File_Of(section).WriteBool(section, name, value);
}

void SetVarInt(const std::string& section, const std::string& name, int value) {
  Settings_File_Of(section).WriteInteger(section, name, value);
}

void SetVarFloat(const std::string& section, const std::string& name, double value) {
  Settings_File_Of(section).WriteString(section, name, Real_To_Str_Text(value));
}

void SetVarString(const std::string& section, const std::string& name, const std::string& value) {
  Settings_File_Of(section).WriteString(section, name, value);
}

void SetVarVariant(const std::string& section, const std::string& name, const TVariant& value) {
  auto& file = Settings_File_Of(section);
  if (const int* i = std::get_if<int>(&value)) {
    file.WriteInteger(section, name, *i);
  } else if (const long long* l = std::get_if<long long>(&value)) {
    file.WriteString(section, name, std::to_string(*l));
  } else if (const double* d = std::get_if<double>(&value)) {
    file.WriteString(section, name, Real_To_Str_Text(*d));
  } else if (const TVarDate* date = std::get_if<TVarDate>(&value)) {
    const TDateTimeParts parts = Decode_Date_Time(date->Value);
    file.WriteString(section, name,
                     two_digits(parts.Month) + "/" + two_digits(parts.Day) + "/" + two_digits(parts.Year));
  } else if (const std::string* text = std::get_if<std::string>(&value)) {
    file.WriteString(section, name, *text);
  } else {
    Report_Run_Information("Error: Unrecognized variant type (" + std::get<TVarOther>(value).Type_Name + "): " + section + " " +
                name);
  }
}

bool ListVarBool(const std::vector<std::string>& list, const std::string& name, bool default_value) {
  int value = 0;
  const std::string text = list_value(list, name);
  return !text.empty() && read_integer(text, value) ? value != 0 : default_value;
}

int ListVarInt(const std::vector<std::string>& list, const std::string& name, int default_value) {
  int value = 0;
  const std::string text = list_value(list, name);
  return !text.empty() && read_integer(text, value) ? value : default_value;
}

double ListVarFloat(const std::vector<std::string>& list, const std::string& name, double default_value) {
  double value = 0;
  const std::string text = list_value(list, name);
  return !text.empty() && Try_Val_Real(text, value) ? value : default_value;
}

std::string ListVarString(const std::vector<std::string>& list, const std::string& name,
                          const std::string& default_value) {
  const std::string text = list_value(list, name);
  return text.empty() ? default_value : text;
}

std::string Project_Settings_File_Name(const std::string& project_folder, const std::string& prefix) {
  std::string folder = project_folder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const std::string effective = prefix != "_" ? prefix : DNA ? DNA->UserPrefix() : std::string();
  return folder + "/System/" + (effective.empty() ? "Menus.Ini" : effective + "_Menus.Ini");
}

void Write_Variable_Defaults(bool global) {
  var_ini_object defaults(global);
  defaults.Load();
  Settings_File_Of(global ? "SYS" : std::string()).UpdateFile();
}

bool Write_Table_Default(const std::string& section, const std::string& name) {
  auto item = Variable_Table().Find(section, name);
  if (!item) return false;
  item->SetToDefault();
  item->Save();
  return true;
}
