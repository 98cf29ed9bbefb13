#include "database_tools/commands/database_commands.h"

#include <filesystem>
#include <optional>
#include <string>

#include "commands/command_execution.h"
#include "commands/command_run.h"
#include "coords/land_import.h"
#include "core/html_message.h"
#include "core/message_boxes.h"
#include "core/output_contents.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/service_slots.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/collar_conversions.h"
#include "database/dm.h"
#include "database/global_obj.h"
#include "database/missing_data.h"
#include "database/project_questions.h"
#include "database_tools/commands/location_to_datasheet.h"

namespace {

TEditDatabaseSettings edit_database_settings = nullptr;
[[maybe_unused]] const bool edit_database_settings_slot =
    Register_Window_Slot("Edit_Database_Settings", [] { return edit_database_settings != nullptr; });

TCommandResult Run_Edit_Db_Settings(TCommandContext&) {
  Zardoz_Close();
  if (!edit_database_settings) {
    Zardoz_Error("The Edit Database Connection dialog is not available yet.");
    return TCommandResult::Failed();
  }
  edit_database_settings();
  if (dm && dm->Connected() && !dm->qLocNames.Active()) dm->qLocNames.Open();
  return {};
}

bool Project_Open() {
  if (dm && dm->Connected()) return true;
  Zardoz_Error("No project database is open.");
  return false;
}

// The bulk conversions cannot be undone, so a backup is offered first; Cancel
// stops the command.
bool Offer_Backup() {
  if (!GlobalObj) return true;
  if (GlobalObj->BackupDatabase(true) != 2) return true;
  Zardoz_Warning("The command was cancelled before the backup of the project database.");
  return false;
}

// Collars to another system take that system's target zones; the other way
// round each row holds its own.
template <bool To_Coord_Fields>
TCommandResult Run_Collar_Conversion(TCommandContext&) {
  if (!Project_Open() || !Offer_Backup()) return TCommandResult::Failed();
  const bool not_null = GetVarBool("BM_COORDS", "NOTNULL", false);
  const bool do_all = GetVarBool("BM_COORDS", "DOALL", false);
  const std::int32_t system = GetVarInt("BM_COORDS", "BM_COORD_SYS", 0);
  if (!To_Coord_Fields) {
    Convert_Coord_Fields_To_Collars(system, do_all, not_null);
    return {};
  }
  TCollar_Target_Zones zones;
  if (system == ccsStatePlane) zones.SPC_Zone = GetVarInt("BM_COORDS", "SPC_ZONE", 0);
  if (system == ccsUTM) {
    zones.UTM_Datum = GetVarInt("BM_COORDS", "UTM_DATUM", 0);
    zones.UTM_Zone = GetVarInt("BM_COORDS", "UTM_ZONE", 0);
  }
  Convert_Collars_To_Coord_Fields(system, do_all, not_null, zones);
  return {};
}

// The borehole selection of the borehole commands: 1 the current borehole,
// 2 the enabled ones, 3 all.
int Borehole_Selection() { return GetVarInt("BM_EXCHANGE", "EXPORT_ALL_LOGS", 2); }

// The output track is emptied by the composite: the user is asked first,
// unless the tracks are the same, which the composite refuses itself.
TCommandResult Run_Composite(TCommandContext&) {
  if (!Project_Open()) return TCommandResult::Failed();
  const int in_track = GetVarInt("IDATA_COMPOSITE", "INTRACK", 0);
  const int out_track = GetVarInt("IDATA_COMPOSITE", "OUTTRACK", 0);
  // Composites of no value would only empty the output track.
  if (in_track != out_track) {
    if (const std::string reason = Missing_Data_Reason(
            {"Interval", "interval data of track " + std::to_string(in_track), "IntervalTypeId", in_track, "Value"});
        !reason.empty()) {
      Report_No_Data(reason);
      return {};
    }
  }
  if (in_track != out_track && Show_Message_Request(dm->Composite_Overwrite_Question(out_track)) != TMessageAnswer::Yes)
    return {};
  dm->IDataComposite(in_track, out_track,
                     GetVarInt("IDATA_COMPOSITE", "COMPOSITE_BY", 2), GetVarString("IDATA_COMPOSITE", "STRAT_UNIT", ""),
                     GetVarFloat("IDATA_COMPOSITE", "ELEVATION", 0), GetVarFloat("IDATA_COMPOSITE", "E_INCREMENT", 10),
                     GetVarFloat("IDATA_COMPOSITE", "D_INCREMENT", 10), Borehole_Selection());
  return {};
}

template <const char* Table, const char* TypeField>
TCommandResult Run_Consolidate(TCommandContext&) {
  if (!Project_Open()) return TCommandResult::Failed();
  dm->Consolidate(Table, TypeField, Borehole_Selection(), -1);
  return {};
}

// Multiplies a Location column, the elevations or the depths by a unit factor.
TCommandResult Run_Convert_Location_Field(TCommandContext&) {
  if (!Project_Open() || !Offer_Backup()) return TCommandResult::Failed();
  double factor;
  switch (GetVarInt("CONV_LOC_FIELD", "CONV_FACTOR", 2)) {
    case 0:
      factor = 0.3048;
      break;
    case 1:
      factor = 3.2808398950131235;
      break;
    default:
      factor = GetVarFloat("CONV_LOC_FIELD", "CONV_VALUE", 1);
      break;
  }
  std::string error;
  if (!dm->ConvertLocationFieldValue(GetVarInt("CONV_LOC_FIELD", "CONV_OPTION", 0),
                                     GetVarString("CONV_LOC_FIELD", "FIELD_NAME", ""), factor,
                                     GetVarInt("BM_EXCHANGE", "EXPORT_ALL_LOGS", 1), dm->current_log(),
                                     GetVarInt("CONV_LOC_FIELD", "CONV_DECIMALS", 3), error)) {
    Zardoz_Error("Error occured: all updates were cancelled!\r\n" + error);
    return TCommandResult::Failed();
  }
  return {};
}

TCommandResult Run_Fill_Missing_Strat(TCommandContext&) {
  if (!Project_Open() || !Offer_Backup()) return TCommandResult::Failed();
  TMessageRequest question;
  question.kind = TMessageKind::Question;
  // The two choices named with their notes, as a question with named
  // buttons would show them.
  question.title = "Fill in Missing Stratigraphy: Missing Stratigraphy Option";
  question.text =
      "Do you want to add above the currently defined Stratigraphic formation. Additions will not be made if the "
      "top depth is blank.\r\n\r\nYes: Include All Formations. Include missing formations above the top formation "
      "for each borehole.\r\nNo: Start with the Current Formation. Start with the current borehole formation to "
      "add missing formations.";
  question.yes_no = true;
  question.with_cancel = true;
  question.default_answer = TMessageAnswer::No;
  const TMessageAnswer answer = Show_Message_Request(question);
  if (answer != TMessageAnswer::Yes && answer != TMessageAnswer::No) return TCommandResult::Failed();
  std::vector<std::string> changes;
  dm->FillStratigraphy(true, changes, true, answer == TMessageAnswer::Yes);
  // A script run keeps the list of changes too: the message goes to its log.
  std::string text;
  for (const std::string& line : changes) text += line + "\r\n";
  ShowMessage(changes.empty() ? "No change to the stratigraphy was made." : text);
  dm->RefreshDatabase();
  dm->CheckXYZValues(true);
  return {};
}

// The project's backups, restores and archives; each says itself what it did.
TCommandResult Run_Project_Operation(void (*operation)(TGlobalObj& project)) {
  if (!GlobalObj) {
    Zardoz_Error("No project is open.");
    return TCommandResult::Failed();
  }
  operation(*GlobalObj);
  return {};
}

constexpr char Lithology[] = "Lithology", LithTypeId[] = "LithTypeId";
constexpr char Stratigraphy[] = "Stratigraphy", StratTypeId[] = "StratTypeId";

}  // namespace

