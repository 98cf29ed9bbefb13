/*
 * Writes boreholes to the Location table from two kinds of import, and joins the comment lines
 * that belong to them. For a location block, Fields gives one rule per entry of LocationLst, and
 * Write takes each row through read_row, save_row and write_row, with coordinates and depths
 * converted on the way. LocationLst, fValues and fGiven run in parallel, so the list must keep its
 * order while rows are read. A name already in the project goes to the overwrite dialog, and
 * NameMap or fMap records boreholes skipped or renamed. The pen-file writer parses text lines
 * itself and stores the readings along with the borehole.
 */
#include "import_export/exchange/blocks/location_writers.h"

#include <algorithm>
#include <cmath>

#include "coords/coordinate_converter.h"
#include "coords/vorn_grid.h"
#include "core/format_text.h"
#include "core/location_fields.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/provider_supp.h"
#include "import_export/exchange/blocks/overwrite_options.h"
#include "import_export/exchange/error_obj.h"
#include "database/project_writers/project_table_writer.h"
#include "import_export/loader/load_dm.h"
#include "core/db/db_command.h"
#include "core/db/db_error.h"
#include "platform/text_lines.h"

namespace {

// Borehole names are looked up by the characters a name column holds.
constexpr std::size_t Borehole_Name_Length = 80;

// The limit counts bytes, not characters. If a two-byte character sits at bytes 79 and 80,
// name[80] is its second half, so the cut steps back and the result has 79 bytes.
std::string first_characters(const std::string& name) {
  if (name.size() <= Borehole_Name_Length) return name;
  std::size_t cut = Borehole_Name_Length;
  // Never cut inside a UTF-8 character.
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return name.substr(0, cut);
}

// Text that does not convert counts as 0, so callers cannot tell it from a written 0.
double real_or_zero(const std::string& text) {
  const double value = Text_To_Real_Def(text, Failed_Conversion_Value);
  return value == Failed_Conversion_Value ? 0 : value;
}

// Only the first letter decides, in either case: "Integer" and "int" both give lfInteger. An empty
// type or another letter gives text. The cast to unsigned char is needed because std::tolower is
// undefined for negative char values.
TLocFieldType type_of_column(const std::string& column_type) {
  switch (column_type.empty() ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(column_type[0])))) {
    case 'b':
      return lfBoolean;
    case 'd':
      return lfDateTime;
    case 'f':
      return lfFloat;
    case 'i':
      return lfInteger;
    case 'l':
      return lfList;
    default:
      return lfString;
  }
}

// Symbol and colour are texts of the block ("3/Red"), read by the writer.
bool composite(const TLocField& field) {
  return Texts_Equal(field.FieldName, "SymbolTypeId", false) || Texts_Equal(field.FieldName, "Color", false);
}

// A field's value as the database takes it, from a cell that read.
TDbValue value_of(const TLocField& field, const TFieldValue& cell) {
  // A null cell gives an empty value whatever the field's type, which read_row may then replace by
  // the default.
  if (cell.Null) return TDbValue();
  switch (field.FieldType) {
    case lfBoolean:
      return TDbValue::Boolean(cell.Number != 0);
    case lfDateTime:
      return TDbValue::DateTime(cell.Number);
    case lfFloat:
      return TDbValue::Real(cell.Number);
    case lfInteger:
      return TDbValue::Integer(static_cast<std::int64_t>(cell.Number));
    default:
      return TDbValue::Text(std::string(cell.Text));
  }
}

// A field's default as the database takes it.
TDbValue default_of(const TLocField& field) {
  // Without a default, a required text field gets an empty text and other fields an empty value.
  // Dates and lists have no case of their own below, so their defaults are passed on as text.
  if (field.Default.empty()) return field.Required && field.FieldType == lfString ? TDbValue::Text("") : TDbValue();
  switch (field.FieldType) {
    case lfBoolean:
      return TDbValue::Boolean(Text_Is_True(field.Default));
    case lfFloat:
      return TDbValue::Real(real_or_zero(field.Default));
    case lfInteger:
      return TDbValue::Integer(static_cast<std::int64_t>(real_or_zero(field.Default)));
    default:
      return TDbValue::Text(field.Default);
  }
}

}  // namespace

