/*
 * Splits a menu line into a variable's names and default, then moves its integer value to and from
 * the settings store; Value stays 0 until Read or SetToDefault sets it.
 */
#include "commands/menu_col.h"

#include "commands/menu_fields.h"
#include "core/format_text.h"
#include "core/program_variables.h"
#include "platform/mem_ini_file.h"

TMenuCol::TMenuCol(std::string st) {
  // Each call shortens st, so the order of these statements is the field order of the line.
  Caption = Next_Comma_Field(st);
  Section = Next_Comma_Field(st);
  Key = Next_Comma_Field(st);
  Default = Menu_Text_To_Int(Next_Comma_Field(st));
}

void TMenuCol::Read() {
  if (!Section.empty() && !Key.empty()) Value = GetVarInt(Section, Key, Default);
}

void TMenuCol::Save() {
  if (!Section.empty() && !Key.empty()) SetVarInt(Section, Key, Value);
}

void TMenuCol::SetToDefault() { Value = Default; }

std::string TMenuCol::OCL_Command() const {
  if (Section.empty() || Key.empty()) return {};
  return Format_Text_Settings(US_Format_Settings(), "DEFINE: %-16s %-26s %d", Section, Key, Value);
}

void TMenuCol::UpdateIniFile() const { Settings_File_Of(Section).UpdateFile(); }