void Set_Edit_Database_Settings(TEditDatabaseSettings editor) { edit_database_settings = editor; }

// The land-grid imports fill the LandGrid table of the system database:
// from a section file in the format last chosen in the lookup-table editor
// (386), or from the land-grid files in use (388). A section file that is
// not there is named instead of importing nothing without a word.
namespace {

// Command 617: who has the project database open. Both providers the
// program uses can say (the server lists its sessions; the embedded file is
// open by the user at this computer), so no project is turned away.
TCommandResult show_users(TCommandContext&) {
  Zardoz_Close();
  if (!Project_Open()) return TCommandResult::Failed();
  const std::string users = dm->GetUsers();
  if (!users.empty())
    ShowMessage("Users of the \"" + (GlobalObj ? GlobalObj->project() : std::string()) + "\" database:\r\n" + users);
  return {};
}

// The land-grid files a land-grid import scans: the installed ones, or the
// custom ones when the project uses those and the user picks them; none
// when the user cancels (a script's answer). Asked before the import runs.
std::optional<std::string> land_grid_files_to_scan() {
  const std::string folder = DNA ? DNA->Landgrid_Folder() : std::string();
  const std::string installed = DNA ? DNA->OvLandgrid : std::string();
  if (Texts_Equal(folder, installed, false)) return folder;
  TMessageRequest request;
  request.kind = TMessageKind::Question;
  request.title = "Land Grid Files to Scan";
  request.text =
      "You are currently using your custom Land Grid files. Please confirm which files to scan for your import.\r\n"
      "Yes: Vantorel Plattora (Import from Vantorel's Plattora files)\r\n"
      "No: Custom Land Grid (Import from your custom Land Grid files)";
  request.yes_no = true;
  request.with_cancel = true;
  request.default_answer = TMessageAnswer::Cancel;
  const TMessageAnswer answer = Show_Message_Request(request);
  if (answer == TMessageAnswer::Yes) return installed;
  if (answer == TMessageAnswer::No) return folder;
  return std::nullopt;
}

TCommandResult land_import(TCommandContext&, bool from_land_grid_files) {
  if (from_land_grid_files) {
    Land_Import_Format = litVantorel;
  } else {
    const std::string source = GetVarString("LAND_IMPORT", "SOURCE_FILE", "");
    std::error_code error;
    if (!std::filesystem::is_regular_file(source, error)) {
      Zardoz_Error("The land-grid section file \"" + source + "\" does not exist.");
      return TCommandResult::Failed();
    }
  }
  std::optional<std::string> landgrid_folder;
  if (Land_Import_Format == litVantorel) landgrid_folder = land_grid_files_to_scan();
  Import_Land_Grid_Section(GetVarString("LAND_IMPORT", "SOURCE_FILE", ""), GetVarBool("LAND_IMPORT", "FILTER", false),
                           GetVarInt("SPOT", "MERIDIAN", 0), Range_Text_To_Real(GetVarString("SPOT", "MIN_RANGE", "")),
                           Range_Text_To_Real(GetVarString("SPOT", "MAX_RANGE", "")),
                           Township_Text_To_Real(GetVarString("SPOT", "MIN_TOWNSHIP", "")),
                           Township_Text_To_Real(GetVarString("SPOT", "MAX_TOWNSHIP", "")),
                           GetVarBool("LAND_IMPORT", "NEWFILE", false), landgrid_folder, &Project_Question_Answer);
  return {};
}

}  // namespace