// --- TOVLocation ------------------------------------------------------------------------------

TOVLocation::TOVLocation(const std::vector<int>& NewMap, TdlgOverwriteOpt& DupDlg) : fDupDlg(DupDlg) {
  // The order is fixed: NewMap is matched to these entries by position, and Check takes the
  // borehole's name from values[0].
  LocationLst = {{"Name", "Name", true, lfString, ""},
                 {"Enabled", "Enabled", true, lfBoolean, "True"},
                 {"Symbol Number", "SymbolTypeId", true, lfString, "14"},
                 {"Symbol Color", "Color", true, lfString, "0"},
                 {"Earth Icon", "GEIcon", false, lfInteger, "1"},
                 {"Easting", "Easting", true, lfFloat, "0"},
                 {"Northing", "Northing", true, lfFloat, "0"},
                 {"Elevation", "Elevation", true, lfFloat, "0"},
                 {"Collar Elevation", "CollarElevation", true, lfFloat, "0"},
                 {"Total Depth", "TotalDepth", true, lfFloat, "0"}};
  // A longer map would write past the end of the list. A shorter one is accepted and leaves the
  // last entries as they were built.
  if (NewMap.size() > LocationLst.size()) throw EOvError("Attempt to incorrectly assign Field mapping ");
  for (std::size_t i = 0; i < NewMap.size(); ++i) LocationLst[i].InputFieldNo = NewMap[i];
}

TOVLocation::~TOVLocation() = default;

// Gives -1 for a field that is not in the list; test for it before using the result as an index.
int TOVLocation::FindLocField(const std::string& FieldName) const {
  for (std::size_t i = 0; i < LocationLst.size(); ++i)
    if (Texts_Equal(LocationLst[i].FieldName, FieldName, false)) return static_cast<int>(i);
  return -1;
}

int TOVLocation::index_of(const std::string& name) const { return FindLocField(name); }

// The field must be in LocationLst, since -1 is not tested here. The reference points into fValues
// and goes stale when read_row fills it again.
TDbValue& TOVLocation::value(const std::string& name) { return fValues[static_cast<std::size_t>(index_of(name))]; }

void TOVLocation::AddLocField(const std::string& Caption, const std::string& FieldName, bool Required,
                              TLocFieldType FieldType, const std::string& Default) {
  // A field already listed keeps its entry and its mapping, so adding it twice changes nothing.
  if (FindLocField(FieldName) < 0) LocationLst.emplace_back(Caption, FieldName, Required, FieldType, Default);
}

void TOVLocation::AddDictField(const TDictFieldRow& row) {
  AddLocField(row.ShortDescription, row.FieldName, row.Required, type_of_column(row.ColumnType), row.DefaultValue);
}

void TOVLocation::AddOptionLocFields() {
  // Added ahead of the dictionary's fields, so a dictionary row of the same name does not replace
  // this entry.
  AddLocField("Comments", "Comments", false, lfString, "");
  ILocationFieldSource* source = Location_Field_Source();
  if (!source) throw EOvError("The data dictionary is not available yet");
  // Required fields are left out unless they are boolean: a displayed, editable, required text
  // field is not offered, while a required boolean one is.
  for (const TDictFieldRow& row : source->Location_Field_Rows())
    if (row.Displayed && row.Editable && (!row.Required || type_of_column(row.ColumnType) == lfBoolean))
      AddDictField(row);
}

