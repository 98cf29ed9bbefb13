// Handlers that the borehole table pages and the type-table editor attach
// to their datasets, the pick lists of text fields, and the writing of
// read-only coordinate fields.

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/message_boxes.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/dm.h"
#include "database/inclination_convention.h"
#include "database/worm.h"
#include "graphics_tables/raster_functions.h"

namespace {

bool Editing_dm_borehole_events(const TDbQuery& DataSet) {
  return DataSet.State() == TDataSetState::dsEdit || DataSet.State() == TDataSetState::dsInsert;
}

// A table or column name goes into the statement between brackets; one
// that holds a bracket could end the identifier.
std::string Bracketed(const std::string& name) {
  if (name.empty() || name.find_first_of("[]") != std::string::npos)
    throw EOvError("Invalid table or field name \"" + name + "\"");
  return "[" + name + "]";
}

// The program's string lists compare without regard to case.
bool Holds(const std::vector<std::string>& list, const std::string& value) {
  return std::any_of(list.begin(), list.end(),
                     [&](const std::string& item) { return Texts_Equal(item, value, false); });
}

// A field a user fills in on a borehole page: not the row's key (field 0),
// not the borehole it belongs to (PostgreSQL spells it "bhid") and not a
// Boolean, which always holds a value.
bool Typed_Field(const TDbField& field) {
  return field.DataType() != TDbFieldType::ftBoolean && !Texts_Equal(field.FieldName(), "BhId", false);
}

// A row of a borehole page typed in part (depths without their type, say) is
// refused before the database sees it, with the names the page shows for
// what is missing rather than the database's column names. The row stays
// on the page to be completed or deleted.
void Refuse_Incomplete_Row(TDbQuery& DataSet, const Tdm::TColumnCaption& caption) {
  std::vector<std::string> missing;
  for (int i = 1; i < DataSet.FieldCount(); ++i) {
    const TDbField& field = DataSet.Fields(i);
    // A column with a default is given it by the database.
    if (!Typed_Field(field) || !field.Required || !field.IsNull() || !field.DefaultExpression.empty()) continue;
    std::string label = caption ? caption(field.FieldName()) : std::string();
    missing.push_back(label.empty() ? field.FieldName() : label);
  }
  if (missing.empty()) return;
  std::string list;
  for (size_t i = 0; i < missing.size(); ++i)
    list += (i == 0 ? "" : i + 1 == missing.size() ? " and " : ", ") + missing[i];
  throw EOvError("This row cannot be stored without " + list +
                 ". Fill it in, or delete the row (Rows, Delete) if it is not wanted.");
}

}  // namespace

bool Tdm::CancelEmptyRecord(TDbQuery& DataSet, bool untouched_only) {
  int counted = 0;
  bool empty = true;
  for (int i = 1; i < DataSet.FieldCount(); ++i) {
    const TDbField& field = DataSet.Fields(i);
    if (!Typed_Field(field) || (!field.Required && !untouched_only)) continue;
    const bool unchanged =
        field.DefaultExpression.empty() ? field.IsNull() : field.AsString() == field.DefaultExpression;
    if (!unchanged) empty = false;
    if (field.Required) ++counted;
  }
  if (counted == 0 || !empty) return false;
  DataSet.Cancel();
  return true;
}

void Tdm::qFkBeforePost(TDbQuery& DataSet) {
  if (CancelEmptyRecord(DataSet)) throw EZardozAbort();
}

