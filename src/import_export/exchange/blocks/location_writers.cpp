#include "import_export/exchange/blocks/location_writers.h"

#include <algorithm>

#include "coords/coordinate_converter.h"
#include "coords/vorn_grid.h"
#include "core/format_text.h"
#include "core/location_fields.h"
#include "database/provider_supp.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "import_export/exchange/blocks/overwrite_options.h"
#include "import_export/exchange/error_obj.h"
#include "import_export/loader/load_dm.h"
#include "platform/db/db_command.h"
#include "platform/db/db_error.h"
#include "platform/text_lines.h"

namespace {

// Borehole names are looked up by the characters a name column holds.
constexpr std::size_t Borehole_Name_Length = 80;

std::string first_characters(const std::string& name) {
  if (name.size() <= Borehole_Name_Length) return name;
  std::size_t cut = Borehole_Name_Length;
  // Never cut inside a UTF-8 character.
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return name.substr(0, cut);
}

double real_or_zero(const std::string& text) {
  const double value = Text_To_Real_Def(text, Failed_Conversion_Value);
  return value == Failed_Conversion_Value ? 0 : value;
}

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

// A field's value as the database takes it: Booleans, numbers and dates in
// their own types (never as text in the user's locale).
TDbValue parameter_value(const TLocField& field) {
  if (field.FieldType == lfBoolean) return TDbValue::Boolean(Texts_Equal(field.Value(), "True", false));
  if (field.IsNull()) return field.Required && field.FieldType == lfString ? TDbValue::Text("") : TDbValue();
  switch (field.FieldType) {
    case lfFloat:
      return TDbValue::Real(Text_To_Real_Def(field.Value(), 0));
    case lfInteger:
      return TDbValue::Integer(static_cast<std::int64_t>(Text_To_Real_Def(field.Value(), 0)));
    case lfDateTime:
      return TDbValue::DateTime(Text_To_DateTime_Def(field.Value(), 0));
    default:
      break;
  }
  // Symbol and colour are numbers the line parser has made of their texts.
  if (Texts_Equal(field.FieldName, "SymbolTypeId", false) || Texts_Equal(field.FieldName, "Color", false))
    return TDbValue::Integer(static_cast<std::int64_t>(Text_To_Real_Def(field.Value(), 0)));
  return TDbValue::Text(field.Value());
}

}  // namespace

// --- TOVLocation ------------------------------------------------------------------------------

TOVLocation::TOVLocation(TNameMap& Map, const std::vector<int>& NewMap, TdlgOverwriteOpt& DupDlg)
    : fMap(Map), fDupDlg(DupDlg) {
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
  if (NewMap.size() > LocationLst.size()) throw EOvError("Attempt to incorrectly assign Field mapping ");
  for (std::size_t i = 0; i < NewMap.size(); ++i) LocationLst[i].InputFieldNo = NewMap[i];
}

TOVLocation::~TOVLocation() = default;

int TOVLocation::FindLocField(const std::string& FieldName) const {
  for (std::size_t i = 0; i < LocationLst.size(); ++i)
    if (Texts_Equal(LocationLst[i].FieldName, FieldName, false)) return static_cast<int>(i);
  return -1;
}

TLocField& TOVLocation::field(const std::string& name) { return LocationLst[static_cast<std::size_t>(FindLocField(name))]; }

void TOVLocation::AddLocField(const std::string& Caption, const std::string& FieldName, bool Required,
                              TLocFieldType FieldType, const std::string& Default) {
  if (FindLocField(FieldName) < 0) LocationLst.emplace_back(Caption, FieldName, Required, FieldType, Default);
}

void TOVLocation::AddDictField(const TDictFieldRow& row) {
  AddLocField(row.ShortDescription, row.FieldName, row.Required, type_of_column(row.ColumnType), row.DefaultValue);
}

