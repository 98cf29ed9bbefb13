/*
 * Builds the windows of the AGS import: a grid viewer for groups, a mapping panel for one
 * destination table, and the paged dialog that holds a panel per table. The file, dictionary,
 * coordinates and field mappings live in the TAgsImportWizard and its pages; a panel changes its
 * page object and then redraws itself from it. Opening a file or a template fills the wizard,
 * after which the group lists are refreshed and the later pages enabled. An import checks the
 * mapping of the current page, runs it through the wizard and reports the outcome while the dialog
 * stays open. Prepare has to succeed before the dialog is run, since it loads the project's units,
 * and the global error reporter is created before the dialog and released after it.
 */
#include "import_export/ags/ui/ags_import_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>

#include "database/location_field_map.h"
#include "commands/command_services.h"
#include "coords/projection_parameters.h"
#include "coords/ui/projection_tools.h"
#include "core/message_boxes.h"
#include "core/project_file_names.h"
#include "core/records.h"
#include "core/run_messages.h"
#include "core/text_utilities.h"
#include "core/ui/help_window.h"
#include "core/ui/mapping_drag_drop.h"
#include "core/zardoz.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "graphics_tables/ui/dialog_services.h"
#include "import_export/ags/ags_import_format.h"
#include "import_export/exchange/error_obj.h"
#include "import_export/external_db/ado_import_table.h"
#include "import_export/external_db/ui/ado_import_dialog.h"
#include "import_export/external_db/ui/table_import_questions.h"

namespace {

// Widgets hold QString and the wizard holds std::string; q and s convert between them as UTF-8, so
// text outside ASCII survives the round trip.
QString q(const std::string& text) { return QString::fromStdString(text); }
std::string s(const QString& text) { return text.toStdString(); }

// What the dialog needs for a table page beyond the wizard's own page object. Button goes straight
// onto the Import button when the page is shown.
struct TPageInfo {
  const char* Table;
  const char* Button;
  int Help;  // the Help button's context on the page
};

// Read by position, not by table name: the entry for a page is its number less First_Table_Page.
// The rows must therefore stand in the order of Wizard->Pages, with one for each page. Page 5, for
// example, reads entry 3 and labels the button "Import Colors".
constexpr TPageInfo Page_Info[] = {
    {"Location", "Import Location", 1003},
    {"Orientation", "Import Orientation", 1004},
    {"Bitmap", "Import Bitmap", 1008},
    {"RockColor", "Import Colors", 1009},
    {"Fracture", "Import Fracture", 1010},
    {"Interval", "Import Interval", 1011},
    {"IText", "Import Interval Text", 1012},
    {"Lithology", "Import Lithology", 1013},
    {"Pattern", "Import Pattern", 1014},
    {"Point", "Import Point", 1015},
    {"PText", "Import Point Text", 1016},
    {"Stratigraphy", "Import Stratigraphy", 912},
    {"Symbol", "Import Symbol", 1018},
    {"TmInterval", "Import Time Interval", 1019},
    {"Vector", "Import Vector", 1020},
    {"Aquifer", "Import Water Level", 1021},
    {"WellConstruction", "Import Well Construction", 1025},
};

// The position here is the row in lbCoordinates and also the index into Coordinate_Kinds, so the
// two arrays must keep the same order. Row 2, for instance, is Lon/Lat and stands for XY_DD. The
// range checks and the loop that use them count to a literal 5, which has to change with the
// arrays.
constexpr const char* Coordinate_Entries[] = {"Local (Feet)", "Local (Meters)", "Lon/Lat (Decimal Degrees)",
                                              "UTM (Feet)", "UTM (Meters)"};
constexpr TOV_Units Coordinate_Kinds[] = {XY_LCS_Feet, XY_LCS_Meters, XY_DD, XY_UTM_Feet, XY_UTM_Meters};

// Pages 0 and 1 are Source and Units, so table page n belongs to entry n - 2 of Wizard->Pages,
// fFrames and Page_Info.
constexpr int First_Table_Page = 2;

// The caption of a value page's second tab.
const char* Value_Page_Caption(const std::string& table) {
  // Asked for pages that have an assay part. A table not named here falls through to the time
  // caption, so a new value table needs its own line.
  if (table == "Interval") return "Pick Interval Data to Import";
  if (table == "IText") return "Pick Interval Text Data to Import";
  if (table == "Point") return "Pick Point Data to Import";
  if (table == "PText") return "Pick Point Text Data to Import";
  return "Pick Time Data to Import";
}

// The Help button's contexts of the Source and Units pages.
constexpr int Source_Help = 1001, Units_Help = 1002;
// The stratigraphy page itself has a context of its own; its Help button
// follows the table above.
constexpr int Stratigraphy_Page_Help = 1017;

// The entries of the arrow buttons' jump menu, one per page.
constexpr const char* Jump_Entries[] = {"Source",      "Input Units",  "Location",   "Orientation",  "Bitmap",
                                        "Color",       "Fracture",     "Interval",   "I-Text",       "Lithology",
                                        "Pattern",     "Point",        "P-Text",     "Stratigraphy", "Symbol",
                                        "Time Data",   "Vector",       "Water Levels", "Well Construction"};

// The settings pages of the units page.
enum TSettingsPage { spLocal, spUTM, spNone };

// The result is used as a tab index, so the enum must follow the order in which the constructor
// adds the tabs. A row outside 0 to 4, such as -1 for no selection, counts as local meters, the
// same fallback Take_Units uses. Row 3 gives XY_UTM_Feet and the UTM tab; row 2 gives XY_DD and
// the tab without settings.
TSettingsPage Settings_Page_Of_Entry(int entry) {
  const TOV_Units kind = entry >= 0 && entry < 5 ? Coordinate_Kinds[entry] : XY_LCS_Meters;
  if (kind == XY_UTM_Feet || kind == XY_UTM_Meters) return spUTM;
  if (kind == XY_LCS_Feet || kind == XY_LCS_Meters) return spLocal;
  return spNone;
}

// Empty when the list has no current item, which the callers take as nothing chosen.
std::string current_text(const QListWidget* list) {
  const QListWidgetItem* item = list->currentItem();
  return item ? s(item->text()) : std::string();
}

}  // namespace

// ---------------------------------------------------------------- viewer

