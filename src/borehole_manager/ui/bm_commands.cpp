// The Borehole Manager's commands: the frame's own operations run through
// it; those that work on the database alone run on dm and let the frame
// follow.

#include <QComboBox>
#include <QLineEdit>

#include "borehole_manager/ui/bm_frame.h"
#include "database/location_field_map.h"
#include "borehole_manager/ui/location_field_map_dialog.h"
#include "borehole_manager/ui/new_field_dialog.h"
#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "commands/command_services.h"
#include "commands/option_node_dialogs.h"
#include "core/composite_options.h"
#include "core/format_text.h"
#include "core/message_boxes.h"
#include "core/program_variables.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/global_obj.h"
#include "datasheet_tools/engine/datasheet_engine_services.h"
#include "platform/atomic_file.h"
#include "core/db/db_query.h"

namespace {

// Shared guard of the command handlers that work on dm. It tests the pointer before calling
// Connected() and shows the error itself, so a handler that gets false has only to return Failed()
// and must not add a second message.
bool project_open() {
  if (dm && dm->Connected()) return true;
  Zardoz_Error("No project database is open.");
  return false;
}

// The presence test handed over with the window commands. Their handlers dereference
// Borehole_Manager() without a check of their own, so a command that uses the frame this way must
// be registered with this test.
bool frame_present() { return Borehole_Manager() != nullptr; }

// A frame operation: without the Borehole Manager (a script run without the
// window) it says that it needs the window.
void register_frame_command(TOvCommandType command, void (*operation)(TBM& frame)) {
  // The handler keeps a copy of the function pointer, as it runs long after this call has
  // returned. A plain pointer also means that the lambdas passed in below cannot capture anything.
  Register_Window_Command(
      command,
      [operation](TCommandContext&) {
        if (!project_open()) return TCommandResult::Failed();
        // The operations return nothing, so the command reports success whenever the operation
        // comes back without an exception.
        operation(*Borehole_Manager());
        return TCommandResult{};
      },
      &frame_present);
}

// The database is read again and the list goes back to the borehole.
void follow_borehole(int id) {
  // With a frame the refresh goes through it, because it also stores pending edits and rebuilds
  // the pages; dm alone is enough for a script.
  if (TBM* frame = Borehole_Manager()) {
    frame->RefreshDatabaseExecute();
  } else {
    dm->RefreshDatabase();
  }
  // This has to come after the refresh, which reads the database again and need not leave dm on
  // the same borehole. Sync_Current then moves the list's mark to the record that dm stands on.
  dm->GoToBorehole(id);
  if (TBM* frame = Borehole_Manager()) frame->Sync_Current();
}

// The change is made in the database by dm; the frame only reloads its rows and recounts the
// enabled boreholes.
void enable_all(bool enable) {
  dm->EnableAllBoreholes(enable);
  if (TBM* frame = Borehole_Manager()) frame->RefreshNames();
}

}  // namespace

// "< new >" of the datasheet-to-Location field map: the New Field dialog
// adds the field to the dictionary; the map takes its name and label.
static bool ask_new_location_field(const std::vector<std::string>& in_use, std::string& name, std::string& label,
                            int& type) {
  // Without a frame the parent is null, and Qt then shows the dialog as a window of its own.
  TdlgNewField dialog(Borehole_Manager());
  dialog.TableName = "Location";
  dialog.FieldList = in_use;
  if (dm) dialog.MaxString = dm->ProviderSupp().MaxString;
  dialog.edtFieldName->setText(QString::fromStdString(name));
  dialog.edtShortDesc->setText(QString::fromStdString(label));
  // On Cancel name, label and type keep the values the caller gave them; they are written only
  // after this test.
  if (dialog.exec() != QDialog::Accepted) return false;
  name = dialog.edtFieldName->text().trimmed().toStdString();
  label = dialog.edtShortDesc->text().trimmed().toStdString();
  // The field-type codes of the Location field list: 1 Boolean to 6 List.
  type = dialog.cbxFieldType->currentIndex() + 1;
  // By now type is the combo box row plus one: the first row (index 0) gives 1 and the sixth
  // (index 5) gives 6.
  return true;
}