void TOVLocation::AddOptionLocFields() {
  AddLocField("Comments", "Comments", false, lfString, "");
  ILocationFieldSource* source = Location_Field_Source();
  if (!source) throw EOvError("The data dictionary is not available yet");
  for (const TDictFieldRow& row : source->Location_Field_Rows())
    if (row.Displayed && row.Editable && (!row.Required || type_of_column(row.ColumnType) == lfBoolean))
      AddDictField(row);
}

void TOVLocation::AddLocFieldArray(const std::vector<std::string>& FieldNames) {
  ILocationFieldSource* source = Location_Field_Source();
  if (!source) throw EOvError("The data dictionary is not available yet");
  for (const TDictFieldRow& row : source->Location_Field_Rows())
    for (const auto& name : FieldNames)
      if (Texts_Equal(row.FieldName, name, false)) AddDictField(row);
}

void TOVLocation::RemoveLocField(const std::string& FieldName) {
  const int index = FindLocField(FieldName);
  if (index >= 0) LocationLst.erase(LocationLst.begin() + index);
}

void TOVLocation::RemoveLocFields(const std::vector<std::string>& FieldNames) {
  for (const auto& name : FieldNames) RemoveLocField(name);
}

bool TOVLocation::ParseLine(const std::vector<std::string>& Values) {
  std::string warning;
  for (TLocField& f : LocationLst) {
    f.SetValue(f.Default);
    if (f.Included())
      f.SetValue(f.InputFieldNo < static_cast<int>(Values.size()) ? Trim_Text(Values[static_cast<std::size_t>(f.InputFieldNo)])
                                                                  : std::string());
    if (f.Required && f.IsNull()) warning += "\"" + f.Caption + "\" is bad.\r\n";
  }
  TLocField& name = field("Name");
  if (name.IsNull()) return false;
  for (TLocField& f : LocationLst) {
    if (f.FieldType != lfFloat || f.OffsetFieldNo < 0 || f.OffsetFieldNo >= static_cast<int>(LocationLst.size()))
      continue;
    const double sum = real_or_zero(f.Value()) + real_or_zero(LocationLst[static_cast<std::size_t>(f.OffsetFieldNo)].Value());
    f.SetValue(Format_Text("%g", sum));
  }
  TLocField& symbol = field("SymbolTypeId");
  TLocField& colour = field("Color");
  std::string symbol_text = symbol.Value(), colour_text;
  if (const auto slash = symbol_text.find('/'); slash != std::string::npos) {
    colour_text = Trim_Text(symbol_text.substr(slash + 1));
    symbol_text = symbol_text.substr(0, slash);
  } else {
    colour_text = Trim_Text(colour.Value());
  }
  const TColor colour_value = colour_text.empty() ? 0 : Colour_Of_Text(colour_text, 0);
  colour.SetValue(std::to_string(colour_value));
  const double number = Text_To_Real_Def(Trim_Text(symbol_text), Failed_Conversion_Value);
  symbol.SetValue(number == Failed_Conversion_Value || number < 1 ? "14" : std::to_string(static_cast<long long>(number)));
  TLocField& icon = field("GEIcon");
  if (icon.IsNull() || Text_To_Real_Def(icon.Value(), 0) <= 0) icon.SetValue("1");
  if (!warning.empty()) {
    field("Enabled").SetValue("False");
    Report_Line_Problem("Parsing Warning", name.Value(), false, warning);
  }
  return true;
}

