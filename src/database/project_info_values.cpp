/*
 * Puts a blank before the text of a non-negative real, and trims blanks before reading one back.
 */
#include "database/project_info_values.h"

#include "core/text_conversions.h"

std::string Real_To_Info_Text(double value) {
  const std::string text = Real_To_Str_Text(value);
  return !text.empty() && text.front() == '-' ? text : " " + text;
}

bool Info_Text_To_Real(const std::string& text, double& value) { return Try_Val_Real(Trim_Text(text), value); }
