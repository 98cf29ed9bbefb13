// The transfer of a fixed datasheet layout into the Location and
// Stratigraphy tables: column 2 the borehole name, 3 easting, 4 northing,
// 5 collar elevation, 6 the symbol as "number/colour", then from column 7 a
// pair of columns (top elevation, base elevation) per stratigraphic unit of
// the StratType table in ascending GValue order. Elevations become depths
// below the collar. One transaction covers every row.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "coords/coordinate_converter.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "datasheet_tools/engine/super_grid_engine.h"
#include "datasheet_tools/engine/transfer_support.h"
#include "datasheet/super_grid.h"
#include "core/db/db_query.h"

namespace {

// Sheet columns of the fixed layout. The titles are not consulted, so a sheet with another column
// order would be read wrongly without any message.
constexpr std::int32_t Name_Column = 2, Easting_Column = 3, Northing_Column = 4, Collar_Column = 5,
                       Symbol_Column = 6, First_Unit_Column = 7;

// Transfers one sheet row at a time: Location record first, intervals second. The unit list and
// the interval query are set up once in the constructor and serve all rows, and the boreholes
// written are collected for the calculation after the commit.
class TStratigraphyTransfer {
 public:
  TStratigraphyTransfer(TSuperGrid& sheet, Tdm& database)
      : m_sheet(sheet), m_database(database), m_record(database.qLocData), m_intervals(database.ADOConnection1) {
    std::unique_ptr<TDbQuery> units = database.GetStratUnits(true, "GValue");
    for (units->First(); !units->Eof(); units->Next())
      m_units.push_back(static_cast<int>(units->FieldByName("StratTypeId").AsInteger()));
    // Write_Intervals depends on this order: it brings a borehole's intervals together, so that
    // stepping forward from the first one meets them all, by depth.
    m_intervals.SetSQL(database.ProviderSupp().AdjustQueryString(
        "SELECT * FROM [Stratigraphy] ORDER BY [BhId], [Depth1], [Depth2] "));
    m_intervals.Open();
  }

  void Transfer_Row(std::int32_t row);
  // Each borehole once, in the order of first appearance. The list also grows in a run that is
  // later undone, so it is used only after a commit.
  const std::vector<int>& Touched() const { return m_touched; }

 private:
  // A cell as a number (compass suffixes allowed; unreadable gives 0),
  // lengths in the project's output Z unit.
  double Value(std::int32_t col, std::int32_t row) const;
  bool Read(std::int32_t col, std::int32_t row, double& value) const;
  void Write_Location(std::int32_t row, const std::string& name, double collar);
  void Write_Intervals(int bhid, std::int32_t row, double collar);

