// The borehole list (qLocNames) and the borehole record (qLocData): their
// sort order, the creation of a borehole through both, the checks of a
// record before it is stored, and the look-ups of one borehole's values.

#include <algorithm>

#include "coords/coordinate_converter.h"
#include "core/db/db_error.h"
#include "core/drawing_attributes.h"
#include "core/message_boxes.h"
#include "core/run_messages.h"
#include "core/service_slots.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/dm.h"

namespace {

const char* const Default_Names_Sql = "SELECT [BhId], [Name], [Enabled], [NeedXYZCalc] FROM [Location] ";

bool Editing_dm_locations(const TDbQuery& DataSet) {
  return DataSet.State() == TDataSetState::dsEdit || DataSet.State() == TDataSetState::dsInsert;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> items;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    items.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return items;
    start = end + 1;
  }
}

bool Has_Bracket(const std::string& name) { return name.find_first_of("[]") != std::string::npos; }

}  // namespace

// --- Attaching -------------------------------------------------------------------------------

void Tdm::Attach_Dataset_Handlers() {
  qLocNames.BeforeOpen = [this](TDbQuery& q) { qLocNamesBeforeOpen(q); };
  qLocNames.BeforeInsert = [this](TDbQuery& q) { qLocNamesBeforeInsert(q); };
  qLocNames.OnNewRecord = [this](TDbQuery& q) { qLocNamesNewRecord(q); };
  qLocNames.AfterInsert = [this](TDbQuery& q) { qLocNamesAfterInsert(q); };
  qLocNames.BeforePost = [this](TDbQuery& q) { qLocNamesBeforePost(q); };
  qLocNames.AfterPost = [this](TDbQuery& q) { qLocNamesAfterPost(q); };
  qLocNames.BeforeScroll = [this](TDbQuery& q) { qLocNamesBeforeScroll(q); };
  qLocNames.AfterScroll = [this](TDbQuery& q) { qLocNamesAfterScroll(q); };
  qLocData.OnNewRecord = [this](TDbQuery& q) { qLocDataNewRecord(q); };
  qLocData.AfterInsert = [this](TDbQuery& q) { qLocDataAfterInsert(q); };
  qLocData.AfterOpen = [this](TDbQuery& q) { qLocDataAfterOpen(q); };
  qLocData.BeforePost = [this](TDbQuery& q) { qLocDataBeforePost(q); };
  qLocData.AfterCancel = [this](TDbQuery& q) { qLocDataAfterCancel(q); };

  struct TNames {
    TDbQuery* Names;
    void (Tdm::*BeforePost)(TDbQuery&);
    void (Tdm::*BeforeDelete)(TDbQuery&);
  };
  const TNames names[] = {
      {&qIntervalNames, &Tdm::qIntervalNamesBeforePost, &Tdm::qIntervalNamesBeforeDelete},
      {&qTmIntervalNames, &Tdm::qTmIntervalNamesBeforePost, &Tdm::qTmIntervalNamesBeforeDelete},
      {&qITextNames, &Tdm::qITextNamesBeforePost, &Tdm::qITextNamesBeforeDelete},
      {&qPointNames, &Tdm::qPointNamesBeforePost, &Tdm::qPointNamesBeforeDelete},
      {&qPTextNames, &Tdm::qPTextNamesBeforePost, &Tdm::qPTextNamesBeforeDelete},
  };
  for (const TNames& n : names) {
    n.Names->AfterOpen = [this](TDbQuery& q) { NamesAfterOpen(q); };
    n.Names->AfterInsert = [this](TDbQuery& q) { NamesAfterInsert(q); };
    n.Names->BeforePost = [this, f = n.BeforePost](TDbQuery& q) { (this->*f)(q); };
    n.Names->BeforeDelete = [this, f = n.BeforeDelete](TDbQuery& q) { (this->*f)(q); };
  }
}

// --- Look-ups -------------------------------------------------------------------------------

std::unique_ptr<TDbQuery> Tdm::New_Query(const std::string& sql, TDbCursorType Cursor) {
  auto query = std::make_unique<TDbQuery>(ADOConnection1);
  query->SetCursorType(Cursor);
  query->SetSQL(Adjusted(sql));
  return query;
}

void Tdm::SetLocData(int BhId) {
  qLocData.Close();
  qLocData.ParamByName("BhId").Value = TDbValue::Integer(BhId);
  DisableLocDataControls();
  try {
    qLocData.Open();
  } catch (...) {
    EnableLocDataControls();
    throw;
  }
  EnableLocDataControls();
}

