/*
 * Provides the commands that a lookup table window offers for its kind of table, such as palettes,
 * polygon plots and land-grid imports. The constructor builds all actions once, and Show_For_Kind
 * then shows those that fit the type of the current table. SetTable only swaps the table, so
 * Show_For_Kind has to run after it. Triggered actions run inside guarded, which turns exceptions
 * into message boxes, and most work on the table's client dataset. Export and Pick_From_List are
 * hooks that start with defaults and can be replaced by the host.
 */
#include "database/ui/lookup_kind_actions.h"

#include <QAction>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QWidget>

#include <algorithm>
#include <filesystem>

#include "commands/command_execution.h"
#include "core/message_boxes.h"
#include "core/ov_error.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "coords/ui/generate_land_grid_dialog.h"
#include "database/client_dataset.h"
#include "database/lookup_kind_tools.h"
#include "database/misc_table.h"
#include "database/misc_table_maker.h"
#include "database/ui/borehole_selector.h"
#include "graphics_tables/ui/color_filter_dialog.h"
#include "graphics_tables/ui/palette_maker.h"

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

// The pick list until the editor installs its own: the items sorted, the
// first one not less than the target preselected.
bool pick_item(QWidget* parent, const std::vector<std::string>& items, const std::string& caption,
               std::string& target) {
  QStringList list;
  for (const std::string& item : items) list << q(item);
  // The order must ignore case just as the search below does, or the search could stop at the
  // wrong item.
  std::sort(list.begin(), list.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  const QString wanted = q(target);
  // With Alpha, Delta and Zone, a target of "beta" stops at 1, Delta; "zz" runs past the end and
  // falls back to the first item.
  int current = 0;
  while (current < list.size() && list[current].compare(wanted, Qt::CaseInsensitive) < 0) ++current;
  if (current == list.size()) current = 0;
  bool ok = false;
  const QString chosen = QInputDialog::getItem(parent, q(caption), QString(), list, current, false, &ok);
  // On cancel the target keeps its old text, and the false result tells the caller to stop.
  if (!ok || chosen.isEmpty()) return false;
  target = chosen.toStdString();
  return true;
}

// Runs a command of the tools as a window action: a database or file error
// ends the command with an error box instead of reaching the event loop; a
// silent abort (a rule that has already said why) ends it without a word.
template <typename F>
void guarded(F&& action) {
  // The two abort types are caught ahead of std::exception, so that neither can end up in the
  // error box.
  try {
    action();
  } catch (const EOvSilentAbort&) {
  } catch (const EZardozAbort&) {
  } catch (const std::exception& error) {
    ShowError("Error", error.what());
  }
}

}  // namespace

// The actions are children of this object and the import menu is a child of the form, as this
// object is itself, so Qt deletes them all with the window.
TLookupKindActions::TLookupKindActions(QWidget* form) : QObject(form), m_form(form) {
  cmdPalette_ = make_action("Palette", "Adjust color palette.", &TLookupKindActions::cmdPalette_Execute);
  cmdPlotPolygon_ = make_action("Plot", "Plot Polygon", &TLookupKindActions::cmdPlotPolygon_Execute);
  cmdSelectBorehole = make_action("Select", "", &TLookupKindActions::cmdSelectBoreholeExecute);
  cmdAddPolyTable = make_action("Add a Polygon Table", "", &TLookupKindActions::cmdAddPolyTableExecute);
  cmdColorFilter_ =
      make_action("Filter", "Show only selected color systems", &TLookupKindActions::cmdColorFilter_Execute);
  cmdBuildPlattora =
      make_action("Land Grid", "Build Custom Land Grid files", &TLookupKindActions::cmdBuildPlattoraExecute);
  cmdImport_ihs_land_grid_ = make_import("IHS ( Petroleum Information / Dwights ) ...", litIHS);
  cmdImport_tmc_land_grid_ = make_import("TMC (Topographic Mapping Company) ...", litTMC);
  cmdImport_gii_land_grid_ = make_import("Tobin / GII ASCII-31 ...", litTobin_GII);
  cmdImport_tobin_land_grid_ = make_import("Tobin / TDRBM II ...", litTobin_TDRBM);
  cmdImport_whitestar_land_grid_ = make_import("Whitestar ...", litWhiteStar);
  cmdImport_vantorel_plattora_ = make_import("Vantorel Plattora ...", litVantorel);
  mnuLandGridImport = new QMenu("&Import Commercial Land-Grid Data ...", form);
  mnuLandGridImport->addActions({cmdImport_ihs_land_grid_, cmdImport_tmc_land_grid_, cmdImport_gii_land_grid_,
                                 cmdImport_tobin_land_grid_, cmdImport_whitestar_land_grid_,
                                 cmdImport_vantorel_plattora_});
  // The separator is an action too, so Show_For_Kind can hide it along with the command it sets
  // apart.
  PolygonSeparator = new QAction(this);
  PolygonSeparator->setSeparator(true);
  // LandImport tests Export before calling it, so that hook may be emptied. Pick_From_List is
  // called without a test and must always hold a function.
  Export = [this] { Export_To_Tab_File(); };
  Pick_From_List = [this](const std::vector<std::string>& items, const std::string& caption, std::string& target) {
    return pick_item(m_form, items, caption, target);
  };
  Show_For_Kind();
}