void TOVLocation::AddLocFieldArray(const std::vector<std::string>& FieldNames) {
  ILocationFieldSource* source = Location_Field_Source();
  if (!source) throw EOvError("The data dictionary is not available yet");
  // The fields are added in the dictionary's order, not that of FieldNames. A name without a
  // dictionary row adds nothing, and the display and edit flags are not looked at here.
  for (const TDictFieldRow& row : source->Location_Field_Rows())
    for (const auto& name : FieldNames)
      if (Texts_Equal(row.FieldName, name, false)) AddDictField(row);
}

void TOVLocation::RemoveLocField(const std::string& FieldName) {
  // Later entries move up one place, so an OffsetFieldNo or another position taken earlier no
  // longer fits. Name, SymbolTypeId, Color and GEIcon must stay in the list, because read_row and
  // save_row look them up without testing for -1.
  const int index = FindLocField(FieldName);
  if (index >= 0) LocationLst.erase(LocationLst.begin() + index);
}

void TOVLocation::RemoveLocFields(const std::vector<std::string>& FieldNames) {
  for (const auto& name : FieldNames) RemoveLocField(name);
}

TRowRules TOVLocation::Fields(const TRawGroup&, TSchemaFields& schema) {
  TRowRules rules;
  // One rule is made for each entry, in list order; that is why rows[i] and values[i] elsewhere
  // belong to LocationLst[i].
  for (const TLocField& field : LocationLst) {
    TFieldRule entry;
    // A field the wizard added has its column made when the data go in.
    if (!composite(field) && schema.Has_Column("Location", field.FieldName)) {
      entry = schema.Field("Location", field.FieldName, field.Caption);
    } else {
      entry.Caption = field.Caption;
      entry.Kind = composite(field) ? TValueKind::Text : Field_Value_Kind(field.FieldType);
    }
    // Only the name is demanded of a row. The field's own Required flag has another use: it makes
    // write_row include the field in an insert even when the file does not map it.
    entry.Required = Texts_Equal(field.FieldName, "Name", false);
    entry.Cell = field.InputFieldNo;
    rules.push_back(std::move(entry));
  }
  // This tests the mapping, not the cells: one of the five fields missing from the list or not
  // mapped stops the import, while a blank cell in a mapped one later counts as empty text or 0.
  if (converts() && Converter->InDat.XY_Units == XY_PLS)
    for (const char* name : {"pls_meridian", "pls_range", "pls_township", "pls_section", "pls_description"})
      if (FindLocField(name) < 0 || !LocationLst[static_cast<std::size_t>(FindLocField(name))].Included())
        throw EImportFault(Format_Text("To import PLSS data, the field \"%s\" must be mapped to a field in your data.",
                                       name));
  return rules;
}

bool TOVLocation::Check(const std::vector<TFieldValue>& values, std::string& reason) {
  const int symbol = index_of("SymbolTypeId"), colour = index_of("Color");
  std::int32_t number = 0;
  TColor colour_value = 0;
  if (!Parse_Symbol_Cells(std::string(values[static_cast<std::size_t>(symbol)].Text),
                          std::string(values[static_cast<std::size_t>(colour)].Text), number, colour_value, reason))
    return false;
  // A PLSS row may leave both blank, since its position is worked out from the pls_ fields and not
  // from these two cells.
  if (converts() && Converter->InDat.XY_Units != XY_PLS &&
      (values[static_cast<std::size_t>(index_of("Easting"))].Null ||
       values[static_cast<std::size_t>(index_of("Northing"))].Null)) {
    reason = "the Easting and the Northing are needed to convert the borehole's position";
    return false;
  }
  // Reached only by a row that passed the tests above, so a refused row does not make its name
  // known.
  if (Run) Run->Add_Known(std::string(Trim_View(values[0].Text)));
  return true;
}

bool TOVLocation::converts() const {
  // Both coordinates must be mapped, for PLSS input as well, because the result is stored in them.
  // With equal units on both sides the coordinates stay as read.
  const int easting = index_of("Easting"), northing = index_of("Northing");
  return Converter && easting >= 0 && northing >= 0 && LocationLst[static_cast<std::size_t>(easting)].Included() &&
         LocationLst[static_cast<std::size_t>(northing)].Included() &&
         Converter->InDat.XY_Units != Converter->OutDat.XY_Units;
}

