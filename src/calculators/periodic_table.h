#pragma once

#include <array>
#include <string>
#include <vector>

// The elements and groups of the Periodic tablet. The element facts are the
// tables folder's periodic_table.txt; the group descriptions are the
// program's own.

enum class TElementKind {
  Hydrogen,
  Alkali,
  Alkaline_Earth,
  Transition,
  Lanthanide,
  Actinide,
  Other_Metal,
  Metalloid,
  Nonmetal,
  Noble_Gas
};

struct TElement {
  int number = 0;
  std::string name;
  std::string symbol;
  // A text: unstable elements give the mass number in parentheses.
  std::string weight;
  // 1 to 18; 0 for the lanthanide and actinide series rows.
  int group = 0;
  int period = 0;
  TElementKind kind = TElementKind::Transition;
  std::string valence;
  std::string melting;
  std::string boiling;
  // 'G', 'L', 'S' or '-' for unknown, as the file gives it.
  char state = '-';
  std::string abundance;
  std::array<std::string, 3> density;
};

inline constexpr int Element_Count = 109;

// The 109 elements in atomic-number order. Raises EOsError when the file
// cannot be read and EOvError naming the line when a line is malformed, an
// element is missing or out of order, or a group, period or kind is
// unknown: a partial table would put elements in wrong places.
std::vector<TElement> Load_Periodic_Table(const std::string& file_name);
std::vector<TElement> Parse_Periodic_Table(const std::vector<std::string>& lines);

// "Gas", "Liquid" or "Solid" for G, L or S in either case; empty otherwise.
std::string Element_State_Text(char state);
// Technetium, promethium and everything from neptunium on.
bool Element_Is_Synthetic(int number);

// The description lines of a group (1 to 18); empty for other numbers.
std::vector<std::string> Periodic_Group_Lines(int group);