TLookupKindActions::~TLookupKindActions() = default;

QAction* TLookupKindActions::make_action(const char* caption, const char* hint,
                                         void (TLookupKindActions::*handler)()) {
  auto* action = new QAction(caption, this);
  action->setToolTip(hint);
  action->setStatusTip(hint);
  // The handler is captured by value and called on this object, which is also the connection's
  // context, so the connection ends when the object is destroyed.
  connect(action, &QAction::triggered, this, [this, handler] { guarded([&] { (this->*handler)(); }); });
  return action;
}

// All import actions share LandImport; the captured source is what tells them apart.
QAction* TLookupKindActions::make_import(const char* caption, TLandImportType source) {
  auto* action = new QAction(caption, this);
  connect(action, &QAction::triggered, this, [this, source] { guarded([&] { LandImport(source); }); });
  return action;
}

// Only the pointers are stored. The maker may be null when no project is open;
// cmdAddPolyTableExecute checks for that.
void TLookupKindActions::SetTable(TCustomMiscTable* table, TMTableMaker* maker) {
  fTable = table;
  TableMaker = maker;
}

void TLookupKindActions::set_form_caption(const std::string& caption) { m_form->setWindowTitle(q(caption)); }

void TLookupKindActions::Show_For_Kind() {
  // Everything is hidden first, so nothing shown for the previous kind stays behind and each case
  // below needs to name only what it shows.
  for (QAction* action : {cmdPalette_, cmdPlotPolygon_, cmdSelectBorehole, cmdAddPolyTable, cmdColorFilter_,
                          cmdBuildPlattora, PolygonSeparator})
    action->setVisible(false);
  // The entries are hidden along with the menu's own action, so they stay out of sight even where
  // the host has placed them outside the menu.
  for (QAction* action : mnuLandGridImport->actions()) action->setVisible(false);
  mnuLandGridImport->menuAction()->setVisible(false);
  // Clears the polygon wording that an earlier table may have left; with an empty tool tip Qt
  // shows the action's text instead.
  cmdSelectBorehole->setToolTip("");
  cmdSelectBorehole->setStatusTip("");
  if (!fTable) return;
  switch (fTable->TableType()) {
    case mttMinMaxColor:
      cmdPalette_->setVisible(true);
      break;
    case mttXy:
      cmdSelectBorehole->setVisible(true);
      break;
    case mttPolygon:
      cmdPlotPolygon_->setVisible(true);
      break;
    case mttPolygons:
      PolygonSeparator->setVisible(true);
      cmdAddPolyTable->setVisible(true);
      // On a polygon list the tool bar's Select picks polygon tables.
      cmdSelectBorehole->setVisible(true);
      cmdSelectBorehole->setToolTip("Select a polygon table");
      cmdSelectBorehole->setStatusTip("Select a polygon table");
      break;
    case mttColorName:
      cmdColorFilter_->setVisible(true);
      // The stored filter is loaded and applied before the caption is chosen, since the caption
      // depends on whether it is empty.
      LoadColorSystemFilter();
      if (!fSystemFilter.empty()) set_form_caption(fTable->TableTypeCaption() + " ( Filtered )");
      break;
    case mttLandGrid:
      cmdBuildPlattora->setVisible(true);
      mnuLandGridImport->menuAction()->setVisible(true);
      for (QAction* action : mnuLandGridImport->actions()) action->setVisible(true);
      break;
    // Other kinds have no special commands, so everything stays hidden.
    default:
      break;
  }
}

