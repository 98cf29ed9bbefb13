#pragma once

#include <string>

class TAbstractDbBob;
class QToolButton;

// What the "Types" button of a table frame shows and does, by table.
struct TTypesButtonRow {
  const char* Table;
  const char* Caption;
  const char* Hint;  // after "Edit "
  int Picture;       // of the shared icon list
  int Command;       // 0: the frame's own type-table editor
};

// The quick type-table button of every table frame: one object for the
// program, made on first use. It keeps no state.
class TConfigJiffyMenu {
 public:
  // The row of a table (names ignoring case); null for a table whose
  // button is left as it is.
  static const TTypesButtonRow* Row(const std::string& table);
  // Sets up the frame's Types button for its table. Orientation shows its
  // axis button instead of the depth reference.
  void Configure(TAbstractDbBob& frame);
};

TConfigJiffyMenu& Jiffy_Menu();

// Sets up the frame's "Types" tool button for its table (caption, hint and
// what it opens); a table without a row leaves it hidden.
void Configure_Types_Button(TAbstractDbBob& frame);