TfrmAGSDataViewer::TfrmAGSDataViewer(TdmAGS* dictionary, QWidget* parent) : QDialog(parent), fDictionary(dictionary) {
  setWindowTitle(QStringLiteral("View Data"));
  resize(700, 450);
  auto* layout = new QVBoxLayout(this);
  Grid = new QTableWidget(this);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->setAlternatingRowColors(true);
  Grid->setStyleSheet(QStringLiteral("QTableWidget { alternate-background-color: #F9FFE1; }"));
  layout->addWidget(Grid);
  auto* buttons = new QHBoxLayout;
  btnStructure = new QPushButton(QStringLiteral("View Structure"), this);
  btnStructure->setToolTip(QStringLiteral("View the structure of this data, describing what the fields are used for."));
  btnClose = new QPushButton(QStringLiteral("&Close"), this);
  btnClose->setToolTip(QStringLiteral("Close the Dialog"));
  btnAddToNotes = new QPushButton(QStringLiteral("Add to Project Notes"), this);
  btnAddToNotes->setToolTip(QStringLiteral("Add this data to the end of the Project Notes"));
  // Hidden until SetBlockVert runs, because that is where the first data row is stored, and the
  // notes are made from it.
  btnAddToNotes->hide();
  buttons->addWidget(btnStructure);
  buttons->addWidget(btnAddToNotes);
  buttons->addStretch();
  buttons->addWidget(btnClose);
  layout->addLayout(buttons);
  // Close accepts the dialog, so exec() returns Accepted. The group picker relies on this: closing
  // with the button takes the selected group, while Esc or the window's own close button rejects
  // and changes nothing.
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnStructure, &QPushButton::clicked, this, [this] { View_Structure(); });
  connect(btnAddToNotes, &QPushButton::clicked, this, [this] { Add_To_Project_Notes(); });
}

// With a title the caption reads like "View Data - Project Information (PROJ)", without one "View
// Data - PROJ". fGroup must be set before the call. Add_To_Project_Notes later cuts its heading
// out of this text at the first " - ", so the separator cannot be changed here alone.
void TfrmAGSDataViewer::Set_Caption(const std::string& title) {
  setWindowTitle(q("View Data" + (title.empty() ? " - " + fGroup : " - " + title + " (" + fGroup + ")")));
}

// Shows the block as a table, headings across and data rows down. The group and headings are kept
// so that View Structure can look them up after the reader has moved on to another group.
void TfrmAGSDataViewer::SetBlock(const std::string& Title, const TInputBlockAgs& block) {
  fGroup = block.Name;
  fHeadings = block.ColTitles;
  const int columns = static_cast<int>(block.ColTitles.size());
  Grid->clear();
  Grid->setColumnCount(columns);
  // One row more than the data, since grid row 0 holds the units. Data row 0 therefore sits in
  // grid row 1, whose label is also 1.
  Grid->setRowCount(block.LineCount() + 1);
  QStringList titles;
  for (const std::string& title : block.ColTitles) titles << q(title);
  Grid->setHorizontalHeaderLabels(titles);
  QStringList rows{QStringLiteral("Unit")};
  for (int r = 0; r < block.LineCount(); ++r) rows << QString::number(r + 1);
  Grid->setVerticalHeaderLabels(rows);
  for (int c = 0; c < columns; ++c) {
    // The units may be fewer than the headings. A column beyond them says "no units", which tells
    // it apart from a column whose unit is given but empty.
    const std::string unit = c < static_cast<int>(block.ColUnits.size()) ? block.ColUnits[static_cast<std::size_t>(c)] : "no units";
    Grid->setItem(0, c, new QTableWidgetItem(q(unit)));
    for (int r = 0; r < block.LineCount(); ++r) Grid->setItem(r + 1, c, new QTableWidgetItem(q(block.Cell(r, c))));
  }
  Set_Caption(Title);
}

// The turned view, for groups that hold a single record: headings run down the side and each data
// row becomes a column. It also keeps what Add_To_Project_Notes needs, which the plain table view
// does not.
void TfrmAGSDataViewer::SetBlockVert(const std::string& Title, const TInputBlockAgs& block) {
  fGroup = block.Name;
  fHeadings = block.ColTitles;
  fFirstRow.clear();
  // Filled in step with fHeadings, because the notes pair a heading with its value by index.
  for (std::size_t h = 0; h < fHeadings.size(); ++h) fFirstRow.push_back(block.Cell(0, static_cast<int>(h)));
  btnAddToNotes->show();
  const int headings = static_cast<int>(block.ColTitles.size());
  Grid->clear();
  Grid->setRowCount(headings);
  Grid->setColumnCount(block.LineCount() + 1);
  QStringList titles{QStringLiteral("Unit")};
  for (int r = 0; r < block.LineCount(); ++r) titles << QStringLiteral("Value");
  Grid->setHorizontalHeaderLabels(titles);
  QStringList rows;
  bool any_unit = false;
  for (int h = 0; h < headings; ++h) {
    rows << q(block.ColTitles[static_cast<std::size_t>(h)]);
    const std::string unit = h < static_cast<int>(block.ColUnits.size()) ? block.ColUnits[static_cast<std::size_t>(h)] : "";
    any_unit = any_unit || !unit.empty();
    Grid->setItem(h, 0, new QTableWidgetItem(q(unit)));
    for (int r = 0; r < block.LineCount(); ++r) Grid->setItem(h, r + 1, new QTableWidgetItem(q(block.Cell(r, h))));
  }
  Grid->setVerticalHeaderLabels(rows);
  // The unit column is worth its space when at least one heading has a unit; otherwise it is
  // hidden. It stays in the grid either way, so the values keep starting at column 1.
  Grid->setColumnHidden(0, !any_unit);
  // Column 1 exists when there is at least one data row; a block without rows has the unit column
  // alone.
  if (block.LineCount() > 0) Grid->setColumnWidth(1, Grid->horizontalHeader()->defaultSectionSize() * 5);
  Set_Caption(Title);
}

// Turns the viewer into a picker of the file's groups. No single group is on show, so fGroup is
// emptied and View Structure, which would look that group up, is hidden.
void TfrmAGSDataViewer::ShowAvailableBlocks(const TAGSReader& reader) {
  fGroup.clear();
  Grid->clear();
  Grid->setColumnCount(2);
  Grid->setRowCount(static_cast<int>(reader.AvailableBlocks.size()));
  Grid->setHorizontalHeaderLabels({QStringLiteral("Table"), QStringLiteral("Description")});
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  for (std::size_t i = 0; i < reader.AvailableBlocks.size(); ++i) {
    Grid->setItem(static_cast<int>(i), 0, new QTableWidgetItem(q(reader.AvailableBlocks[i])));
    // Descriptions are matched to groups by index; a group past the end of the description list
    // gets an empty cell.
    const std::string description = i < reader.AvailableDescription.size() ? reader.AvailableDescription[i] : "";
    Grid->setItem(static_cast<int>(i), 1, new QTableWidgetItem(q(description)));
  }
  Grid->setColumnWidth(1, Grid->horizontalHeader()->defaultSectionSize() * 5);
  btnStructure->hide();
}

// Takes the name from column 0 of the current row, whichever of its cells was clicked. Empty when
// no row is current, so the caller must test it before choosing a group. It is meaningful after
// ShowAvailableBlocks, where column 0 holds group names.
std::string TfrmAGSDataViewer::Selected_Group() const {
  const int row = Grid->currentRow();
  const QTableWidgetItem* item = row >= 0 ? Grid->item(row, 0) : nullptr;
  return item ? s(item->text()) : std::string();
}