void Tdm::qBeforePost(TDbQuery& DataSet, const TColumnCaption& Caption) {
  if (CancelEmptyRecord(DataSet, true)) throw EZardozAbort();
  Refuse_Incomplete_Row(DataSet, Caption);
  if (DataSet.FindField("BitmapId")) CheckBitmap(DataSet);
  if (Editing_dm_borehole_events(qLocData)) qLocDataBeforePost(qLocData);
  if (const TDbField* bhid = DataSet.FindField("BhId"); bhid && !bhid->IsNull()) {
    std::vector<TDbValue> depths;
    for (const char* name : {"Depth", "Depth1", "Depth2"})
      if (const TDbField* depth = DataSet.FindField(name)) depths.push_back(depth->Value());
    Warn_Depths_Below_Total_Depth(static_cast<int>(bhid->AsInteger()), depths);
  }
  // A borehole waiting for its full computation gets the row's coordinates then.
  if (!qLocNames.Active()) qLocNames.Open();
  if (!qLocNames.IsEmpty() && !qLocNames.FieldByName("NeedXYZCalc").AsBoolean()) SetRowXYZFromSnake(DataSet);
}

// A changed survey makes the borehole's path stale: the database marks the
// borehole itself as the station is stored or removed. The list is not put
// into an edit of the flag as well: its post would find the flag changed
// under it and be refused as someone else's change.
void Tdm::OrientationBeforePost(TDbQuery& DataSet, const TColumnCaption& Caption) {
  if (CancelEmptyRecord(DataSet, true)) throw EZardozAbort();
  Refuse_Incomplete_Row(DataSet, Caption);
  DoScreenCallback();
}

void Tdm::OrientationAfterDelete(TDbQuery&) { DoScreenCallback(); }

void Tdm::Recalculate_Saved_Borehole(int BhId) {
  if (BhId < 0) return;
  const bool current = qLocNames.Active() && !qLocNames.IsEmpty() && qLocNames.FieldByName("BhId").AsInteger() == BhId;
  if (current && qLocNames.State() == TDataSetState::dsEdit) {
    qLocNames.FieldByName("NeedXYZCalc").SetAsBoolean(true);
    PostDataSet(qLocNames);
  } else {
    SetNeedXYZCalc(BhId, true);
  }
  std::unique_ptr<TWorm> worm;
  UpdateXYZValues(BhId, nullptr, worm);
  Zardoz_Close();
  // Cancelled or failed (and said so): the borehole stays marked.
  if (!worm) return;
  // The list and the record read the flag the computation cleared, so that
  // their next save is not taken for a change made by someone else. The
  // list is read again standing on the same borehole, without the moves
  // that would load another one.
  if (current && qLocNames.State() == TDataSetState::dsBrowse && qLocNames.FieldByName("NeedXYZCalc").AsBoolean()) {
    qLocNames.DisableControls();
    LocDataScrolling = false;
    try {
      qLocNames.Close();
      qLocNames.Open();
      qLocNames.Locate("BhId", {TDbValue::Integer(BhId)});
    } catch (...) {
      LocDataScrolling = true;
      qLocNames.EnableControls();
      throw;
    }
    LocDataScrolling = true;
    qLocNames.EnableControls();
  }
  if (qLocData.Active() && qLocData.State() == TDataSetState::dsBrowse && !qLocData.IsEmpty() &&
      qLocData.FieldByName("BhId").AsInteger() == BhId)
    SetLocData(BhId);

  // A path that rises above its collar anywhere down to the total depth
  // climbs, which a geologist rarely means; an inclined path has no
  // records of its own, so the path is looked at every hundredth of its
  // length.
  TWormRec at{};
  worm->Depth_To_XYZ(0, at);
  const double collar = at.z;
  double highest = collar;
  for (int step = 1; step <= 100; ++step) {
    worm->Depth_To_XYZ(worm->TD() * step / 100, at);
    highest = std::max(highest, at.z);
  }
  const bool climbs = highest > collar + 1E-6;
  const auto reported = std::find(fClimbReported.begin(), fClimbReported.end(), BhId);
  if (!climbs) {
    if (reported != fClimbReported.end()) fClimbReported.erase(reported);
  } else if (reported == fClimbReported.end()) {
    fClimbReported.push_back(BhId);
    TMessageRequest warning;
    warning.kind = TMessageKind::Warning;
    warning.title = "Survey";
    warning.text = "The survey of borehole \"" + worm->BhName() + "\" takes the hole up to " +
                   Real_To_Text_Plain(2, highest - collar) + " above its collar.\r\n" +
                   Inclination_Convention_Text(GetInt("General", "OrientationOffset", 0)) +
                   ": check the sign of the inclinations.\r\nThe survey has been saved as typed.";
    Show_Message_Request(warning);
  }
  DoScreenCallback();
}

