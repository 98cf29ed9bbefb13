/*
 * Carries out the lookup editor's commands for particular kinds of table, working on whichever
 * table SetTable last handed over. A command typically checks that the table and its dataset
 * exist, asks the user, changes rows through the dataset or a helper, and ends in rows_changed so
 * that the grid can redraw. The colour-system filter lives in three places, fSystemFilter, the
 * dataset and a stored program variable, and the form caption has to agree with them. The borehole
 * window outlives a single command, so its picks come back later through a callback that fetches
 * the current table afresh.
 */
#include "database_tools/ui/lookup_kind_actions.h"

#include <QWidget>

#include "commands/command_execution.h"
#include "coords/ui/generate_land_grid_dialog.h"
#include "platform/errors/ov_error.h"
#include "core/message_boxes.h"
#include "core/program_variables.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/lookup_kind_tools.h"
#include "database/misc_table.h"
#include "database/misc_table_maker.h"
#include "database_tools/ui/borehole_selector.h"
#include "database_tools/ui/pick_list_dialog.h"
#include "graphics_tables/ui/color_filter_dialog.h"
#include "graphics_tables/ui/palette_maker.h"

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TLookupKindActions::TLookupKindActions(QWidget* form) : QObject(form), m_form(form) {
  // Set here so that cmdAddPolyTableExecute can call the picker without testing it; the other
  // hooks start empty and are tested before use.
  Pick_From_List = [](const std::vector<std::string>& items, const std::string& caption, std::string& target) {
    return Pick_From_List_Dialog(items, caption, target);
  };
}

TLookupKindActions::~TLookupKindActions() = default;

// The abort handler comes before the general one, so an abort stays silent even if its type
// derives from std::exception.
void TLookupKindActions::Guarded(const std::function<void()>& command) {
  try {
    command();
  } catch (const EZardozAbort&) {
  } catch (const std::exception& error) {
    ShowError("Error", error.what());
  }
}

// Both pointers are borrowed and either may be null.
void TLookupKindActions::SetTable(TCustomMiscTable* table, TMTableMaker* maker) {
  fTable = table;
  TableMaker = maker;
}

void TLookupKindActions::set_form_caption(const std::string& caption) { m_form->setWindowTitle(q(caption)); }

void TLookupKindActions::rows_changed() {
  if (Rows_Changed) Rows_Changed();
}

// ---------------------------------------------------------------- colour-system filter

bool TLookupKindActions::LoadColorSystemFilter() {
  // The member is replaced even when no table is set, so the result speaks of the stored filter
  // and not of rows hidden in a dataset.
  fSystemFilter = Parse_Color_System_Filter(GetVarString("SYS", "COLORSYSTEMFILTER", ""));
  if (fTable && fTable->Dataset()) Apply_Color_System_Filter(*fTable->Dataset(), fSystemFilter);
  if (!fSystemFilter.empty() && fTable) set_form_caption(fTable->TableTypeCaption() + " ( Filtered )");
  rows_changed();
  return !fSystemFilter.empty();
}

void TLookupKindActions::SaveColorSystemFilter() {
  SetVarString("SYS", "COLORSYSTEMFILTER", Color_System_Filter_Text(fSystemFilter));
  // The caption is rebuilt from the table type each time, which is how the suffix disappears once
  // the filter is empty.
  if (fTable) set_form_caption(fTable->TableTypeCaption() + (fSystemFilter.empty() ? "" : " ( Filtered )"));
}

void TLookupKindActions::Clear_Color_System_Filter() {
  // A dataset that is not filtered ends it here, with the stored filter left untouched.
  if (!fTable || !fTable->Dataset() || !fTable->Dataset()->Filtered()) return;
  // An empty list stands for all colour systems, so it is emptied before it is applied and stored.
  fSystemFilter.clear();
  Apply_Color_System_Filter(*fTable->Dataset(), fSystemFilter);
  SaveColorSystemFilter();
  rows_changed();
}

void TLookupKindActions::cmdColorFilter_Execute() {
  if (!fTable || !fTable->Dataset()) return;
  TClientDataSet& rows = *fTable->Dataset();
  TdlgColorFilter dialog(m_form);
  if (rows.Filtered()) dialog.SetFilter(fSystemFilter);
  if (dialog.exec() != QDialog::Accepted) return;
  TFilterList chosen;
  // A negative result means nothing was chosen; going on with an empty list takes an existing
  // filter off instead of keeping it.
  if (dialog.GetFilter(chosen) < 0) {
    ShowMessage("No Color Systems were selected. Filter will be ignored.");
    chosen.clear();
  }
  // Ends any pending edit before the set of visible rows changes under it.
  rows.CheckBrowseMode();
  fSystemFilter = chosen;
  Apply_Color_System_Filter(rows, fSystemFilter);
  SaveColorSystemFilter();
  rows_changed();
}

// ---------------------------------------------------------------- colour palette