// Gives true once the notes have been handed over. It needs the project notes service, a connected
// dictionary and a group that the dictionary knows; when one of them is missing the user gets a
// message and nothing is appended.
bool TfrmAGSDataViewer::Add_To_Project_Notes() {
  const auto& append = Command_Services().Append_Project_Notes;
  if (!append) {
    ShowMessage("The project notes are not available yet in this build.");
    return false;
  }
  const TAgsGroup* group = fDictionary && fDictionary->cnAGS.Connected() ? fDictionary->FindGroup(fGroup) : nullptr;
  if (!group) {
    ShowError("Error", "The group '" + fGroup + "' was not found");
    return false;
  }
  // FindField is given a heading name alone, so the group whose headings are searched has to be
  // selected first.
  fDictionary->SetFieldTable(group->Id);
  const std::string caption = s(windowTitle());
  // Recovers the heading from the window title. In "View Data - Project Information (PROJ)" the
  // separator is found at 9, so the text is taken from 12 on and gives "Project Information
  // (PROJ)", cut at 99 characters. A title without the separator gives an empty heading.
  const std::size_t dash = caption.find(" - ");
  const std::string heading = dash == std::string::npos ? std::string() : caption.substr(dash + 3, 99);
  std::vector<std::pair<std::string, std::string>> items;
  for (std::size_t i = 0; i < fHeadings.size() && i < fFirstRow.size(); ++i) {
    const TAgsHeading* described = fDictionary->FindField(fHeadings[i]);
    // The notes show the dictionary's description instead of the heading's code, so headings
    // unknown to the dictionary are left out, as are empty values.
    if (described && !fFirstRow[i].empty()) items.emplace_back(described->Desc, fFirstRow[i]);
  }
  append(heading, items);
  ShowMessage("'" + heading + "' was added to Project Notes.");
  return true;
}

// Reuses this dialog class for a second modal window and fills its grid directly, without
// SetBlock. Its own View Structure button is hidden because that window has no group set. Without
// a connected dictionary nothing happens; a group the dictionary does not know is reported.
void TfrmAGSDataViewer::View_Structure() {
  if (!fDictionary || !fDictionary->cnAGS.Connected()) return;
  const TAgsGroup* group = fDictionary->FindGroup(fGroup);
  if (!group) {
    ShowError("Error", "The group '" + fGroup + "' was not found");
    return;
  }
  fDictionary->SetFieldTable(group->Id);
  TfrmAGSDataViewer structure(fDictionary, this);
  structure.resize(800, structure.height());
  structure.btnStructure->hide();
  structure.setWindowTitle(q("Structure for " + fGroup + " - " + group->Desc));
  QTableWidget* grid = structure.Grid;
  grid->setColumnCount(6);
  grid->setRowCount(static_cast<int>(fHeadings.size()));
  grid->setHorizontalHeaderLabels({QStringLiteral("Status"), QStringLiteral("Fieldname"), QStringLiteral("Unit"),
                                   QStringLiteral("Type"), QStringLiteral("Description"), QStringLiteral("Example")});
  for (std::size_t i = 0; i < fHeadings.size(); ++i) {
    const int row = static_cast<int>(i);
    // The name is written before the lookup, so a heading the dictionary does not know still gets
    // its row, with the other cells blank.
    grid->setItem(row, 1, new QTableWidgetItem(q(fHeadings[i])));
    const TAgsHeading* heading = fDictionary->FindField(fHeadings[i]);
    if (!heading) continue;
    // The unit and type ids are optional. A heading without an id, or one whose id finds no entry,
    // ends with a null pointer here and an empty cell below.
    const TAgsUnit* unit = heading->UnitId ? fDictionary->UnitById(*heading->UnitId) : nullptr;
    const TAgsType* type = heading->DtypId ? fDictionary->TypeById(*heading->DtypId) : nullptr;
    grid->setItem(row, 0, new QTableWidgetItem(q(heading->Stat)));
    grid->setItem(row, 2, new QTableWidgetItem(q(unit ? unit->Desc : "")));
    grid->setItem(row, 3, new QTableWidgetItem(q(type ? type->Desc : "")));
    grid->setItem(row, 4, new QTableWidgetItem(q(heading->Desc)));
    grid->setItem(row, 5, new QTableWidgetItem(q(heading->Exmp)));
  }
  grid->setColumnWidth(0, 80);
  // AGS 3 files have no line of data types, so the Type column is taken away for that version and
  // the others keep their positions.
  grid->setColumnWidth(3, fDictionary->AgsVersion == 3 ? 0 : 140);
  grid->setColumnHidden(3, fDictionary->AgsVersion == 3);
  grid->setColumnWidth(4, 350);
  grid->setColumnWidth(5, 150);
  structure.exec();
}

// ---------------------------------------------------------------- field map