void Tdm::SetLocCollar(int BhId) {
  qLocCollar.Close();
  qLocCollar.ParamByName("BhId").Value = TDbValue::Integer(BhId);
  qLocCollar.Open();
}

std::string Tdm::GetBhName(int BhId) {
  qGetBhName.Close();
  qGetBhName.ParamByName("BhId").Value = TDbValue::Integer(BhId);
  qGetBhName.Open();
  const std::string name = qGetBhName.IsEmpty() ? std::string() : qGetBhName.Fields(0).AsString();
  qGetBhName.Close();
  return name;
}

int Tdm::GetBoreholeByName(const std::string& BhName) {
  auto query = New_Query("SELECT [BhId] FROM [Location] WHERE [Name]= :BhName");
  query->ParamByName("BhName").Value = TDbValue::Text(BhName);
  query->Open();
  return query->IsEmpty() ? -1 : static_cast<int>(query->Fields(0).AsInteger());
}

double Tdm::GetBhStickup(int BhId) {
  auto query = New_Query("SELECT ([CollarElevation] - [Elevation]) as stickup FROM [Location] WHERE [BhId]= :BhId");
  query->ParamByName("BhId").Value = TDbValue::Integer(BhId);
  query->Open();
  return query->IsEmpty() ? 0.0 : query->Fields(0).AsFloat();
}

std::string Tdm::GetBoreholeTitle(int BhId, const std::string& lst) {
  std::string columns = "[Name]";
  if (!lst.empty()) {
    // The names are used exactly as they stand between the commas; only a
    // bracket, which would end the identifier, is refused.
    if (Has_Bracket(lst)) throw EOvError("Invalid column list \"" + lst + "\"");
    columns.clear();
    for (const std::string& name : Split(lst, ',')) columns += (columns.empty() ? "[" : ",[") + name + "]";
  }
  auto query = New_Query("SELECT " + columns + " FROM [Location] WHERE [BhId]= :BhId");
  query->ParamByName("BhId").Value = TDbValue::Integer(BhId);
  query->Open();
  std::string title;
  if (query->IsEmpty()) return title;
  for (int i = 0; i < query->FieldCount(); ++i) title = Trim_Text(title + " " + query->Fields(i).AsString());
  return title;
}

// --- The list ------------------------------------------------------------------------------

// The list is ordered by the project's setting Location_Sort_Fields (a comma
// list of Location columns; empty means Name). The SQL text is rebuilt only
// when the setting differs from its ORDER BY clause, ignoring quotes, DESC
// and case. Booleans are stored as 1 and 0 on both providers, so Enabled
// sorts descending to put enabled boreholes first.
void Tdm::qLocNamesBeforeOpen(TDbQuery& DataSet) {
  if (!LocDataScrolling) return;
  std::string setting = GetProjInfoVal("General", "Location_Sort_Fields", "");
  if (setting.empty()) setting = "Name";
  if (Has_Bracket(setting)) {
    Zardoz_Log_Line("The borehole sort order \"" + setting + "\" is not a list of column names; sorting by Name.");
    setting = "Name";
  }
  const std::string sql = DataSet.SQL();
  const size_t at = Upper_Case(sql).find("ORDER BY");
  if (at == std::string::npos || at == 0) {
    DataSet.SetSQL(Adjusted(std::string(Default_Names_Sql) + "ORDER BY [Name]"));
    return;
  }
  std::string clause = sql.substr(std::min(at + 9, sql.size()), 200);
  for (char quote : fPvrSupp->IdentChars) clause.erase(std::remove(clause.begin(), clause.end(), quote), clause.end());
  clause = Remove_Ignoring_Case(clause, " DESC");
  if (Texts_Equal(clause, Remove_Ignoring_Case(setting, " DESC"), false)) return;
  std::string text = std::string(Default_Names_Sql) + "ORDER BY ";
  for (const std::string& name : Split(setting, ','))
    text += Texts_Equal(name, "Enabled", false) ? "[" + name + "] DESC," : "[" + name + "],";
  text.pop_back();
  DataSet.SetSQL(Adjusted(text));
}

namespace {
// The question is the window's units-only wizard; a script gives its own answer.
[[maybe_unused]] const bool project_units_question_slot =
    Register_Window_Slot("Project_Units_Question", [] { return dm && dm->OnAskProjectUnits; });
}  // namespace

