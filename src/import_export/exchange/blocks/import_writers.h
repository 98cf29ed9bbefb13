#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/drawing_attributes.h"
#include "core/records.h"
#include "core/value_lists.h"
#include "import_export/import_layer/import_run.h"
#include "import_export/import_layer/row_validation.h"
#include "core/db/db_value.h"

class TDbCommand;
class TDbQuery;
class TNewTypeStyles;
struct TBlockImportRun;

// What every block writer shares: a writer turns the rows of one block of
// a block exchange file into rows of the project database through the
// loader module dmLoad. The import layer (import_layer/import_run.h) asks a
// writer for the fields of its rows (Fields), reads and checks every row by
// them, lets the writer refuse rows that read but that it cannot take
// (Check), and only when the whole file can be imported hands the writer
// its good rows inside the file's one transaction (Write).

// One field of a location or lookup-table line: its caption, database
// column, type, whether it is required, its default and its input column.
class TLocField {
 public:
  TLocField() = default;
  TLocField(std::string caption, std::string field_name, bool required, TLocFieldType type, std::string default_value);

  bool Included() const { return InputFieldNo >= 0; }

  std::string Caption;
  std::string FieldName;
  TLocFieldType FieldType = lfString;
  bool Required = false;
  std::string Default;
  int InputFieldNo = -1;
  int OffsetFieldNo = -1;
};

// The borehole name map of one import: old name -> new name, an empty new
// name meaning that the borehole's lines are skipped.
using TNameMap = std::vector<std::pair<std::string, std::string>>;
// The pair of a name (compared ignoring case); nullptr when there is none.
const std::pair<std::string, std::string>* Find_Name_Pair(const TNameMap& map, const std::string& name);

class TOVCustomPrime {
 public:
  virtual ~TOVCustomPrime() = default;

  // The fields a row of the block is read into, in the writer's own order:
  // kinds from the project database's schema, cells from the field map or
  // the block's titles.
  virtual TRowRules Fields(const TRawGroup& group, TSchemaFields& schema) = 0;
  // A row that reads but that the writer cannot take: false with the reason.
  virtual bool Check(const std::vector<TFieldValue>& values, std::string& reason);
  // Writes the block's good rows, inside the import's transaction.
  virtual void Write(TImportRows& rows) = 0;
  // After the import's transaction was committed.
  virtual void After_Commit() {}
  // Whether the rows this writer wrote leave the recomputation of sample
  // positions nothing to do: it writes no rows that have a position, or
  // gave every row its position as it wrote it.
  virtual bool Rows_Positioned() const { return false; }

  double DepthMultiplier = 1.0;
  // What the writers of one import share (set by the factory).
  TBlockImportRun* Run = nullptr;

 protected:
  // A depth as it is stored: times DepthMultiplier, two decimals.
  double Stored_Depth(double depth) const;
};

// A writer of a fixed number of logical values, each read from the cell its
// field map gives (-1: no cell).
class TFieldMapped {
 public:
  // Raises EOvError "Attempt to incorrectly assign Field mapping " when the
  // map is longer than the writer's values; a shorter one leaves the rest at -1.
  void Set_Field_Map(int value_count, const std::vector<int>& map);
  // The cell of logical value i; -1 when none.
  int Field_Cell(int i) const;
  std::vector<int> field_map;
};

// What the writers of one block import share: the borehole name map that
// the Location block fills, the boreholes the file brings or the project
// has (a row of another borehole is a bad row), the boreholes this import
// created (they hold no earlier rows to ask about), the answers about
// groups the project holds rows of, and the styles of new types.
struct TBlockImportRun {
  TNameMap NameMap;
  // Upper-cased names: the project's (read on first use) and those of the
  // file's good Location rows.
  std::set<std::string> Known_Boreholes;
  bool Project_Names_Read = false;
  // Upper-cased names, as the file gives them, of the boreholes this import
  // added: they hold no rows from before to ask about.
  std::set<std::string> Created_Boreholes;
  // The ids of those of them that rows of a later block were written to.
  std::set<std::int32_t> Created_Ids;
  const TNewTypeStyles* Styles = nullptr;

  // Whether the name is a borehole of the project or of the file.
  bool Is_Known(const std::string& name);
  void Add_Known(const std::string& name);
  void Add_Created(const std::string& name);
  bool Is_Created(const std::string& name) const;
};

// A writer whose rows belong to boreholes: field 0 is the borehole's name
// (cell 0), the writer's own logical values follow in its order.
class TOVPrimitive : public TOVCustomPrime, public TFieldMapped {
 public:
  TOVPrimitive(int value_count, const std::vector<int>& NewMap);
  ~TOVPrimitive() override;

  // The rules: the borehole name, then Value_Fields with the cells of the
  // field map.
  TRowRules Fields(const TRawGroup& group, TSchemaFields& schema) override;
  // Refuses a row of a borehole neither in the project nor in the file.
  bool Check(const std::vector<TFieldValue>& values, std::string& reason) override;
  // The line loop: each run of rows of one borehole, its group decided
  // once (Begin_Borehole), each row read (ParseLine) and written (SaveRecord).
  void Write(TImportRows& rows) override;