  TSuperGrid& m_sheet;
  Tdm& m_database;
  TDbQuery& m_record;
  TDbQuery m_intervals;
  std::vector<int> m_units;
  std::vector<int> m_touched;
};

// On failure the value is set to 0, which callers that ignore the result rely on. Only lengths are
// converted, so eastings and northings in other kinds of unit pass through unchanged.
bool TStratigraphyTransfer::Read(std::int32_t col, std::int32_t row, double& value) const {
  if (!Read_Compass_Value(m_sheet.Cells(col, row), value)) {
    value = 0;
    return false;
  }
  const TOV_Units unit = m_sheet.ColUnit(col);
  if (Unit_Kind(unit) == TUnit_Kind::Linear) value = Convert_Unit_Value(unit, m_database.OutZUnits(), value);
  return true;
}

double TStratigraphyTransfer::Value(std::int32_t col, std::int32_t row) const {
  double value = 0;
  Read(col, row, value);
  return value;
}

void TStratigraphyTransfer::Write_Location(std::int32_t row, const std::string& name, double collar) {
  const int bhid = Find_Borehole(m_database, name);
  if (bhid >= 0) {
    m_database.SetLocData(bhid);
    m_record.Edit();
  } else {
    m_record.Append();
    // Only a new record starts with a total depth of 0; the layout has no column for it, and an
    // existing borehole keeps its own.
    m_record.FieldByName("TotalDepth").SetAsFloat(0);
    m_record.FieldByName("Name").SetAsString(name);
  }
  double x = 0, y = 0;
  const bool x_read = Read(Easting_Column, row, x);
  const bool y_read = Read(Northing_Column, row, y);
  const TOV_Units unit = m_sheet.ColUnit(Easting_Column);
  // The pair is converted only when both cells were read and share a unit the converter takes.
  // Otherwise, or when Process gives false, the numbers are stored as read, with 0 for an
  // unreadable cell.
  if (x_read && y_read && unit == m_sheet.ColUnit(Northing_Column) && Is_Convertible_Map_Unit(unit)) {
    TCoordinateConverter& converter = Coordinate_Converter;
    converter.InDat.XY_Units = unit;
    converter.X = x;
    converter.Y = y;
    if (converter.Process()) {
      x = converter.X;
      y = converter.Y;
    }
  }
  m_record.FieldByName("Easting").SetAsFloat(x);
  m_record.FieldByName("Northing").SetAsFloat(y);
  m_record.FieldByName("Elevation").SetAsFloat(collar);
  std::string symbol = m_sheet.Cells(Symbol_Column, row);
  // Cutting the token leaves the rest in the text: "5/255" gives "5" here and leaves "255" for the
  // colour. Unreadable parts become symbol 14 and colour 0.
  const std::string number = Cut_Token(symbol, '/');
  int symbol_type = 0, color = 0, status = 0;
  Text_To_Integer_Status(number, symbol_type, status);
  if (status != 0) symbol_type = 14;
  Text_To_Integer_Status(symbol, color, status);
  if (status != 0) color = 0;
  m_record.FieldByName("SymbolTypeId").SetAsInteger(symbol_type);
  m_record.FieldByName("Color").SetAsInteger(color);
  m_record.FieldByName("NeedXYZCalc").SetAsBoolean(true);
  m_database.PostDataSet(m_record);
}

// The borehole's intervals are overwritten in depth order, one per unit with
// a top or a base; those left over are deleted.
void TStratigraphyTransfer::Write_Intervals(int bhid, std::int32_t row, double collar) {
  TDbQuery& q = m_intervals;
  // True while the cursor stands on an interval of this borehole, which then may be overwritten or
  // deleted. It has to be asked again after each move.
  const auto belongs = [&] { return !q.Eof() && !q.IsEmpty() && q.FieldByName("BhId").AsInteger() == bhid; };
  // A borehole without intervals sends the cursor past the last row, so that belongs() is false
  // from the start and every unit is appended instead of overwriting a stranger's interval.
  if (!q.Locate("BhId", {TDbValue::Integer(bhid)})) {
    q.Last();
    q.Next();
  }
  for (std::size_t k = 0; k < m_units.size(); ++k) {
    const auto top_column = First_Unit_Column + 2 * static_cast<std::int32_t>(k);
    const bool no_top = m_sheet.Cell_Is_Empty(top_column, row);
    const bool no_base = m_sheet.Cell_Is_Empty(top_column + 1, row);
    // A unit with neither elevation uses up no record. With three stored intervals and only the
    // first and third unit filled in, two records are overwritten and the third is deleted below.
    if (no_top && no_base) continue;
    if (belongs()) {
      q.Edit();
    } else {
      q.Append();
      q.FieldByName("BhId").SetAsInteger(bhid);
    }
    q.FieldByName("StratTypeId").SetAsInteger(m_units[k]);
    // A missing elevation is stored as null, not as 0, which would mean the collar itself. With a
    // collar at 100, a top at 95 and a base at 80 give depths of 5 and 20.
    if (no_top)
      q.FieldByName("Depth1").Clear();
    else
      q.FieldByName("Depth1").SetAsFloat(collar - Value(top_column, row));
    if (no_base)
      q.FieldByName("Depth2").Clear();
    else
      q.FieldByName("Depth2").SetAsFloat(collar - Value(top_column + 1, row));
    // A reused record may have belonged to another unit or depth, so its old comment and
    // coordinates must not survive. The coordinates are worked out again after the commit.
    for (const char* cleared : {"Comment", "X1", "Y1", "Z1", "X2", "Y2", "Z2"}) q.FieldByName(cleared).Clear();
    q.Post();
    q.Next();
  }
  while (belongs()) {
    // Deleting the last row leaves the dataset on the row before it, which
    // may be one just written.
    const bool last = q.RecNo() == q.RecordCount();
    q.Delete();
    if (last) break;
  }
}

void TStratigraphyTransfer::Transfer_Row(std::int32_t row) {
  if (!m_sheet.RowEnabled(row) || m_sheet.Cell_Is_Empty(Name_Column, row)) return;
  const std::string name = m_sheet.Cells(Name_Column, row);
  const double collar = Value(Collar_Column, row);
  Write_Location(row, name, collar);
  // Looked up after the record is posted, since a borehole just inserted had no id to find before
  // that.
  const int bhid = Find_Borehole(m_database, name);
  if (bhid < 0) throw EOvError("Could not locate Location record.");
  if (std::find(m_touched.begin(), m_touched.end(), bhid) == m_touched.end()) m_touched.push_back(bhid);
  Write_Intervals(bhid, row, collar);
}

}  // namespace

void TSuperGrid_Engine::Copy_Sheet_To_Locations_And_Stratigraphy() {
  TSuperGrid& sheet = *SuperGrid;
  Tdm& database = Transfer_Database();
  if (Ask_Transfer_Backup() == 2) return;
  Coordinate_Converter.InDat = sheet.Unitz;
  database.SetCCOutDatFromDB();
  TDbQuery& record = database.qLocData;
  if (!record.Active()) database.SetLocData(-1);
  const int shown_borehole = record.IsEmpty() ? -1 : static_cast<int>(record.FieldByName("BhId").AsInteger());
  // Built outside the try block because its list of boreholes is still needed after the commit.
  TStratigraphyTransfer transfer(sheet, database);
  Zardoz_Show_Line("Copying data to Locations and Stratigraphy");
  bool committed = false;
  try {
    TTransferTransaction transaction(database.ADOConnection1);
    for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row) {
      transfer.Transfer_Row(row);
      Zardoz_Progress(row, sheet.RowCount() - 1);
    }
    transaction.Commit();
    // Any exception from a row skips this line and undoes all rows. The flag then keeps the
    // calculation and the question about dimensions from running on data that was not stored.
    committed = true;
  } catch (const std::exception& error) {
    // Nothing of the transfer stays; say why instead of ending as if done.
    Zardoz_Error(std::string(error.what()) + "\nThe transfer to the Locations and Stratigraphy was undone.");
  }
  database.SetLocData(shown_borehole);
  if (!committed) return;
  database.CalcXYZValues("Stratigraphy", transfer.Touched());
  Offer_Dimension_Update();
}