void TOVLocation::read_row(const TImportRows& rows) {
  fValues.assign(LocationLst.size(), TDbValue());
  fGiven.assign(LocationLst.size(), false);
  for (std::size_t i = 0; i < LocationLst.size(); ++i) {
    const TLocField& field = LocationLst[i];
    if (!field.Included()) {
      // An unmapped field takes its default but is not marked as given, so the default can reach a
      // new borehole and never overwrites that of an existing one.
      fValues[i] = default_of(field);
      continue;
    }
    const TFieldValue& cell = rows[i];
    // Records whether the file itself held a value, before a default may fill the blank; write_row
    // relies on this when it updates.
    fGiven[i] = !cell.Null;
    // A blank cell of a field the table cannot leave empty takes the field's
    // default (Enabled, the symbol, its colour).
    fValues[i] = cell.Null && !field.Default.empty() && (composite(field) || field.FieldType == lfBoolean)
                     ? default_of(field)
                     : value_of(field, cell);
  }
  // A second pass, because the offset field may stand later in the list than the field it is added
  // to. With 100 in the field and 2.5 in its offset the value becomes 102.5; a blank offset counts
  // as 0, and a blank value stays blank.
  for (std::size_t i = 0; i < LocationLst.size(); ++i) {
    const TLocField& field = LocationLst[i];
    if (field.FieldType != lfFloat || field.OffsetFieldNo < 0 ||
        field.OffsetFieldNo >= static_cast<int>(LocationLst.size()))
      continue;
    const TDbValue& offset = fValues[static_cast<std::size_t>(field.OffsetFieldNo)];
    if (!fValues[i].IsNull()) fValues[i] = TDbValue::Real(fValues[i].AsFloat() + (offset.IsNull() ? 0 : offset.AsFloat()));
  }
  // The two texts are parsed together, as either may need the other, and the resulting numbers
  // replace them in fValues. A symbol number below 1 becomes 14.
  std::int32_t number = 14;
  TColor colour = 0;
  std::string reason;
  const int symbol_at = index_of("SymbolTypeId"), colour_at = index_of("Color");
  Parse_Symbol_Cells(fValues[static_cast<std::size_t>(symbol_at)].AsString(),
                     fValues[static_cast<std::size_t>(colour_at)].AsString(), number, colour, reason);
  fValues[static_cast<std::size_t>(symbol_at)] = TDbValue::Integer(number < 1 ? 14 : number);
  fValues[static_cast<std::size_t>(colour_at)] = TDbValue::Integer(colour);
  // A mapped but blank icon cell is still empty here, as read_row gives defaults only to blank
  // symbol, colour and boolean cells. It becomes 1 for a new borehole; an update leaves the stored
  // icon alone because fGiven is false.
  TDbValue& icon = value("GEIcon");
  if (icon.IsNull() || icon.AsFloat() <= 0) icon = TDbValue::Integer(1);
}

