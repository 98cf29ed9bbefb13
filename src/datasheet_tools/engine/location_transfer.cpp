// The transfer of datasheet rows into the borehole Location table through a
// mapping of column titles to Location fields. One transaction covers every
// row, so that an aborted or failed transfer leaves the database as it was.

#include <string>
#include <vector>

#include "commands/command_services.h"
#include "coords/coordinate_converter.h"
#include "core/date_time.h"
#include "core/format_text.h"
#include "core/program_environment.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "datasheet/super_grid.h"
#include "datasheet_tools/engine/datasheet_engine_services.h"
#include "datasheet_tools/engine/super_grid_engine.h"
#include "datasheet_tools/engine/transfer_support.h"

namespace {

// One dictionary row cut down to what the transfer needs: the two texts a column title is compared
// with, and the flag that makes Write_Field keep a field from being cleared.
struct TDictionaryField {
  std::string FieldName;
  std::string ShortDesc;
  bool Required = false;
};

// The Location table's field rows of the data dictionary.
std::vector<TDictionaryField> location_dictionary() {
  const char* const missing = "Location table could not be found in the Data Dictionary.";
  // A dictionary that is absent, one without an open path and one without a Location row all end
  // in the same message, before any row of the sheet is touched.
  if (!dmDict || dmDict->CurrentPath().empty()) throw EOvError(missing);
  dmDict->RefreshTable(dmDict->cdTable);
  // This position has to stand before cdField is refreshed: the loop below takes each row of
  // cdField as it comes and never tests which table it belongs to.
  if (!dmDict->cdTable.Locate("TableName", {TDbValue::Text("Location")}, {true, false})) throw EOvError(missing);
  dmDict->RefreshTable(dmDict->cdField);
  std::vector<TDictionaryField> fields;
  TClientDataSet& rows = dmDict->cdField;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    // A null IsRequired counts as not required, so the flag is read only after the null test.
    const TField& required = rows.FieldByName("IsRequired");
    fields.push_back({rows.FieldByName("FieldName").AsString(), rows.FieldByName("ShortDesc").AsString(),
                      !required.IsNull() && required.AsBoolean()});
  }
  return fields;
}

// The Location field a column title names: a field described by it, else
// one called so, else the two usual titles of older sheets.
std::string field_of_title(const std::string& title, const std::vector<TDictionaryField>& fields) {
  // Two separate passes give descriptions precedence over names. A title that equals the ShortDesc
  // of the last field wins over a first field whose FieldName is the same text.
  for (const TDictionaryField& field : fields)
    if (Texts_Equal(field.ShortDesc, title, false)) return field.FieldName;
  for (const TDictionaryField& field : fields)
    if (Texts_Equal(field.FieldName, title, false)) return field.FieldName;
  // Reached only when the dictionary knows no such title. The result is still just a name;
  // map_columns checks that the record really has the field.
  if (Texts_Equal(title, "Borehole", false)) return "Name";
  if (Texts_Equal(title, "Symbol", false)) return "SymbolTypeId";
  return {};
}

// The link between sheet columns and record fields. Entry k belongs to sheet column k + 2, while
// the three separate members hold sheet column numbers themselves, with -1 for a column not found.
struct TLocationMapping {
  // Per data column (column 2 first): the index of the Location field it
  // supplies, or -1.
  std::vector<int> entries;
  int name_column = -1;
  int easting_column = -1;
  int northing_column = -1;
};

// Pushes exactly one entry per data column, mapped or not, because the position in the list is the
// only record of the column. A ColCount of 5 gives columns 2, 3 and 4 and so entries 0, 1 and 2.
TLocationMapping map_columns(const TSuperGrid& sheet, TDbQuery& record,
                             const std::vector<TDictionaryField>& fields) {
  TLocationMapping mapping;
  for (std::int32_t col = 2; col < sheet.ColCount(); ++col) {
    const std::string name = field_of_title(sheet.Column_Name(col), fields);
    // The name is the key by which Transfer_Row finds the borehole and is written there on
    // insertion, so it stays out of the ordinary entries. If several titles resolve to it, the
    // rightmost column wins.
    if (Texts_Equal(name, "Name", false)) {
      mapping.name_column = col;
      mapping.entries.push_back(-1);
      continue;
    }
    const TDbField* field = name.empty() ? nullptr : record.FindField(name);
    mapping.entries.push_back(field ? field->Index() : -1);
  }
  return mapping;
}