void Tdm::Warn_Depths_Below_Total_Depth(int BhId, const std::vector<TDbValue>& Depths) {
  double deepest = 0;
  bool found = false;
  for (const TDbValue& depth : Depths)
    if (!depth.IsNull() && (!found || depth.AsFloat() > deepest)) {
      deepest = depth.AsFloat();
      found = true;
    }
  if (!found || BhId < 0) return;
  auto collar = New_Query("SELECT [Name], [TotalDepth] FROM [Location] WHERE [BhId] = :BhId");
  collar->ParamByName("BhId").Value = TDbValue::Integer(BhId);
  collar->Open();
  if (collar->Eof() || collar->Fields(1).IsNull()) return;
  const double total = collar->Fields(1).AsFloat();
  if (total <= 0 || deepest <= total + 1E-6) return;
  TMessageRequest warning;
  warning.kind = TMessageKind::Warning;
  warning.title = "Depth";
  warning.text = "The depth " + Real_To_Text_Plain(2, deepest) + " is below the total depth of borehole \"" +
                 collar->Fields(0).AsString() + "\" (" + Real_To_Text_Plain(2, total) +
                 ").\r\nThe row has been saved; its coordinates continue the path below the total depth.";
  Show_Message_Request(warning);
}

void Tdm::StratigraphyBeforeDelete(TDbQuery& DataSet) {
  ADOConnection1.Execute(Adjusted("DELETE FROM [Stratigraphy] WHERE [StratId]=:StratId"),
                         {{"StratId", TDbValue::Integer(DataSet.FieldByName("StratId").AsInteger())}});
  throw EZardozAbort();
}

// Header and Footer are the pixel rows of the image at Depth1 and Depth2;
// the adjusted depths are those of the image's first and last rows.
void Tdm::CheckBitmap(TDbQuery& DataSet) {
  std::string m;
  bool ok = true;
  TDbField& depth1 = DataSet.FieldByName("Depth1");
  TDbField& depth2 = DataSet.FieldByName("Depth2");
  if (std::fabs(depth2.AsFloat() - depth1.AsFloat()) < 1E-6) {
    m += "Bitmap interval has no thickness.\r\n";
    ok = false;
  }
  if (depth2.AsFloat() < depth1.AsFloat()) {
    m += "Bitmap depths are reversed, depths were switched.\r\n";
    const TDbValue top = depth1.Value();
    depth1.SetValue(depth2.Value());
    depth2.SetValue(top);
  }
  // Names written on other systems may separate folders with "\".
  std::string name = DataSet.FieldByName("Filename").AsString();
  std::replace(name.begin(), name.end(), '\\', '/');
  const std::string path = Trim_Text(Current_Project_Folder() + "/" + name);
  std::error_code error;
  if (std::filesystem::is_regular_file(path, error)) {
    std::int32_t w = 0, h = 0;
    if (!Get_Graphic_File_Size(path, w, h)) {
      // Without the image's size nothing else can be completed.
      m += "Bitmap format not recognized.\r\n";
      ok = false;
    } else {
      TDbField& footer = DataSet.FieldByName("Footer");
      if (footer.AsInteger() == -1 || footer.AsInteger() == 0) footer.SetAsInteger(h);
      const double rows = static_cast<double>(footer.AsInteger() - DataSet.FieldByName("Header").AsInteger());
      if (rows == 0) {
        m += "Bitmap header and footer are the same row.\r\n";
        ok = false;
      } else {
        const double scale = std::fabs(depth2.AsFloat() - depth1.AsFloat()) / rows;
        DataSet.FieldByName("Depth1Adj")
            .SetAsFloat(depth1.AsFloat() - static_cast<double>(DataSet.FieldByName("Header").AsInteger()) * scale);
        DataSet.FieldByName("Depth2Adj")
            .SetAsFloat(depth2.AsFloat() + static_cast<double>(h - footer.AsInteger()) * scale);
      }
      DataSet.FieldByName("BitmapWidth").SetAsInteger(w);
      DataSet.FieldByName("BitmapHeight").SetAsInteger(h);
    }
  } else {
    m += "Bitmap \"File Name\" is bad. (" + path + ")\r\n";
    ok = false;
  }
  DataSet.FieldByName("DataOk").SetAsBoolean(ok);
  if (m.empty()) return;
  TMessageRequest warning;
  warning.kind = TMessageKind::Warning;
  warning.title = "Warning";
  warning.text = m;
  Show_Message_Request(warning);
}

