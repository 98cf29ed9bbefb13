/*
 * Imports wide tables, where one line holds a borehole, its depths and a column or column pair for
 * each type, and writes one database row for each type that has a value. Write walks the lines,
 * Begin_Borehole decides for each type whether the borehole's rows may be written, and each
 * subclass reads a line in ParseLine and stores it in SaveRecord. Most subclasses hand their rows
 * to Insert_Row, which holds them in inserters that Write flushes at the end. The stratigraphy
 * writer executes a command for each row instead. Value columns are tied to types by their
 * position in the id list, so that list must keep its size and order while a writer is in use.
 */
#include "import_export/exchange/blocks/wide_writers.h"

#include <algorithm>

#include "core/db/db_command.h"
#include "platform/text_lines.h"

// Splits NewMap into the fixed cells, with the borehole name first, and the value cells in list
// order. For 3 fixed columns and 4 types of one column each, it may hold 3 to 7 entries; fewer or
// more throw.
TOVFkPrimitiveW::TOVFkPrimitiveW(int fixed_count, int per_type, const std::vector<int>& NewMap, TIdValueList& FkList,
                                 std::string Table, std::string TypeColumn, std::string Caption,
                                 TNegativeRule Negative)
    : TOVFkPrimitive(fixed_count, {}, FkList, nullptr, std::move(Table), std::move(Caption)),
      TableTypeName(std::move(TypeColumn)),
      fNegative(Negative),
      m_fixed(static_cast<std::size_t>(fixed_count)),
      m_per_type(static_cast<std::size_t>(per_type)) {
  const std::size_t per_type_columns = FkList.size() * m_per_type;
  if (NewMap.size() < m_fixed || NewMap.size() - m_fixed > per_type_columns)
    throw EOvError("Attempt to incorrectly assign Field mapping ");
  field_map.assign(NewMap.begin(), NewMap.begin() + static_cast<std::ptrdiff_t>(m_fixed));
  value_map.assign(NewMap.begin() + static_cast<std::ptrdiff_t>(m_fixed), NewMap.end());
  // A map that stops early leaves the remaining types unmapped: with 5 entries in the case of 3
  // fixed columns and 4 types, value_map holds two cells and then -1 twice.
  value_map.resize(per_type_columns, -1);
}

TRowRules TOVFkPrimitiveW::Fields(const TRawGroup&, TSchemaFields& schema) {
  TFieldRule name = schema.Field("Location", "Name", "Borehole", Field_Cell(0));
  // A table without a borehole column is allowed, as its rows then go to the borehole chosen by
  // the caller; a column that is mapped has to be filled.
  name.Required = name.Cell >= 0;
  TRowRules rules = {name};
  TRowRules fixed = Fixed_Fields(schema);
  for (std::size_t k = 0; k < fixed.size(); ++k) {
    // Cell 0 is the borehole name, so the fixed fields start at cell 1.
    fixed[k].Cell = Field_Cell(static_cast<int>(k) + 1);
    rules.push_back(std::move(fixed[k]));
  }
  const std::size_t types = fList.size();
  // There is a rule for every value column, mapped or not, so that index j means the same column
  // here and in ParseLine.
  for (std::size_t j = 0; j < value_map.size(); ++j) {
    TFieldRule value = Value_Field(schema);
    const std::string& type = j / m_per_type < types ? fList[j / m_per_type].Value : std::string();
    // With two columns a type, j = 5 is the second column of the type at position 2 and is
    // captioned "Base: " and its name; j = 4 is its "Top: ".
    value.Caption = m_per_type == 2 ? (j % 2 == 0 ? "Top: " : "Base: ") + type : type;
    value.Required = false;  // a blank cell is no sample of that type
    value.Cell = value_map[j];
    rules.push_back(std::move(value));
  }
  return rules;
}

// Without a borehole column the base check is passed over and the line is accepted.
bool TOVFkPrimitiveW::Check(const std::vector<TFieldValue>& values, std::string& reason) {
  return Field_Cell(0) < 0 || TOVFkPrimitive::Check(values, reason);
}

// Keeps each id once, in the order in which the boreholes are first met; a file may come back to a
// borehole later.
void TOVFkPrimitiveW::note_borehole(std::int32_t id) {
  if (std::find(BhIdsUpdated.begin(), BhIdsUpdated.end(), id) == BhIdsUpdated.end()) BhIdsUpdated.push_back(id);
}