void TOVLocation::convert_coordinates() {
  if (!converts()) return;
  TDbValue& easting = value("Easting");
  TDbValue& northing = value("Northing");
  const TOV_Units input = Converter->InDat.XY_Units;
  if (input == XY_PLS) {
    // Must come before the lines below, which use the converter's PLS object.
    Converter->Init_PLS_Object_If_Necessary();
    auto text = [&](const char* name) { return value(name).IsNull() ? std::string() : value(name).AsString(); };
    Converter->PLS->_Meridian = static_cast<std::int32_t>(real_or_zero(text("pls_meridian")));
    Converter->PLS->_Range = real_or_zero(text("pls_range"));
    Converter->PLS->_Township = real_or_zero(text("pls_township"));
    Converter->PLS->_Section = static_cast<std::int32_t>(real_or_zero(text("pls_section")));
    Converter->PLS->_Description = text("pls_description");
  } else {
    // The borehole keeps its coordinates in the file's own system too.
    const char* x_name = nullptr;
    const char* y_name = nullptr;
    // The units choose the pair of fields that keeps the original position: decimal degrees go to
    // dd_lon and dd_lat, and feet and metres of one system share a pair. Other units keep no copy.
    switch (input) {
      case XY_DD:
        x_name = "dd_lon", y_name = "dd_lat";
        break;
      case XY_LCS_Feet:
      case XY_LCS_Meters:
        x_name = "lcs_x", y_name = "lcs_y";
        break;
      case XY_SPC_Feet:
      case XY_SPC_Meters:
        x_name = "spc_x", y_name = "spc_y";
        break;
      case XY_UTM_Feet:
      case XY_UTM_Meters:
        x_name = "utm_x", y_name = "utm_y";
        break;
      default:
        break;
    }
    for (const auto& [from, to] : {std::pair{&easting, x_name}, std::pair{&northing, y_name}}) {
      if (!to || index_of(to) < 0) continue;
      // Copied before Process, because easting and northing are overwritten with the converted
      // values further down.
      value(to) = *from;
      fGiven[static_cast<std::size_t>(index_of(to))] = !from->IsNull();
      // The copy also takes the mapping of its source, since write_row passes over an optional
      // field that is not included.
      LocationLst[static_cast<std::size_t>(index_of(to))].InputFieldNo =
          LocationLst[static_cast<std::size_t>(index_of(from == &easting ? "Easting" : "Northing"))].InputFieldNo;
    }
  }
  // PLSS input has no starting coordinates, so X and Y are set to 0 and do not carry over from the
  // row before.
  Converter->X = input == XY_PLS ? 0 : easting.AsFloat();
  Converter->Y = input == XY_PLS ? 0 : northing.AsFloat();
  Converter->Process();
  easting = TDbValue::Real(Round_Two_Decimals(Converter->X));
  northing = TDbValue::Real(Round_Two_Decimals(Converter->Y));
}

void TOVLocation::write_row(bool insert, std::int32_t bhid) {
  // Take an unmapped Enabled: an insert writes its default True because the field is required,
  // while an update leaves the column untouched.
  std::vector<std::size_t> written;
  for (std::size_t i = 0; i < LocationLst.size(); ++i) {
    const TLocField& f = LocationLst[i];
    // An update writes what the file gives; a blank cell keeps the
    // project's value.
    if (insert ? f.Required || (f.Included() && !fValues[i].IsNull()) : f.Included() && fGiven[i]) written.push_back(i);
  }
  if (!insert && written.empty() && !SetNeedXYZCalc) return;  // nothing of the row is given
  TProjectTableWriter& writer = dmLoad->Writer("Location");
  // Starts from an empty row, so that only the fields set below are written.
  writer.Clear();
  for (const std::size_t i : written) {
    writer.Set(LocationLst[i].FieldName, fValues[i]);
    if (LocationLst[i].FieldType == lfList && !fValues[i].IsNull())
      fLookupLists[LocationLst[i].FieldName].insert(fValues[i].AsString());
  }
  // A new borehole is flagged in every case, an existing one only when SetNeedXYZCalc is on.
  if (insert || SetNeedXYZCalc) writer.Set("NeedXYZCalc", TDbValue::Boolean(true));
  if (insert)
    writer.Insert();
  else
    writer.Update("BhId", TDbValue::Integer(bhid));
}