// The project's Z units and coordinate type must be known before a
// borehole is written.
void Tdm::qLocNamesBeforeInsert(TDbQuery&) { Ask_Project_Units(true); }

void Tdm::qLocNamesNewRecord(TDbQuery& DataSet) {
  InsertingANameRecord = true;
  DataSet.FieldByName("Enabled").SetAsBoolean(true);
  DataSet.FieldByName("NeedXYZCalc").SetAsBoolean(true);
}

void Tdm::qLocNamesAfterInsert(TDbQuery&) {
  InsertingANameRecord = false;
  if (!qLocData.Active()) qLocData.Open();
  qLocData.Insert();
}

void Tdm::Value_Required(const std::string& Caption, const std::string& Where) {
  TMessageRequest request;
  request.kind = TMessageKind::Warning;
  request.title = "Value required";
  request.text = Caption + " must have a value.\r\n(Press \"Esc\" in the " + Where + " to Cancel)";
  Show_Message_Request(request);
}

// A new list row is not stored itself: its name and Enabled go into the
// record's new row, which is stored with every other column; the list then
// drops its insertion and re-opens on the new borehole (after-scroll).
void Tdm::qLocNamesBeforePost(TDbQuery& DataSet) {
  const TDbField& name = DataSet.FieldByName("Name");
  if (name.IsNull() || name.AsString().empty()) {
    Value_Required("Borehole Name", "Borehole Name field");
    throw EZardozAbort();
  }
  if (DataSet.State() != TDataSetState::dsInsert) {
    DisableLocDataControls();
    try {
      if (Editing_dm_locations(qLocData)) PostDataSet(qLocData);
    } catch (...) {
      EnableLocDataControls();
      throw;
    }
    EnableLocDataControls();
    return;
  }
  if (!qLocData.Active()) qLocData.Open();
  if (!Editing_dm_locations(qLocData)) qLocData.Insert();
  qLocData.FieldByName("Name").SetValue(name.Value());
  qLocData.FieldByName("Enabled").SetValue(DataSet.FieldByName("Enabled").Value());
  DisableLocDataControls();
  try {
    try {
      PostDataSet(qLocData);
    } catch (const EZardozAbort&) {
      throw;  // a failed check: both rows stay open for the user to complete
    } catch (const std::exception& error) {
      Report_Run_Information(error.what());
      throw EZardozAbort();
    }
    _bhid = static_cast<int>(qLocData.FieldByName("BhId").AsInteger());
    DataSet.Cancel();
  } catch (...) {
    EnableLocDataControls();
    throw;
  }
  EnableLocDataControls();
  throw EZardozAbort();
}

void Tdm::qLocNamesAfterPost(TDbQuery&) { EnableLocDataControls(); }

// Moving to another borehole saves pending edits of the list and the record.
void Tdm::qLocNamesBeforeScroll(TDbQuery& DataSet) {
  if (DataSet.State() == TDataSetState::dsEdit) PostDataSet(DataSet);
  if (qLocData.State() == TDataSetState::dsEdit) PostDataSet(qLocData);
}

void Tdm::qLocNamesAfterScroll(TDbQuery& DataSet) {
  if (DataSet.State() != TDataSetState::dsBrowse || !LocDataScrolling) return;
  if (_bhid > 0) {
    // A borehole was just created: the list re-opens so that it stands in
    // its sorted place, and becomes current.
    LocDataScrolling = false;
    DataSet.DisableControls();
    try {
      DataSet.Close();
      DataSet.Open();
      DataSet.Locate("BhId", {TDbValue::Integer(_bhid)});
    } catch (...) {
      _bhid = -1;
      DataSet.EnableControls();
      LocDataScrolling = true;
      throw;
    }
    _bhid = -1;
    DataSet.EnableControls();
    LocDataScrolling = true;
  }
  SetLocData(current_log());
}

// --- The record ---------------------------------------------------------------------------