// Prepares the state that the following rows depend on: whether the borehole is positioned, which
// selects the inserter, and which types may be written. It has to run before the first SaveRecord
// of a borehole.
bool TOVFkPrimitiveW::Begin_Borehole() {
  note_borehole(fBhId);
  if (!m_positions) m_positions.emplace(dmLoad->Connection());
  m_positioned = m_positions->Positioned(fTable, fBhId);
  if (!m_positioned) Leave_Unpositioned();
  // Every type starts as not written, so nothing of the previous borehole's decisions is carried
  // over.
  m_write_type.assign(fList.size(), false);
  for (std::size_t i = 0; i < fList.size(); ++i) {
    bool mapped = false;
    // A type with two columns counts as mapped when either of them has a cell.
    for (std::size_t k = 0; k < m_per_type; ++k) mapped = mapped || value_map[i * m_per_type + k] >= 0;
    // A type without a column or without an id stays unwritten, and no question is asked about its
    // rows.
    if (!mapped || Type_Id(i) < 0) continue;
    const std::string condition = "+[" + TableTypeName + "] = " + std::to_string(Type_Id(i));
    // The decision is keyed by borehole and type, such as "12/3" for borehole 12 and type 3, so
    // one type's rows can be replaced while another's are kept. A borehole for which Created() is
    // true is not searched for existing rows.
    m_write_type[i] = Decide_Group(std::to_string(fBhId) + "/" + std::to_string(Type_Id(i)),
                                   fCaption + " " + fList[i].Value, !Created() && Rows_Exist(fTable, condition),
                                   [&] { dmLoad->ClearTable(fTable, fBhId, condition); });
  }
  return true;
}

void TOVFkPrimitiveW::Write(TImportRows& rows) {
  m_rows = &rows;
  // Inserters are bound to the rows they were made for, so any left from a walk that ended in an
  // exception are dropped before this one starts.
  for (auto& inserter : m_inserters) inserter.reset();
  m_inserter = nullptr;
  if (Field_Cell(0) >= 0) {
    TOVFkPrimitive::Write(rows);
  } else {
    // The whole table belongs to the borehole the caller chose.
    if (fBhId <= 0) throw EOvError("No borehole was chosen for the data of this table.");
    // The base Write is not run on this path, so fWrite is set here, and Begin_Borehole is called
    // once because all the lines share one borehole.
    fWrite = &rows.Write();
    Begin_Borehole();
    while (rows.Next())
      if (ParseLine(rows, 0) && SaveRecord()) rows.Write().Count_Written();
  }
  // A borehole's rows that its answer replaces are removed as its group is
  // decided, before any row of that group is held, so the held rows can
  // wait until here.
  for (auto& inserter : m_inserters)
    if (inserter) inserter->Flush();
  // The inserters refer to this walk's rows and must not outlive it. With m_rows cleared as well,
  // a later Insert_Row outside a walk throws.
  for (auto& inserter : m_inserters) inserter.reset();
  m_inserter = nullptr;
  m_rows = nullptr;
}

// Returns the next row to fill. The caller sets the cells of its own columns, in the order it
// passed them, and then calls Add_Row; the position cells behind them are already set here.
std::vector<TDbValue>& TOVFkPrimitiveW::Insert_Row(const std::vector<std::string>& columns,
                                                   std::initializer_list<double> depths) {
  // Positioned and unpositioned boreholes need different column lists, so each kind has its own
  // inserter, made when its first row comes.
  const int which = m_positioned ? 1 : 0;
  std::unique_ptr<TImportInserter>& inserter = m_inserters[which];
  if (!inserter) {
    if (!m_rows) throw EOvError("The rows of " + fTable + " are written by an import's walk of its rows only.");
    // The column list is fixed with the first row, so a writer has to pass the same columns and
    // the same number of depths every time.
    std::vector<std::string> all = columns;
    if (m_positioned) {
      // Two depths add X1, Y1, Z1, X2, Y2 and Z2; a single depth adds X, Y and Z.
      const std::vector<std::string> ends =
          depths.size() == 2 ? std::vector<std::string>{"1", "2"} : std::vector<std::string>{""};
      for (const std::string& end : ends)
        for (const char* axis : {"X", "Y", "Z"}) all.push_back(axis + end);
    }
    inserter = std::make_unique<TImportInserter>(dmLoad->Writer(fTable), all, *m_rows);
  }
  // The rows go in in the file's order, whichever inserter they take.
  if (m_inserters[1 - which] && m_inserter == m_inserters[1 - which].get()) m_inserter->Flush();
  m_inserter = inserter.get();
  std::vector<TDbValue>& row = m_inserter->Row();
  if (m_positioned) {
    // Positions start behind the caller's columns. Depths 10 and 12.5 give 0, 0, -10, 0, 0, -12.5.
    // Subtracting from 0 keeps a depth of 0 at plain zero, where a negation would give minus zero.
    std::size_t at = columns.size();
    for (const double depth : depths) {
      row[at++] = TDbValue::Real(0);
      row[at++] = TDbValue::Real(0);
      row[at++] = TDbValue::Real(0 - depth);
    }
  }
  return row;
}