void TLookupKindActions::cmdPalette_Execute() {
  if (!fTable || !fTable->Dataset()) return;
  TPaletteRequest request;
  std::int32_t low = 0, middle = 0, high = 0;
  if (!Palette_Maker_Dialog(request.Minimum, request.Maximum, request.Interval, request.Scheme, low, middle, high,
                            request.Cycles))
    return;
  request.Low = low;
  request.Middle = middle;
  request.High = high;
  TClientDataSet& rows = *fTable->Dataset();
  rows.CheckBrowseMode();
  // An empty table has nothing to lose, so the question is skipped. Cancel is the default answer,
  // and any answer but Ok leaves the rows alone.
  if (!rows.IsEmpty()) {
    TMessageRequest warning;
    warning.kind = TMessageKind::Warning;
    warning.title = "Warning";
    warning.text = "Proceeding with Color Palette will replace your existing color fill data.";
    warning.with_cancel = true;
    warning.default_answer = TMessageAnswer::Cancel;
    if (Show_Message_Request(warning) != TMessageAnswer::Ok) return;
  }
  // Only the verdict is used here, not the steps. The check has to come before Make_Color_Palette,
  // so that a refused range or interval leaves the existing rows in place.
  TPaletteSteps steps;
  if (!Palette_Steps(request.Minimum, request.Maximum, request.Interval, steps)) {
    Zardoz_Warning("The palette needs a range and an interval that are not zero.");
    return;
  }
  Make_Color_Palette(*fTable, request);
  rows_changed();
}

// ---------------------------------------------------------------- polygon plot

void TLookupKindActions::cmdPlotPolygon_Execute() {
  if (!fTable) return;
  // The command is passed no table, so the name is put in a program variable and the rows are
  // saved before it runs.
  SetVarString("TABLES", "POLYGON_TABLE", fTable->SourceTableName());
  fTable->Save();
  ExecuteCommand(polygon_table_command, nullptr, false);
}

// ---------------------------------------------------------------- borehole coordinates

void TLookupKindActions::cmdSelectBoreholeExecute() {
  // The window is made once and reused. Its double-click arrives from the event loop, outside any
  // editor command, hence Guarded around the insertion.
  if (!SelectBHFrm) {
    SelectBHFrm = new TSelectBHFrm(m_form);
    SelectBHFrm->DblClickCallback = [this](int id) { Guarded([&] { InsertXYCoord(id); }); };
  }
  SelectBHFrm->show();
  SelectBHFrm->raise();
}

void TLookupKindActions::InsertXYCoord(int BhId) {
  // Has to come first: fTable may still point to the table that was current when the window was
  // opened.
  if (Refresh_Table) Refresh_Table();
  if (!fTable || !fTable->Dataset()) {
    Zardoz_Error("You are only able to select boreholes for an XY Coordinate table.");
    return;
  }
  if (!Insert_XY_Coord(*fTable, BhId)) return;
  // Redrawing the grid puts the cursor back on a row; a pick that moved past
  // the last row must stay there, so that the next pick appends.
  TClientDataSet& rows = *fTable->Dataset();
  // Must be read before rows_changed, which can move the cursor.
  const bool past_last_row = rows.Eof();
  rows_changed();
  if (past_last_row && !rows.Eof()) {
    // Last alone would stop on the final record; Next steps beyond it, so Eof holds again as it
    // did before the redraw.
    rows.Last();
    rows.Next();
  }
}

// ---------------------------------------------------------------- polygon lists

void TLookupKindActions::cmdAddPolyTableExecute() {
  if (!fTable || !fTable->Dataset()) return;
  if (!TableMaker) throw EOvError("No project database is open: polygon tables cannot be listed.");
  const std::vector<std::string> names = Unlisted_Polygon_Tables(*fTable, *TableMaker);
  if (names.empty()) {
    ShowMessage("No polygons to show");
    return;
  }
  std::string picked;
  // An empty pick counts as a cancel, so no row without a caption is started.
  if (!Pick_From_List(names, "Pick a Polygon", picked) || picked.empty()) return;
  TClientDataSet& rows = *fTable->Dataset();
  // The row is not posted here; it stays in the insert buffer, a state in which TMiscTableModel
  // shows it as the last row.
  rows.Insert();
  rows.FieldByName("Caption").SetAsString(picked);
  rows_changed();
}

// ---------------------------------------------------------------- land grid

void TLookupKindActions::cmdBuildPlattoraExecute() {
  TdlgGenLandGrid dialog(m_form);
  dialog.exec();
}

void TLookupKindActions::LandImport(TLandImportType source) {
  Land_Import_Format = source;
  TMessageRequest question;
  question.kind = TMessageKind::Question;
  question.title = "Save warning...";
  question.text = "Do you want to save the current data to a file before importing new data?";
  question.yes_no = true;
  question.with_cancel = true;
  question.default_answer = TMessageAnswer::Cancel;
  // Yes and No both go on to the import; Cancel, or closing the question in some other way, leaves
  // the table as it is.
  switch (Show_Message_Request(question)) {
    case TMessageAnswer::Yes:
      if (!Export) throw EOvError("The table cannot be saved to a file from here.");
      Export();
      break;
    case TMessageAnswer::No:
      break;
    default:
      return;
  }
  // One source has an import command of its own; all other values share the general one.
  const TOvCommandType command = source == litVantorel ? landgrid_import_command : land_import_command;
  if (!ExecuteCommand(command, nullptr, true)) return;
  if (fTable && fTable->Dataset()) {
    // The import does not go through this dataset, so it is closed and opened again to read the
    // new rows.
    fTable->Dataset()->Close();
    fTable->Open();
    rows_changed();
  }
}
