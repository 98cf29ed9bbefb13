/*
 * Registers the export and import commands and carries out their script runs. Both commands
 * require a connected project and then branch: a batch run takes its options from program
 * variables, a window run calls the function held in the shared TTallyraWindowFace. A batch import
 * collects its files, builds a template, derives choices and settings from it, applies them to the
 * importer and only then processes the files. After_Tallyra_Import follows up the import on either
 * route.
 */
#include "import_export/tallyra/commands/tallyra_commands.h"

#include <algorithm>
#include <filesystem>

#include "commands/command_run.h"
#include "platform/errors/ov_error.h"
#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/service_slots.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "import_export/commands/block_import_commands.h"
#include "import_export/commands/import_questions.h"
#include "import_export/import_layer/import_formats.h"
#include "import_export/import_layer/import_refusal.h"
#include "import_export/import_layer/import_report.h"
#include "import_export/tallyra/tl_dat_writer.h"
#include "import_export/tallyra/tl_importer.h"
#include "import_export/tallyra/tl_mapping.h"
#include "core/db/db_query.h"
#include "platform/text_lines.h"

namespace fs = std::filesystem;

namespace {

// The initialiser registers both slots during static initialisation; its value is not read, hence
// the attribute. The && means that the second slot is registered only if the first call returned
// true.
[[maybe_unused]] const bool window_slots =
    Register_Member_Slot("Tallyra_Export_Dialog", false, &Tallyra_Window_Face, &TTallyraWindowFace::Export_Dialog) &&
    Register_Member_Slot("Tallyra_Import_Wizard", false, &Tallyra_Window_Face, &TTallyraWindowFace::Import_Wizard);

// Without a DNA object the run counts as interactive.
bool batch_mode() { return DNA && DNA->Batch_Mode(); }

// The functions below use dm without testing it, so both commands call this first and go no
// further on false.
bool project_open() {
  if (dm && dm->Connected()) return true;
  Zardoz_Error("No project database is open.");
  return false;
}

// Blank items are dropped: " a.dat;; b.dat;" gives "a.dat" and "b.dat". The loop ends after the
// item that no semicolon follows, so the last item needs none.
std::vector<std::string> Split_List(const std::string& text) {
  std::vector<std::string> items;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(';', start);
    const std::string item = Trim_Text(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (!item.empty()) items.push_back(item);
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return items;
}

// A name relative to the project folder is taken there.
std::string In_Project(const std::string& name) {
  // An empty name must stay empty: joined to the project folder it would look like a given name,
  // and the test for a missing template file would not work.
  if (name.empty() || fs::path(name).is_absolute()) return name;
  return (fs::path(Current_Project_Folder()) / name).string();
}

bool Run_Export_From_Settings() {
  TTlDatWriter writer(*dm);
  const std::string folder = GetVarString("TALLYRA_EXPORT", "OUTPUT_FOLDER", "");
  // A blank variable leaves the folder set by the writer's constructor, the project folder.
  if (!Trim_Text(folder).empty()) writer.SetOutputPath(In_Project(folder));
  // A script run writes its files anew, replacing those of an earlier run.
  writer.SetOverwriteFiles(true);
  // The writer multiplies the total depth by this factor and hands it to each section. By default
  // -1.0 goes through Compute_Z, with POSITIVE_DEPTHS 1.0.
  writer.DepthFactor = dm->Compute_Z(GetVarBool("TALLYRA_EXPORT", "POSITIVE_DEPTHS", false) ? 1.0 : -1.0);
  // Clamping before the cast turns a number outside the range into its nearest end: 7 is taken as
  // 2, -1 as 0.
  writer.VectorSize = static_cast<TVectSize>(std::clamp(GetVarInt("TALLYRA_EXPORT", "FRACTURE_FIELD", 0), 0, 2));
  writer.CopyBitmap = GetVarBool("TALLYRA_EXPORT", "COPY_BITMAPS", true);
  writer.SymbolSize = GetVarFloat("TALLYRA_EXPORT", "SYMBOL_SIZE", 3);
  const std::string end = GetVarString("TALLYRA_EXPORT", "END_TEXT_CHAR", "^");
  // Only the first byte of the variable counts, and an empty one falls back to the default
  // character.
  writer.EndTextChar = end.empty() ? '^' : end[0];
  const TOutputLogs which = static_cast<TOutputLogs>(std::clamp(GetVarInt("TALLYRA_EXPORT", "BOREHOLES", 0), 0, 2));
  // Stays -1 unless a single borehole is asked for; WriteFiles does not use the id in its other
  // modes.
  int current = -1;
  if (which == olOneLog) {
    const std::string name = GetVarString("GENERAL", "BOREHOLE_NAME", "");
    current = dm->GetBoreholeByName(name);
    if (current < 0) {
      Zardoz_Error("The borehole \"" + name + "\" to export was not found.");
      return false;
    }
  }
  // The output folder is not created here: it must exist before the run.
  if (!fs::is_directory(writer.OutputPath())) {
    Zardoz_Error("The folder \"" + writer.OutputPath() + "\" does not exist.");
    return false;
  }
  writer.WriteFiles(which, current);
  Zardoz_Show_Line(std::to_string(writer.FilesWritten()) + " Tallyra file(s) written to " + writer.OutputPath());
  return true;
}

bool Run_Import_From_Settings() {
  // A project without units cannot take boreholes.
  try {
    TDbQuery none(dm->ADOConnection1);
    // Called only for its refusal: an EZardozAbort ends the run before a file is looked at. Other
    // exceptions pass on to the caller.
    dm->qLocNamesBeforeInsert(none);
  } catch (const EZardozAbort&) {
    return false;
  }
  std::vector<std::string> files;
  for (const std::string& item : Split_List(GetVarString("TALLYRA_IMPORT", "INPUT_FILES", ""))) {
    const std::string path = In_Project(item);
    // A folder is replaced, at its place in the list, by the .dat files directly inside it,
    // whatever the case of the extension; its subfolders are not searched.
    if (fs::is_directory(path)) {
      std::vector<std::string> found;
      for (const auto& entry : fs::directory_iterator(path))
        if (entry.is_regular_file() && Texts_Equal(entry.path().extension().string(), ".dat", false))
          found.push_back(entry.path().string());
      if (found.empty()) {
        // One folder without data files ends the whole run, even if other items of the list named
        // files.
        TImportReport(path).Nothing_Imported(Import_File_Name(path) + ": the folder holds no data file (.dat)");
        return false;
      }
      // The order of a directory iterator is unspecified. Sorting makes runs repeatable, and it
      // matters beyond that: the first file may serve as the template.
      std::sort(found.begin(), found.end());
      files.insert(files.end(), found.begin(), found.end());
    } else {
      // A file that is missing or no file is the import's to refuse, as
      // every import refuses one.
      files.push_back(path);
    }
  }
  if (files.empty()) {
    Zardoz_Error("No Tallyra files to import: set TALLYRA_IMPORT INPUT_FILES.");
    return false;
  }
  TTLImporter importer;
  std::string template_file = In_Project(GetVarString("TALLYRA_IMPORT", "TEMPLATE_FILE", ""));
  if (template_file.empty()) {
    // The first data file names the entities: one that cannot be imported
    // is refused as the import refuses it, before it is read for them.
    template_file = files.front();
    // Only a data file that stands in for the template is checked here; a template the user named
    // is judged by BuildImportTemplate alone.
    try {
      Check_Import_File(Import_Format(Tallyra_Data_Format), template_file);
    } catch (const EImportFault& fault) {
      TImportReport(template_file).Nothing_Imported(fault.Reason());
      return false;
    }
  }
  if (!importer.BuildImportTemplate(template_file)) {
    Zardoz_Error("The template \"" + template_file + "\" could not be read.");
    return false;
  }
  // The proposals come from the importer, so the template has to be built before this call.
  TTlImportChoices choices = Tl_Default_Choices(importer);
  // An empty variable keeps the proposal.
  auto entity = [](const char* name, std::string& value) {
    const std::string given = Trim_Text(GetVarString("TALLYRA_IMPORT", name, ""));
    if (!given.empty()) value = given;
  };
  entity("LITHOLOGY", choices.Lithology);
  entity("STRATIGRAPHY", choices.Stratigraphy);
  entity("WELL_CONSTRUCTION", choices.Well);
  entity("DATE_FIELD", choices.DateField);
  entity("FRACTURES", choices.Fractures);
  entity("VECTORS", choices.Vectors);
  // INTERVAL_TEXT is applied before TIME_DATA, so for a name in both lists the Time-Data call is
  // the last one.
  for (const std::string& name : Split_List(GetVarString("TALLYRA_IMPORT", "INTERVAL_TEXT", "")))
    choices.Set_Interval_Page(name, "Interval-Text");
  for (const std::string& name : Split_List(GetVarString("TALLYRA_IMPORT", "TIME_DATA", "")))
    choices.Set_Interval_Page(name, "Time-Data");
  choices.EditText = std::clamp(GetVarInt("TALLYRA_IMPORT", "EDIT_TEXT", 0), 0, 2);
  // Tests the clamped value, so a variable of 5 also maps by caption.
  if (choices.EditText == 2) choices.Map_Edit_Text_By_Caption();

  TTlImportSettings settings;
  settings.KeywordFile = In_Project(GetVarString("TALLYRA_IMPORT", "KEYWORD_FILE", ""));
  settings.Duplicates = static_cast<TDuplicate>(std::clamp(GetVarInt("TALLYRA_IMPORT", "DUPLICATES", 0), 0, 3));
  settings.DepthMultiplier = GetVarFloat("TALLYRA_IMPORT", "DEPTH_MULTIPLIER", 1.0);
  settings.ProjectSurvey = dm->GetInt("General", "OrientationOffset", 0);
  // INCLINATION falls back to this value, so a script that leaves it out declares the files'
  // survey setting equal to the project's.
  settings.FileSurvey = GetVarInt("TALLYRA_IMPORT", "INCLINATION", settings.ProjectSurvey);
  settings.Terminator = GetVarString("TALLYRA_IMPORT", "TERMINATOR", "^");
  settings.XY_Units = Tl_Coordinate_System_Units(GetVarInt("TALLYRA_IMPORT", "COORDINATE_SYSTEM", -1), dm->CoordType());
  settings.LCS_Lon = dm->LCSOrigin().x;
  settings.LCS_Lat = dm->LCSOrigin().y;
  settings.Datum = dm->UTMDatum();
  settings.SPC_Zone = dm->SPCZone();
  settings.UTM_Zone = dm->UTMZone();
  Tl_Apply_Settings(importer, settings, *dm);
  Tl_Apply_Choices(importer, choices);
  // The settings every borehole import reads: the rows of a section that a
  // borehole being updated holds already, and records that cannot be read.
  if (!Existing_Data_Setting_Valid()) return false;
  importer.SkipBadRows = GetVarBool("BM_EXCHANGE", "SKIP_BAD_ROWS", false);
  Import_Questions(importer.ExistingData, importer.AskExistingData, importer.AskSkipBadRows);
  importer.DisplayMessage = [](const std::string& line) { Zardoz_Show_Line(line); };
  // Counts what is selected, so it is read only after the settings and choices have been applied.
  if (importer.Items <= 0) {
    Zardoz_Warning("Nothing has been selected for import to Orvane.");
    return false;
  }
  const int added = importer.ProcessFiles(std::string(), files);
  Zardoz_Show_Line(std::to_string(added) + " borehole(s) added from " + std::to_string(files.size()) + " file(s).");
  // Runs before failures are judged, because boreholes from the files that did succeed need their
  // follow-up even when the run is reported as failed.
  After_Tallyra_Import(true);
  // A file that could not be imported fails the run (the others stay).
  if (importer.FailedFiles > 0) {
    Zardoz_Error(std::to_string(importer.FailedFiles) + " of " + std::to_string(files.size()) +
                 " Tallyra file(s) could not be imported.");
    return false;
  }
  return true;
}

}  // namespace

TTallyraWindowFace& Tallyra_Window_Face() {
  // Created at the first call, so code that runs during static initialisation in another source
  // file can already use it.
  static TTallyraWindowFace face;
  return face;
}

void After_Tallyra_Import(bool batch) {
  // The project is read again first, so that the steps below work on the new boreholes.
  dm->RefreshDatabase();
  TBlockImportWindow& window = Block_Import_Window();
  // The window's hooks may be unset, as in a run without a window, so each is tested before it is
  // called.
  if (window.Add_Optional_Fields) window.Add_Optional_Fields();
  if (!batch && window.Show_Output_Dimensions_For_Scan) {
    TMessageRequest question;
    question.kind = TMessageKind::Question;
    question.title = "Update Project Dimensions";
    question.text = "Do you want to update the project dimensions based on this new data?";
    question.yes_no = true;
    question.default_answer = TMessageAnswer::Yes;
    if (Show_Message_Request(question) == TMessageAnswer::Yes) window.Show_Output_Dimensions_For_Scan();
  }
  // A cancelled calculation only warns: the imported boreholes stay in the database.
  if (!dm->CalculateXYZValues(false, false, dttUnknown)) Zardoz_Warning("Calculation of XYZ Values was canceled.");
}

void Register_Tallyra_Commands() {
  Register_Command(bm_2_tl_command, [](TCommandContext&) {
    if (!project_open()) return TCommandResult::Failed();
    // Batch mode is decided before the dialog is looked for, so a script can export where no
    // dialog is installed.
    if (batch_mode()) return Run_Export_From_Settings() ? TCommandResult{} : TCommandResult::Failed();
    if (!Tallyra_Window_Face().Export_Dialog) {
      Zardoz_Error("The Tallyra Export dialog is not available in this build.");
      return TCommandResult::Failed();
    }
    // The dialog's answer is not used: closing it without an export still counts as a command that
    // succeeded.
    Tallyra_Window_Face().Export_Dialog();
    return TCommandResult{};
  });
  Register_Command(tallyra_2_bm_command, [](TCommandContext&) {
    if (!project_open()) return TCommandResult::Failed();
    if (batch_mode()) return Run_Import_From_Settings() ? TCommandResult{} : TCommandResult::Failed();
    if (!Tallyra_Window_Face().Import_Wizard) {
      Zardoz_Error("The Tallyra Import Wizard is not available in this build.");
      return TCommandResult::Failed();
    }
    if (Block_Import_Window().Show_Location_Page) Block_Import_Window().Show_Location_Page();
    // Here the answer matters: with no boreholes added there is nothing to follow up, and the
    // command still succeeds.
    if (Tallyra_Window_Face().Import_Wizard()) After_Tallyra_Import(false);
    return TCommandResult{};
  });
}
