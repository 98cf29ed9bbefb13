#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

// Which Location field each datasheet column goes to before the sheet's rows
// are copied into the Location table. The columns are shown by their titles
// with the label (short description) of the chosen field; each field takes
// at most one column, and one column must give the borehole name.
//
// Entries (in and out): per data column, column 2 of the sheet first, the
// position of the field in the Location record dm->qLocData, or -1. The
// column of the borehole name is not among them: its row (1-based; row r
// shows sheet column r + 1) is kept apart as the name row, -1 for none.
class TLocationFieldMap {
 public:
  struct TRow {
    std::string Title;  // the column's title
    std::string Label;  // the chosen field's label, empty for none
  };

  // Shows the entries: the Location record is opened without a borehole
  // when it is closed, and the dictionary's Location fields are read. A
  // column mapped a second time loses its mapping and the progress window
  // names its row. Raises EOvError without a dictionary Location table.
  void Prepare(const std::vector<std::string>& titles, const std::vector<int>& entries, int name_row);

  std::vector<TRow> Rows;          // Rows[i] is row i + 1
  std::vector<std::string> Items;  // the choices of the drop-down, "" and "< new >" first
  bool FieldAdded = false;         // a new Location field was made while mapping

  static const char* const New_Item;  // "< new >"

  // Puts a label into row i (0-based): the empty label clears it; any other
  // is first taken from every other row that shows it.
  void Choose(int row, const std::string& label);
  // Makes a new label a choice (after a new field was made).
  void Add_Item(const std::string& label);
  bool Offered(const std::string& label) const;

  // The coordinate systems whose fields can join the choices, in the order
  // of the selection dialog: local, longitude/latitude, land grid, State
  // Plane, UTM. Their fields in that order.
  static const std::vector<std::string>& System_Fields(int system);
  // Adds the labels of the checked systems' fields that are not choices
  // yet, and puts each into the unmapped rows whose title equals it.
  void Add_Coordinate_Fields(const std::array<bool, 5>& systems);

  // The user's mapping back into entries and name row. When a field was
  // added, the database is first checked against the dictionary (so the new
  // field becomes a column) and opened again.
  void Apply(std::vector<int>& entries, int& name_row);

 private:
  struct TDictField {
    std::string Name, ShortDesc;
  };
  std::vector<TDictField> fFields;
  void Load_Dictionary();
  const TDictField* Field_Named(const std::string& name) const;
  const TDictField* Field_Labelled(const std::string& label) const;
  std::string Label_Of(const std::string& name) const;
};

// The "New Field" dialog of the data-exchange subsystem for a Location
// field: names in use, proposed field name and label (both in and out), the
// type code out. True when the field was added to the dictionary. Installed
// by that subsystem; nullptr removes it.
using TAsk_New_Location_Field =
    std::function<bool(const std::vector<std::string>& in_use, std::string& name, std::string& label, int& type)>;
void Set_Ask_New_Location_Field(TAsk_New_Location_Field ask);
const TAsk_New_Location_Field& Ask_New_Location_Field();
