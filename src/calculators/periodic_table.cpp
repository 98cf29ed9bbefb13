/*
 * Reads a table of chemical elements from text with fields separated by bars, and supplies display
 * texts for states and groups. Loading reads the file's lines and hands them to the parser, which
 * checks each data line and raises EOvError with the line number at the first bad one. A table is
 * returned whole or not at all, with elements in order of atomic number. The text functions keep
 * no state and can be called without a table.
 */
#include "calculators/periodic_table.h"

#include <cctype>
#include <utility>

#include "platform/errors/ov_error.h"
#include "core/text_conversions.h"
#include "core/text_file_reader.h"
#include "platform/text_lines.h"

namespace {

// The spellings the table's kind field must match exactly, including case; a kind without an entry
// here cannot be loaded.
constexpr std::pair<const char*, TElementKind> kind_names[] = {
    {"hydrogen", TElementKind::Hydrogen},       {"alkali", TElementKind::Alkali},
    {"alkaline_earth", TElementKind::Alkaline_Earth}, {"transition", TElementKind::Transition},
    {"lanthanide", TElementKind::Lanthanide},   {"actinide", TElementKind::Actinide},
    {"other_metal", TElementKind::Other_Metal}, {"metalloid", TElementKind::Metalloid},
    {"nonmetal", TElementKind::Nonmetal},       {"noble_gas", TElementKind::Noble_Gas},
};

// Yields one field more than there are bars, keeping empty ones: "a||b" gives "a", "", "b", and a
// bar at the end adds an empty last field. Parsing relies on this to count fields when values are
// left out.
std::vector<std::string> split_fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = line.find('|', start);
    fields.push_back(Trim_Text(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return fields;
}

[[noreturn]] void bad_line(std::size_t line_number, const std::string& why) {
  throw EOvError("Periodic table line " + std::to_string(line_number) + ": " + why);
}

// Groups 1 to 7 share these sentences with groups 11 to 17, so an edit to one changes the text of
// both.
const char* const group_one_third = "Elements in this group have one electron in outer shell.";
const char* const group_two_third = "Elements in this group have have two electrons in outer shell.";
const char* const group_three_last = "Elements in this group have three electrons in their outer shell.";
const char* const group_four_last = "Elements in this group have four electrons in their outer shell.";
const char* const group_five_last = "Elements in this group have five electrons in their outer shell.";
const char* const group_six_last = "Elements in this group have six electrons in their outer shell.";
const char* const group_seven_last = "Elements in this group have seven electrons in their outer shell.";

}  // namespace

// On return, the element at index i has number i + 1, so atomic number 26 is found at index 25.
std::vector<TElement> Parse_Periodic_Table(const std::vector<std::string>& lines) {
  std::vector<TElement> elements;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const std::string& line = lines[index];
    // Counts skipped lines too, so that messages match the line numbers an editor shows.
    const std::size_t line_number = index + 1;
    // A '#' marks a comment only in the first column; after a leading space the line is treated as
    // data.
    if (Trim_Text(line).empty() || line[0] == '#') continue;
    const std::vector<std::string> fields = split_fields(line);
    if (fields.size() != 15) bad_line(line_number, "15 fields expected, " + std::to_string(fields.size()) + " found");
    TElement element;
    // Each number must be exactly one above the last accepted, which rules out gaps, duplicates
    // and reordering. After element 5 only 6 is accepted.
    if (!Text_To_Integer_Checked(fields[0], element.number) ||
        element.number != static_cast<int>(elements.size()) + 1)
      bad_line(line_number, "element " + std::to_string(elements.size() + 1) + " expected");
    element.name = fields[1];
    element.symbol = fields[2];
    element.weight = fields[3];
    if (element.name.empty() || element.symbol.empty()) bad_line(line_number, "name and symbol are required");
    // Group 0 is accepted as well; Periodic_Group_Lines returns no lines for it.
    if (!Text_To_Integer_Checked(fields[4], element.group) || element.group < 0 || element.group > 18)
      bad_line(line_number, "group 0 to 18 expected");
    if (!Text_To_Integer_Checked(fields[5], element.period) || element.period < 1 || element.period > 7)
      bad_line(line_number, "period 1 to 7 expected");
    bool known_kind = false;
    for (const auto& [name, kind] : kind_names)
      if (fields[6] == name) {
        element.kind = kind;
        known_kind = true;
      }
    if (!known_kind) bad_line(line_number, "unknown kind \"" + fields[6] + "\"");
    // These values stay text and are not checked, so they may be empty or hold something other
    // than a number.
    element.valence = fields[7];
    element.melting = fields[8];
    element.boiling = fields[9];
    // Only the first character is kept, so "Solid" becomes 'S'. An empty field becomes '-', for
    // which Element_State_Text returns an empty text.
    element.state = fields[10].empty() ? '-' : fields[10][0];
    element.abundance = fields[11];
    element.density = {fields[12], fields[13], fields[14]};
    elements.push_back(std::move(element));
  }
  // Catches a table that stops early, which the checks on single lines cannot notice, as well as
  // one with extra elements.
  if (elements.size() != Element_Count)
    throw EOvError("Periodic table: " + std::to_string(Element_Count) + " elements expected, " +
                   std::to_string(elements.size()) + " found");
  return elements;
}