// ---------------------------------------------------------------- colour-system filter

void TLookupKindActions::LoadColorSystemFilter() {
  // An empty list means no filter; it is passed on all the same, so that the rows match
  // fSystemFilter.
  fSystemFilter = Stored_Color_System_Filter();
  if (fTable && fTable->Dataset()) Apply_Color_System_Filter(*fTable->Dataset(), fSystemFilter);
}

// Does not touch the rows: callers apply the filter first, and this stores it and makes the
// caption agree.
void TLookupKindActions::SaveColorSystemFilter() {
  Store_Color_System_Filter(fSystemFilter);
  if (fTable) set_form_caption(fTable->TableTypeCaption() + (fSystemFilter.empty() ? "" : " ( Filtered )"));
}

void TLookupKindActions::Clear_Color_System_Filter() {
  // Returns early when the rows are not filtered, which leaves the stored filter as it is.
  if (!fTable || !fTable->Dataset() || !fTable->Dataset()->Filtered()) return;
  fSystemFilter.clear();
  Apply_Color_System_Filter(*fTable->Dataset(), fSystemFilter);
  SaveColorSystemFilter();
}

void TLookupKindActions::cmdColorFilter_Execute() {
  if (!fTable || !fTable->Dataset()) return;
  TClientDataSet& rows = *fTable->Dataset();
  TdlgColorFilter dialog(m_form);
  // The dialog starts from the current systems only if the rows are really filtered; otherwise it
  // opens with its own defaults.
  if (rows.Filtered()) dialog.SetFilter(fSystemFilter);
  if (dialog.exec() != QDialog::Accepted) return;
  TFilterList chosen;
  // A negative result means that nothing was selected. The list is then emptied, which removes the
  // current filter instead of keeping it.
  if (dialog.GetFilter(chosen) < 0) {
    ShowMessage("No Color Systems were selected. Filter will be ignored.");
    chosen.clear();
  }
  // Comes before the filter changes, so that no row is still being edited when the set of visible
  // rows changes.
  rows.CheckBrowseMode();
  fSystemFilter = chosen;
  Apply_Color_System_Filter(rows, fSystemFilter);
  SaveColorSystemFilter();
}

// ---------------------------------------------------------------- colour palette

void TLookupKindActions::cmdPalette_Execute() {
  if (!fTable || !fTable->Dataset()) return;
  TPaletteRequest request;
  // The dialog fills these 32-bit variables by reference, and they are copied into the request
  // once it is accepted.
  std::int32_t low = 0, middle = 0, high = 0;
  if (!Palette_Maker_Dialog(request.Minimum, request.Maximum, request.Interval, request.Scheme, low, middle, high,
                            request.Cycles))
    return;
  request.Low = low;
  request.Middle = middle;
  request.High = high;
  TClientDataSet& rows = *fTable->Dataset();
  rows.CheckBrowseMode();
  // An empty table has nothing to lose, so the warning is skipped. Cancel is the default answer,
  // so pressing Enter by habit does not replace existing rows.
  if (!rows.IsEmpty()) {
    TMessageRequest warning;
    warning.kind = TMessageKind::Warning;
    warning.title = "Warning";
    warning.text = "Proceeding with Color Palette will replace your existing color fill data.";
    warning.with_cancel = true;
    warning.default_answer = TMessageAnswer::Cancel;
    if (Show_Message_Request(warning) != TMessageAnswer::Ok) return;
  }
  Make_Color_Palette(*fTable, request);
}

// ---------------------------------------------------------------- polygon plot

void TLookupKindActions::cmdPlotPolygon_Execute() {
  if (!fTable) return;
  // The table's name and its current rows are stored before the command runs, because the command
  // gets neither of them as an argument.
  SetVarString("TABLES", "POLYGON_TABLE", fTable->SourceTableName());
  fTable->Save();
  ExecuteCommand(polygon_table_command, nullptr, false);
}

// ---------------------------------------------------------------- borehole coordinates