bool TOVLocation::save_row(TImportWrite& write) {
  // Comes first, so that what is written or compared later already has the project's coordinates.
  convert_coordinates();
  if (DepthMultiplier != 1)
    for (const char* name : {"Elevation", "CollarElevation", "TotalDepth"}) {
      // Only mapped fields with a value are scaled; the defaults of unmapped ones stay as they
      // are. Offsets were added in read_row, so they are scaled with the value.
      const int i = index_of(name);
      if (i >= 0 && LocationLst[static_cast<std::size_t>(i)].Included() && !fValues[static_cast<std::size_t>(i)].IsNull())
        fValues[static_cast<std::size_t>(i)] = TDbValue::Real(Stored_Depth(fValues[static_cast<std::size_t>(i)].AsFloat()));
    }
  // This refers to the value in fValues, so assigning to it below renames the row to be written.
  // full_name is a copy that still holds the file's name for the maps and messages.
  TDbValue& name = value("Name");
  const std::string full_name = name.AsString();
  double total_depth = 0, elevation = 0;
  const std::int32_t bhid = dmLoad->GetBhId(first_characters(full_name), total_depth, elevation);
  bool inserted = true;
  if (bhid < 0) {
    write_row(true, -1);
  } else {
    switch (fDupDlg.ShowDupDlg(full_name)) {
      case owoSkip:
        // An empty second name marks the borehole as skipped, against a new name for one that was
        // renamed.
        if (Run) Run->NameMap.emplace_back(full_name, std::string());
        write.Keep(full_name + ": the borehole, with its rows in the file");
        // False keeps the row out of the written count in Write.
        return false;
      case owoCreateNew:
        // Rows further on in the file still use the old name; this pair leads from it to the new
        // one.
        if (Run) Run->NameMap.emplace_back(full_name, fDupDlg.BhName);
        name = TDbValue::Text(fDupDlg.BhName);
        write_row(true, -1);
        break;
      case owoReplace:
        // The old borehole goes first, so that the name is free when the new row is inserted.
        dmLoad->DeleteBh(bhid);
        write_row(true, -1);
        break;
      default:
        // Any other answer keeps the borehole and its id and updates only the fields the file
        // gives.
        write_row(false, bhid);
        inserted = false;
        break;
    }
  }
  // Later blocks name the borehole as the file does.
  if (inserted && Run) Run->Add_Created(full_name);
  return true;
}

void TOVLocation::Write(TImportRows& rows) {
  while (rows.Next()) {
    read_row(rows);
    if (save_row(rows.Write())) rows.Write().Count_Written();
  }
}

void TOVLocation::After_Commit() {
  // The list values gathered by write_row are handed over field by field, after the rows that use
  // them are in the project.
  for (const auto& [name, values] : fLookupLists)
    dmLoad->UpdateListValues("Location", name, std::vector<std::string>(values.begin(), values.end()));
}

// --- TOVComments -------------------------------------------------------------------------------

TOVComments::TOVComments() : TOVTablePrimitive(1, {1}, "Location", "Comments") {}

TRowRules TOVComments::Value_Fields(TSchemaFields& schema) { return {schema.Field("Location", "Comments", "Comment")}; }

bool TOVComments::Has_Rows() {
  // Besides answering the question, this keeps the present comment in fExisting, which Flush puts
  // ahead of the file's lines. A borehole that is not found, a null and a comment of blanks all
  // count as having none.
  TDbQuery query(dmLoad->Connection());
  query.SetSQL("SELECT [Comments] FROM [Location] WHERE [BhId] = :BhId");
  query.ParamByName("BhId").Value = TDbValue::Integer(fBhId);
  query.Open();
  fExisting = query.Eof() || query.Fields(0).IsNull() ? std::string() : Trim_Text(query.Fields(0).AsString());
  return !fExisting.empty();
}

void TOVComments::SetBhId(std::int32_t value) {
  // Must run before the id changes: the collected lines and fExisting still belong to the borehole
  // in fPendingBhId.
  Flush();
  TOVTablePrimitive::SetBhId(value);
  fPendingBhId = value;
}

void TOVComments::Write(TImportRows& rows) {
  TOVTablePrimitive::Write(rows);
  // No further SetBhId follows the last borehole of the block, so its lines are written here.
  Flush();
}