TfrAGSFieldMap::TfrAGSFieldMap(TAgsTablePage& page, TAgsImportWizard& wizard, QWidget* parent)
    : QWidget(parent), fPage(page), fWizard(wizard) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(q("Choose the table for " + page.Table() + " data:"), this));
  auto* groups = new QHBoxLayout;
  cbTables = new QComboBox(this);
  auto* btnGroups = new QPushButton(QStringLiteral("..."), this);
  btnGroups->setToolTip(QStringLiteral("Show the groups of the file with their descriptions"));
  groups->addWidget(cbTables, 1);
  groups->addWidget(btnGroups);
  layout->addLayout(groups);
  lblDescription = new QLabel(this);
  layout->addWidget(lblDescription);
  auto* body = new QHBoxLayout;
  vlMappedFields = new QTableWidget(0, 2, this);
  vlMappedFields->setHorizontalHeaderLabels({QStringLiteral("Orvane Field"), QStringLiteral("Import Field")});
  vlMappedFields->setToolTip(QStringLiteral("Mapping of Orvane and the Import Fields"));
  vlMappedFields->setEditTriggers(QAbstractItemView::NoEditTriggers);
  vlMappedFields->setSelectionBehavior(QAbstractItemView::SelectRows);
  vlMappedFields->setSelectionMode(QAbstractItemView::SingleSelection);
  vlMappedFields->horizontalHeader()->setStretchLastSection(true);
  body->addWidget(vlMappedFields, 2);
  auto* middle = new QVBoxLayout;
  btnAdd = new QPushButton(QStringLiteral("<"), this);
  btnAdd->setToolTip(QStringLiteral("Add Data Field"));
  btnRemove = new QPushButton(QStringLiteral(">"), this);
  btnRemove->setToolTip(QStringLiteral("Remove Data Field"));
  middle->addStretch();
  middle->addWidget(btnAdd);
  middle->addWidget(btnRemove);
  middle->addStretch();
  body->addLayout(middle);
  auto* available = new QVBoxLayout;
  available->addWidget(new QLabel(QStringLiteral("Available Fields"), this));
  lbAvailFields = new QListWidget(this);
  available->addWidget(lbAvailFields);
  body->addLayout(available, 1);
  layout->addLayout(body, 1);
  auto* buttons = new QHBoxLayout;
  btnClear = new QPushButton(QStringLiteral("Clear Import Fields"), this);
  btnViewTable = new QPushButton(QStringLiteral("View Table Data"), this);
  buttons->addWidget(btnClear);
  buttons->addStretch();
  buttons->addWidget(btnViewTable);
  layout->addLayout(buttons);

  // The activated signal comes from a choice by the user and not from setCurrentIndex, so
  // Show_Frame can set the combo without landing here again. Index 0 is "- none -" and becomes the
  // empty group. Picking the group already in use is ignored, which leaves the mapping made for it
  // untouched.
  connect(cbTables, &QComboBox::activated, this, [this](int index) {
    const std::string group = index > 0 ? s(cbTables->itemText(index)) : std::string();
    if (!Texts_Equal(group, fPage.Group, false)) Choose_Group(group);
  });
  connect(btnGroups, &QPushButton::clicked, this, [this] {
    // There is no reader until a file has been opened, so there are no groups to list.
    if (!fWizard.Reader) return;
    TfrmAGSDataViewer viewer(&fWizard.Dictionary, this);
    viewer.ShowAvailableBlocks(*fWizard.Reader);
    if (viewer.exec() == QDialog::Accepted && !viewer.Selected_Group().empty()) Choose_Group(viewer.Selected_Group());
  });
  connect(btnAdd, &QPushButton::clicked, this, [this] {
    const std::string heading = current_text(lbAvailFields);
    if (heading.empty()) {
      ShowMessage("Select an available field.");
      return;
    }
    // The row is -1 when no field is selected in the mapping table. Map gets it as it is, and so
    // does Unmap below, so both must cope with a row that is not in the map.
    fPage.Map(vlMappedFields->currentRow(), heading);
    Show_Frame();
  });
  // Shared by the remove button and a double click. The slot takes no arguments and works on the
  // current row, which the double click has already moved to the clicked field.
  auto remove = [this] {
    fPage.Unmap(vlMappedFields->currentRow());
    Show_Frame();
  };
  connect(btnRemove, &QPushButton::clicked, this, remove);
  connect(vlMappedFields, &QTableWidget::cellDoubleClicked, this, remove);
  connect(btnClear, &QPushButton::clicked, this, [this] {
    fPage.Clear_Mapping();
    Show_Frame();
  });
  connect(btnViewTable, &QPushButton::clicked, this, [this] {
    if (fPage.Group.empty() || !fWizard.Reader) {
      ShowMessage("First choose a table to view.");
      cbTables->setFocus();
      return;
    }
    // The reader holds one group at a time and another page or a viewer may have replaced it, so
    // the group is loaded again before its block is shown.
    fWizard.Source.Load(fPage.Group);
    Zardoz_Close();
    TfrmAGSDataViewer viewer(&fWizard.Dictionary, this);
    viewer.SetBlock(s(lblDescription->text()), fWizard.Reader->AgsBlock());
    viewer.exec();
  });
  TMappingDragDrop::TActions actions;
  // Tells the drag helper whether a row carries a heading. The row is checked against the map
  // first, because a mouse position may lie on no row at all.
  actions.Row_Mapped = [this](int row) {
    const std::vector<TFieldMapEntry>& map = fPage.Importer().FieldMap;
    return row >= 0 && row < static_cast<int>(map.size()) && !map[static_cast<std::size_t>(row)].Value.empty();
  };
  actions.Move_Row = [this](int from, int to) {
    // Copied by value before Unmap, which works on the same map entry; a reference could be empty
    // by the time Map needs the heading.
    const std::string heading = fPage.Importer().FieldMap[static_cast<std::size_t>(from)].Value;
    fPage.Unmap(from);
    fPage.Map(to, heading);
  };
  actions.Map_Item = [this](const QString& heading, int row) {
    // Dropped text counts when it is one of the page's available headings; anything else is
    // ignored instead of being written into the map.
    if (std::find(fPage.Available.begin(), fPage.Available.end(), s(heading)) != fPage.Available.end())
      fPage.Map(row, s(heading));
  };
  actions.Unmap_Row = [this](int row) { fPage.Unmap(row); };
  // The actions above change the page alone. The redraw comes through this one, so the table and
  // list are not rebuilt in the middle of a move made of Unmap and Map.
  actions.Changed = [this] { Show_Frame(); };
  DragDrop = new TMappingDragDrop(vlMappedFields, lbAvailFields, std::move(actions), this);
}

// Rebuilds the combo from the groups of the file now open. "- none -" has to stay the first entry,
// because index 0 is read as no group. Clearing the combo loses its selection; Show_Frame restores
// it from the page.
void TfrAGSFieldMap::Set_Groups(const std::vector<std::string>& groups) {
  cbTables->clear();
  cbTables->addItem(QStringLiteral("- none -"));
  for (const std::string& group : groups) cbTables->addItem(q(group));
  Show_Frame();
}

// Both the combo and the group picker end here, so a change of group goes through the page first
// and the widgets follow from it.
void TfrAGSFieldMap::Choose_Group(const std::string& group) {
  fPage.SetGroup(group, true);
  Zardoz_Close();
  Show_Frame();
}

// Brings the whole panel in line with the page: group, description, mapping, available headings
// and, on value pages, the assay part. It reads from the page and writes to the widgets, so it can
// be called after any change.
void TfrAGSFieldMap::Show_Frame() {
  // MatchFixedString compares without regard to case. A group that the open file does not have
  // gives -1 and the combo shows "- none -", although the page still holds that group's name.
  const int index = fPage.Group.empty() ? 0 : cbTables->findText(q(fPage.Group), Qt::MatchFixedString);
  cbTables->setCurrentIndex(index < 0 ? 0 : index);
  std::string description;
  if (fWizard.Reader)
    for (std::size_t i = 0; i < fWizard.Reader->AvailableBlocks.size(); ++i)
      if (Texts_Equal(fWizard.Reader->AvailableBlocks[i], fPage.Group, false) &&
          i < fWizard.Reader->AvailableDescription.size())
        description = fWizard.Reader->AvailableDescription[i];
  lblDescription->setText(q(description));
  // The selected field is remembered across the rebuild so that several headings can be mapped one
  // after another. It is selected again if the row still exists: row 4 is dropped when the new map
  // has three fields.
  const int row = vlMappedFields->currentRow();
  const std::vector<TFieldMapEntry>& map = fPage.Importer().FieldMap;
  vlMappedFields->setRowCount(static_cast<int>(map.size()));
  for (std::size_t i = 0; i < map.size(); ++i) {
    vlMappedFields->setItem(static_cast<int>(i), 0, new QTableWidgetItem(q(map[i].Name + (map[i].Flag ? " *" : ""))));
    vlMappedFields->setItem(static_cast<int>(i), 1, new QTableWidgetItem(q(map[i].Value)));
  }
  if (row >= 0 && row < vlMappedFields->rowCount()) vlMappedFields->selectRow(row);
  lbAvailFields->clear();
  for (const std::string& heading : fPage.Available) lbAvailFields->addItem(q(heading));
  // Set on pages of value tables and null on the rest. Its choices are redrawn together with the
  // mapping.
  if (AssayFrame) AssayFrame->Show_Frame();
}