// The columns mapped to Easting and Northing leave the ordinary entries.
void take_coordinate_columns(TLocationMapping& mapping, TDbQuery& record) {
  // Both coordinates must be converted together, so Write_Coordinates handles them. Were their
  // entries left in place, the loop in Transfer_Row would write the raw cells over the converted
  // values. This has to run after the mapping dialog, which may still change the entries.
  for (std::size_t k = 0; k < mapping.entries.size(); ++k) {
    if (mapping.entries[k] < 0) continue;
    const std::string& name = record.Fields(mapping.entries[k]).FieldName();
    const auto col = static_cast<int>(k) + 2;
    if (Texts_Equal(name, "Easting", false)) {
      mapping.easting_column = col;
      mapping.entries[k] = -1;
    } else if (Texts_Equal(name, "Northing", false)) {
      mapping.northing_column = col;
      mapping.entries[k] = -1;
    }
  }
}

// "The field(s) ... required to insert new data for borehole %s." for the
// required fields no column supplies; empty when every one is supplied. Each
// field found is put in front: "TotalDepth, Northing and Easting".
std::string required_fields_pattern(const TLocationMapping& mapping, TDbQuery& record) {
  std::string list;
  int missing = 0;
  for (const char* required : {"Easting", "Northing", "Elevation", "CollarElevation", "TotalDepth"}) {
    // Easting and Northing are looked up by their column members, since take_coordinate_columns
    // has already set their entries to -1. The other three can only be found among the entries.
    bool supplied = (Texts_Equal(required, "Easting", false) && mapping.easting_column >= 0) ||
                    (Texts_Equal(required, "Northing", false) && mapping.northing_column >= 0);
    for (int index : mapping.entries)
      if (index >= 0 && Texts_Equal(record.Fields(index).FieldName(), required, false)) supplied = true;
    if (supplied) continue;
    // The joining word depends on how many were found before: "Easting", then "Northing and
    // Easting", then "TotalDepth, Northing and Easting".
    list = missing == 0 ? std::string(required) : std::string(required) + (missing == 1 ? " and " : ", ") + list;
    ++missing;
  }
  if (missing == 0) return {};
  // The doubled percent sign comes out of this formatting as a plain %s, which Transfer_Row fills
  // with the borehole's name for each row it cannot insert.
  return Format_Text(missing == 1 ? "The field %s is required to insert new data for borehole %%s."
                                  : "The fields %s are required to insert new data for borehole %%s.",
                     list);
}

// Carries the mapping and the target record through one run. Transfer_Row decides between
// insertion and update, has the coordinates and then the other fields written, and posts. It
// expects an open transaction around it, since its way to stop the run is to throw EZardozAbort.
class TLocationTransfer {
 public:
  TLocationTransfer(TSuperGrid& sheet, Tdm& database, TLocationMapping mapping,
                    std::vector<TDictionaryField> fields, std::string pattern)
      : m_sheet(sheet),
        m_database(database),
        m_record(database.qLocData),
        m_mapping(std::move(mapping)),
        m_fields(std::move(fields)),
        m_pattern(std::move(pattern)) {}

  void Transfer_Row(std::int32_t row);

 private:
  bool Write_Coordinates(std::int32_t row, const std::string& name, bool inserting);
  void Write_Field(std::int32_t col, TDbField& field, const std::string& cell);
  // A field the dictionary does not list counts as not required.
  bool Required(const std::string& field_name) const {
    for (const TDictionaryField& field : m_fields)
      if (Texts_Equal(field.FieldName, field_name, false)) return field.Required;
    return false;
  }

  TSuperGrid& m_sheet;
  Tdm& m_database;
  // Refers to the database's own qLocData, so a call of SetLocData also moves the record that is
  // written here.
  TDbQuery& m_record;
  TLocationMapping m_mapping;
  std::vector<TDictionaryField> m_fields;
  // Empty when the columns supply all that a new borehole needs; otherwise the message that stands
  // in the way of each insertion.
  std::string m_pattern;
};

void TLocationTransfer::Transfer_Row(std::int32_t row) {
  if (!m_sheet.RowEnabled(row) || m_sheet.Cell_Is_Empty(m_mapping.name_column, row)) return;
  const std::string name = m_sheet.Cells(m_mapping.name_column, row);
  const int bhid = Find_Borehole(m_database, name);
  const bool inserting = bhid < 0;
  if (inserting) {
    // Missing required columns block insertions only; boreholes already in the table are still
    // updated. Unless the user aborts, the row is passed over and the run goes on.
    if (!m_pattern.empty()) {
      if (Abort_Chosen(Format_Text(m_pattern, name))) throw EZardozAbort();
      return;
    }
    m_record.Append();
    m_record.FieldByName("Name").SetAsString(name);
  } else {
    m_database.SetLocData(bhid);
    m_record.Edit();
  }
  // With only one of the two columns mapped, neither coordinate is written. A false result means
  // that the record was cancelled, so nothing may be assigned or posted after it.
  if (m_mapping.easting_column >= 0 && m_mapping.northing_column >= 0 &&
      !Write_Coordinates(row, name, inserting))
    return;
  for (std::size_t k = 0; k < m_mapping.entries.size(); ++k)
    if (m_mapping.entries[k] >= 0)
      Write_Field(static_cast<std::int32_t>(k) + 2, m_record.Fields(m_mapping.entries[k]),
                  m_sheet.Cells(static_cast<std::int32_t>(k) + 2, row));
  // A record that cannot be posted costs only its own row: cancelling takes the dataset out of its
  // edit state, and the next row follows unless the user aborts.
  try {
    m_database.PostDataSet(m_record);
  } catch (const std::exception&) {
    m_record.Cancel();
    if (Abort_Chosen("Could not save the data for borehole: " + name)) throw EZardozAbort();
  }
}