bool TOVComments::ParseLine(const TImportRows& rows, double) {
  fValue = std::string(At(rows, 0).Text);
  return true;
}

bool TOVComments::SaveRecord() {
  // Only collects the line; the database is not touched until Flush.
  fList.push_back(fValue);
  return true;
}

void TOVComments::Flush() {
  // With "Old" in the project and the lines "a" and "b", the stored text is "Old", "a" and "b"
  // separated by line breaks. Without collected lines nothing is written.
  if (fPendingBhId > 0 && !fList.empty()) {
    // Added to a comment the project keeps, the file's lines follow it.
    std::string text = fExisting;
    for (const std::string& line : fList) text += (text.empty() ? "" : "\r\n") + line;
    dmLoad->UpdateBhComment(fPendingBhId, Trim_Text(text));
  }
  // Cleared even when nothing was written, so that the next borehole starts without leftovers.
  fList.clear();
  fExisting.clear();
}

// --- TOVPenLocation ----------------------------------------------------------------------------

TOVPenLocation::TOVPenLocation(TNameMap& Map, const std::vector<int>& NewMap, TdlgOverwriteOpt& DupDlg,
                               std::int32_t PressureTypeId, double Increment)
    : TypeNameId(PressureTypeId), depth_increment(Increment), fMap(Map), fDupDlg(DupDlg) {
  Set_Field_Map(10, NewMap);
}

std::string TOVPenLocation::Field_Text(const std::vector<std::string>& line, int i) const {
  const int column = Field_Cell(i);
  // An unmapped field and a line too short to hold it both read as empty text.
  if (column < 0 || column >= static_cast<int>(line.size())) return {};
  return line[static_cast<std::size_t>(column)];
}

bool TOVPenLocation::ParseLine(const std::vector<std::string>& Values) {
  TotalDepth = 0;
  Longitude = 0;
  Latitude = 0;
  std::string name = Field_Text(Values, 0);
  // The name is what follows "N=", or else the text without its first character. It is then padded
  // on the left to three places: "N=12" becomes "N 12" and "N=7" becomes "N  7".
  const auto marker = name.find("N=");
  name = marker != std::string::npos ? name.substr(marker + 2) : (name.empty() ? name : name.substr(1));
  name = Trim_Text(name);
  BhName = "N" + std::string(name.size() < 3 ? 3 - name.size() : 0, ' ') + name;
  // No column of the file holds a position (see the report): both stay 0
  // and are not written.
  Longitude = real_or_zero(Field_Text(Values, 8));
  Latitude = real_or_zero(Field_Text(Values, 9));
  Points.clear();
  // Readings start at the fourth value of the line, and a reading's place gives its depth. One
  // that does not convert is still added, so that those after it keep their depths. TotalDepth
  // ends at the last reading above 0: with 5, 8, 0 and an increment of 0.5 it is 0.5.
  for (std::size_t i = 3; i < Values.size(); ++i) {
    const double reading = Text_To_Real_Def(Trim_Text(Values[i]), Failed_Conversion_Value);
    Points.push_back(reading);
    if (reading > 0) TotalDepth = static_cast<double>(Points.size() - 1) * depth_increment;
  }
  return true;
}