  virtual void SetBhId(std::int32_t value) { fBhId = value; }
  std::int32_t BhId() const { return fBhId; }

  // The id of a borehole by its name as the name map redirects it: 0 for a
  // borehole to skip, -1 for one the project does not have.
  std::int32_t LookupBorehole(const std::string& name, double& total_depth, double& elevation);

 protected:
  // The kinds of the writer's own values, without their cells.
  virtual TRowRules Value_Fields(TSchemaFields& schema) = 0;
  // Logical value i of the current row (field i + 1 of the rules).
  static const TFieldValue& At(const TImportRows& rows, int i) { return rows[static_cast<std::size_t>(i) + 1]; }
  // Reads one row into the writer's fields; false passes it over.
  virtual bool ParseLine(const TImportRows& rows, double TotalDepth) = 0;
  virtual bool SaveRecord() = 0;
  // The first row of a borehole's run: what to do with the borehole's rows
  // of the writer's table (per track for the track writers, which decide in
  // SaveRecord). False skips the run.
  virtual bool Begin_Borehole();
  // The group a borehole's rows form, as the question names it.
  virtual std::string Group_Name() const = 0;
  // Whether the project holds rows of the current borehole in the group,
  // and their removal.
  virtual bool Has_Rows() = 0;
  virtual void Remove_Rows() = 0;
  // Decides a group of the current borehole once for the import: true when
  // its rows are to be written (after removing the project's for Replace).
  bool Decide_Group(const std::string& key, const std::string& name, bool has_rows,
                    const std::function<void()>& remove);
  // Whether this import created the current borehole (it holds no rows
  // from before).
  bool Created() const;
  // Whether the current borehole has rows in the table (those meeting the
  // condition, the program's own text, when one is given).
  bool Rows_Exist(const std::string& table, const std::string& condition = {});

  std::int32_t fBhId = -1;
  std::string fBhName;
  // The current borehole's elevation.
  double fElevation = 0;
  // The import's shared services while Write runs.
  TImportWrite* fWrite = nullptr;

 private:
  std::map<std::string, bool> fDecided;
  std::map<std::string, std::unique_ptr<TDbCommand>> fProbes;
};

// The borehole writers of one table, whose group is the borehole's rows of it.
class TOVTablePrimitive : public TOVPrimitive {
 public:
  TOVTablePrimitive(int value_count, const std::vector<int>& NewMap, std::string Table, std::string Caption);

 protected:
  std::string Group_Name() const override { return fCaption; }
  bool Has_Rows() override { return Rows_Exist(fTable); }
  void Remove_Rows() override;
  std::string fTable, fCaption;
};

// A borehole writer whose rows refer to a type table by name.
class TOVFkPrimitive : public TOVTablePrimitive {
 public:
  // FkTable: the loader's type dataset into which unknown names go (none:
  // lines of unknown names are skipped).
  TOVFkPrimitive(int value_count, const std::vector<int>& NewMap, TIdValueList& FkList, TDbQuery* FkTable,
                 std::string Table, std::string Caption);
  // The id of DataType, matched by name ignoring case and blanks at its
  // ends, added to the type table when it is new (a patterned type with the
  // next distinct default style); an empty name is "Undefined"; -1 when the
  // name cannot get an id.
  std::int32_t DataTypeId();
  // The writer's type list (its ids and names).
  TIdValueList* Types() { return &fList; }

  std::string DataType;

 protected:
  TIdValueList& fList;
  TDbQuery* fFkTable;
};

// --- Shared routines ----------------------------------------------------------------

// A text for a column of 255 characters: null when empty.
TDbValue Optional_Text(std::string_view text);
TDbValue Optional_Real(const TFieldValue& value);
// How a cell of a location or lookup-table field is read: by the field's
// type, a list or an unknown type as text.
TValueKind Field_Value_Kind(TLocFieldType type);
// Two decimals, halves to the even hundredth.
double Round_Two_Decimals(double value);
// A colour by its name in the system colour table or its number; false
// when the text is neither.
bool Colour_Of_Text(const std::string& text, TColor& colour);
// A pattern from up to five texts (number, size, background, foreground,
// thickness), or from the first text cut at "/" when it holds one; empty
// texts keep their defaults (a new pattern: number 2, size 3, a random light
// background, black, thickness 1). False with the reason when a text does
// not read.
bool Parse_Pattern_Columns(const std::vector<std::string>& texts, pattern_rec& pattern, std::string& reason);
// A symbol cell "7" or "7/Red" and a colour cell: the number (at least 1)
// and its colour. False with the reason when a part does not read.
bool Parse_Symbol_Cells(const std::string& symbol, const std::string& colour, std::int32_t& number, TColor& color,
                        std::string& reason);
// Reports one line's problem to the import reporter: "Line contents = "
// and the line in double quotes, a line break, and the text.
void Report_Line_Problem(const std::string& Caption, const std::string& LineContents, bool IsError,
                         const std::string& Text);