// False when the row's record was cancelled.
bool TLocationTransfer::Write_Coordinates(std::int32_t row, const std::string& name, bool inserting) {
  // Reading and converting come first and the fields are assigned only when no step failed, so a
  // record never gets one new coordinate beside an old one.
  double x = 0, y = 0;
  std::string failure;
  if (!Read_Compass_Value(m_sheet.Cells(m_mapping.easting_column, row), x)) {
    failure = "Value for Easting is invalid.";
  } else if (!Read_Compass_Value(m_sheet.Cells(m_mapping.northing_column, row), y)) {
    failure = "Value for Northing is invalid.";
  } else {
    TCoordinateConverter& converter = Coordinate_Converter;
    // The easting unit serves for both values because coordinate_units_valid has refused sheets
    // whose two columns differ. The rest of InDat was set once before the rows.
    converter.InDat.XY_Units = m_sheet.ColUnit(m_mapping.easting_column);
    converter.X = x;
    converter.Y = y;
    bool converted = false;
    try {
      // An EOvError from the converter is treated like a false result, so that it becomes a
      // question about this row instead of ending the transfer.
      converted = converter.Process();
    } catch (const EOvError&) {
      converted = false;
    }
    if (!converted) failure = "Conversion Failed.";
  }
  if (failure.empty()) {
    m_record.FieldByName("Easting").SetAsFloat(Coordinate_Converter.X);
    m_record.FieldByName("Northing").SetAsFloat(Coordinate_Converter.Y);
    return true;
  }
  // The second sentence tells what follows for the row, for example "Value for Easting is invalid.
  // Borehole B-1 cannot be inserted."
  failure += Format_Text(inserting ? " Borehole %s cannot be inserted."
                                   : " Easting and Northing will not be updated for borehole %s.",
                         name);
  if (Abort_Chosen(failure)) {
    m_record.Cancel();
    throw EZardozAbort();
  }
  // An existing borehole keeps its stored coordinates and still gets its other fields. A new one
  // would have no position, so its pending record is dropped.
  if (!inserting) return true;
  m_record.Cancel();
  return false;
}

// The order of the cases matters: symbol columns go by the sheet's column type, whatever the field
// is, and booleans and required fields are dealt with before an empty cell can clear anything.
void TLocationTransfer::Write_Field(std::int32_t col, TDbField& field, const std::string& cell) {
  if (m_sheet.ColType(col) == ctSymbol) {
    std::string text = cell;
    const int symbol = Cut_Integer_Token(text, '/');
    // One symbol cell fills two fields: "5/255" gives symbol 5 and colour 255. A number below 1
    // becomes symbol 14 and a negative colour becomes 0. The cell is copied first because each
    // call cuts its token off the text.
    field.SetAsInteger(symbol < 1 ? 14 : symbol);
    const int color = Cut_Integer_Token(text, '/');
    m_record.FieldByName("Color").SetAsInteger(color < 0 ? 0 : color);
    return;
  }
  if (field.DataType() == TDbFieldType::ftBoolean) {
    std::string text = cell;
    field.SetAsBoolean(Cut_Boolean_Token(text, ','));
    return;
  }
  // A required field takes the cell's text as it stands, even when empty, and is never cleared.
  if (Required(field.FieldName())) {
    field.SetAsString(cell);
    return;
  }
  // In an update an empty cell is a value too: it clears what the borehole held in this field.
  // Text that cannot be read as the field's type does the same below.
  if (cell.empty()) {
    field.Clear();
    return;
  }
  switch (field.DataType()) {
    case TDbFieldType::ftInteger: {
      int value = 0, status = 0;
      Text_To_Integer_Status(cell, value, status);
      if (status == 0)
        field.SetAsInteger(value);
      else
        field.Clear();
      return;
    }
    case TDbFieldType::ftFloat:
    case TDbFieldType::ftBCD: {
      double value = 0;
      if (!Read_Compass_Value(cell, value)) {
        field.Clear();
        return;
      }
      const TOV_Units unit = m_sheet.ColUnit(col);
      // Only lengths are converted; other kinds of unit keep their number. With a column in feet
      // and an output unit of metres, 100 is stored as 30.48.
      if (Unit_Kind(unit) == TUnit_Kind::Linear) value = Convert_Unit_Value(unit, m_database.OutZUnits(), value);
      field.SetAsFloat(value);
      return;
    }
    case TDbFieldType::ftDateTime: {
      double value = 0;
      int status = 0;
      Text_To_DateTime_Status(cell, value, status);
      if (status == 0)
        field.SetAsDateTime(value);
      else
        field.Clear();
      return;
    }
    default:
      field.SetAsString(cell);
      return;
  }
}