void TOVLocation::convert_coordinates() {
  TLocField& easting = field("Easting");
  TLocField& northing = field("Northing");
  if (!Converter || !easting.Included() || !northing.Included()) return;
  const TOV_Units input = Converter->InDat.XY_Units;
  if (input == Converter->OutDat.XY_Units) return;
  if (input == XY_PLS) {
    Converter->Init_PLS_Object_If_Necessary();
    auto pls = [&](const char* name) -> TLocField& {
      const int index = FindLocField(name);
      if (index < 0)
        throw EOvError(Format_Text("To import PLSS data, the field \"%s\" must be mapped to a field in your data.", name));
      return LocationLst[static_cast<std::size_t>(index)];
    };
    Converter->PLS->_Meridian = static_cast<std::int32_t>(real_or_zero(pls("pls_meridian").Value()));
    Converter->PLS->_Range = real_or_zero(pls("pls_range").Value());
    Converter->PLS->_Township = real_or_zero(pls("pls_township").Value());
    Converter->PLS->_Section = static_cast<std::int32_t>(real_or_zero(pls("pls_section").Value()));
    Converter->PLS->_Description = pls("pls_description").Value();
  } else {
    // The borehole keeps its coordinates in the file's own system too.
    const char* x_name = nullptr;
    const char* y_name = nullptr;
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
      if (!to) continue;
      const int index = FindLocField(to);
      if (index < 0) continue;
      TLocField& copy = LocationLst[static_cast<std::size_t>(index)];
      copy.SetValue(from->Value());
      copy.InputFieldNo = from->InputFieldNo;
    }
  }
  double x = 0, y = 0;
  if (input != XY_PLS) {
    if (!Try_Text_To_Real(easting.Value(), x) || !Try_Text_To_Real(northing.Value(), y))
      throw EOvError("The Easting \"" + easting.Value() + "\" or the Northing \"" + northing.Value() +
                     "\" of borehole \"" + field("Name").Value() + "\" is not a number.");
  }
  Converter->X = x;
  Converter->Y = y;
  Converter->Process();
  easting.SetValue(Format_Text("%g", Round_Two_Decimals(Converter->X)));
  northing.SetValue(Format_Text("%g", Round_Two_Decimals(Converter->Y)));
}

void TOVLocation::write_row(bool insert, std::int32_t bhid) {
  std::vector<const TLocField*> written;
  for (const TLocField& f : LocationLst)
    if (insert ? f.Required || (f.Included() && !f.IsNull()) : f.Included() && !f.IsNull()) written.push_back(&f);
  std::string sql;
  if (insert) {
    std::string names, values;
    for (const TLocField* f : written) {
      names += (names.empty() ? "" : ", ") + ("[" + f->FieldName + "]");
      values += (values.empty() ? "" : ", ") + (":" + f->FieldName);
    }
    sql = "INSERT INTO [Location] (" + names + ", [NeedXYZCalc]) \r\n VALUES (" + values + ", :NeedXYZCalc)";
  } else {
    std::string assignments;
    for (const TLocField* f : written)
      assignments += (assignments.empty() ? "" : ", ") + ("[" + f->FieldName + "]=:" + f->FieldName);
    sql = SetNeedXYZCalc ? "UPDATE [Location] Set " + assignments + ", [NeedXYZCalc]= :NeedXYZCalc WHERE BhId=:BhId "
                         : "UPDATE [Location] Set " + assignments + " WHERE BhId=:BhId ";
    if (written.empty()) {
      if (!SetNeedXYZCalc) return;  // nothing of the row is given
      sql = "UPDATE [Location] Set [NeedXYZCalc]= :NeedXYZCalc WHERE BhId=:BhId ";
    }
  }
  // The field names are the program's dictionary names, never text of the file.
  for (const TLocField* f : written)
    if (f->FieldName.find_first_of("[]:'\" ") != std::string::npos)
      throw EOvError("The Location field \"" + f->FieldName + "\" cannot be written.");
  auto& command = fCommands[sql];
  if (!command) command = std::make_unique<TDbCommand>(dmLoad->Connection(), dmLoad->fPvrSupp ? dmLoad->fPvrSupp->AdjustQueryString(sql) : sql);
  std::vector<std::pair<std::string, std::string>> listing;
  for (const TLocField* f : written) {
    command->ParamByName(f->FieldName).Value = parameter_value(*f);
    listing.emplace_back(f->FieldName, f->Value());
    if (f->FieldType == lfList && !f->IsNull()) fLookupLists[f->FieldName].insert(f->Value());
  }
  if (insert || SetNeedXYZCalc) {
    command->ParamByName("NeedXYZCalc").Value = TDbValue::Boolean(true);
    listing.emplace_back("NeedXYZCalc", "True");
  }
  if (!insert) {
    command->ParamByName("BhId").Value = TDbValue::Integer(bhid);
    listing.emplace_back("BhId", std::to_string(bhid));
  }
  try {
    command->Execute();
  } catch (const EDbError& error) {
    // The block goes on with the next borehole.
    std::string message = std::string(error.what()) + "\r\nParameter Values:";
    for (std::size_t i = 0; i < listing.size(); ++i)
      message += "\r\n" + Format_Text("  %2d) %-15.15s Value = %s", static_cast<int>(i), listing[i].first, listing[i].second);
    const std::string caption = std::string("WARNING: ") + (insert ? "INSERTING" : "UPDATING") + " into the Location table.";
    Zardoz_Show_Line(caption);
    for (const auto& line : Split_Text_Lines(message)) Zardoz_Show_Line(line);
    if (ErrorObj) ErrorObj->ReportError(esWarning, caption, message, -1);
  }
}

