// The Borehole Manager's operations on whole boreholes: new, erase, erase
// the disabled ones, duplicate, find, statistics, edit as datasheet, the
// computed XYZ columns, symbols from a status field and the entries that
// hand over to other parts of the program.

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>

#include "borehole_manager/borehole_operations.h"
#include "borehole_manager/ui/bm_frame.h"
#include "borehole_manager/ui/location_page.h"
#include "borehole_manager/ui/table_page.h"
#include "commands/command_execution.h"
#include "commands/command_run.h"
#include "commands/command_services.h"
#include "core/file_utilities.h"
#include "core/html_message.h"
#include "core/message_boxes.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/global_obj.h"
#include "database_tools/ui/borehole_selector.h"
#include "database_tools/ui/db_grid_model.h"
#include "import_export/las/las_import_service.h"
#include "import_export/loader/load_dm.h"
#include "platform/text_lines.h"

namespace {

bool inserting(const TDbQuery& data) { return data.State() == TDataSetState::dsInsert; }

// The question with OK and Cancel; true only for OK.
bool Confirm_Ok(const std::string& title, const std::string& text) {
  TMessageRequest request;
  request.kind = TMessageKind::Question;
  request.title = title;
  request.text = text;
  request.with_cancel = true;
  request.default_answer = TMessageAnswer::Ok;
  return Show_Message_Request(request) == TMessageAnswer::Ok;
}

// The wait cursor for the life of the object.
struct TWaitCursor {
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

}  // namespace

// --- New borehole -------------------------------------------------------------------------

void TBM::btnNewLogClick(bool FromSender) {
  // The page first: changing pages posts pending edits, which would post
  // the new row before anything is entered.
  Show_Location_Page(false);
  if (FromSender) {
    try {
      Post_Pending();
    } catch (const EZardozAbort&) {
      // A new borehole still being entered that cannot be stored yet (its
      // reason has been shown) stays for the user to complete. One that was
      // stored ends its entry this way too, and the next one begins.
      if (inserting(dm->qLocNames) || inserting(dm->qLocData)) return;
      RefreshNames();
      Sync_Current();
    }
    if (!dm->qLocNames.Active()) dm->qLocNames.Open();
    try {
      dm->qLocNames.Insert();
    } catch (const EZardozAbort&) {
      // The project units were asked for and the user cancelled.
      return;
    }
  }
  Location_Page->Load();
  if (QLineEdit* name = Location_Page->Editor("Name")) {
    name->setFocus();
    name->selectAll();
  }
}

void TBM::Complete_New_Borehole() {
  if (!dm || !dm->Connected() || !inserting(dm->qLocNames) || !inserting(dm->qLocData)) return;
  for (const char* field : {"Name", "Easting", "Northing", "Elevation", "TotalDepth"}) {
    const TDbField& value = dm->qLocData.FieldByName(field);
    if (value.IsNull() || value.AsString().empty()) return;
  }
  try {
    dm->PostDataSet(dm->qLocNames);
  } catch (const EZardozAbort&) {
    // The names list ends a stored insert this way too; whether the row
    // went in shows in its state below.
  }
  if (inserting(dm->qLocNames)) return;
  RefreshNames();
  Sync_Current();
}

// --- Erase ----------------------------------------------------------------------------------

void TBM::DeleteBhLog() {
  if (inserting(dm->qLocNames) || inserting(dm->qLocData)) {
    Cancel_Pending();
    Sync_Current();
    return;
  }
  Post_Pending();
  if (!dm->qLocNames.Active() || dm->qLocNames.IsEmpty()) return;
  const std::string name = dm->qLocNames.FieldByName("Name").AsString();
  if (name.empty()) return;
  const int id = static_cast<int>(dm->qLocNames.FieldByName("BhId").AsInteger());
  if (!Confirm_Ok("Delete Borehole",
                  "Delete all the information for \"" + name + "\"?\rThe data is not recoverable."))
    return;
  try {
    TLoadModuleScope loader;
    loader->DeleteBh(id);
  } catch (const std::exception& error) {
    ShowError("Error", "Could not delete the borehole \"" + name + "\"\r" + error.what());
  }
  RefreshDatabaseExecute();
}

void TBM::DeleteBhLogs() {
  // Every pending edit, not only the list's: an edit of a borehole that
  // goes would otherwise be posted after its row is gone.
  Post_Pending();
  if (!Confirm_Ok("Delete Boreholes",
                  "Delete all the information for every disabled borehole?\r\nThe data is not recoverable."))
    return;
  Zardoz_Show_Line("Deleting disabled boreholes...");
  try {
    TWaitCursor wait;
    const std::vector<int> ids = Disabled_Borehole_Ids(dm->ADOConnection1);
    // Each borehole goes in its own transaction: an error stops the loop
    // and what was deleted before it stays deleted.
    TLoadModuleScope loader;
    for (size_t i = 0; i < ids.size(); ++i) {
      loader->DeleteBh(ids[i]);
      Zardoz_Progress(static_cast<double>(i + 1), static_cast<double>(ids.size()));
    }
  } catch (...) {
    RefreshDatabaseExecute();
    throw;
  }
  RefreshDatabaseExecute();
}

// --- Duplicate and find ---------------------------------------------------------------------

void TBM::pmiDupLog_Execute() {
  // The copy is made from the stored rows: what is still being edited is
  // stored first, so that the copy has it as well.
  Post_Pending();
  if (!dm->qLocNames.Active()) dm->qLocNames.Open();
  int new_id = -1;
  if (!dm->qLocNames.IsEmpty()) {
    const std::string name = dm->qLocNames.FieldByName("Name").AsString();
    try {
      TLoadModuleScope loader;
      std::int32_t copy = -1;
      loader->DupBh(static_cast<std::int32_t>(dm->qLocNames.FieldByName("BhId").AsInteger()), copy);
      new_id = copy;
      // A borehole that is gone from the database by now has nothing to copy.
      if (copy < 0) ShowError("Error", "Could not duplicate the borehole \"" + name + "\"\rIt is no longer in the database.");
    } catch (const std::exception& error) {
      ShowError("Error", "Could not duplicate the borehole \"" + name + "\"\r" + error.what());
    }
  }
  RefreshDatabaseExecute();
  // A copy that is not there (also after an error) leaves the list on its first row.
  dm->GoToBorehole(new_id);
  Sync_Current();
}

void TBM::pmiFindLogClick() {
  TSelectBHFrm dialog(this);
  dialog.setModal(true);
  dialog.cbHideDisabled->setChecked(pmiHideDisabled->isChecked());
  dialog.DblClickCallback = [this](int id) {
    Post_Pending();
    dm->GoToBorehole(id);
    Sync_Current();
    Refresh_Active_Page();
  };
  dialog.exec();
}

// --- Reports --------------------------------------------------------------------------------

void TBM::Statistics_Execute() {
  const std::string folder = Current_Project_Folder();
  if (folder.empty()) {
    ShowError("Error", "No project folder is open.");
    return;
  }
  Post_Pending();
  const std::string file = Write_Statistics_File(folder, dm->Statistics());
  if (const auto& open = Command_Services().Open_Document)
    open(file);
  else
    Open_Document(file);
}

// --- Editing --------------------------------------------------------------------------------

void TBM::EditData_Execute() {
  Post_Pending();
  if (auto* page = qobject_cast<TDbBob*>(Data_Page_Control->currentWidget())) {
    page->cmdEditDatasheetExecute();
    Refresh_Active_Page();
    return;
  }
  // The locations go to the Utilities datasheet through the same entry as the
  // Transfer menu's item: its options form, and the datasheet it fills.
  if (Data_Page_Control->currentWidget() == Location_Page) ExecuteCommand(bm_loc_2_tv_command, nullptr, false);
}

void TBM::ShowXYZValues_Execute() {
  fShowXYZValues = !fShowXYZValues;
  Refresh_Active_Page();
  Apply_XYZ_Columns();  // the pages not shown keep the rule too
}

void TBM::Apply_XYZ_Columns() {
  for (int i = 0; i < Data_Page_Control->count(); ++i)
    if (auto* page = qobject_cast<TAbstractDbBob*>(Data_Page_Control->widget(i))) Apply_XYZ_Columns(*page);
}

void TBM::Apply_XYZ_Columns(TAbstractDbBob& page) {
  const auto& columns = page.Model().Columns();
  for (size_t c = 0; c < columns.size(); ++c)
    if (Is_Computed_Position_Name(columns[c].FieldName))
      page.Grid->setColumnHidden(static_cast<int>(c), !fShowXYZValues);
}

void TBM::UpdateSymbolStatus(const std::string& StatusField, bool UseDefault, int Which, int DefaultSymbol,
                             int DefaultColor) {
  Post_Pending();
  const std::string current = GetVarString("GENERAL", "BOREHOLE_NAME", "");
  const int id = dm->current_log();
  int changed = 0;
  const auto reload = [&] {
    // The record is read again so that the page shows the new symbol.
    dm->SetLocData(id);
    Location_Page->Load();
  };
  TSymbolStatusRefusal refusal = TSymbolStatusRefusal::None;
  try {
    refusal = Update_Symbol_Status(dm->ADOConnection1, StatusField, UseDefault, static_cast<TStatusBoreholes>(Which),
                                   symbol_rec{DefaultSymbol, DefaultColor}, current, changed);
  } catch (...) {
    reload();
    throw;
  }
  reload();
  switch (refusal) {
    case TSymbolStatusRefusal::No_Field:
      ShowError("Error", "No Field to base the update on was specified.");
      break;
    case TSymbolStatusRefusal::Unknown_Field:
      Html_Error("The Field '<i>" + Trim_Text(StatusField) + "</i>' was not found.");
      break;
    case TSymbolStatusRefusal::None:
      break;
  }
}

// --- Hand-overs to other parts --------------------------------------------------------------

namespace {

// The project's units (asked for when not set) and the well identifiers,
// before a LAS import; false when the user cancelled the units.
bool Prepare_LAS_Import(TBM& frame) {
  try {
    dm->qLocNamesBeforeInsert(dm->qLocNames);
  } catch (const EZardozAbort&) {
    return false;
  }
  if (Ensure_Well_Identifier_Fields(dm->ADOConnection1)) frame.RefreshDatabaseExecute();
  frame.Show_Location_Page(false);
  return true;
}

int Orientation_Offset() { return dm->GetInt("General", "OrientationOffset", 0); }

void Compute_Needed_XYZ() {
  if (!dm->CalculateXYZValues(true, false, dttUnknown)) Zardoz_Warning("Calculation of XYZ Values was canceled.");
}

}  // namespace

void TBM::ImportLASFiles() { Import_LAS_File(true); }

void TBM::Import_LAS_File(bool FromProjectManager) {
  ILasImportService* service = Las_Import_Service();
  if (!service) {
    Zardoz_Error(Not_Available_Text("The LAS import"));
    return;
  }
  Post_Pending();
  if (!Prepare_LAS_Import(*this)) return;
  TLasFileImport settings;
  if (FromProjectManager) settings.InputFile = GetVarFileName("LAS_IMPORTER", "INPUT_FILE", "");
  settings.CurrentIncl = settings.ConvertIncl = Orientation_Offset();
  if (!service->Import_File(settings, this)) return;
  Compute_Needed_XYZ();
  RefreshDatabaseExecute();
}

void TBM::ImportBulkLASFiles() {
  ILasImportService* service = Las_Import_Service();
  if (!service) {
    Zardoz_Error(Not_Available_Text("The LAS bulk import"));
    return;
  }
  Post_Pending();
  if (!Prepare_LAS_Import(*this)) return;
  TLasBulkImport settings;
  settings.LasDir = Current_Project_Folder();
  settings.CurrInclin = Orientation_Offset();
  settings.NameMap = GetVarInt("LAS_IMPORTER", "NAMEMAP", 0);
  settings.ImportOrientation = GetVarBool("LAS_IMPORTER", "IMPORTSURVEY", false);
  settings.Bearing = GetVarString("LAS_IMPORTER", "BEARING", "BEARING");
  settings.Inclination = GetVarString("LAS_IMPORTER", "INCLINATION", "INCLINATION");
  settings.NewInclin = GetVarInt("LAS_IMPORTER", "INCLOFFSET", settings.CurrInclin);
  if (!service->Import_Bulk(settings, dm->ADOConnection1, this)) return;
  RefreshDatabaseExecute();
  Compute_Needed_XYZ();
  SetVarInt("LAS_IMPORTER", "NAMEMAP", settings.NameMap);
  SetVarBool("LAS_IMPORTER", "IMPORTSURVEY", settings.ImportOrientation);
  SetVarString("LAS_IMPORTER", "BEARING", settings.Bearing);
  SetVarString("LAS_IMPORTER", "INCLINATION", settings.Inclination);
  SetVarInt("LAS_IMPORTER", "INCLOFFSET", settings.NewInclin);
  RefreshDatabaseExecute();
}

void TBM::CreateEmptyDB_Execute() {
  bool can_close = true;
  FormCloseQuery(can_close);
  if (!can_close) return;
  if (!GlobalObj) {
    Zardoz_Error(Not_Available_Text("The current-project module"));
    return;
  }
  GlobalObj->CreateNewProject();
}