bool batch_mode_location_transfer() { return DNA && DNA->Batch_Mode(); }

// The easting and northing columns must share a unit the converter takes.
bool coordinate_units_valid(const TSuperGrid& sheet, const TLocationMapping& mapping) {
  // Without both columns no coordinates are written, so their units do not matter.
  if (mapping.easting_column < 0 || mapping.northing_column < 0) return true;
  const TOV_Units easting = sheet.ColUnit(mapping.easting_column);
  if (easting != sheet.ColUnit(mapping.northing_column)) {
    Report_Run_Error("Error", "Easting and Northing must be in the same units.");
    return false;
  }
  if (!Is_Convertible_Map_Unit(easting)) {
    Report_Run_Error("Error", "Easting units are invalid. [" + std::string(Unit_Table[easting].Name) + "]");
    return false;
  }
  return true;
}

}  // namespace

// Everything that can end the transfer early, such as the backup question, the dialog, a missing
// name column or unsuitable units, comes before the transaction opens. After the rows, the
// borehole shown before is selected again, whether or not the transfer succeeded.
void TSuperGrid_Engine::Copy_Sheet_To_Locations() {
  TSuperGrid& sheet = *SuperGrid;
  Tdm& database = Transfer_Database();
  TDbQuery& record = database.qLocData;
  if (!record.Active()) database.SetLocData(-1);
  // The rows move qLocData from borehole to borehole, so the one on display is remembered here for
  // the end; -1 stands for none.
  const int shown_borehole = record.IsEmpty() ? -1 : static_cast<int>(record.FieldByName("BhId").AsInteger());
  if (Ask_Transfer_Backup() == 2) return;

  std::vector<TDictionaryField> fields = location_dictionary();
  TLocationMapping mapping = map_columns(sheet, record, fields);
  if (!batch_mode_location_transfer()) {
    const auto& dialog = Datasheet_Engine_Services().Map_Datasheet_Fields_To_Location;
    if (dialog) {
      // The dialog is given the title-based mapping as its starting point and may change both the
      // entries and the name column; false gives up the transfer.
      if (!dialog(sheet, mapping.entries, sheet.ColCount() - 1, mapping.name_column)) return;
    } else {
      Zardoz_Show_Line(Not_Available_Text("The \"Map Utility Fields to Location Fields\" dialog") +
                       " The columns are mapped by their titles.");
    }
  }
  Zardoz_Show_Line("Copying data to Locations ...");
  // Tested only now because the dialog may have supplied or removed the name column.
  if (mapping.name_column < 0) throw EOvError("No column was identified as the Borehole Name.");
  take_coordinate_columns(mapping, record);
  std::string pattern = required_fields_pattern(mapping, record);

  Coordinate_Converter.InDat = sheet.Unitz;
  database.SetCCOutDatFromDB();
  if (!coordinate_units_valid(sheet, mapping)) return;

  TLocationTransfer transfer(sheet, database, std::move(mapping), std::move(fields), std::move(pattern));
  try {
    // Declared inside the try block so that, when an exception leaves it, the transaction is
    // destroyed without Commit, and thus undone, before a handler runs.
    TTransferTransaction transaction(database.ADOConnection1);
    for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row) {
      transfer.Transfer_Row(row);
      Zardoz_Progress(row, sheet.RowCount() - 1);
    }
    transaction.Commit();
  } catch (const EZardozAbort&) {
    // The user chose Abort and has seen why; the transaction is undone.
  } catch (const std::exception& error) {
    // Nothing of the transfer stays; say why instead of ending as if done.
    Zardoz_Error(std::string(error.what()) + "\nThe transfer to the Locations was undone.");
  }
  database.SetLocData(shown_borehole);
  if (const auto& refresh = Datasheet_Engine_Services().Add_Optional_Location_Fields) refresh();
  database.CalculateXYZValues(false, false, dttUnknown);
  Offer_Dimension_Update();
}