std::vector<TElement> Load_Periodic_Table(const std::string& file_name) {
  return Parse_Periodic_Table(Read_Text_File_Lines(file_name));
}

// Accepts either case. The cast matters because toupper is undefined for negative char values
// other than EOF.
std::string Element_State_Text(char state) {
  switch (std::toupper(static_cast<unsigned char>(state))) {
    case 'G':
      return "Gas";
    case 'L':
      return "Liquid";
    case 'S':
      return "Solid";
    default:
      return {};
  }
}

// 43 is technetium and 61 promethium; from 93, neptunium, upward all numbers count, so 92 gives
// false. The number is not checked against the table's size.
bool Element_Is_Synthetic(int number) { return number == 43 || number == 61 || number >= 93; }

// The number of lines varies from two (groups 8 to 10 and 18) to four (groups 1 and 3), and is
// zero outside 1 to 18, so callers must go by the size of the result.
std::vector<std::string> Periodic_Group_Lines(int group) {
  switch (group) {
    case 1:
      return {"Group #1: Lithium Group", "(aka IA, Alkali Metals)", group_one_third,
              "Although Hydrogen is in this column, it is not an alkali metal."};
    case 2:
      return {"Group #2: Beryllium Group", "(aka IIA, Alkaline Earth Metals)", group_two_third};
    case 3:
      return {"Group #3: Scandium Group", "(aka IIIB[US], IIIA[Europe])", "Rare earth elements plus actinides.",
              group_three_last};
    case 4:
      return {"Group #4: Titanium Group", "(aka IVB[US], IVA[Europe])", group_four_last};
    case 5:
      return {"Group #5: Vanadium Group", "(aka VB[US], VA[Europe])", group_five_last};
    case 6:
      return {"Group #6: Chromium Group ", "(aka VIB[US], VIA[Europe])", group_six_last};
    case 7:
      return {"Group #7: Manganese Group", "(aka VIIB[US], VIIA[Europe])", group_seven_last};
    case 8:
      return {"Group #8: Iron Group", "(aka VIIIB[US], VIII[Europe])"};
    case 9:
      return {"Group #9: Cobalt Group", "(aka VIIIB[US], VIII[Europe])"};
    case 10:
      return {"Group #10: Nickel Group", "(aka VIIIB[US], VIII[Europe])"};
    case 11:
      return {"Group #11: Copper Group", "(aka IB, Coinage Metals)", group_one_third};
    case 12:
      return {"Group #12: Zinc Group", "(aka IIB, Volatile Metals)", group_two_third};
    case 13:
      return {"Group #13: Boron Group", "(aka IIIA[US], IIIB[Europe], Triels, Icosagens).", group_three_last};
    case 14:
      return {"Group #14: Carbon Group", "(aka IVA[US], IVB[Europe], Tetrels, Crystallogens).", group_four_last};
    case 15:
      return {"Group #15: Nitrogen Group", "(aka VA[US], VG[Europe], Pnictogens).", group_five_last};
    case 16:
      return {"Group #16: Oxygen Group", "(aka VIA[US], VIB[Europe], Chalcogens).", group_six_last};
    case 17:
      return {"Group #17: Fluorine Group", "(aka VIIA[US], VIIB[Europe], Halogens).", group_seven_last};
    case 18:
      return {"Group #18: Helium or Neon Group", "(aka VIIIA[US], Group 0[Europe], Aerogens)."};
    default:
      return {};
  }
}