bool TOVPenLocation::SaveRecord() {
  // insert below captures this by reference, so a new name assigned to it is both the one inserted
  // and the one looked up afterwards.
  std::string name = first_characters(BhName);
  double total_depth = 0, elevation = 0;
  const std::int32_t found = dmLoad->GetBhId(name, total_depth, elevation);
  // A latitude or longitude of 0 is taken as not given and stored empty.
  auto position = [&](double value) { return value == 0 ? TDbValue() : TDbValue::Real(value); };
  auto insert = [&] {
    // A borehole of the pen file stands at the origin until it is placed.
    TProjectTableWriter& writer = dmLoad->Writer("Location");
    writer.Clear();
    writer.Set("Name", TDbValue::Text(first_characters(name)))
        .Set("TotalDepth", TDbValue::Real(Stored_Depth(TotalDepth)))
        .Set("dd_lat", position(Latitude))
        .Set("dd_lon", position(Longitude));
    writer.Set("Color", TDbValue::Integer(0)).Set("Easting", TDbValue::Integer(0)).Set("Elevation", TDbValue::Integer(0));
    writer.Set("CollarElevation", TDbValue::Integer(0)).Set("Enabled", TDbValue::Boolean(true));
    writer.Set("Northing", TDbValue::Integer(0)).Set("SymbolTypeId", TDbValue::Integer(14));
    writer.Set("NeedXYZCalc", TDbValue::Boolean(true)).Insert();
  };
  if (found < 0) {
    insert();
  } else {
    switch (fDupDlg.ShowDupDlg(BhName)) {
      case owoSkip:
        fMap.emplace_back(BhName, std::string());
        // The readings of a skipped borehole are dropped with it, and the line still counts as
        // handled.
        Points.clear();
        return true;
      case owoCreateNew:
        fMap.emplace_back(BhName, fDupDlg.BhName);
        // Cut to the column's length like the first name, so that the lookup after the insert
        // finds the same text.
        name = first_characters(fDupDlg.BhName);
        insert();
        break;
      case owoReplace:
        dmLoad->DeleteBh(found);
        insert();
        break;
      default: {
        TProjectTableWriter& writer = dmLoad->Writer("Location");
        writer.Clear();
        // Only the position, name, total depth and recalculation flag change; the borehole's
        // coordinates, symbol and colour stay.
        writer.Set("dd_lat", position(Latitude)).Set("dd_lon", position(Longitude)).Set("Name", TDbValue::Text(name));
        writer.Set("TotalDepth", TDbValue::Real(Stored_Depth(TotalDepth))).Set("NeedXYZCalc", TDbValue::Boolean(true));
        writer.Update("BhId", TDbValue::Integer(found));
        break;
      }
    }
  }
  // Looked up again because an insert or a replacement gives the borehole an id not known here.
  // Not finding it means the row was not stored, so no readings are written.
  const std::int32_t bhid = dmLoad->GetBhId(name, total_depth, elevation);
  if (bhid < 0) throw EOvError("Error saving '" + name + "'.");
  for (std::size_t i = 0; i < Points.size(); ++i) {
    // Readings of 0 or less are not stored, but they still count in i: with an increment of 0.5,
    // the reading at i = 4 lies at depth 2, before the depth factor.
    if (Points[i] <= 0) continue;
    bh_elog_type point;
    point.d = Stored_Depth(static_cast<double>(i) * depth_increment);
    point.g = Points[i];
    dmLoad->InsertPoint(bhid, TypeNameId, point);
  }
  Points.clear();
  return true;
}

void TOVPenLocation::SaveBlock(TInputBlock& Block) {
  const int count = Block.LineCount();
  TDbConnection& db = dmLoad->Connection();
  // A cancel is noticed between lines, so a line that has begun is finished.
  for (int i = 0; i < count && !Zardoz_Cancelled; ++i) {
    Zardoz_Progress(i, count);
    // Set before the line is handled and counted from 1, so that after an exception it names the
    // line that failed.
    ErrorLine = i + 1;
    // Each line is a probe of its own: a line that fails leaves nothing of
    // itself behind.
    const int level = db.BeginTrans();
    try {
      if (ParseLine(Block.Lines[static_cast<std::size_t>(i)])) SaveRecord();
    } catch (...) {
      // The transaction may already have been ended further down; rolling back then would undo an
      // outer level. The exception goes on to the caller, so the remaining lines are not read.
      if (db.TransactionLevel() >= level) db.RollbackTrans();
      throw;
    }
    db.CommitTrans();
  }
}