void Tdm::SetReadOnlyFieldValue(TDbField& Field, const TDbValue& Value) {
  Field.ReadOnly = false;
  Field.SetValue(Value);
  Field.ReadOnly = true;
}

void Tdm::SetReadOnlyFieldValue(TField& Field, const TDbValue& Value) {
  Field.ReadOnly = false;
  Field.SetValue(Value);
  Field.ReadOnly = true;
}

void Tdm::ClearEndXYZ(TDbQuery& DataSet, int End) {
  const std::string suffix = End == 1 ? "1" : "2";
  for (const char* axis : {"X", "Y", "Z"}) SetReadOnlyFieldValue(DataSet.FieldByName(axis + suffix), TDbValue());
}

// --- Pick lists ------------------------------------------------------------------------------

void Tdm::FillComboList(const std::string& TableName, const std::string& FieldName, std::vector<std::string>& List,
                        bool IncSavedOnly) {
  qLookupList.Close();
  qLookupList.ParamByName("tblname").Value = TDbValue::Text(TableName);
  qLookupList.ParamByName("fldname").Value = TDbValue::Text(FieldName);
  qLookupList.Open();
  List.clear();
  for (; !qLookupList.Eof(); qLookupList.Next()) List.push_back(qLookupList.Fields(0).AsString());
  qLookupList.Close();
  if (IncSavedOnly) return;
  auto query = New_Query("SELECT DISTINCT " + Bracketed(FieldName) + " FROM " + Bracketed(TableName),
                         TDbCursorType::ForwardOnly);
  query->Open();
  for (; !query->Eof(); query->Next()) {
    const std::string value = Trim_Text(query->Fields(0).AsString());
    if (!value.empty() && !Holds(List, value)) List.push_back(value);
  }
}

void Tdm::UpdateComboList(const std::string& TableName, const std::string& FieldName,
                          const std::vector<std::string>* List) {
  if (!List) return;
  for (TDbQuery* command : {&qInsertLookupListItem, &qDeleteLookupListItem}) {
    command->ParamByName("TableName").Value = TDbValue::Text(TableName);
    command->ParamByName("FieldName").Value = TDbValue::Text(FieldName);
  }
  std::vector<std::string> stored;
  FillComboList(TableName, FieldName, stored, true);
  for (const std::string& value : stored) {
    const std::string trimmed = Trim_Text(value);
    if (Holds(*List, value) || trimmed.empty()) continue;
    qDeleteLookupListItem.ParamByName("ListValue").Value = TDbValue::Text(trimmed);
    qDeleteLookupListItem.ExecSQL();
  }
  for (const std::string& value : *List) {
    const std::string trimmed = Trim_Text(value);
    if (Holds(stored, value) || trimmed.empty()) continue;
    qInsertLookupListItem.ParamByName("ListValue").Value = TDbValue::Text(trimmed);
    qInsertLookupListItem.ExecSQL();
  }
}