bool TfrAGSFieldMap::SetupImport(std::string& why) { return fPage.SetupImport(why); }

// ---------------------------------------------------------------- wizard

TdlgImportAgs::TdlgImportAgs(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Import from AGS Data File"));
  resize(760, 600);
  // Made before any widget, because the page loop below needs Wizard->Pages. Without a project the
  // connection is null; the dialog can still be built, and Prepare then refuses to go on.
  Wizard = std::make_unique<TAgsImportWizard>(dm ? &dm->ADOConnection1 : nullptr);
  auto* layout = new QVBoxLayout(this);
  lblHeader = new QLabel(this);
  layout->addWidget(lblHeader);
  pcWizard = new QStackedWidget(this);
  layout->addWidget(pcWizard, 1);

  // Source
  auto* source = new QWidget(pcWizard);
  auto* source_layout = new QVBoxLayout(source);
  source_layout->addWidget(new QLabel(QStringLiteral("Import Filename:"), source));
  auto* file_row = new QHBoxLayout;
  edtFileName = new QLineEdit(source);
  auto* btnFile = new QPushButton(QStringLiteral("..."), source);
  file_row->addWidget(edtFileName, 1);
  file_row->addWidget(btnFile);
  source_layout->addLayout(file_row);
  cbxIncludeFile = new QCheckBox(QStringLiteral("Include the Data file name in the template"), source);
  source_layout->addWidget(cbxIncludeFile);
  source_layout->addWidget(new QLabel(QStringLiteral("Template File:"), source));
  auto* template_row = new QHBoxLayout;
  edtTemplate = new QLineEdit(source);
  auto* btnTemplate = new QPushButton(QStringLiteral("..."), source);
  template_row->addWidget(edtTemplate, 1);
  template_row->addWidget(btnTemplate);
  source_layout->addLayout(template_row);
  source_layout->addWidget(new QLabel(
      QStringLiteral("For repeated imports of similar files, you may set up a template of how the data is imported."),
      source));
  btnSaveTemplate = new QPushButton(QStringLiteral("Save as Template"), source);
  source_layout->addWidget(btnSaveTemplate);
  btnProject = new QPushButton(QStringLiteral("View Project Details"), source);
  btnFiles = new QPushButton(QStringLiteral("View Associated Files"), source);
  btnTransmission = new QPushButton(QStringLiteral("View Transmission Details"), source);
  for (QPushButton* button : {btnProject, btnFiles, btnTransmission}) source_layout->addWidget(button);
  source_layout->addStretch();
  pcWizard->addWidget(source);

  // Units
  auto* units = new QWidget(pcWizard);
  auto* units_layout = new QVBoxLayout(units);
  units_layout->addWidget(new QLabel(QStringLiteral("Imported Data Coordinate System"), units));
  lbCoordinates = new QListWidget(units);
  for (const char* entry : Coordinate_Entries) lbCoordinates->addItem(QString::fromLatin1(entry));
  units_layout->addWidget(lbCoordinates);
  auto* settings = new QGroupBox(QStringLiteral("Horizontal Coordinate System Settings"), units);
  auto* settings_layout = new QVBoxLayout(settings);
  pcSettings = new QTabWidget(settings);
  auto* local = new QWidget(pcSettings);
  auto* local_layout = new QFormLayout(local);
  edtLon = new QDoubleSpinBox(local);
  edtLon->setRange(-180, 180);
  edtLon->setDecimals(6);
  edtLat = new QDoubleSpinBox(local);
  edtLat->setRange(-90, 90);
  edtLat->setDecimals(6);
  local_layout->addRow(QStringLiteral("Origin Longitude:"), edtLon);
  local_layout->addRow(QStringLiteral("Origin Latitude:"), edtLat);
  local_layout->addRow(new QLabel(QStringLiteral("The Project's Local Origin is used for imported data."), local));
  // The three tabs are added in the order of TSettingsPage, whose values serve as their indices.
  pcSettings->addTab(local, QStringLiteral("Local"));
  auto* utm = new QWidget(pcSettings);
  auto* utm_layout = new QFormLayout(utm);
  btnUTMDatum = new TOvDatumBtn(utm);
  btnUTMZone = new TOvUTMZoneBtn(utm);
  utm_layout->addRow(QStringLiteral("Datum:"), btnUTMDatum);
  utm_layout->addRow(QStringLiteral("Zone:"), btnUTMZone);
  pcSettings->addTab(utm, QStringLiteral("UTM"));
  auto* none = new QWidget(pcSettings);
  auto* none_layout = new QVBoxLayout(none);
  none_layout->addWidget(new QLabel(QStringLiteral("No additional settings to be made"), none));
  none_layout->addStretch();
  pcSettings->addTab(none, QStringLiteral("No Settings"));
  settings_layout->addWidget(pcSettings);
  units_layout->addWidget(settings);
  // currentRowChanged also fires when code selects a row, so Show_Units switches the settings tabs
  // through the same path as a click.
  connect(lbCoordinates, &QListWidget::currentRowChanged, this, [this](int entry) { Show_Settings_Page(entry); });
  auto* project = new QGroupBox(QStringLiteral("Current Project Settings"), units);
  auto* project_layout = new QVBoxLayout(project);
  lblHorizontal = new QLabel(project);
  lblVertical = new QLabel(project);
  project_layout->addWidget(lblHorizontal);
  project_layout->addWidget(lblVertical);
  units_layout->addWidget(project);
  pcWizard->addWidget(units);

  for (const auto& page : Wizard->Pages) {
    // The count of frames built so far is the position of this page, which ties together
    // Wizard->Pages, fFrames and Page_Info.
    const std::size_t index = fFrames.size();
    auto* holder = new QWidget(pcWizard);
    auto* holder_layout = new QVBoxLayout(holder);
    holder_layout->setContentsMargins(0, 0, 0, 0);
    // The frame keeps references to the page and the wizard, so the page objects must stay the
    // same for as long as the dialog is open.
    auto* frame = new TfrAGSFieldMap(*page, *Wizard, holder);
    frame->HelpContext = page->Table() == "Stratigraphy" ? Stratigraphy_Page_Help : Page_Info[index].Help;
    if (page->Is_Location()) {
      btnNewField = new QPushButton(QStringLiteral("New OV Field"), holder);
      btnNewField->setToolTip(QStringLiteral("Add a new Field to the Location table."));
      auto* row = new QHBoxLayout;
      row->addStretch();
      row->addWidget(btnNewField);
      holder_layout->addLayout(row);
      connect(btnNewField, &QPushButton::clicked, this, [this] { New_Field(); });
    }
    if (TAssayFrame* assay = page->Assay()) {
      // A value table's page has two: the mapping of the required fields
      // and the choice of the data to import.
      auto* tabs = new QTabWidget(holder);
      tabs->addTab(frame, QStringLiteral("Map Required Fields"));
      frame->AssayFrame = new TfrAssay(*assay, tabs);
      tabs->addTab(frame->AssayFrame, QString::fromLatin1(Value_Page_Caption(page->Table())));
      holder_layout->addWidget(tabs, 1);
    } else {
      holder_layout->addWidget(frame, 1);
    }
    fFrames.push_back(frame);
    pcWizard->addWidget(holder);
  }

  auto* buttons = new QHBoxLayout;
  pmJump = new QMenu(this);
  // An entry's position is the page it opens, so the menu must list the pages in their order:
  // entry 13, Stratigraphy, opens page 13, which is Wizard->Pages[11]. The false lets a jump
  // change the page without calling Take_Units.
  for (std::size_t i = 0; i < std::size(Jump_Entries); ++i) {
    QAction* entry = pmJump->addAction(QString::fromLatin1(Jump_Entries[i]));
    connect(entry, &QAction::triggered, this, [this, i] { Go_To_Page(static_cast<int>(i), false); });
  }
  btnPrevious = new QToolButton(this);
  btnPrevious->setText(QStringLiteral("< Previous"));
  btnNext = new QToolButton(this);
  btnNext->setText(QStringLiteral("Next >"));
  for (QToolButton* arrow : {btnPrevious, btnNext}) {
    arrow->setMenu(pmJump);
    arrow->setPopupMode(QToolButton::MenuButtonPopup);
  }
  btnImport = new QPushButton(QStringLiteral("Import"), this);
  btnClose = new QPushButton(QStringLiteral("Close"), this);
  btnHelp = new QPushButton(QStringLiteral("Help"), this);
  buttons->addWidget(btnPrevious);
  buttons->addWidget(btnNext);
  buttons->addStretch();
  buttons->addWidget(btnImport);
  buttons->addWidget(btnClose);
  buttons->addWidget(btnHelp);
  layout->addLayout(buttons);

  connect(btnFile, &QPushButton::clicked, this, [this] {
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Open"), edtFileName->text(),
                                                      q(Qt_File_Filter(Import_Dialog_Filter(Ags_Import_Format()))));
    if (file.isEmpty()) return;
    // setText does not emit editingFinished, so the file is opened explicitly on the next line.
    edtFileName->setText(file);
    Open_File(s(file));
  });
  connect(edtFileName, &QLineEdit::editingFinished, this, [this] {
    // editingFinished comes on Enter and again when the edit loses the focus. Comparing with the
    // wizard's file name keeps an unchanged file from being read again.
    if (s(edtFileName->text()) != Wizard->FileName) Open_File(s(edtFileName->text()));
  });
  connect(btnTemplate, &QPushButton::clicked, this, [this] {
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Open"), edtTemplate->text(),
                                                      QStringLiteral("Template files (*.xml);;All files (*.*)"));
    if (!file.isEmpty()) Open_Template(s(file));
  });
  // A template path typed or pasted into the edit is read as the file
  // dialog's choice is, once the typing is done (Enter or leaving the
  // edit); the path read last, or written by Save as Template, is not read
  // again each time the edit loses the focus.
  connect(edtTemplate, &QLineEdit::editingFinished, this, [this] {
    const std::string typed = s(edtTemplate->text().trimmed());
    if (typed.empty() || typed == fTemplateTaken) return;
    // A bare name is the project folder's, as in a script.
    const bool bare = !Has_Folder_Part(typed) && !Current_Project_Folder().empty();
    Open_Template(bare ? (std::filesystem::path(Current_Project_Folder()) / typed).string() : typed);
    // Read or refused, what the edit now shows is not read again.
    fTemplateTaken = s(edtTemplate->text().trimmed());
  });
  connect(btnSaveTemplate, &QPushButton::clicked, this, [this] {
    const QString initial = edtTemplate->text().isEmpty() ? QStringLiteral("ImportTemplate.xml") : edtTemplate->text();
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Select Filename for Template"), initial,
                                                      QStringLiteral("Template files (*.xml);;All files (*.*)"));
    if (!file.isEmpty()) Save_Template(s(file).find('.') == std::string::npos ? s(file) + ".xml" : s(file));
  });
  // The project and transmission groups are shown turned, heading beside value; the associated
  // files are shown as a plain table.
  connect(btnProject, &QPushButton::clicked, this, [this] { ViewTable("PROJ", true); });
  connect(btnTransmission, &QPushButton::clicked, this, [this] { ViewTable("TRAN", true); });
  connect(btnFiles, &QPushButton::clicked, this, [this] { ViewTable("FILE", false); });
  // The arrows need no range check of their own, since Go_To_Page ignores a page that does not
  // exist.
  connect(btnPrevious, &QToolButton::clicked, this, [this] { Go_To_Page(Page() - 1); });
  connect(btnNext, &QToolButton::clicked, this, [this] { Go_To_Page(Page() + 1); });
  connect(btnHelp, &QPushButton::clicked, this, [] { Show_Help_Topic("bm_import_ags.htm"); });
  connect(btnImport, &QPushButton::clicked, this, [this] { Import_Page(); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
  // Comes last because it calls Update_Buttons, which touches the buttons and the jump menu
  // created above.
  Go_To_Page(0);
}

TdlgImportAgs::~TdlgImportAgs() = default;

// Has to be called, and give true, before the dialog is run. It fails without a project database
// or when the project's Z units are not settled. The wizard takes the project's units first, and
// Show_Units then copies them into the widgets.
bool TdlgImportAgs::Prepare() {
  if (!dm || !Ensure_Project_Z_Units()) return false;
  Wizard->Units_From_Project();
  Show_Units();
  // The project's system as its settings show it.
  lblHorizontal->setText(q("Horizontal Values: " +
                           Coordinate_System_Description(dm->CoordType(), dm->LCSOrigin().x, dm->LCSOrigin().y,
                                                         dm->SPCZone(), dm->UTMDatum(), dm->UTMZone())));
  // The unit is used as an index into Unit_Table; a value beyond the table gives an empty name
  // instead of a read past its end.
  const auto z = static_cast<std::size_t>(dm->ZUnits());
  lblVertical->setText(q("Vertical Values: " + std::string(z < Unit_Table.size() ? Unit_Table[z].Name : "")));
  Update_Buttons();
  return true;
}

int TdlgImportAgs::Page() const { return pcWizard->currentIndex(); }

int TdlgImportAgs::Help_Context() const {
  const int page = Page();
  if (page == 0) return Source_Help;
  if (page == 1) return Units_Help;
  return Page_Info[page - First_Table_Page].Help;
}

// Null for Source and Units, whose index comes out as -2 and -1, and for a page past the last
// frame. Page 2 gives the first frame.
TfrAGSFieldMap* TdlgImportAgs::Frame(int page) const {
  const int index = page - First_Table_Page;
  return index >= 0 && index < static_cast<int>(fFrames.size()) ? fFrames[static_cast<std::size_t>(index)] : nullptr;
}

// Copies the wizard's coordinates into the widgets; Take_Units goes the other way. A kind that is
// not in the list leaves row 0 selected.
void TdlgImportAgs::Show_Units() {
  const TTemplateCoordinates& c = Wizard->Coordinates;
  int entry = 0;
  for (int i = 0; i < 5; ++i)
    if (Coordinate_Kinds[i] == c.XYUnits) entry = i;
  lbCoordinates->setCurrentRow(entry);
  edtLon->setValue(c.LCSLon);
  edtLat->setValue(c.LCSLat);
  btnUTMDatum->Set_Datum(c.UTMDatum);
  btnUTMZone->Set_Zone(c.UTMZone);
  // The kind shows the UTM settings or, for every other kind, the local ones.
  const bool utm = c.XYUnits == XY_UTM_Feet || c.XYUnits == XY_UTM_Meters;
  pcSettings->setCurrentIndex(utm ? spUTM : spLocal);
}

// Leaves one settings tab enabled, the one that belongs to the chosen coordinate kind, and brings
// it to the front.
void TdlgImportAgs::Show_Settings_Page(int entry) {
  const int page = Settings_Page_Of_Entry(entry);
  for (int i = 0; i < pcSettings->count(); ++i) pcSettings->setTabEnabled(i, i == page);
  pcSettings->setCurrentIndex(page);
}

// Writes the widgets into the wizard's coordinates. ApplyUnits comes last, so that it works with
// the complete new set and not with a mixture of old and new values.
void TdlgImportAgs::Take_Units() {
  TTemplateCoordinates& c = Wizard->Coordinates;
  const int entry = lbCoordinates->currentRow();
  c.XYUnits = entry >= 0 && entry < 5 ? Coordinate_Kinds[entry] : XY_LCS_Meters;
  c.LCSLon = edtLon->value();
  c.LCSLat = edtLat->value();
  c.UTMDatum = btnUTMDatum->Datum();
  c.UTMZone = btnUTMZone->Zone();
  Wizard->ApplyUnits();
}

// Every change of page goes through here, so the header and the buttons always follow the page
// shown. A page outside the stack is ignored.
void TdlgImportAgs::Go_To_Page(int page, bool apply_units) {
  if (page < 0 || page >= pcWizard->count()) return;
  // Must run before the page changes, because Page() still has to name the page being left.
  // Leaving Source takes nothing, since the units page comes after it; leaving Units or a table
  // page takes the units when asked to.
  if (apply_units && Page() >= 1) Take_Units();
  pcWizard->setCurrentIndex(page);
  // Pages are counted from 0 inside and from 1 for the user: with 17 table pages, page 5 shows
  // "Page 6 of 19" and the name of its table.
  lblHeader->setText(q("Page " + std::to_string(page + 1) + " of " + std::to_string(pcWizard->count()) +
                       (page >= First_Table_Page ? ": " + Wizard->Pages[static_cast<std::size_t>(page - First_Table_Page)]->Table()
                                                 : page == 0 ? ": Source" : ": Units")));
  Update_Buttons();
}

// Sets every button from two facts, the page shown and whether the wizard has a usable file. It
// has to be called after either of them changes.
void TdlgImportAgs::Update_Buttons() {
  const bool usable = Wizard->Usable();
  for (QPushButton* button : {btnProject, btnFiles, btnTransmission}) button->setEnabled(usable);
  btnTransmission->setVisible(usable && Wizard->Is_Ags4());
  const int page = Page();
  btnPrevious->setEnabled(page > 0);
  // On Source the step forward waits for a usable file; on the other pages it ends at the last
  // one.
  btnNext->setEnabled(page == 0 ? usable : page < pcWizard->count() - 1);
  btnImport->setVisible(page >= First_Table_Page);
  btnImport->setEnabled(page >= First_Table_Page && usable);
  if (page >= First_Table_Page) btnImport->setText(QString::fromLatin1(Page_Info[page - First_Table_Page].Button));
  // The pages after the source need a file.
  const QList<QAction*> entries = pmJump->actions();
  for (int i = 1; i < entries.size(); ++i) entries[i]->setEnabled(usable);
}

// The panels get their groups again whether or not the file was accepted, so they show what the
// wizard holds now and not the groups of the file before. A failure without a fault text gives no
// message; the buttons alone show it.
void TdlgImportAgs::Open_File(const std::string& file) {
  // A file the AGS row refuses says why at once: nothing of it could be
  // imported on any page.
  if (!Wizard->Open_File(file) && !Wizard->Open_Fault.empty()) ShowMessage(Wizard->Open_Fault);
  for (TfrAGSFieldMap* frame : fFrames) frame->Set_Groups(Wizard->lstImportTableNames);
  Update_Buttons();
}

void TdlgImportAgs::Open_Template(const std::string& file) {
  // Remembered before reading, so that a template that fails is not read
  // (and its message shown) again until the path is changed.
  fTemplateTaken = file;
  try {
    Wizard->Open_Template(file);
  } catch (const std::exception& error) {
    ShowMessage(error.what());
    // Without a usable data file the template has nothing to work on, so the user is led to the
    // file name.
    if (!Wizard->Usable()) edtFileName->setFocus();
    return;
  }
  edtTemplate->setText(q(file));
  if (!Wizard->FileName.empty()) {
    // Showing the wizard's file name also keeps the two equal, so leaving the edit does not open
    // the same file a second time.
    edtFileName->setText(q(Wizard->FileName));
    cbxIncludeFile->setChecked(true);
  }
  for (TfrAGSFieldMap* frame : fFrames) {
    const std::vector<std::string> groups = Wizard->lstImportTableNames;
    frame->Set_Groups(groups);
  }
  // The template may have changed the coordinates. The widgets have to show them now, because the
  // next Take_Units writes the widgets back into the wizard and would otherwise overwrite them
  // with the old values.
  Show_Units();
  Update_Buttons();
}

// The units are taken first, so that the template holds what the dialog shows even if the units
// page has not been left since the last edit.
void TdlgImportAgs::Save_Template(const std::string& file) {
  Take_Units();
  try {
    Wizard->Save_Template(file, cbxIncludeFile->isChecked());
    // Set once the file has been written: without it, leaving the edit would read the saved
    // template straight back in.
    fTemplateTaken = file;
    edtTemplate->setText(q(file));
  } catch (const std::exception& error) {
    ShowError("Error", error.what());
  }
}

// Shows one group of the open file in the viewer, turned when `vertical` is set. It leaves that
// group in the reader's block, so code that needs another group must load it again.
void TdlgImportAgs::ViewTable(const std::string& group, bool vertical) {
  if (!Wizard->Reader) {
    ShowMessage("No file has been read in.");
    return;
  }
  TAGSReader& reader = *Wizard->Reader;
  // A group already in the block is used as it stands. Otherwise FindBlock finds it and NextBlock
  // reads it; NextBlock is not tried when the group is not in the file.
  if (!Texts_Equal(reader.AgsBlock().Name, group, false) && !(reader.FindBlock(group) && reader.NextBlock())) {
    ShowMessage("Block '" + group + "' was not found.");
    return;
  }
  // The dictionary supplies a readable title. Without a connection, or for a group it does not
  // know, the title stays empty and the caption shows the group's name alone.
  const TAgsGroup* known = Wizard->Dictionary.cnAGS.Connected() ? Wizard->Dictionary.FindGroup(group) : nullptr;
  TfrmAGSDataViewer viewer(&Wizard->Dictionary, this);
  if (vertical)
    viewer.SetBlockVert(known ? known->Desc : "", reader.AgsBlock());
  else
    viewer.SetBlock(known ? known->Desc : "", reader.AgsBlock());
  Zardoz_Close();
  viewer.exec();
}

// Imports the table of the page shown. The order matters: new columns first, then the check of the
// mapping, then the import with the panel disabled, and last the messages and the refresh of the
// project. Source and Units have no frame and are left at once.
void TdlgImportAgs::Import_Page() {
  TfrAGSFieldMap* frame = Frame(Page());
  if (!frame) return;
  TAgsTablePage& page = *Wizard->Pages[static_cast<std::size_t>(Page() - First_Table_Page)];
  // A field added to the dictionary gets its column before the import.
  if (page.Is_Location() && FieldAdded && dmDict && dm) {
    dmDict->CheckDb(dm->ADOConnection1, nullptr);
    // Cleared after the check, so the database is gone through once for the fields added and not
    // at every later import.
    FieldAdded = false;
  }
  std::string why;
  // Checked before the panel is disabled and the cursor changed, so a mapping that is not ready
  // can return without undoing anything.
  if (!frame->SetupImport(why)) {
    ShowMessage(why);
    return;
  }
  frame->setEnabled(false);
  // Qt stacks override cursors, so this call needs exactly one restore on each way out. The catch
  // block returns early and therefore restores the cursor and the panel itself.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TImportOutcome outcome;
  try {
    // The layer asks in the window what to do with groups the project has
    // and with rows that cannot be read, and says itself what came of it.
    outcome = Wizard->Import_Pages({&page}, Window_Table_Import_Options(TExistingData::Skip, false));
  } catch (const std::exception& error) {
    QApplication::restoreOverrideCursor();
    frame->setEnabled(true);
    Show_Run_Messages();
    Zardoz_Warning(error.what());
    return;
  }
  QApplication::restoreOverrideCursor();
  // The wizard stays open for the next table: why this one imported
  // nothing is shown now, not when the wizard's command ends.
  Show_Run_Messages();
  frame->setEnabled(true);
  Zardoz_Close();
  // The reasons have already been shown by Show_Run_Messages, so an import that wrote nothing ends
  // without a further message.
  if (!outcome.Imported) return;
  // The borehole list and the other windows show what went in while the
  // wizard stays open for the next page.
  if (dm) dm->RefreshDatabase();
  // One row reads "1 row of GEOL was imported into Lithology.", twelve read "12 rows of GEOL were
  // imported into Lithology."
  const bool one = outcome.Rows_Written == 1;
  ShowMessage(std::to_string(outcome.Rows_Written) + (one ? " row of " : " rows of ") + page.Group +
              (one ? " was" : " were") + " imported into " + page.Table() + ".");
}

// Adds a user's field to the Location table and to the mapping of the Location page. The column
// itself is not made here: FieldAdded leaves that to the next import of that page.
void TdlgImportAgs::New_Field() {
  const TAsk_New_Location_Field& ask = Ask_New_Location_Field();
  if (!ask) {
    ShowMessage(Not_Available_Text("The New Field dialog"));
    return;
  }
  TfrAGSFieldMap* location = nullptr;
  for (TfrAGSFieldMap* frame : fFrames)
    if (frame->Page().Is_Location()) location = frame;
  if (!location) return;
  // A reference to the importer's own map, so the entry added below is part of the mapping without
  // being copied back.
  std::vector<TFieldMapEntry>& map = location->Page().Importer().FieldMap;
  std::vector<std::string> in_use;
  if (dmDict) dmDict->ListLocationFields(&in_use, true);
  // Names in the mapping are added to those of the dictionary, so the question also knows fields
  // that so far stand in the map alone.
  for (const TFieldMapEntry& entry : map) in_use.push_back(entry.Name);
  const QListWidgetItem* heading = location->lbAvailFields->currentItem();
  // The heading selected among the available fields is offered as the name; with none selected the
  // question starts empty. The name, caption and type are passed as variables, and the values they
  // hold afterwards are what is used.
  std::string name = heading ? Proper_Case(s(heading->text())) : std::string(), caption;
  int type = 0;
  if (!ask(in_use, name, caption, type)) return;
  FieldAdded = true;
  // The new field starts without a heading mapped to it.
  map.push_back({caption, "", type == lfBoolean ? 1 : 0});
  location->Show_Frame();
  // Possible once Show_Frame has created the row. With the new field as the current row and its
  // heading still to be chosen on the right, the add button maps straight to it.
  location->vlMappedFields->setCurrentCell(static_cast<int>(map.size()) - 1, 1);
}

void Show_Ags_Import_Dialog() {
  Zardoz_Close();
  // The reporter is global and the import writes to it, so it is put in place before the dialog
  // exists. Its log goes into the current project's folder.
  ErrorObj = std::make_unique<TErrorObj>((std::filesystem::path(Current_Project_Folder()) / "ImportError.log").string());
  ErrorObj->ShowDisableMsgCbx = true;
  ErrorObj->SetSuppressDlg(true);
  ErrorObj->SetMode(elmFile);
  {
    // The block ends the dialog's life, and that of the wizard it owns, before the project is
    // refreshed and the reporter released.
    TdlgImportAgs wizard(QApplication::activeWindow());
    if (wizard.Prepare()) wizard.exec();
  }
  if (dm) dm->RefreshDatabase();
  ErrorObj.reset();
}

// Hands over the function and not a window, so the dialog is built when the command calls it. This
// must have run before the command is used.
void Install_Ags_Import_Dialog() { Set_Ags_Import_Wizard_Window(&Show_Ags_Import_Dialog); }
