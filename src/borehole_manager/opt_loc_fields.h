#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TDbConnection;
class TdmDict;
class TOptFieldTemplates;

// A name that may become a column of the project database: an ASCII letter,
// then letters, digits and "_", at most 50 characters. Nothing else reaches
// a table's definition.
bool Is_Field_Identifier(const std::string& name);

// One listed field of the optional fields editor.
struct TOptField {
  std::string FieldName;     // the tab column's field name for a foreign-key entry
  std::string Name;          // the label (short description, or the tab column's caption)
  std::string Group;         // Location only: the page the field is shown on
  std::int64_t FieldId = 0;  // 0 marks a foreign-key entry
  int Size = 0;
  int Width = -1;  // -1 for fields that are neither String nor List
  int ColIndex = 0;
  bool Visible = false;
  bool Enabled = false;  // the user may change the check, order, width and group
};

struct TOptsComparer {
  // Groups ignoring case, then the order within the group.
  static int Compare(const TOptField& left, const TOptField& right);
};

// What the optional fields editor does with the data dictionary, apart
// from its grid: which fields of a table are listed, their order within
// their groups, and what OK, a deletion and a template addition write. The
// dictionary's Field rows and the tab sheet's TabColumn rows are edited in
// place; the caller builds new columns in the database after OK (the
// dictionary's database check).
class TOptLocFields {
 public:
  explicit TOptLocFields(TdmDict& dict) : fDict(dict) {}

  void SetTableName(const std::string& name);
  const std::string& TableName() const { return fTable; }
  bool IsLocTable() const { return fIsLocTable; }

  std::vector<TOptField> Opts;
  std::vector<std::string> Groups;  // sorted, ignoring case
  bool FieldsModified = false;
  bool AddedField = false;

  // Lists the table's fields and sorts them. EOvError "Table name was not
  // set." without a table; an empty list for a table the dictionary lacks.
  void Load();
  // Location: sorted by group and order, each group numbered 0, 1, 2 ...;
  // entries without a group (the disabled ones) keep their numbers.
  void Sort_And_Number();
  // Appends an entry made from the dictionary's current Field row (with
  // the tab sheet positioned on the table); false when the row gives none.
  bool Add_Entry_From_Current(bool enabled);
  void Add_Group(const std::string& group);
  // The row the cursor starts on: the first after the leading entries
  // without a group (Location), or the first enabled entry; -1 for none.
  int First_Cursor_Entry() const;

  // OK: every entry's label, visibility, group, order and width written to
  // the dictionary (Field and TabColumn rows).
  void Apply();
  // Deletes the entry's field from the database table and the dictionary
  // after the refusals and the question; false when nothing was deleted.
  // confirm asks the question (true deletes): the editor window's
  // confirmation box. Without it nobody can answer: the question is reported
  // with its default No and nothing is deleted.
  bool Delete_Entry(size_t index, TDbConnection& connection,
                    const std::function<bool(const std::string& question)>& confirm);
  // Adds the chosen template fields to the dictionary's Location table and
  // appends their entries; stops at the first that fails (those added
  // before stay). True when all were added.
  bool Add_Templates(TOptFieldTemplates& templates, const std::vector<std::int64_t>& ids);
  // After an edit of the entry in the New Field dialog: stores the label,
  // description and (String fields) size. False with the error shown when
  // the dictionary lacks the field.
  bool Store_Edit(size_t index, const std::string& label, const std::string& description, int size);
  // Positions the dictionary's Field row of a non-foreign-key entry; false
  // when there is none.
  bool Locate_Field(const TOptField& entry);
  // Positions the tab column of the entry on the current tab sheet.
  bool Locate_Tab_Column(const std::string& field_name);

 private:
  TdmDict& fDict;
  std::string fTable;
  bool fIsLocTable = false;
  bool Tab_Sheet_Positioned();
};