// An empty result means that the type gets no row from this line, either because its cell is blank
// or because the negative rule refuses the value.
std::optional<double> TOVFkPrimitiveW::Numeric_Column(const TImportRows& rows, std::size_t j) const {
  const TFieldValue& cell = Column(rows, j);
  if (cell.Null) return std::nullopt;
  double value = cell.Number;
  if (!Apply_Negative_Rule(fNegative, value)) return std::nullopt;
  return value;
}

namespace {

// The rows a wide line writes: one per type whose column holds a value.
template <typename TInsert>
bool insert_types(std::size_t types, const std::function<bool(std::size_t)>& writes, TInsert insert) {
  // The result tells whether the line wrote at least one row. Write counts lines by it, so a line
  // with values for three types counts once.
  bool any = false;
  for (std::size_t i = 0; i < types; ++i) {
    if (!writes(i)) continue;
    // The insert stands first because || stops at a true left side; the other way round, only the
    // first type of the line would be written.
    any = insert(i) || any;
  }
  return any;
}

}  // namespace

// --- Interval and time-interval values --------------------------------------------------------------

TOVIntervalW::TOVIntervalW(const std::vector<int>& NewMap, TIdValueList& FkList, TNegativeRule Negative)
    : TOVFkPrimitiveW(3, 1, NewMap, FkList, "Interval", "IntervalTypeId", "I-Data", Negative) {}

TRowRules TOVIntervalW::Fixed_Fields(TSchemaFields& schema) {
  // The order matters: ParseLine reads these fields back by position, 0 for the upper depth and 1
  // for the lower.
  return {schema.Field("Interval", "Depth1"), Interval_Base(schema.Field("Interval", "Depth2"))};
}

// Accepts every line. One without any value fills Values with empty entries, and SaveRecord then
// returns false, so it is not counted.
bool TOVIntervalW::ParseLine(const TImportRows& rows, double) {
  Depth1 = At(rows, 0).Number;
  Depth2 = At(rows, 1).Number;
  Values.clear();
  for (std::size_t j = 0; j < value_map.size(); ++j) Values.push_back(Numeric_Column(rows, j));
  return true;
}

bool TOVIntervalW::SaveRecord() {
  // Values holds one entry for each type, so the list position i serves as the index for both the
  // type and its value.
  return insert_types(fList.size(), [this](std::size_t i) { return Writes_Type(i) && Values[i].has_value(); },
                      [this](std::size_t i) {
                        static const std::vector<std::string> columns = {"BhId", "Depth1", "Depth2",
                                                                         "IntervalTypeId", "Value"};
                        std::vector<TDbValue>& row =
                            Insert_Row(columns, {Stored_Depth(Depth1), Stored_Depth(Depth2)});
                        // The cells follow the order of the column list above; a change to one
                        // needs the same change in the other.
                        row[0] = TDbValue::Integer(fBhId);
                        row[1] = TDbValue::Real(Stored_Depth(Depth1));
                        row[2] = TDbValue::Real(Stored_Depth(Depth2));
                        row[3] = TDbValue::Integer(Type_Id(i));
                        row[4] = TDbValue::Real(*Values[i]);
                        Add_Row();
                        return true;
                      });
}

TOVTmIntervalW::TOVTmIntervalW(const std::vector<int>& NewMap, TIdValueList& FkList, TNegativeRule Negative)
    : TOVFkPrimitiveW(4, 1, NewMap, FkList, "TmInterval", "TmIntervalTypeId", "T-Data", Negative) {}

TRowRules TOVTmIntervalW::Fixed_Fields(TSchemaFields& schema) {
  return {schema.Field("TmInterval", "Depth1"), Interval_Base(schema.Field("TmInterval", "Depth2")),
          schema.Field("TmInterval", "SampleDate", "Date")};
}