void Register_Database_Commands() {
  // The connection dialog and the choice of a backup are the user's: a
  // script run has neither.
  Register_Window_Command(edit_db_settings_command, &Run_Edit_Db_Settings);
  Register_Command(backup_database_command, [](TCommandContext&) {
    return Run_Project_Operation([](TGlobalObj& project) { project.BackupDatabase(false); });
  });
  Register_Window_Command(restore_database_command, [](TCommandContext&) {
    return Run_Project_Operation([](TGlobalObj& project) { project.RestoreDatabase(); });
  });
  Register_Command(send_2_ov_command, [](TCommandContext&) {
    return Run_Project_Operation([](TGlobalObj& project) { project.ArchiveDatabase(); });
  });
  Register_Command(refresh_database_command, [](TCommandContext&) {
    if (!dm) return TCommandResult::Failed();
    dm->RefreshDatabase();
    return TCommandResult{};
  });
  Register_Location_To_Datasheet();
  Register_Command(idata_composite_command, &Run_Composite);
  Register_Command(conv_loc_field_command, &Run_Convert_Location_Field);
  Register_Command(strat_fill_missing_command, &Run_Fill_Missing_Strat);
  Register_Command(lith_consolidate_command, &Run_Consolidate<Lithology, LithTypeId>);
  Register_Command(strat_consolidate_command, &Run_Consolidate<Stratigraphy, StratTypeId>);
  Register_Command(bore_bulk_coord_en_to_command, &Run_Collar_Conversion<true>);
  Register_Command(bore_bulk_coord_to_en_command, &Run_Collar_Conversion<false>);
  Register_Command(land_import_command, [](TCommandContext& c) { return land_import(c, false); });
  Register_Command(show_users_command, &show_users);
  Register_Command(landgrid_import_command, [](TCommandContext& c) { return land_import(c, true); });
}

bool Change_Project_Coordinates(bool reproject) {
  if (!dm || !dm->Connected()) {
    Zardoz_Error("No project is open.");
    return false;
  }
  const bool changed = reproject ? dm->GetProjUnitsReproject() : dm->GetProjUnitsReassign();
  if (changed && AskYesNo("Confirm", reproject ? "Scan Boreholes for this change of units?"
                                               : "Scan Borehole for this change of units?"))
    ExecuteCommand(scan_boreholes_command, nullptr, true);
  dm->RefreshDatabase();
  return changed;
}
