/*
 * Converts between the text of typed datasheet cells and what it stands for: switches, colours,
 * symbols, picture files, pick lists and dates. The functions keep no state of their own, though
 * some look up the project folder, the tables folder or the local date formats when called. The
 * path helpers at the top accept both slash kinds, and the file-name functions build on them.
 * Unreadable cell text yields a default value or false.
 */
#include "datasheet/typed_cell_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "core/date_time.h"
#include "core/format_settings.h"
#include "core/program_environment.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"

namespace {

std::string folder_of_typed_cell_text(const std::string& file_name) {
  const auto cut = file_name.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : file_name.substr(0, cut);
}

std::string bare_name_typed_cell_text(const std::string& file_name) {
  const auto cut = file_name.find_last_of("/\\");
  return cut == std::string::npos ? file_name : file_name.substr(cut + 1);
}

// The last character always stays, so a root "/" survives while "data//" becomes "data".
std::string without_trailing_separator(std::string folder) {
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

}  // namespace

std::string Toggled_Status_Text(std::string_view text) { return text == "0" ? "1" : "0"; }

std::string Toggled_Boolean_Text(std::string_view text) { return text == "1" ? "0" : "1"; }

TColor Cell_Color(std::string_view text) {
  int value = 0, status = 0;
  Text_To_Integer_Status(Trim_Text(text), value, status);
  return status == 0 && value > 0 ? value : 0;
}

// An empty text counts as right-aligned, and a number with an exponent such as "1e5" does not,
// because of its letter.
bool Is_Right_Aligned_Text(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes above 127 belong to letters of other alphabets (or to symbols,
    // which then count as letters: text, not a number).
    if (std::isalpha(byte) || byte >= 0x80) return false;
  }
  return true;
}

void Parse_Size_Color(std::string_view text, std::int32_t& number, TColor& colour) {
  const std::string trimmed = Trim_Text(text);
  number = 14;
  colour = 0;
  if (trimmed.empty()) return;
  const auto slash = trimmed.find('/');
  // Without a slash, find gives npos and substr takes the whole text. An unreadable number falls
  // back to 1, not to the 14 of an empty cell: "x/255" gives symbol 1 in colour 255.
  number = Text_To_Integer_Def(Trim_Text(trimmed.substr(0, slash)), 1);
  if (slash != std::string::npos) colour = Text_To_Integer_Def(Trim_Text(trimmed.substr(slash + 1)), 0);
  number = std::max(number, 1);
}

bool Raster_Symbol_Index(const std::string& file_name, std::int32_t& index) {
  const std::string name = bare_name_typed_cell_text(file_name);
  const auto dot = name.find('.');
  if (dot == std::string::npos || dot == 0) return false;
  const std::string digits = name.substr(0, dot);
  // Testing for digits first turns away signs and blanks, as in "-5.bmp". The extension is not
  // looked at.
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    return false;
  int value = 0, status = 0;
  Text_To_Integer_Status(digits, value, status);
  // Digits alone can still exceed an int, hence the status test; index is written only on success.
  if (status != 0 || value < 0) return false;
  index = value;
  return true;
}

std::string Raster_Symbol_File(const std::string& folder, std::int32_t index) {
  std::string number = std::to_string(std::abs(index));
  // The sign goes on after the padding: -7 becomes "-0007", and 12345 keeps its five digits.
  if (number.size() < 4) number.insert(0, 4 - number.size(), '0');
  if (index < 0) number.insert(0, "-");
  return without_trailing_separator(folder) + "/" + number + ".bmp";
}

std::string File_Cell_Text(const std::string& chosen_file) {
  const std::string project = without_trailing_separator(Current_Project_Folder());
  // Without the test for an empty project, "/a.bmp", whose folder part is empty too, would match
  // and lose its slash. A file in a subfolder of the project keeps its full path.
  if (!project.empty() && Lower_Case(folder_of_typed_cell_text(chosen_file)) == Lower_Case(project)) return bare_name_typed_cell_text(chosen_file);
  return chosen_file;
}

std::string Pick_List_Value(std::string_view line) { return std::string(line.substr(0, line.find(':'))); }

std::string Pick_List_File_Name(const std::string& column_title) {
  const std::string tables = DNA ? DNA->Orvane_Tables_Folder : std::string();
  return without_trailing_separator(tables) + "/Pik_" + column_title + ".txt";
}

std::string Pick_List_Title(const std::string& file_name) {
  std::string name = std::filesystem::path(bare_name_typed_cell_text(file_name)).stem().string();
  // "Pik_Rock.txt" gives "Rock"; the length test keeps substr from throwing on a shorter name.
  return name.size() > 4 ? name.substr(4) : std::string();
}

std::string Date_Time_Cell_Text(double value) {
  const TFormatSettings& local = Local_Format_Settings();
  std::string text = Date_To_Short_Text(value, local);
  // The fraction of the value is the time of day, so a value at exactly midnight shows its date
  // alone.
  if (value != std::trunc(value)) text += " " + Time_To_Long_Text(value, local);
  return text;
}