bool TOVTmIntervalW::ParseLine(const TImportRows& rows, double) {
  Depth1 = At(rows, 0).Number;
  Depth2 = At(rows, 1).Number;
  // A blank date takes DefaultDate, so the date alone never keeps a line's values from being
  // stored.
  fDate = At(rows, 2).Null ? DefaultDate : At(rows, 2).Number;
  Values.clear();
  for (std::size_t j = 0; j < value_map.size(); ++j) Values.push_back(Numeric_Column(rows, j));
  return true;
}

bool TOVTmIntervalW::SaveRecord() {
  return insert_types(fList.size(), [this](std::size_t i) { return Writes_Type(i) && Values[i].has_value(); },
                      [this](std::size_t i) {
                        static const std::vector<std::string> columns = {"BhId", "Depth1", "Depth2", "SampleDate",
                                                                         "TmIntervalTypeId", "Value"};
                        // The sample date is no part of the position: a positioned borehole gets
                        // X, Y and Z for the two depths only.
                        std::vector<TDbValue>& row =
                            Insert_Row(columns, {Stored_Depth(Depth1), Stored_Depth(Depth2)});
                        row[0] = TDbValue::Integer(fBhId);
                        row[1] = TDbValue::Real(Stored_Depth(Depth1));
                        row[2] = TDbValue::Real(Stored_Depth(Depth2));
                        row[3] = TDbValue::DateTime(fDate);
                        row[4] = TDbValue::Integer(Type_Id(i));
                        row[5] = TDbValue::Real(*Values[i]);
                        Add_Row();
                        return true;
                      });
}

// --- Texts ----------------------------------------------------------------------------------------------

TOVITextW::TOVITextW(const std::vector<int>& NewMap, TIdValueList& FkList)
    : TOVFkPrimitiveW(3, 1, NewMap, FkList, "IText", "ITextTypeId", "I-Text", {}) {}

TRowRules TOVITextW::Fixed_Fields(TSchemaFields& schema) {
  return {schema.Field("IText", "Depth1"), Interval_Base(schema.Field("IText", "Depth2"))};
}

bool TOVITextW::ParseLine(const TImportRows& rows, double) {
  Depth1 = At(rows, 0).Number;
  Depth2 = At(rows, 1).Number;
  StringValues.clear();
  // Blanks at the ends are cut, so a cell of blanks only becomes an empty text, which SaveRecord
  // treats as no entry for that type.
  for (std::size_t j = 0; j < value_map.size(); ++j) StringValues.emplace_back(Trim_View(Column(rows, j).Text));
  return true;
}

bool TOVITextW::SaveRecord() {
  return insert_types(fList.size(), [this](std::size_t i) { return Writes_Type(i) && !StringValues[i].empty(); },
                      [this](std::size_t i) {
                        static const std::vector<std::string> columns = {"BhId", "Depth1", "Depth2", "ITextTypeId",
                                                                         "Value"};
                        std::vector<TDbValue>& row =
                            Insert_Row(columns, {Stored_Depth(Depth1), Stored_Depth(Depth2)});
                        row[0] = TDbValue::Integer(fBhId);
                        row[1] = TDbValue::Real(Stored_Depth(Depth1));
                        row[2] = TDbValue::Real(Stored_Depth(Depth2));
                        row[3] = TDbValue::Integer(Type_Id(i));
                        row[4] = TDbValue::Text(StringValues[i]);
                        Add_Row();
                        return true;
                      });
}

TOVPTextW::TOVPTextW(const std::vector<int>& NewMap, TIdValueList& FkList)
    : TOVFkPrimitiveW(2, 1, NewMap, FkList, "PText", "PTextTypeId", "P-Text", {}) {}

TRowRules TOVPTextW::Fixed_Fields(TSchemaFields& schema) { return {schema.Field("PText", "Depth")}; }

bool TOVPTextW::ParseLine(const TImportRows& rows, double) {
  Depth = At(rows, 0).Number;
  StringValues.clear();
  for (std::size_t j = 0; j < value_map.size(); ++j) StringValues.emplace_back(Trim_View(Column(rows, j).Text));
  return true;
}

bool TOVPTextW::SaveRecord() {
  return insert_types(fList.size(), [this](std::size_t i) { return Writes_Type(i) && !StringValues[i].empty(); },
                      [this](std::size_t i) {
                        static const std::vector<std::string> columns = {"BhId", "Depth", "PTextTypeId", "Value"};
                        // One depth is passed, so a positioned borehole gets a single X, Y and Z.
                        std::vector<TDbValue>& row = Insert_Row(columns, {Stored_Depth(Depth)});
                        row[0] = TDbValue::Integer(fBhId);
                        row[1] = TDbValue::Real(Stored_Depth(Depth));
                        row[2] = TDbValue::Integer(Type_Id(i));
                        row[3] = TDbValue::Text(StringValues[i]);
                        Add_Row();
                        return true;
                      });
}