void Register_Borehole_Manager() {
  // Fills the slots through which other modules call into this one, so that they need not include
  // the frame. The frame is looked up when a slot is called, not here, so this may run before a
  // frame exists; the optional fields slot then does nothing.
  Set_Ask_New_Location_Field(&ask_new_location_field);
  Datasheet_Engine_Services().Map_Datasheet_Fields_To_Location = &Map_Datasheet_Fields_To_Location;
  Datasheet_Engine_Services().Add_Optional_Location_Fields = [] {
    if (TBM* frame = Borehole_Manager()) frame->AddOptionalFields();
  };
  Register_Borehole_Manager_Commands();
}

void Register_Borehole_Manager_Commands() {
  // Handlers added with Register_Command have to work with or without a frame, so each looks the
  // frame up when it runs and tests it for null.
  Register_Command(enable_all_command, [](TCommandContext&) {
    if (!project_open()) return TCommandResult::Failed();
    enable_all(true);
    return TCommandResult{};
  });
  Register_Command(disable_all_command, [](TCommandContext&) {
    if (!project_open()) return TCommandResult::Failed();
    enable_all(false);
    return TCommandResult{};
  });
  Register_Command(refresh_database_command, [](TCommandContext&) {
    if (!project_open()) return TCommandResult::Failed();
    if (TBM* frame = Borehole_Manager())
      frame->RefreshDatabaseExecute();
    else
      dm->RefreshDatabase();
    return TCommandResult{};
  });
  Register_Command(total_drilled_thickness_command, [](TCommandContext&) {
    if (!project_open()) return TCommandResult::Failed();
    TDbQuery query(dm->ADOConnection1);
    query.SetSQL("SELECT Sum([TotalDepth]) FROM [Location] WHERE [Enabled] = :Enabled");
    query.ParamByName("Enabled").Value = TDbValue::Boolean(true);
    query.Open();
    // A Sum over no rows still returns one row, holding NULL, so IsNull is needed besides Eof.
    // With no enabled borehole the total stays empty and the message ends after the colon.
    const std::string total = query.Eof() || query.Fields(0).IsNull() ? std::string() : query.Fields(0).AsString();
    ShowMessage("Total drilled thickness for all enabled boreholes is: " + total);
    return TCommandResult{};
  });
  register_frame_command(compute_xyz_current_command, [](TBM& frame) { frame.CalculateXYZValuesCurrent_Execute(); });
  register_frame_command(select_boreholes_command, [](TBM& frame) { frame.SelectByLocation_Execute(); });
  // The sort order is chosen in a dialog of the option dialogs; the list
  // is shown again in the new order.
  Register_Window_Command_With_Service(
      loc_sort_command,
      [](TCommandContext&) {
        // The handler calls the service slot without testing it; the last argument of this
        // registration is the test that the slot has been filled.
        if (!project_open()) return TCommandResult::Failed();
        Option_Node_Dialogs().Set_Location_Sort_Fields();
        if (TBM* frame = Borehole_Manager()) frame->RefreshNames();
        return TCommandResult{};
      },
      [] { return static_cast<bool>(Option_Node_Dialogs().Set_Location_Sort_Fields); });
  register_frame_command(filter_boreholes_command, [](TBM& frame) { frame.FilterByLocation_Execute(); });
  register_frame_command(check_database_command, [](TBM& frame) { frame.CheckDatabase_Execute(); });
  register_frame_command(check_data_integrity_command, [](TBM& frame) { frame.CheckDatabaseFull(); });
  // The report goes to the options form's report page, as report file 1.
  Register_Window_Command(
      adjust_total_depths_command,
      [](TCommandContext&) {
        if (!project_open()) return TCommandResult::Failed();
        std::string text;
        // The method returns plain lines without line ends, so CR LF is added to each here. An
        // empty list still writes the file, which replaces an earlier report.
        for (const std::string& line : Borehole_Manager()->AdjustTotalDepths_Execute()) text += line + "\r\n";
        platform::Write_File_Atomically(Report_File_1, text);
        TCommandResult result;
        // Returned after the file is written, since the output only names the report by its number
        // and does not carry the text.
        result.Outputs.push_back(TCommandOutput::Report("Total Depth Change Report", 1));
        return result;
      },
      &frame_present);
  register_frame_command(las_single_import_command, [](TBM& frame) { frame.Import_LAS_File(false); });
  register_frame_command(las_bulk_import_command, [](TBM& frame) { frame.ImportBulkLASFiles(); });
  register_frame_command(new_log_command, [](TBM& frame) { frame.btnNewLogClick(true); });
  register_frame_command(erase_log_command, [](TBM& frame) { frame.DeleteBhLog(); });
  register_frame_command(erase_disabled_logs_command, [](TBM& frame) { frame.DeleteBhLogs(); });
  register_frame_command(duplicate_log_command, [](TBM& frame) { frame.pmiDupLog_Execute(); });
  register_frame_command(find_log_command, [](TBM& frame) { frame.pmiFindLogClick(); });
  register_frame_command(project_statistics_command, [](TBM& frame) { frame.Statistics_Execute(); });
  register_frame_command(edit_as_datasheet_command, [](TBM& frame) { frame.EditData_Execute(); });
  register_frame_command(show_xyz_command, [](TBM& frame) { frame.ShowXYZValues_Execute(); });
  register_frame_command(update_wellstatus_command, [](TBM& frame) {
    // The settings are read when the command runs, so values changed since registration count.
    // Unset ones give an empty field name, false and 0.
    const TSizeColor symbol = GetVarSizeColor("WELLSTATUS", "STATUS_SYMBOL");
    frame.UpdateSymbolStatus(GetVarString("WELLSTATUS", "IN_FIELD_NAME", ""), GetVarBool("WELLSTATUS", "NOT_FOUND", false),
                             GetVarInt("WELLSTATUS", "ALL_LOGS", 0), symbol.size, symbol.color);
  });
  // A new project needs no open project.
  Register_Command(new_project_command, [](TCommandContext&) {
    // Tested before the frame, so a script is turned away before anything is created. With a
    // window, the frame is tried first, then GlobalObj, and the error comes only when neither
    // exists.
    if (!Program_Window_Present()) {
      // The folder of a new project is asked for in the New Project wizard.
      Zardoz_Error(
          "\"new_project\" asks for the new project's folder in the window's New Project wizard; in a script, the "
          "line PROJECT: <folder> makes a new project in that folder.");
      return TCommandResult::Failed();
    }
    if (TBM* frame = Borehole_Manager()) {
      frame->CreateEmptyDB_Execute();
    } else if (GlobalObj) {
      GlobalObj->CreateNewProject();
    } else {
      Zardoz_Error(Not_Available_Text("The current-project module"));
      return TCommandResult::Failed();
    }
    return TCommandResult{};
  });
  Register_Command(compute_xyz_all_command, [](TCommandContext&) {
    if (!project_open()) return TCommandResult::Failed();
    // Remembered before the calculation, because follow_borehole needs the borehole to return to
    // after the refresh.
    const int current = dm->current_log();
    // A canceled run only gives a warning: the database is still read again and the command still
    // returns success.
    if (!dm->CalculateXYZValues(false, false, dttUnknown)) Zardoz_Warning("Calculation of XYZ Values was canceled.");
    follow_borehole(current);
    return TCommandResult{};
  });
  Register_Command(locate_hole_command, [](TCommandContext&) {
    if (!project_open()) return TCommandResult::Failed();
    std::string name;
    // Coordinates that were not set are taken as 0. The name is filled only because the call wants
    // a place for it; the id decides what happens next.
    const int id = dm->GetClosestPoint(GetVarFloat("LOCATE_BOREHOLE", "EASTING", 0),
                                       GetVarFloat("LOCATE_BOREHOLE", "NORTHING", 0), dm->OutXYUnits(), true, name);
    // A negative id leaves the current record and the list as they are, and the command still
    // succeeds. Otherwise the names query must be open before Locate can move it, and the frame
    // follows afterwards.
    if (id >= 0) {
      if (!dm->qLocNames.Active()) dm->qLocNames.Open();
      dm->qLocNames.Locate("BhId", {TDbValue::Integer(id)});
      if (TBM* frame = Borehole_Manager()) frame->Sync_Current();
    }
    return TCommandResult{};
  });
  register_frame_command(optional_fields_command, [](TBM& frame) { frame.pmiChooseOptionalFieldsClick(); });
  register_frame_command(tab_manager_command, [](TBM& frame) { frame.pmiTabViewClick(); });
}
