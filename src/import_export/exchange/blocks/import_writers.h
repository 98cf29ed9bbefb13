#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/drawing_attributes.h"
#include "core/records.h"
#include "core/value_lists.h"
#include "platform/db/db_value.h"
#include "import_export/exchange/input_block.h"

class TDbQuery;

// What every block writer shares: a writer turns the lines of one block
// (Part of a block exchange file, read by the readers) into rows of the
// project database through the loader module dmLoad. The import driver
// makes the writer of a block's key through a prime factory, hands it the
// block with SaveBlock and frees it; an exception that leaves SaveBlock
// ends that block only (rows written before stay).

// One field of a location or lookup-table line: its caption, database
// column, type, whether it is required, its default and its input column.
class TLocField {
 public:
  TLocField() = default;
  TLocField(std::string caption, std::string field_name, bool required, TLocFieldType type, std::string default_value);

  // Setting converts the text by the field's type; a text that does not
  // convert, or no text, makes the field null.
  void SetValue(const std::string& text);
  const std::string& Value() const { return fValue; }
  bool IsNull() const { return fValue.empty(); }
  bool Included() const { return InputFieldNo >= 0; }

  std::string Caption;
  std::string FieldName;
  TLocFieldType FieldType = lfString;
  bool Required = false;
  std::string Default;
  int InputFieldNo = -1;
  int OffsetFieldNo = -1;

 private:
  std::string fValue;
};

// The borehole name map of one import: old name -> new name, an empty new
// name meaning that the borehole's lines are skipped.
using TNameMap = std::vector<std::pair<std::string, std::string>>;
// The pair of a name (compared ignoring case); nullptr when there is none.
const std::pair<std::string, std::string>* Find_Name_Pair(const TNameMap& map, const std::string& name);

class TOVCustomPrime {
 public:
  virtual ~TOVCustomPrime() = default;
  virtual bool SaveRecord() = 0;
  virtual void SaveBlock(TInputBlock& Block) = 0;

  double DepthMultiplier = 1.0;
  // The 1-based number of the block line being processed.
  int ErrorLine = 0;

 protected:
  // A depth as it is stored: times DepthMultiplier, two decimals.
  double Stored_Depth(double depth) const;
  // The line loop of the writers that do not follow boreholes: for each
  // line while the cancel flag is clear, progress, ErrorLine, then
  // SaveRecord when parse gives true.
  void Walk_Lines(TInputBlock& Block, const std::function<bool(const std::vector<std::string>&)>& parse);
};

// The writer of a block nobody writes.
class TOVEmptyPrime : public TOVCustomPrime {
 public:
  bool SaveRecord() override { return true; }
  void SaveBlock(TInputBlock&) override {}
};

// A writer of a fixed number of logical values, each read from the column
// its field map gives (-1: no column).
class TFieldMapped {
 public:
  // Raises EOvError "Attempt to incorrectly assign Field mapping " when the
  // map is longer than the writer's values; a shorter one leaves the rest at -1.
  void Set_Field_Map(int value_count, const std::vector<int>& map);
  // The cell text of logical value i; empty for a missing column or cell.
  std::string Field_Text(const std::vector<std::string>& line, int i) const;
  std::vector<int> field_map;
};

// A writer whose lines belong to boreholes: column 0 names the borehole,
// the lines of one borehole come together.
class TOVPrimitive : public TOVCustomPrime, public TFieldMapped {
 public:
  TOVPrimitive(TNameMap& Map, int value_count, const std::vector<int>& NewMap);

  virtual void SetBhId(std::int32_t value) { fBhId = value; }
  std::int32_t BhId() const { return fBhId; }
  // Removes the borehole's old rows of the writer's table (or marks its
  // tracks as not yet cleared) before its first line is written.
  virtual void ClearBorehole() = 0;
  // Reads one line; false skips it.
  virtual bool ParseLine(const std::vector<std::string>& Values, double TotalDepth) = 0;
  void SaveBlock(TInputBlock& Block) override;

  // The id of a borehole by its name as the name map redirects it: 0 for a
  // borehole to skip, -1 for one the project does not have.
  std::int32_t LookupBorehole(const std::string& name, double& total_depth, double& elevation);

 protected:
  std::int32_t fBhId = -1;
  TNameMap& fMap;
};

// A borehole writer whose rows refer to a type table by name.
class TOVFkPrimitive : public TOVPrimitive {
 public:
  // FkTable: the loader's type dataset into which unknown names go (none:
  // lines of unknown names are skipped).
  TOVFkPrimitive(TNameMap& Map, int value_count, const std::vector<int>& NewMap, TIdValueList& FkList,
                 TDbQuery* FkTable);
  // The id of DataType, added to the type table when it is new; an empty
  // name is "Undefined"; -1 when the name cannot get an id.
  std::int32_t DataTypeId();

  std::string DataType;

 protected:
  TIdValueList& fList;
  TDbQuery* fFkTable;
};

// The data-track writers clear a borehole's rows track by track, as the
// block brings them.
class TOVFkTrackPrimitive : public TOVFkPrimitive {
 public:
  using TOVFkPrimitive::TOVFkPrimitive;
  virtual void ClearTrack(std::int32_t type_id) = 0;
};

// --- Shared routines ----------------------------------------------------------------

// A failed-conversion depth becomes 0, then the two are put in order. Always true.
bool Normalize_Interval_Depths(double& Depth1, double& Depth2);
// A failed-conversion depth becomes 0. Always true.
bool Zero_Missing_Depth(double& Depth);
// A depth cell as a real; the failed-conversion value when it is empty or
// not a number.
double Depth_Cell(const std::string& text);
// A text for a column of 255 characters: its first 255 (never half a
// character); null when empty.
TDbValue Limited_Text(const std::string& text);
// Two decimals, halves to the even hundredth.
double Round_Two_Decimals(double value);
// A pattern from up to five texts (number, size, background, foreground,
// thickness), or from the first text cut at "/" when it holds one.
pattern_rec Parse_Pattern_Columns(const std::vector<std::string>& texts);
// A colour by its name in the system colour table or its number; the
// default for an empty text or an unknown name.
TColor Colour_Of_Text(const std::string& text, TColor default_color);
// Reports one line's problem to the import reporter: "Line contents = "
// and the line in double quotes, a line break, and the text.
void Report_Line_Problem(const std::string& Caption, const std::string& LineContents, bool IsError,
                         const std::string& Text);
