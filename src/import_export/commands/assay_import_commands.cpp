/*
 * Registers twelve borehole data import commands that differ only in the kind of data and in
 * whether the source is text or Excel. Each one runs through Run_Assay_Import, which reads the
 * project variables into one settings object, lets the form change it when there is a form and no
 * batch mode, and hands it to Import_Assay. The variables are the shared state: a confirmed form
 * writes its choices back to them, so the next run, scripted or not, starts from those values.
 */
#include "import_export/commands/assay_import_commands.h"

#include "commands/command_run.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "import_export/commands/block_import_commands.h"
#include "import_export/commands/import_questions.h"
#include "import_export/dispatch/assay_import.h"
#include "import_export/loader/load_dm.h"
#include "platform/text_lines.h"

namespace {

struct TAssayCommand {
  TOvCommandType Command;
  TAssayImportType Type;
  TImportReaderType Reader;
};

// Each kind of data has one row per reader. The array has static storage, which the registered
// handlers rely on because they keep references to its rows.
constexpr TAssayCommand Assay_Commands[] = {
    {csv_2_pdata_command, aitPoint, irtAscii},      {xls_2_pdata_command, aitPoint, irtExcel},
    {csv_2_idata_command, aitInterval, irtAscii},   {xls_2_idata_command, aitInterval, irtExcel},
    {csv_2_tdata_command, aitTime, irtAscii},       {xls_2_tdata_command, aitTime, irtExcel},
    {csv_2_itext_command, aitIText, irtAscii},      {xls_2_itext_command, aitIText, irtExcel},
    {csv_2_ptext_command, aitPText, irtAscii},      {xls_2_ptext_command, aitPText, irtExcel},
    {csv_2_strat_command, aitStratTops, irtAscii},  {xls_2_strat_command, aitStratTops, irtExcel},
};

// Every variable is read with a default, so a script that sets none still gets a filled settings
// object. Section and variable names must match those in Store_Assay_Settings, or a form's choices
// would not come back.
TAssayImportSettings Read_Assay_Settings(TImportReaderType reader) {
  TAssayImportSettings settings;
  settings.calcStratBases = GetVarBool("BM_EXCHANGE", "CALC_STRAT_BASES", false);
  settings.StratAreElevations = GetVarBool("BM_EXCHANGE", "STRAT_ARE_ELEVATIONS", false);
  settings.hasColumnTitles = GetVarBool("EXPORT_TXT", "INCLUDE_COLUMN_TITLES", true);
  settings.useDepthMultiplier = GetVarBool("BM_EXCHANGE", "MULTIPLY_DEPTHS", false);
  const int delimiter = GetVarInt("EXPORT_TXT", "DELIMITER", 9);
  // The delimiter is stored as a character code: 44 gives a comma, while 0 or 300 falls outside 1
  // to 255 and becomes a tab, as does the default 9.
  settings.ReaderDelim = delimiter > 0 && delimiter < 256 ? static_cast<char>(delimiter) : '\t';
  settings.DepthMultiplier = GetVarFloat("BM_EXCHANGE", "DEPTH_MULTIPLIER", 1.0);
  settings.Borehole = GetVarString("GENERAL", "BOREHOLE_NAME", "");
  settings.FileName = reader == irtExcel ? GetVarFileName("BM_EXCHANGE", "XLS_FILE_NAME", "")
                                         : GetVarFileName("EXPORT_TXT", "REPORT_NAME", "");
  settings.WorksheetName = GetVarString("BM_EXCHANGE", "WRK_FILE_NAME", "");
  // 1 January 2000, the table's default.
  settings.DefaultDate = GetVarDate("BM_EXCHANGE", "DEFAULT_TDATA_DATE", 36526);
  settings.AssayFieldsMap = GetVarString("BM_EXCHANGE", "ASSAY_FIELDS_MAP", "");
  settings.Negative.Behavior = GetVarInt("GENERAL", "NEGATIVE_BEHAVIOR", 0);
  settings.Negative.Replacement = GetVarFloat("GENERAL", "NEGATIVE_REPLACEMENT", 0);
  settings.Append = GetVarBool("BM_EXCHANGE", "APPEND_TO_EXISTING", false);
  settings.SkipBadRows = GetVarBool("BM_EXCHANGE", "SKIP_BAD_ROWS", false);
  Import_Questions(settings.ExistingData, settings.AskExistingData, settings.AskSkipBadRows);
  return settings;
}

// The choices of a confirmed form are the next run's proposal.
void Store_Assay_Settings(TImportReaderType reader, const TAssayImportSettings& settings) {
  SetVarBool("BM_EXCHANGE", "CALC_STRAT_BASES", settings.calcStratBases);
  SetVarBool("BM_EXCHANGE", "STRAT_ARE_ELEVATIONS", settings.StratAreElevations);
  SetVarBool("EXPORT_TXT", "INCLUDE_COLUMN_TITLES", settings.hasColumnTitles);
  SetVarBool("BM_EXCHANGE", "MULTIPLY_DEPTHS", settings.useDepthMultiplier);
  // The cast keeps codes above 127 positive. Where char is signed, code 200 is held as -56, and
  // storing that would fail the range check on the next read and turn into a tab. An Excel run
  // leaves the saved delimiter alone.
  if (reader == irtAscii) SetVarInt("EXPORT_TXT", "DELIMITER", static_cast<unsigned char>(settings.ReaderDelim));
  SetVarFloat("BM_EXCHANGE", "DEPTH_MULTIPLIER", settings.DepthMultiplier);
  // The borehole of a file without a borehole column; otherwise the current
  // borehole, which other commands read there, stays as it is.
  if (!settings.Borehole.empty()) SetVarString("GENERAL", "BOREHOLE_NAME", settings.Borehole);
  // Text and Excel sources keep their file names in separate variables, so a run of one does not
  // replace the file proposed for the other.
  if (reader == irtExcel) {
    SetVarFileName("BM_EXCHANGE", "XLS_FILE_NAME", settings.FileName);
    SetVarString("BM_EXCHANGE", "WRK_FILE_NAME", settings.WorksheetName);
  } else {
    SetVarFileName("EXPORT_TXT", "REPORT_NAME", settings.FileName);
  }
  SetVarFloat("BM_EXCHANGE", "DEFAULT_TDATA_DATE", settings.DefaultDate);  // read back as a day number
  SetVarString("BM_EXCHANGE", "ASSAY_FIELDS_MAP", settings.AssayFieldsMap);
  SetVarInt("GENERAL", "NEGATIVE_BEHAVIOR", settings.Negative.Behavior);
  SetVarFloat("GENERAL", "NEGATIVE_REPLACEMENT", settings.Negative.Replacement);
  SetVarBool("BM_EXCHANGE", "APPEND_TO_EXISTING", settings.Append);
}

bool Run_Assay_Import(const TAssayCommand& command) {
  // Checked before the settings are read, so an invalid setting ends the command before a form
  // opens.
  if (!Existing_Data_Setting_Valid()) return false;
  TAssayImportSettings settings = Read_Assay_Settings(command.Reader);
  const bool strat = command.Type == aitStratTops;
  // Stratigraphy too runs from scripts: its map names each unit's "Top:" and
  // "Base:" columns, or a unit alone for its top.
  return Import_Borehole_Data(strat, true, [&] {
    // The window's form shows the last run's set-up and gives the user's.
    bool on_screen = false;
    if (const TAssayImportForm form = Assay_Import_Form(); form && !Zardoz_Get_Batch_Mode()) {
      // The form edits the settings in place. When it returns false, nothing is stored or imported
      // and the command reports failure.
      if (!form(command.Type, command.Reader, settings)) return false;
      // Stored before the import runs, so the choices are kept even when the import fails.
      Store_Assay_Settings(command.Reader, settings);
      on_screen = true;
    }
    const bool imported = Import_Assay(command.Type, command.Reader, settings, on_screen);
    if (imported) dmLoad->ClearUndefinedTypes();
    return imported;
  });
}

}  // namespace

void Register_Assay_Import_Commands() {
  for (const TAssayCommand& command : Assay_Commands)
    Register_Command(command.Command, [&command](TCommandContext&) {
      return Run_Assay_Import(command) ? TCommandResult{} : TCommandResult::Failed();
    });
}