void TLookupKindActions::cmdSelectBoreholeExecute() {
  // The same button serves both kinds: on a polygon list it adds a polygon table, on a coordinate
  // table it opens the borehole selector.
  if (fTable && fTable->TableType() == mttPolygons) {
    cmdAddPolyTableExecute();
    return;
  }
  // The selector is created on first use and shown again later. Its callback runs outside any
  // action, so it needs its own guarded call.
  if (!SelectBHFrm) {
    SelectBHFrm = new TSelectBHFrm(m_form);
    SelectBHFrm->DblClickCallback = [this](int id) { guarded([&] { InsertXYCoord(id); }); };
  }
  SelectBHFrm->show();
  SelectBHFrm->raise();
}

void TLookupKindActions::InsertXYCoord(int BhId) {
  // The selector window stays open beside the editor, so the table is checked again at the moment
  // a borehole is double-clicked.
  if (!fTable || !fTable->Dataset()) {
    Zardoz_Error("You are only able to select boreholes for an XY Coordinate table.");
    return;
  }
  Insert_XY_Coord(*fTable, BhId);
}

// ---------------------------------------------------------------- polygon lists

void TLookupKindActions::cmdAddPolyTableExecute() {
  if (!fTable || !fTable->Dataset()) return;
  // Raised as an exception, so that guarded shows it like any other error of a command.
  if (!TableMaker) throw EOvError("No project database is open: polygon tables cannot be listed.");
  // Offers only the polygon tables that the list does not hold yet, so picking one cannot add a
  // duplicate.
  const std::vector<std::string> names = Unlisted_Polygon_Tables(*fTable, *TableMaker);
  if (names.empty()) {
    ShowMessage("No polygons to show");
    return;
  }
  std::string picked;
  if (!Pick_From_List(names, "Pick a Polygon", picked) || picked.empty()) return;
  TClientDataSet& rows = *fTable->Dataset();
  // The new row gets its caption and is left in insert state, so the user can go on filling it in;
  // no Post follows here.
  rows.Insert();
  rows.FieldByName("Caption").SetAsString(picked);
}

// ---------------------------------------------------------------- land grid

void TLookupKindActions::cmdBuildPlattoraExecute() {
  // The dialog does the whole job itself, and its result does not affect the current table.
  TdlgGenLandGrid dialog(m_form);
  dialog.exec();
}

void TLookupKindActions::LandImport(TLandImportType source) {
  // The format is passed through this shared variable, as ExecuteCommand is given no source; it
  // has to be set before the command starts.
  Land_Import_Format = source;
  TMessageRequest question;
  question.kind = TMessageKind::Question;
  question.title = "Save warning...";
  question.text = "Do you want to save the current data to a file before importing new data?";
  question.yes_no = true;
  question.with_cancel = true;
  question.default_answer = TMessageAnswer::Cancel;
  switch (Show_Message_Request(question)) {
    case TMessageAnswer::Yes:
      if (Export) Export();
      break;
    case TMessageAnswer::No:
      break;
    // Cancel and any other answer end the import before anything is read.
    default:
      return;
  }
  // Vantorel data has an import command of its own; the other sources share one and differ in
  // Land_Import_Format.
  const TOvCommandType command = source == litVantorel ? landgrid_import_command : land_import_command;
  // A command that reports failure leaves the open rows as they are, without a reload.
  if (!ExecuteCommand(command, nullptr, true)) return;
  if (fTable && fTable->Dataset()) {
    // Closed and opened again so that the editor shows the rows as they are after the import.
    fTable->Dataset()->Close();
    fTable->Open();
  }
}

void TLookupKindActions::Export_To_Tab_File() {
  if (!fTable) return;
  const std::filesystem::path folder = Current_Project_Folder();
  // Only the file name is kept: an absolute path joined with "/" would replace the project folder
  // instead of extending it.
  const std::string current = std::filesystem::path(fTable->SourceTableName()).filename().string();
  QFileDialog dialog(m_form, "Export", q((folder / current).string()), "Tab Files (*.tab);;All Files (*.*)");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // Added when the user types a name without an extension, so "grid" is saved as "grid.tab".
  dialog.setDefaultSuffix("tab");
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  fTable->SaveAsTab(dialog.selectedFiles().first().toStdString(), '\t');
}