// --- Points -------------------------------------------------------------------------------------------

TOVPointW::TOVPointW(const std::vector<int>& NewMap, TIdValueList& FkList, TNegativeRule Negative)
    : TOVFkPrimitiveW(2, 1, NewMap, FkList, "Point", "PointTypeId", "P-Data", Negative) {}

TRowRules TOVPointW::Fixed_Fields(TSchemaFields& schema) { return {schema.Field("Point", "Depth")}; }

bool TOVPointW::ParseLine(const TImportRows& rows, double) {
  Depth = At(rows, 0).Number;
  Values.clear();
  for (std::size_t j = 0; j < value_map.size(); ++j) Values.push_back(Numeric_Column(rows, j));
  return true;
}

bool TOVPointW::SaveRecord() {
  // A type needs both its borehole's permission from Begin_Borehole and a value in this line; a
  // value of 0 is a value and is written.
  return insert_types(fList.size(), [this](std::size_t i) { return Writes_Type(i) && Values[i].has_value(); },
                      [this](std::size_t i) {
                        static const std::vector<std::string> columns = {"BhId", "Depth", "PointTypeId", "Value"};
                        std::vector<TDbValue>& row = Insert_Row(columns, {Stored_Depth(Depth)});
                        row[0] = TDbValue::Integer(fBhId);
                        row[1] = TDbValue::Real(Stored_Depth(Depth));
                        row[2] = TDbValue::Integer(Type_Id(i));
                        row[3] = TDbValue::Real(*Values[i]);
                        Add_Row();
                        return true;
                      });
}

// --- Stratigraphy tops ------------------------------------------------------------------------------------

TOVStratigraphyW::TOVStratigraphyW(const std::vector<int>& NewMap, TIdValueList& FkList, TNegativeRule Negative)
    : TOVFkPrimitiveW(1, 2, NewMap, FkList, "Stratigraphy", "StratTypeId", "Stratigraphy", Negative) {
  DepthMultiplier = 1;
}

// Fills two entries for each type, so the type at position i has its top at 2 * i and its base at
// 2 * i + 1. Blank cells must add an empty entry, or all later tops and bases would shift.
bool TOVStratigraphyW::ParseLine(const TImportRows& rows, double) {
  Values.clear();
  for (std::size_t j = 0; j < value_map.size(); ++j) {
    const TFieldValue& cell = Column(rows, j);
    if (cell.Null) {
      Values.emplace_back();
      continue;
    }
    // Elevations are turned into depths before the negative rule sees them: a surface at 250 and a
    // top at 180 give a depth of 70, while a top at 260 gives -10, which the rule then judges.
    double value = areElev ? fElevation - cell.Number : cell.Number;
    Values.push_back(Apply_Negative_Rule(fNegative, value) ? std::optional<double>(value) : std::nullopt);
  }
  return true;
}

bool TOVStratigraphyW::SaveRecord() {
  // The top decides: a base without a top writes nothing, and a top without a base is written with
  // a null Depth2.
  return insert_types(fList.size(), [this](std::size_t i) { return Writes_Type(i) && Values[2 * i].has_value(); },
                      [this](std::size_t i) {
                        // The tops are written a statement each, without
                        // their positions.
                        Leave_Unpositioned();
                        const std::optional<double>& base = Values[2 * i + 1];
                        // The row is executed at once and never reaches the inserters, so Write
                        // has nothing to flush for this table. Each parameter is set for every
                        // row, the empty ones to null, so none depends on an earlier execution.
                        TDbCommand& insert = dmLoad->Command(TdmLoad::ckInsertStrat);
                        insert.ParamByName("BhId").Value = TDbValue::Integer(fBhId);
                        insert.ParamByName("Depth1").Value = TDbValue::Real(Stored_Depth(*Values[2 * i]));
                        insert.ParamByName("Depth2").Value = base ? TDbValue::Real(Stored_Depth(*base)) : TDbValue();
                        insert.ParamByName("StratTypeId").Value = TDbValue::Integer(Type_Id(i));
                        insert.ParamByName("Comment").Value = TDbValue();
                        insert.Execute();
                        return true;
                      });
}
