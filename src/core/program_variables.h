#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace platform {
class TMemIniFile;
}

// The program variables: every option of every command and every
// program-wide preference, named by a section and a name. Section "SYS"
// (exactly these upper-case letters) lives in the Global INI of the program
// environment; every other section in the open project's settings file,
// Project_INI. Writes change the memory copy only; the owners of the files
// flush them.
//
// Reads never fail: a variable missing from its file is first given its
// default from the menu and variable table (core/variable_table.h), else the
// caller's default, and written back, so the next read finds it. Stored text
// that does not convert gives the caller's default.
//
// Stored forms: Booleans "1"/"0"; integers decimal (also "0x" hex on
// reading); reals and dates "1.50000000000000E+0000" (Real_To_Str_Text);
// texts as they are.

// The open project's settings file; null while no project is open. Owned
// here, replaced by the current project at every project change.
extern std::unique_ptr<platform::TMemIniFile> Project_INI;

// The file that holds a section: the Global INI for "SYS", Project_INI for
// any other. Raises EOvError when that file is not open.
platform::TMemIniFile& Settings_File_Of(const std::string& section);

bool GetVarBool(const std::string& section, const std::string& name, bool default_value);
int GetVarInt(const std::string& section, const std::string& name, int default_value);
double GetVarFloat(const std::string& section, const std::string& name, double default_value);
// Day numbers (days since 30 December 1899); a default of 0 means today.
double GetVarDate(const std::string& section, const std::string& name, double default_value);
std::string GetVarString(const std::string& section, const std::string& name, const std::string& default_value);
// Every "name=value" line of the section, in file order.
void GetVarSection(const std::string& section, std::vector<std::string>& list);

void SetVarBool(const std::string& section, const std::string& name, bool value);
void SetVarInt(const std::string& section, const std::string& name, int value);
void SetVarFloat(const std::string& section, const std::string& name, double value);
void SetVarString(const std::string& section, const std::string& name, const std::string& value);

// A value whose type decides its stored form: integers as integers, reals in
// the real form, dates as "MM/DD/YY", texts as they are. A type the store
// does not know shows "Error: Unrecognized variant type (...)" and writes
// nothing.
struct TVarDate {
  double Value = 0;
};
struct TVarOther {
  std::string Type_Name;
};
using TVariant = std::variant<int, long long, double, TVarDate, std::string, TVarOther>;
void SetVarVariant(const std::string& section, const std::string& name, const TVariant& value);

// Reads from a list filled by GetVarSection; nothing is written back and an
// absent or empty value gives the default.
bool ListVarBool(const std::vector<std::string>& list, const std::string& name, bool default_value);
int ListVarInt(const std::vector<std::string>& list, const std::string& name, int default_value);
double ListVarFloat(const std::vector<std::string>& list, const std::string& name, double default_value);
std::string ListVarString(const std::vector<std::string>& list, const std::string& name,
                          const std::string& default_value);

// <folder>/System/Menus.Ini, or <folder>/System/<prefix>_Menus.Ini; a prefix
// of exactly "_" stands for the current user prefix.
std::string Project_Settings_File_Name(const std::string& project_folder, const std::string& prefix);

// Gives every variable of the table in section SYS (global) or in any other
// section its table default, then flushes the Global INI or Project_INI.
void Write_Variable_Defaults(bool global);
// Writes the table default of one variable into its file; false when the
// table does not declare it.
bool Write_Table_Default(const std::string& section, const std::string& name);