bool TOVLocation::SaveRecord() {
  convert_coordinates();
  if (DepthMultiplier != 1)
    for (const char* name : {"Elevation", "CollarElevation", "TotalDepth"}) {
      TLocField& f = field(name);
      if (f.Included() && !f.IsNull()) f.SetValue(Format_Text("%g", Stored_Depth(real_or_zero(f.Value()))));
    }
  TLocField& name = field("Name");
  const std::string full_name = name.Value();
  double total_depth = 0, elevation = 0;
  const std::int32_t bhid = dmLoad->GetBhId(first_characters(full_name), total_depth, elevation);
  if (bhid < 0) {
    write_row(true, -1);
    return true;
  }
  switch (fDupDlg.ShowDupDlg(full_name)) {
    case owoSkip:
      fMap.emplace_back(full_name, std::string());
      break;
    case owoCreateNew:
      fMap.emplace_back(full_name, fDupDlg.BhName);
      name.SetValue(fDupDlg.BhName);
      write_row(true, -1);
      break;
    case owoReplace:
      dmLoad->DeleteBh(bhid);
      write_row(true, -1);
      break;
    default:
      write_row(false, bhid);
      break;
  }
  return true;
}

void TOVLocation::SaveBlock(TInputBlock& Block) {
  Walk_Lines(Block, [this](const std::vector<std::string>& line) { return ParseLine(line); });
  for (const auto& [name, values] : fLookupLists)
    dmLoad->UpdateListValues("Location", name, std::vector<std::string>(values.begin(), values.end()));
}

// --- TOVComments -------------------------------------------------------------------------------

TOVComments::TOVComments(TNameMap& Map) : TOVPrimitive(Map, 1, {1}) {}

TOVComments::~TOVComments() {
  try {
    Flush();
  } catch (const EOvError& error) {
    Report_Line_Problem("Write Error", "", true, error.what());
  }
}

void TOVComments::SetBhId(std::int32_t value) {
  Flush();
  TOVPrimitive::SetBhId(value);
  fPendingBhId = value;
}

void TOVComments::ClearBorehole() { dmLoad->UpdateBhComment(fBhId, ""); }

bool TOVComments::ParseLine(const std::vector<std::string>& Values, double /*TotalDepth*/) {
  Value = Values.size() > 1 ? Values[1] : std::string();
  return true;
}

bool TOVComments::SaveRecord() {
  fList.push_back(Value);
  return true;
}