void Tdm::qLocDataNewRecord(TDbQuery& DataSet) {
  DataSet.FieldByName("Enabled").SetAsBoolean(true);
  DataSet.FieldByName("NeedXYZCalc").SetAsBoolean(true);
  DataSet.FieldByName("SymbolTypeId").SetAsInteger(14);
  DataSet.FieldByName("Color").SetAsInteger(0);
  DataSet.FieldByName("GEIcon").SetAsInteger(1);
  DataSet.FieldByName("Orientation").SetAsInteger(1);
  DataSet.FieldByName("spc_zone").SetAsInteger(Default_SPC_Zone);
  DataSet.FieldByName("utm_datum").SetAsInteger(Default_Datum);
  DataSet.FieldByName("utm_zone").SetAsInteger(Default_UTM_Zone);
  DataSet.FieldByName("pls_meridian").SetAsInteger(Default_PLS_Meridian);
  DataSet.FieldByName("pls_range").SetAsInteger(Default_PLS_Range);
  DataSet.FieldByName("pls_township").SetAsInteger(Default_PLS_Township);
  DataSet.FieldByName("pls_section").SetAsInteger(Default_PLS_Section);
  for (const char* unit : {"spc_unit", "lcs_unit", "utm_unit"}) DataSet.FieldByName(unit).SetAsInteger(1);
}

void Tdm::qLocDataAfterInsert(TDbQuery&) { DoScreenCallback(); }

void Tdm::qLocDataAfterOpen(TDbQuery& DataSet) {
  DataSet.DisableControls();
  for (int i = 0; i < DataSet.FieldCount(); ++i) {
    TDbField& field = DataSet.Fields(i);
    if (field.DataType() != TDbFieldType::ftFloat && field.DataType() != TDbFieldType::ftBCD) continue;
    field.DisplayFormat = Float_Display_Format;
    field.EditFormat = Float_Edit_Format;
  }
  DataSet.EnableControls();
}

void Tdm::qLocDataBeforePost(TDbQuery& DataSet) {
  const std::pair<const char*, const char*> required[] = {{"Name", "Borehole Name"},
                                                          {"Easting", "Easting"},
                                                          {"Northing", "Northing"},
                                                          {"Elevation", "Borehole Elevation"},
                                                          {"TotalDepth", "Borehole Total Depth"}};
  for (const auto& [field, caption] : required) {
    if (!DataSet.FieldByName(field).IsNull()) continue;
    Value_Required(caption, "data field");
    throw EZardozAbort();
  }
  // A borehole is found by its name (imports, scripts, selections), so a
  // second borehole of that name, ignoring case as the copy's names do,
  // would take the other's data: a new borehole or a rename to a name in
  // use is refused. A name that is not changed is not checked, so that a
  // project that holds such a pair already can still be edited.
  const std::string name = DataSet.FieldByName("Name").AsString();
  const TDbField& id = DataSet.FieldByName("BhId");
  const TDbValue bh = TDbValue::Integer(id.IsNull() ? -1 : id.AsInteger());
  auto stored = New_Query("SELECT [Name] FROM [Location] WHERE [BhId] = :BhId");
  stored->ParamByName("BhId").Value = bh;
  stored->Open();
  const bool renamed = stored->Eof() || stored->Fields(0).AsString() != name;
  stored->Close();
  if (renamed) {
    // Upper() on the column would read every borehole for each one posted,
    // which makes an import of many boreholes quadratic. The project file's
    // NOCASE comparison folds case exactly as its Upper() does (ASCII
    // letters) and lets the name index find the match; the server keeps the
    // Upper() form, since its case-blind collation folds more than Upper().
    const char* const name_match = fPvrSupp->ProviderType() == ptAccess ? "[Name] = :Name COLLATE NOCASE"
                                                                        : "Upper([Name]) = Upper(:Name)";
    auto same =
        New_Query(std::string("SELECT Count(*) FROM [Location] WHERE ") + name_match + " AND [BhId] <> :BhId");
    same->ParamByName("Name").Value = TDbValue::Text(name);
    same->ParamByName("BhId").Value = bh;
    same->Open();
    if (!same->Eof() && same->Fields(0).AsInteger() > 0) {
      TMessageRequest request;
      request.kind = TMessageKind::Warning;
      request.title = "Borehole Name";
      request.text = "A borehole named \"" + name + "\" already exists.\r\nBorehole names must differ.";
      Show_Message_Request(request);
      throw EZardozAbort();
    }
  }
  TDbField& collar = DataSet.FieldByName("CollarElevation");
  if (collar.IsNull()) collar.SetValue(DataSet.FieldByName("Elevation").Value());
}

void Tdm::qLocDataAfterCancel(TDbQuery&) {
  if (qLocNames.State() == TDataSetState::dsEdit) qLocNames.Cancel();
}