void TOVComments::Flush() {
  if (fPendingBhId > 0 && !fList.empty()) {
    std::string text;
    for (std::size_t i = 0; i < fList.size(); ++i) text += (i ? "\r\n" : "") + fList[i];
    dmLoad->UpdateBhComment(fPendingBhId, Trim_Text(text));
  }
  fList.clear();
}

// --- TOVPenLocation ----------------------------------------------------------------------------

TOVPenLocation::TOVPenLocation(TNameMap& Map, const std::vector<int>& NewMap, TdlgOverwriteOpt& DupDlg,
                               std::int32_t PressureTypeId, double Increment)
    : TypeNameId(PressureTypeId), depth_increment(Increment), fMap(Map), fDupDlg(DupDlg) {
  Set_Field_Map(10, NewMap);
}

bool TOVPenLocation::ParseLine(const std::vector<std::string>& Values) {
  TotalDepth = 0;
  Longitude = 0;
  Latitude = 0;
  std::string name = Field_Text(Values, 0);
  const auto marker = name.find("N=");
  name = marker != std::string::npos ? name.substr(marker + 2) : (name.empty() ? name : name.substr(1));
  name = Trim_Text(name);
  BhName = "N" + std::string(name.size() < 3 ? 3 - name.size() : 0, ' ') + name;
  // No column of the file holds a position (see the report): both stay 0
  // and are not written.
  Longitude = real_or_zero(Field_Text(Values, 8));
  Latitude = real_or_zero(Field_Text(Values, 9));
  Points.clear();
  for (std::size_t i = 3; i < Values.size(); ++i) {
    const double reading = Text_To_Real_Def(Trim_Text(Values[i]), Failed_Conversion_Value);
    Points.push_back(reading);
    if (reading > 0) TotalDepth = static_cast<double>(Points.size() - 1) * depth_increment;
  }
  return true;
}

bool TOVPenLocation::SaveRecord() {
  std::string name = first_characters(BhName);
  double total_depth = 0, elevation = 0;
  const std::int32_t found = dmLoad->GetBhId(name, total_depth, elevation);
  auto position = [&](double value) { return value == 0 ? TDbValue() : TDbValue::Real(value); };
  auto insert = [&] {
    TDbCommand& command = dmLoad->Command(TdmLoad::ckInsertBhx);
    command.ParamByName("Name").Value = TDbValue::Text(first_characters(name));
    command.ParamByName("TotalDepth").Value = TDbValue::Real(Stored_Depth(TotalDepth));
    command.ParamByName("Latitude").Value = position(Latitude);
    command.ParamByName("Longitude").Value = position(Longitude);
    command.Execute();
  };
  if (found < 0) {
    insert();
  } else {
    switch (fDupDlg.ShowDupDlg(BhName)) {
      case owoSkip:
        fMap.emplace_back(BhName, std::string());
        Points.clear();
        return true;
      case owoCreateNew:
        fMap.emplace_back(BhName, fDupDlg.BhName);
        name = first_characters(fDupDlg.BhName);
        insert();
        break;
      case owoReplace:
        dmLoad->DeleteBh(found);
        insert();
        break;
      default: {
        TDbCommand& command = dmLoad->Command(TdmLoad::ckUpdateBhx);
        command.ParamByName("Name").Value = TDbValue::Text(name);
        command.ParamByName("TotalDepth").Value = TDbValue::Real(Stored_Depth(TotalDepth));
        command.ParamByName("Latitude").Value = position(Latitude);
        command.ParamByName("Longitude").Value = position(Longitude);
        command.ParamByName("BhId").Value = TDbValue::Integer(found);
        command.Execute();
        break;
      }
    }
  }
  const std::int32_t bhid = dmLoad->GetBhId(name, total_depth, elevation);
  if (bhid < 0) throw EOvError("Error saving '" + name + "'.");
  for (std::size_t i = 0; i < Points.size(); ++i) {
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
  Walk_Lines(Block, [this](const std::vector<std::string>& line) { return ParseLine(line); });
}
