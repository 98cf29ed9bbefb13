/*
 * Builds and runs a five-page wizard that imports Tallyra files as boreholes of a project. The
 * constructor lays out the pages, and FormShow fills them from the project on the first show.
 * NextBackBtnClick moves between pages, with Update_Navigation deciding which buttons work and
 * loading the template into the mapping page. On the last page, Run_Import asks for confirmation
 * of the units, turns the widgets into settings and choices, and hands them to the member
 * Importer. The mapping lives in the grid cells as text, and Count, the running total of the
 * import, decides the dialog's result.
 */
#include "import_export/tallyra/ui/tl_import_wizard.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>

#include "database/location_field_map.h"
#include "import_export/commands/import_questions.h"
#include "import_export/import_layer/import_formats.h"
#include "coords/datum_catalogue.h"
#include "coords/projection_parameters.h"
#include "coords/ui/projection_tools.h"
#include "platform/errors/ov_error.h"
#include "core/file_utilities.h"
#include "core/format_text.h"
#include "core/html_message.h"
#include "core/message_boxes.h"
#include "core/location_fields.h"
#include "core/program_variables.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/ui/form_style.h"
#include "core/ui/help_window.h"
#include "core/ui/wizard_header.h"
#include "core/zardoz.h"
#include "database/dict_data.h"
#include "database_tools/ui/choose_pattern_dialog.h"
#include "database/dm.h"
#include "graphics_tables/pattern_list.h"
#include "graphics_tables/render/preview_images.h"
#include "graphics_tables/ui/pattern_picker.h"
#include "graphics_tables/ui/symbol_picker.h"
#include "core/db/db_query.h"
#include "platform/mem_ini_file.h"
#include "platform/text_lines.h"

namespace fs = std::filesystem;

namespace {

// Q and S convert between the UTF-8 std::string used by the import code and the QString used by
// the widgets.
QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

// Positions matter here: the combo box is filled in this order, System_Page_Of maps the item
// numbers to settings tabs, and cbCoordSystemCloseUp treats item 2 as longitude/latitude.
// Inserting or moving an entry means changing those places too.
const char* const System_Items[] = {"LCS (Local Coordinate System) - Feet",
                                    "LCS (Local Coordinate System) - Meters",
                                    "Longitude / Latitude (Decimal Degrees)",
                                    "SPC (State Plane Coordinates) - Feet",
                                    "SPC (State Plane Coordinates) - Meters",
                                    "UTM (Universal Transverse Mercator) - Feet",
                                    "UTM (Universal Transverse Mercator) - Meters",
                                    ""};
// These values are tab indexes of pcSystemDefaults, so they must follow the order in which the
// constructor adds its tabs: Local, State Plane, UTM, No Settings.
enum { tsLCS, tsSPC, tsUTM, tsNone };

// The unit's enum value is used as an index into Unit_Table. A value past the end gives an empty
// name instead of reading outside the table, and a negative one becomes a huge size_t and is
// caught by the same test.
std::string Unit_Display_Name(TOV_Units unit) {
  const auto index = static_cast<size_t>(unit);
  return index < Unit_Table.size() ? std::string(Unit_Table[index].Name) : std::string();
}

// For display text only. %g keeps six significant digits, so -105.123456 is shown as -105.123,
// while Run_Import reads the full number from the edit itself.
std::string US_G(double value) { return Format_Text_Settings(US_Format_Settings(), "%g", value); }

// These three tests decide which extra line Horizontal_Text prints. Longitude/latitude matches
// none of them and so gets no origin or zone line.
bool Is_Local_System(TOV_Units u) { return u == XY_LCS_Feet || u == XY_LCS_Meters; }
bool Is_SPC_System(TOV_Units u) { return u == XY_SPC_Feet || u == XY_SPC_Meters; }
bool Is_UTM_System(TOV_Units u) { return u == XY_UTM_Feet || u == XY_UTM_Meters; }

// The settings page of a coordinate-system item.
int System_Page_Of(int item) {
  // Items 5 and 6 are the two UTM entries, 3 and 4 State Plane, 0 and 1 local. What is left, such
  // as item 2 or the -1 of an empty selection, has nothing to set and falls through to the No
  // Settings tab.
  if (item == 5 || item == 6) return tsUTM;
  if (item == 3 || item == 4) return tsSPC;
  if (item == 0 || item == 1) return tsLCS;
  return tsNone;
}

// Returns the item of a cell and creates it first when the cell has none, because QTableWidget
// returns null for a cell never filled. The grid takes ownership of the new item. Use this for
// writing; Cell_Text is the reading counterpart and leaves the grid unchanged.
QTableWidgetItem* Cell(QTableWidget* grid, int row, int column) {
  QTableWidgetItem* item = grid->item(row, column);
  if (!item) {
    item = new QTableWidgetItem();
    grid->setItem(row, column, item);
  }
  return item;
}

// Reads a cell without creating an item, so it works on a const grid; a cell never filled reads as
// empty text.
std::string Cell_Text(const QTableWidget* grid, int row, int column) {
  const QTableWidgetItem* item = grid->item(row, column);
  return item ? S(item->text()) : std::string();
}

// Qt::MatchFixedString compares whole strings without regard to case, so "Gamma" and "GAMMA" share
// one entry, spelled the way it came first.
void Add_Once(QComboBox* box, const std::string& name) {
  if (box->findText(Q(name), Qt::MatchFixedString) < 0) box->addItem(Q(name));
}

// New entries start ticked, meaning they are imported unless the user unticks them. An entry
// already in the list is left alone, so a tick the user removed survives a second visit to the
// Configure page.
void Add_Ticked_Once(QListWidget* list, const std::string& name) {
  if (!list->findItems(Q(name), Qt::MatchFixedString).isEmpty()) return;
  auto* item = new QListWidgetItem(Q(name), list);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(Qt::Checked);
}

// Returns the ticked names in list order; Collect_Choices uses it for symbols, patterns and
// bitmaps.
std::vector<std::string> Ticked(const QListWidget* list) {
  std::vector<std::string> names;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->checkState() == Qt::Checked) names.push_back(S(list->item(i)->text()));
  return names;
}

// The parse result is used only when the whole conversion succeeds. Blank or unreadable text gives
// the fallback, which callers choose to be harmless: 0 for an origin coordinate, 1 for a
// multiplier.
double Edit_Real(const QLineEdit* edit, double fallback) {
  double value = fallback;
  return Try_Text_To_Real(Trim_Text(S(edit->text())), value) ? value : fallback;
}

// A label that reports clicks (the symbol and pattern previews).
class TClickLabel : public QLabel {
 public:
  TClickLabel(std::function<void()> on_click, QWidget* parent) : QLabel(parent), fClick(std::move(on_click)) {}

 protected:
  // The event is not examined, so releasing any mouse button over the label counts as a click. An
  // empty callback is allowed and does nothing.
  void mouseReleaseEvent(QMouseEvent*) override {
    if (fClick) fClick();
  }

 private:
  // Runs on each click. The callbacks passed in capture the wizard, which owns the labels through
  // the widget tree.
  std::function<void()> fClick;
};

// Makes a grid whose row 0 holds the captions and whose column 0 holds the row numbers, hence rows
// + 1: a request for 25 gives rows 0 to 25, with the mappings in 1 to 25. Code that walks the
// mappings must start at row 1. Column 1 is the destination and column 2 the entity.
QTableWidget* Mapping_Grid(QWidget* parent, int rows) {
  auto* grid = new QTableWidget(rows + 1, 3, parent);
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  // Direct typing is off; cells change through the drop-downs that Place_Drop_Down lays over them,
  // which keeps their text to values the import choices are built from.
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Cell(grid, 0, 1)->setText(QStringLiteral("Page"));
  Cell(grid, 0, 2)->setText(QStringLiteral("Entity"));
  for (int r = 1; r <= rows; ++r) {
    Cell(grid, r, 0)->setText(QString::number(r));
    Cell(grid, r, 1)->setText(QStringLiteral("none"));
    Cell(grid, r, 2)->setText(QStringLiteral("none"));
  }
  grid->horizontalHeader()->setStretchLastSection(true);
  return grid;
}

}  // namespace

// Only builds widgets and connections; the project's values are filled in by FormShow when the
// dialog first appears. The project is held by reference and must outlive the dialog. The order of
// the pages is fixed, because Update_Navigation, Update_Header and NextBackBtnClick work with the
// page numbers 0 to 4.
TTL2BHWizFrm::TTL2BHWizFrm(Tdm& project, QWidget* parent) : QDialog(parent), fProject(project) {
  setObjectName(QStringLiteral("TL2BHWizFrm"));
  setWindowTitle(QStringLiteral("Tallyra Import Wizard"));
  setSizeGripEnabled(true);
  // The units question goes through this replaceable function. Run_Import starts straight away,
  // without asking, if it is set empty.
  Confirm = [](const std::string& html) { return Html_Confirm(html); };
  auto* layout = new QVBoxLayout(this);
  WizardHdr = new TOvWizardHeader(this);
  // Captions and comments are matched to the pages by position, so both lists need one entry for
  // each page in page order.
  WizardHdr->Set_Captions({"Select the Files to Import", "Select Tallyra Template + Keyword Files",
                           "Describe Input Units", "Configure", "Create"});
  WizardHdr->Set_Comments({"The Tallyra files should have a similar format.",
                           "The template and keyword files should be representative of all the files.",
                           "What coordinate system and units describes your imported data?",
                           "Map the Tallyra data to the Borehole format.",
                           "Click on Finish to create the Orvane boreholes."});
  layout->addWidget(WizardHdr);
  pcWizard = new QStackedWidget(this);
  WizardHdr->Set_PageControl(pcWizard);
  layout->addWidget(pcWizard, 1);

  // Page 0: the files and the duplicate choice.
  {
    auto* page = new QWidget(pcWizard);
    auto* v = new QVBoxLayout(page);
    auto* files = new QGroupBox(QStringLiteral("Input Files"), page);
    auto* fv = new QVBoxLayout(files);
    auto* buttons = new QHBoxLayout();
    SelectAllBtn = new QPushButton(QStringLiteral("&Select All"), files);
    ClearBtn = new QPushButton(QStringLiteral("&Remove Selected"), files);
    SelectBtn = new QPushButton(QStringLiteral("&Select TL Files"), files);
    buttons->addWidget(SelectAllBtn);
    buttons->addWidget(ClearBtn);
    buttons->addWidget(SelectBtn);
    fv->addLayout(buttons);
    FilesLb = new QListWidget(files);
    FilesLb->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fv->addWidget(FilesLb);
    v->addWidget(files, 1);
    auto* duplicates = new QGroupBox(QStringLiteral("Duplicate Boreholes"), page);
    auto* dh = new QHBoxLayout(duplicates);
    SkipCb = new QRadioButton(QStringLiteral("Skip"), duplicates);
    SkipCb->setToolTip(QStringLiteral("Doesn't import the duplicate borehole."));
    ReplaceCb = new QRadioButton(QStringLiteral("Replace"), duplicates);
    ReplaceCb->setToolTip(QStringLiteral("Replaces the entire borehole."));
    CreateNewCb = new QRadioButton(QStringLiteral("Create New"), duplicates);
    CreateNewCb->setToolTip(QStringLiteral("Creates a new borehole record with an incremented name."));
    UpdateDataCb = new QRadioButton(QStringLiteral("Update Data"), duplicates);
    UpdateDataCb->setToolTip(QStringLiteral("Replaces the data in the data tables."));
    for (QRadioButton* b : {SkipCb, ReplaceCb, CreateNewCb, UpdateDataCb}) dh->addWidget(b);
    // The four buttons share a parent, which makes them exclusive. One must be checked from the
    // start, because Run_Import tests the first three and takes "Update Data" as what remains.
    SkipCb->setChecked(true);
    v->addWidget(duplicates);
    pcWizard->addWidget(page);
    connect(SelectBtn, &QPushButton::clicked, this, [this] {
      const QStringList chosen = QFileDialog::getOpenFileNames(
          this, QStringLiteral("Select Tallyra Data Files"), QString(),
          Q(Qt_File_Filter(Import_Dialog_Filter(Import_Format(Tallyra_Data_Format)))));
      // A cancelled file dialog returns no names, and then the list stays as it is. Otherwise the
      // chosen files are added to those already listed.
      std::vector<std::string> files;
      for (const QString& f : chosen) files.push_back(S(f));
      if (!files.empty()) Add_Input_Files(files);
    });
    connect(ClearBtn, &QPushButton::clicked, this, [this] { ClearBtnClick(); });
    connect(SelectAllBtn, &QPushButton::clicked, this, [this] {
      FilesLb->selectAll();
      Update_Navigation();
    });
  }

  // Page 1: the template and keyword files.
  {
    auto* page = new QWidget(pcWizard);
    auto* form = new QFormLayout(page);
    // Builds one row of a read-only path edit and a browse button and stores the edit in the
    // member passed by reference. As the edit cannot be typed in, its text changes only through
    // the browse dialog or through setText calls in this class.
    auto file_row = [&](QLineEdit*& edit, const QString& label, const QString& filter, bool is_template) {
      auto* row = new QHBoxLayout();
      edit = new QLineEdit(page);
      edit->setReadOnly(true);
      auto* browse = new QToolButton(page);
      browse->setText(QStringLiteral("..."));
      row->addWidget(edit, 1);
      row->addWidget(browse);
      form->addRow(label, row);
      // The click handler runs long after file_row has returned, so it captures this copy of the
      // pointer and not the reference parameter.
      QLineEdit* target = edit;
      // Path changes made by code arrive here too: the remembered keyword file from FormShow and
      // the default template from Update_Navigation both update the stored file names through this
      // signal.
      connect(edit, &QLineEdit::textChanged, this, [this] { DoUpdateButtons(); });
      connect(browse, &QToolButton::clicked, this, [this, target, filter, is_template] {
        // The template browse starts where the first data file is.
        QString start = target->text();
        if (is_template && start.isEmpty() && !InputFiles.empty())
          start = Q(fs::path(InputFiles.front()).parent_path().string());
        const QString file = QFileDialog::getOpenFileName(this, QString(), start, filter);
        if (!file.isEmpty()) target->setText(file);
      });
    };
    file_row(TemplateEd, QStringLiteral("Data Template (*.dat)"),
             Q(Qt_File_Filter(Import_File_Filter(Import_Format(Tallyra_Data_Format)) +
                              "|Log Designer Entities (*.enm)|*.enm|All Files (*.*)|*.*")),
             true);
    file_row(KeywordEd, QStringLiteral("Tallyra Keywords (*.key)"), QStringLiteral("Keyword (*.key);;All Files (*)"),
             false);
    pcWizard->addWidget(page);
  }

  // Page 2: the units.
  {
    auto* page = new QWidget(pcWizard);
    auto* v = new QVBoxLayout(page);
    auto* system = new QGroupBox(QStringLiteral("Imported Data Coordinate System"), page);
    auto* sh = new QHBoxLayout(system);
    cbCoordSystem = new QComboBox(system);
    cbCoordSystem->setToolTip(QStringLiteral("Coordinate System and units of the imported data, unless included in the data"));
    for (const char* item : System_Items) cbCoordSystem->addItem(QString::fromUtf8(item));
    sh->addWidget(cbCoordSystem, 1);
    auto* project_box = new QVBoxLayout();
    project_box->addWidget(new QLabel(QStringLiteral("Project Values"), system));
    edtProjXYUnits = new QLineEdit(system);
    edtProjXYUnits->setReadOnly(true);
    project_box->addWidget(edtProjXYUnits);
    sh->addLayout(project_box, 1);
    v->addWidget(system);

    auto* settings = new QGroupBox(QStringLiteral("Horizontal Coordinate System Settings"), page);
    auto* sv = new QVBoxLayout(settings);
    // The tab order must match tsLCS, tsSPC, tsUTM and tsNone.
    pcSystemDefaults = new QTabWidget(settings);
    pcSystemDefaults->setTabPosition(QTabWidget::West);
    auto* local = new QWidget(pcSystemDefaults);
    auto* lf = new QFormLayout(local);
    edtOrigin_Longitude = new QLineEdit(local);
    edtOrigin_Latitude = new QLineEdit(local);
    lf->addRow(new QLabel(QStringLiteral("Local Coordinate System Origin"), local));
    lf->addRow(QStringLiteral("Longitude:"), edtOrigin_Longitude);
    lf->addRow(QStringLiteral("Latitude:"), edtOrigin_Latitude);
    lf->addRow(new QLabel(QStringLiteral("The Project's Local Origin is used for imported data."), local));
    pcSystemDefaults->addTab(local, QStringLiteral("Local"));
    auto* spc = new QWidget(pcSystemDefaults);
    auto* spv = new QVBoxLayout(spc);
    btnSPCZone = new TOvSPCZoneBtn(spc);
    spv->addWidget(btnSPCZone);
    spv->addStretch();
    pcSystemDefaults->addTab(spc, QStringLiteral("State Plane"));
    auto* utm = new QWidget(pcSystemDefaults);
    auto* uv = new QVBoxLayout(utm);
    btnDatum = new TOvDatumBtn(utm);
    btnUTMZone = new TOvUTMZoneBtn(utm);
    uv->addWidget(btnDatum);
    uv->addWidget(btnUTMZone);
    uv->addStretch();
    pcSystemDefaults->addTab(utm, QStringLiteral("UTM"));
    auto* none = new QWidget(pcSystemDefaults);
    auto* nv = new QVBoxLayout(none);
    nv->addWidget(new QLabel(QStringLiteral("No additional settings to be made"), none));
    pcSystemDefaults->addTab(none, QStringLiteral("No Settings"));
    sv->addWidget(pcSystemDefaults);
    v->addWidget(settings);

    auto* vertical = new QGroupBox(QStringLiteral("Vertical Values Settings"), page);
    auto* vf = new QFormLayout(vertical);
    vf->addRow(new QLabel(QStringLiteral("Select the units for linear type data (Depths and Elevation.)"), vertical));
    cbZUnits = new QComboBox(vertical);
    cbZUnits->addItems({QStringLiteral("Feet"), QStringLiteral("Meters")});
    vf->addRow(QStringLiteral("Imported Values"), cbZUnits);
    edtProjZUnits = new QLineEdit(vertical);
    edtProjZUnits->setReadOnly(true);
    vf->addRow(QStringLiteral("Project Values"), edtProjZUnits);
    cbMultDepths = new QCheckBox(QStringLiteral("Multiply Depths by a Constant"), vertical);
    vf->addRow(cbMultDepths);
    edtDepthMult = new QLineEdit(QStringLiteral("1"), vertical);
    edtDepthMult->setToolTip(QStringLiteral("Multiple all depths by this value."));
    vf->addRow(QStringLiteral("Depth Multiplier:"), edtDepthMult);
    v->addWidget(vertical);
    pcWizard->addWidget(page);
    // activated is emitted for a choice by the user and not for setCurrentIndex, so the handlers
    // can set the combo box themselves without being called again.
    connect(cbCoordSystem, qOverload<int>(&QComboBox::activated), this, [this](int item) { cbCoordSystemCloseUp(item); });
    connect(cbZUnits, qOverload<int>(&QComboBox::activated), this, [this](int item) { cbZUnitsCloseUp(item); });
    // Only the page of the chosen system may be shown.
    connect(pcSystemDefaults, &QTabWidget::currentChanged, this, [this](int page) {
      // Clicking the tab of another system sends the user back to the tab of the chosen one. Going
      // back emits currentChanged once more, but that page is allowed, so the exchange ends there.
      if (!System_Page_Allowed(page)) Show_System_Page(cbCoordSystem->currentIndex());
    });
  }

  // Page 3: the mapping.
  {
    auto* page = new QWidget(pcWizard);
    auto* v = new QVBoxLayout(page);
    pcImport = new QTabWidget(page);
    v->addWidget(pcImport);

    auto* location = new QWidget(pcImport);
    auto* lv = new QVBoxLayout(location);
    auto* symbol = new QGroupBox(QStringLiteral("Borehole Symbol"), location);
    auto* sh = new QHBoxLayout(symbol);
    SymbolImage = new TClickLabel(
        [this] {
          // The picker works on copies of the number and colour, which reach the wizard only when
          // it reports a choice. Cancelling therefore keeps the current symbol.
          std::string file = GetVarString("SYS", "SYMBOL_TABLE", "");
          int number = symbol_number;
          TColor colour = symbol_color;
          if (Select_Symbol_Dialog(file, number, colour, true)) {
            symbol_number = number;
            symbol_color = colour;
          }
          Draw_Symbol();
        },
        symbol);
    SymbolImage->setFixedSize(32, 32);
    SymbolImage->setToolTip(QStringLiteral("Select the symbol"));
    sh->addWidget(SymbolImage);
    sh->addStretch();
    lv->addWidget(symbol);
    auto* edit_text = new QGroupBox(QStringLiteral("Edit-Text"), location);
    auto* ev = new QVBoxLayout(edit_text);
    ETIgnoreRb = new QRadioButton(QStringLiteral("&Ignore"), edit_text);
    ETIgnoreRb->setToolTip(QStringLiteral("Do not save E-Text values"));
    ETCommentsRb = new QRadioButton(QStringLiteral("&Add to Comments"), edit_text);
    ETCommentsRb->setToolTip(QStringLiteral("E-Text values are saved to Comments"));
    ETMapRb = new QRadioButton(QStringLiteral("&Map to Optional Fields"), edit_text);
    ETMapRb->setToolTip(QStringLiteral("E-Text fields can be saved to Location fields"));
    for (QRadioButton* b : {ETIgnoreRb, ETCommentsRb, ETMapRb}) {
      ev->addWidget(b);
      // The handler reaches ETGrid through the member at the time of the signal, so connecting
      // before the grid is created works as long as no button is checked until then. The first
      // check happens in FormShow. A change of selection toggles two buttons, and both calls set
      // the same state.
      connect(b, &QRadioButton::toggled, this, [this] { ETGrid->setEnabled(ETMapRb->isChecked()); });
    }
    // Column 0 holds the mark, column 1 the Edit-Text entity and column 2 the caption of the
    // Location field it fills. Load_Template adds the rows.
    ETGrid = new QTableWidget(0, 3, edit_text);
    ETGrid->setHorizontalHeaderLabels({QStringLiteral("Select"), QStringLiteral("Edit-Text"), QStringLiteral("Field")});
    ETGrid->verticalHeader()->hide();
    ETGrid->setColumnWidth(0, 31);
    ETGrid->setColumnWidth(1, 153);
    ETGrid->setColumnWidth(2, 148);
    ETGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ETGrid->setEnabled(false);
    ev->addWidget(ETGrid);
    // The chooser is a child of the viewport, because visualItemRect gives viewport coordinates
    // and Place_Field_Chooser uses them unchanged as its geometry.
    cbxFields = new QComboBox(ETGrid->viewport());
    cbxFields->hide();
    lv->addWidget(edit_text, 1);
    pcImport->addTab(location, QStringLiteral("&Location"));
    connect(ETGrid, &QTableWidget::cellClicked, this, [this](int row, int column) {
      if (column == 0) {
        const QTableWidgetItem* mark = ETGrid->item(row, 0);
        // The text "1" in column 0 is the mark that counts, so the toggle tests the text and not
        // the check state.
        Set_Edit_Text_Mark(row, !(mark && mark->text() == QStringLiteral("1")));
      }
      // Only the field column opens the chooser. A click elsewhere hides it, so it does not stay
      // over a row that is no longer current.
      if (column == 2)
        Place_Field_Chooser(row);
      else
        cbxFields->hide();
    });
    connect(cbxFields, qOverload<int>(&QComboBox::activated), this, [this](int) {
      // The click that opened the chooser also made its row current, so the current row is the one
      // to fill. The chooser is hidden first, because "< new >" may go on to ask the user for a
      // field.
      const int row = ETGrid->currentRow();
      cbxFields->hide();
      if (row >= 0) cbxFieldsCloseUp(row, S(cbxFields->currentText()));
    });

    auto* survey = new QWidget(pcImport);
    auto* suv = new QVBoxLayout(survey);
    suv->addWidget(new QLabel(QStringLiteral("How are degrees of Inclination are measured in your Dat file?"), survey));
    // The button ids are the inclination values themselves (0, 90 and 180), so the id of a click
    // can be stored directly in NewInclination and a stored project value finds its button by id.
    SurveyButtons = new QButtonGroup(survey);
    const char* captions[3][2] = {
        {"Dip negatively from Horizontal", "(-90 = straight down, 0 = horizontal, +90 = straight up)"},
        {"Dip positively from the Vertical", "(0 = straight down, +90 = horizontal, +180 = straight up)"},
        {"Dip positively from the Horizontal", "(+90 = straight down, 0 = horizontal, -90 = straight up)"}};
    const int tags[3] = {0, 90, 180};
    for (int i = 0; i < 3; ++i) {
      auto* row = new QHBoxLayout();
      auto* button = new QPushButton(QString::number(tags[i]), survey);
      button->setCheckable(true);
      SurveyButtons->addButton(button, tags[i]);
      SurveyLabels[i] = new QLabel(QString::fromUtf8(captions[i][0]) + "\n" + QString::fromUtf8(captions[i][1]), survey);
      row->addWidget(button);
      row->addWidget(SurveyLabels[i], 1);
      suv->addLayout(row);
    }
    SurveyButtons->button(0)->setChecked(true);
    suv->addStretch();
    // idClicked reports clicks by the user only. FormShow checks a button from code and therefore
    // has to set NewInclination itself.
    connect(SurveyButtons, &QButtonGroup::idClicked, this, [this](int tag) { NewInclination = tag; });
    pcImport->addTab(survey, QStringLiteral("S&urvey"));

    auto* lith = new QWidget(pcImport);
    auto* lf = new QFormLayout(lith);
    LithCmb = new QComboBox(lith);
    // "None" is item 0 in the entity combo boxes. Load_Template relies on this when it tests the
    // counts and picks defaults: a count below 2 means that no entity has been added.
    LithCmb->addItem(QStringLiteral("None"));
    StratCmb = new QComboBox(lith);
    StratCmb->addItem(QStringLiteral("None"));
    TermEd = new QLineEdit(QStringLiteral("^"), lith);
    // At most one character can be entered, and Run_Import passes the text on as it is.
    TermEd->setMaxLength(1);
    lf->addRow(QStringLiteral("Lithology"), LithCmb);
    lf->addRow(QStringLiteral("Stratigraphy"), StratCmb);
    lf->addRow(QStringLiteral("Description Terminator"), TermEd);
    pcImport->addTab(lith, QStringLiteral("&Lithology/Stratigraphy"));

    auto* chem = new QWidget(pcImport);
    auto* cv = new QVBoxLayout(chem);
    // 25 mapping rows to start with; Load_Template adds more in steps of five when a template has
    // more entities.
    GeoChemGrd = Mapping_Grid(chem, 25);
    cv->addWidget(GeoChemGrd, 1);
    cv->addWidget(
        new QLabel(QStringLiteral("If you are importing Time Data you must choose the entity that contains the date value: "), chem));
    DateFieldCmb = new QComboBox(chem);
    DateFieldCmb->addItem(QStringLiteral("None"));
    cv->addWidget(DateFieldCmb);
    // The two drop-downs are shared by all rows and are moved over the clicked cell, so they are
    // children of the grid's viewport. The item texts are stored in the cells and passed to the
    // import as they are, so "Interval-Data" here must stay spelled as Load_Template writes it.
    GeoChemDestCmb = new QComboBox(GeoChemGrd->viewport());
    GeoChemDestCmb->addItems({QStringLiteral("None"), QStringLiteral("Interval-Data"), QStringLiteral("Interval-Text"),
                              QStringLiteral("Time-Data")});
    GeoChemCmb = new QComboBox(GeoChemGrd->viewport());
    GeoChemCmb->addItem(QStringLiteral("None"));
    pcImport->addTab(chem, QStringLiteral("&I-Data"));

    auto* phys = new QWidget(pcImport);
    auto* pv = new QVBoxLayout(phys);
    GeoPhysGrd = Mapping_Grid(phys, 25);
    pv->addWidget(GeoPhysGrd);
    GeoPhysDestCmb = new QComboBox(GeoPhysGrd->viewport());
    // These texts also become cell contents: Load_Template writes "Point-Data" and "Point-Text",
    // and Place_Drop_Down looks them up here to preselect the current value.
    GeoPhysDestCmb->addItems({QStringLiteral("None"), QStringLiteral("Point-Data"), QStringLiteral("Point-Text")});
    GeoPhysCmb = new QComboBox(GeoPhysGrd->viewport());
    GeoPhysCmb->addItem(QStringLiteral("None"));
    pcImport->addTab(phys, QStringLiteral("&P-Data"));

    // Creates a tab holding one list and returns its layout, so that the caller can add more below
    // the list, as the Patterns tab does with its preview.
    auto list_tab = [&](QListWidget*& list, const QString& caption) {
      auto* tab = new QWidget(pcImport);
      auto* tv = new QVBoxLayout(tab);
      list = new QListWidget(tab);
      tv->addWidget(list);
      pcImport->addTab(tab, caption);
      return tv;
    };
    list_tab(SymbolClb, QStringLiteral("&Symbols"));
    QVBoxLayout* patterns = list_tab(PatternClb, QStringLiteral("P&atterns"));
    auto* pattern_box = new QGroupBox(QStringLiteral("Pattern"));
    auto* ph = new QHBoxLayout(pattern_box);
    PatImg = new TClickLabel(
        [this] {
          // As with the symbol, a copy is edited and stored only on a positive answer. The pattern
          // is kept in Importer itself, so Run_Import does not have to pass it along.
          pattern_rec pattern = Importer.Pattern;
          if (Select_Pattern_Dialog(pattern, nullptr, 0, 0, 0, 0)) Importer.Pattern = pattern;
          Draw_Pattern();
        },
        pattern_box);
    PatImg->setFixedSize(64, 32);
    ph->addWidget(PatImg);
    patterns->addWidget(pattern_box);
    list_tab(BitmapClb, QStringLiteral("&Bitmaps"));

    auto* tadpoles = new QWidget(pcImport);
    auto* tv = new QVBoxLayout(tadpoles);
    // Row 0 holds the captions, row 1 is Fractures and row 2 Vectors, with the entity in column 1.
    // Collect_Choices reads the two cells by these positions.
    TadpoleGrd = new QTableWidget(3, 2, tadpoles);
    TadpoleGrd->setToolTip(QStringLiteral("Export to Fractures or Vectors"));
    TadpoleGrd->horizontalHeader()->hide();
    TadpoleGrd->verticalHeader()->hide();
    TadpoleGrd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Cell(TadpoleGrd, 0, 0)->setText(QStringLiteral("Page"));
    Cell(TadpoleGrd, 0, 1)->setText(QStringLiteral("Entity"));
    Cell(TadpoleGrd, 1, 0)->setText(QStringLiteral("Fractures"));
    Cell(TadpoleGrd, 2, 0)->setText(QStringLiteral("Vectors"));
    Cell(TadpoleGrd, 1, 1)->setText(QStringLiteral("none"));
    Cell(TadpoleGrd, 2, 1)->setText(QStringLiteral("none"));
    tv->addWidget(TadpoleGrd);
    TadpoleCmb = new QComboBox(TadpoleGrd->viewport());
    TadpoleCmb->addItem(QStringLiteral("None"));
    pcImport->addTab(tadpoles, QStringLiteral("Ta&dpoles"));

    auto* well = new QWidget(pcImport);
    auto* wf = new QFormLayout(well);
    WellCmb = new QComboBox(well);
    WellCmb->addItem(QStringLiteral("None"));
    wf->addRow(QStringLiteral("Well Construction"), WellCmb);
    pcImport->addTab(well, QStringLiteral("&Well Construction"));

    // The drop-downs stay hidden until Place_Drop_Down lays one over a clicked cell, and each
    // hides itself again once a value is picked.
    for (QComboBox* box : {GeoChemDestCmb, GeoChemCmb, GeoPhysDestCmb, GeoPhysCmb, TadpoleCmb}) box->hide();
    for (QTableWidget* grid : {GeoChemGrd, GeoPhysGrd, TadpoleGrd})
      connect(grid, &QTableWidget::cellClicked, this, [this, grid](int row, int column) { Place_Drop_Down(grid, row, column); });
    for (QComboBox* box : {GeoChemDestCmb, GeoChemCmb, GeoPhysDestCmb, GeoPhysCmb, TadpoleCmb})
      connect(box, qOverload<int>(&QComboBox::activated), this, [box](int) { box->hide(); });
    pcWizard->addWidget(page);
  }

  // Page 4: the run.
  {
    auto* page = new QWidget(pcWizard);
    auto* v = new QVBoxLayout(page);
    v->addWidget(new QLabel(QStringLiteral("    Status"), page));
    StatusMem = new QPlainTextEdit(page);
    StatusMem->setReadOnly(true);
    v->addWidget(StatusMem);
    pcWizard->addWidget(page);
  }

  auto* buttons = new QHBoxLayout();
  btnHelp = new QPushButton(QStringLiteral("Help"), this);
  btnBack = new QPushButton(QStringLiteral("&Back"), this);
  btnNext = new QPushButton(QStringLiteral("&Next"), this);
  btnClose = new QPushButton(QStringLiteral("Cancel"), this);
  buttons->addWidget(btnHelp);
  buttons->addStretch();
  buttons->addWidget(btnBack);
  buttons->addWidget(btnNext);
  buttons->addWidget(btnClose);
  layout->addLayout(buttons);
  connect(btnHelp, &QPushButton::clicked, this, [] { Show_Help_Topic("tallyra_files.htm"); });
  connect(btnBack, &QPushButton::clicked, this, [this] { NextBackBtnClick(false); });
  connect(btnNext, &QPushButton::clicked, this, [this] {
    // After a run this button is the Close button, so fEnded has to be tested before any
    // navigation; otherwise a click on the last page would start the import again.
    if (fEnded)
      done(Count > 0 ? QDialog::Accepted : QDialog::Rejected);
    else
      NextBackBtnClick(true);
  });
  // The result says whether anything was imported and not which button was pressed.
  connect(btnClose, &QPushButton::clicked, this, [this] { done(Count > 0 ? QDialog::Accepted : QDialog::Rejected); });
  resize(640, 520);
  Apply_Form_Style(this);
}

TTL2BHWizFrm::~TTL2BHWizFrm() = default;

int TTL2BHWizFrm::Page() const { return pcWizard->currentIndex(); }

// --- Showing -------------------------------------------------------------------------------

void TTL2BHWizFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Qt sends a show event again when a hidden dialog reappears. Without this flag FormShow would
  // return to page 0 and overwrite what the user has entered.
  if (fShown) return;
  fShown = true;
  FormShow();
}

// Fills the wizard from the project. It needs the widgets from the constructor and runs once, from
// showEvent.
void TTL2BHWizFrm::FormShow() {
  // The page is set before any path is filled in, because changing KeywordEd below runs
  // Update_Navigation, which acts on the current page.
  pcWizard->setCurrentIndex(0);
  // The keyword file the log-plotting product was last set up with.
  const fs::path settings = fs::path(Get_Special_Folder(CSIDL_PERSONAL)) / "Tallyra 7" / "System" / "Tallyra 7.ini";
  if (fs::exists(settings)) {
    const std::string keys = platform::TMemIniFile(settings).ReadString("FILES", "Key Words", "");
    if (!keys.empty()) KeywordEd->setText(Q(keys));
  }
  Draw_Pattern();
  Draw_Symbol();
  Update_Header();
  Update_Navigation();

  // Both values start equal, meaning that the files measure inclination as the project does; only
  // a click on a survey button makes them differ. Run_Import passes them on as ProjectSurvey and
  // FileSurvey.
  CurrInclination = NewInclination = fProject.GetInt("General", "OrientationOffset", 0);
  // button returns null for a stored value other than 0, 90 or 180, and the labels are then left
  // unmarked.
  if (QAbstractButton* pressed = SurveyButtons->button(CurrInclination)) {
    pressed->setChecked(true);
    const int index = CurrInclination == 90 ? 1 : CurrInclination == 180 ? 2 : 0;
    // The label is split at its line break so that the note ends up after the first line. For 90,
    // index 1, it reads "Dip positively from the Vertical - No Conversion Needed" with the range
    // in brackets still below.
    const QStringList lines = SurveyLabels[index]->text().split('\n');
    SurveyLabels[index]->setText(lines.value(0) + " - No Conversion Needed\n" + lines.value(1));
  }
  pcImport->setCurrentIndex(0);
  SetXY_Units(fProject.CoordType());
  SetZUnits(fProject.ZUnits());
  // The vertical units must be known, since SetZUnits derives the depth multiplier from them. When
  // they are undefined, the project's qLocNamesBeforeInsert is called and the units are read
  // again. An error from that call is ignored, because the second test decides whether the wizard
  // goes on.
  if (fZUnits == Units_Undefined) {
    try {
      TDbQuery none(fProject.ADOConnection1);
      fProject.qLocNamesBeforeInsert(none);
    } catch (const EOvError&) {
    }
    SetZUnits(fProject.ZUnits());
    if (fZUnits == Units_Undefined) {
      Zardoz_Error("The project must have a value for linear value's units to continue");
      reject();
      return;
    }
  }
  // The zone and datum buttons start with the project's own values, so an import in the same
  // system needs no input here.
  btnSPCZone->Set_Zone(fProject.SPCZone());
  btnDatum->Set_Datum(fProject.UTMDatum());
  btnUTMZone->Set_Zone(fProject.UTMZone());
  const TOV_Units project_units = fProject.CoordType();
  edtProjXYUnits->setText(Q(Coordinate_System_Description(project_units, fProject.LCSOrigin().x,
                                                          fProject.LCSOrigin().y, fProject.SPCZone(),
                                                          fProject.UTMDatum(), fProject.UTMZone())));
  edtProjZUnits->setText(Q(Unit_Display_Name(fProject.ZUnits())));
  edtOrigin_Longitude->setText(Q(Real_To_Text(9, fProject.LCSOrigin().x)));
  edtOrigin_Latitude->setText(Q(Real_To_Text(9, fProject.LCSOrigin().y)));

  // The Location fields an Edit-Text can fill.
  LocFields.clear();
  // Adds a field once by name, and the first row wins. The pair is the caption shown to the user
  // and the real field name; a field without a short description is shown under its name.
  auto add_field = [this](const TDictFieldRow& row) {
    for (const auto& [caption, name] : LocFields)
      if (Texts_Equal(name, row.FieldName, false)) return;
    LocFields.emplace_back(row.ShortDescription.empty() ? row.FieldName : row.ShortDescription, row.FieldName);
  };
  // Without a field source LocFields stays empty, and the chooser offers just "< new >" and
  // "None".
  if (ILocationFieldSource* source = Location_Field_Source()) {
    const std::vector<TDictFieldRow> rows = source->Location_Field_Rows();
    const TOptionalFieldFilter optional;
    for (const TDictFieldRow& row : rows)
      if (optional.IncludeField(row)) add_field(row);
    // These fields are offered in addition to those that pass the optional filter. Names the rows
    // do not contain add nothing, and a field already added is dropped by add_field. As the outer
    // loop runs over the names, the additions appear in the order given here.
    for (const char* name : {"dd_lon", "dd_lat", "lcs_x", "lcs_y", "lcs_unit", "spc_zone", "spc_x", "spc_y", "spc_unit",
                             "utm_datum", "utm_zone", "utm_x", "utm_y", "utm_unit", "pls_meridian", "pls_range",
                             "pls_township", "pls_section", "pls_offset_based", "pls_x_offset", "pls_fwl",
                             "pls_y_offset", "pls_fsl", "pls_description", "Easting", "Northing"})
      for (const TDictFieldRow& row : rows)
        if (Texts_Equal(row.FieldName, name, false)) add_field(row);
  }
  cbxFields->clear();
  // The order of the two fixed entries matters: Place_Field_Chooser falls back to index 1, which
  // has to be "None".
  cbxFields->addItem(QStringLiteral("< new >"));
  cbxFields->addItem(QStringLiteral("None"));
  for (const auto& [caption, name] : LocFields) cbxFields->addItem(Q(caption));
  // Checking this button emits toggled, which also leaves the Edit-Text grid disabled until
  // mapping is chosen.
  ETIgnoreRb->setChecked(true);
}

// Redraws the preview from symbol_number and symbol_color on a white background; called on the
// first show and after each use of the picker.
void TTL2BHWizFrm::Draw_Symbol() {
  QImage image(SymbolImage->size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  try {
    Draw_Vector_Symbol_On_Image(GetVarString("SYS", "SYMBOL_TABLE", ""), symbol_number, symbol_color, 10, image);
  } catch (const EOvError&) {
    // Without the symbol file the preview stays blank; the choice stands.
  }
  SymbolImage->setPixmap(QPixmap::fromImage(image));
}

void TTL2BHWizFrm::Draw_Pattern() {
  QImage image(PatImg->size(), QImage::Format_RGB32);
  Draw_Pattern_On_Image(image, Importer.Pattern);
  PatImg->setPixmap(QPixmap::fromImage(image));
}

// --- Units ---------------------------------------------------------------------------------

void TTL2BHWizFrm::Show_System_Page(int item) { pcSystemDefaults->setCurrentIndex(System_Page_Of(item)); }

bool TTL2BHWizFrm::System_Page_Allowed(int page) const { return page == System_Page_Of(cbCoordSystem->currentIndex()); }

void TTL2BHWizFrm::SetXY_Units(TOV_Units value) {
  fXY_Units = value;
  const int item = Tl_Coordinate_System_Item(value);
  // The combo box must be set before the tab. The tab's change handler compares the new page with
  // the combo box item and would otherwise push the tab back to the page of the old system.
  cbCoordSystem->setCurrentIndex(item);
  pcSystemDefaults->setCurrentIndex(Is_UTM_System(value) ? tsUTM : Is_SPC_System(value) ? tsSPC : tsLCS);
}

// Sets the units of the imported depths and derives the multiplier that takes them to the
// project's units. Run_Import passes no vertical unit in its settings, only the multiplier, so the
// edit field filled here is what carries the conversion.
void TTL2BHWizFrm::SetZUnits(TOV_Units value) {
  fZUnits = value;
  // A value other than Linear_Feet is shown as Meters, undefined units included. FormShow
  // therefore tests fZUnits and not the combo box.
  cbZUnits->setCurrentIndex(value == Linear_Feet ? 0 : 1);
  cbZUnits->setToolTip(Q("Import Data Linear Values are in " + Unit_Display_Name(value)));
  // Equal units need no scaling, so a multiplier left from an earlier choice goes back to 1.
  if (value == fProject.ZUnits()) {
    edtDepthMult->setText(QStringLiteral("1"));
  } else {
    cbMultDepths->setChecked(true);
    double factor = 1;
    // Converts 1.0 to find the factor: feet into a project in metres give about 0.3048. If the
    // units cannot be converted, the factor is put back to 1, which leaves depths unscaled.
    if (!Convert_Units(value, fProject.ZUnits(), factor, 1.0)) factor = 1;
    edtDepthMult->setText(Q(Format_Text_Settings(US_Format_Settings(), "%.8g", factor)));
  }
}

void TTL2BHWizFrm::cbZUnitsCloseUp(int item) {
  cbZUnits->setCurrentIndex(item);
  SetZUnits(item == 0 ? Linear_Feet : Linear_Meters);
}

void TTL2BHWizFrm::cbCoordSystemCloseUp(int item) {
  // Set before the tab is changed, for the same reason as in SetXY_Units. fXY_Units is not touched
  // here; Run_Import reads the units from the combo box when it starts.
  cbCoordSystem->setCurrentIndex(item);
  Show_System_Page(item);
  // Item 2 is Longitude / Latitude. With it chosen, dd_lon and dd_lat are no longer offered as
  // targets for Edit-Text, and rows mapped to them lose their mark. Changing to another system
  // offers the fields again but does not bring those mappings back.
  if (item == 2) {
    Withdraw_Location_Field("dd_lon");
    Withdraw_Location_Field("dd_lat");
  } else {
    Offer_Location_Field("dd_lon");
    Offer_Location_Field("dd_lat");
  }
}

// --- Files and navigation ------------------------------------------------------------------

void TTL2BHWizFrm::Add_Input_Files(const std::vector<std::string>& files) {
  // Files are appended without a check for repeats. The list widget is then rebuilt, so that row i
  // of the list is InputFiles[i].
  for (const std::string& file : files) InputFiles.push_back(file);
  FilesLb->clear();
  for (const std::string& file : InputFiles) FilesLb->addItem(Q(file));
  Update_Navigation();
}

void TTL2BHWizFrm::ClearBtnClick() {
  // Deleting a QListWidgetItem also takes it out of its list. selectedItems returns a separate
  // list of pointers, so the loop is not disturbed by the removals.
  for (QListWidgetItem* item : FilesLb->selectedItems()) delete item;
  // The vector is rebuilt from the rows that remain, which keeps their order and needs no index
  // bookkeeping for a multiple selection.
  InputFiles.clear();
  for (int i = 0; i < FilesLb->count(); ++i) InputFiles.push_back(S(FilesLb->item(i)->text()));
  Update_Navigation();
}

// Runs on each change of the two path edits. TemplateFile and KeywordFile take a path only if it
// names an existing regular file, so they keep the last usable one, while the Next button follows
// the text in the edits.
void TTL2BHWizFrm::DoUpdateButtons() {
  const std::string template_name = S(TemplateEd->text()), keyword_name = S(KeywordEd->text());
  if (fs::is_regular_file(template_name)) TemplateFile = template_name;
  if (fs::is_regular_file(keyword_name)) KeywordFile = keyword_name;
  Update_Navigation();
}

void TTL2BHWizFrm::Update_Header() {
  WizardHdr->Set_PageNo(Page());
  btnBack->setText(QStringLiteral("&Back"));
  // On page 4 the next click starts the import, so the button reads Finish and gets the focus.
  btnNext->setText(Page() == 4 ? QStringLiteral("&Finish") : QStringLiteral("&Next"));
  if (Page() == 4) btnNext->setFocus();
}

void TTL2BHWizFrm::Update_Navigation() {
  // Show_Close_Button has put the buttons into their final state after a run, and a later update
  // must not bring the navigation back.
  if (fEnded) return;
  switch (Page()) {
    case 0:
      btnBack->setEnabled(false);
      btnNext->setEnabled(!InputFiles.empty());
      // Visiting the file page arms the default again: on the next arrival at page 1 the first
      // listed file is proposed as the template, even if another template was chosen before.
      FirstFile = true;
      break;
    case 1:
      if (FirstFile && !InputFiles.empty()) {
        // Cleared before the text is set, because the text change comes back into this method
        // through DoUpdateButtons, and that inner call must find the default already handled.
        FirstFile = false;
        TemplateEd->setText(Q(InputFiles.front()));
      }
      btnBack->setEnabled(true);
      // The edits themselves are tested, not TemplateFile and KeywordFile, since those can still
      // hold an earlier path.
      btnNext->setEnabled(fs::is_regular_file(S(TemplateEd->text())) && fs::is_regular_file(S(KeywordEd->text())));
      break;
    case 3:
      // Runs on arrival from either side. Coming back from page 4 therefore rebuilds the mapping
      // rows from the template, and the Interval, Point and Edit-Text rows return to their
      // defaults.
      Load_Template();
      btnBack->setEnabled(true);
      btnNext->setEnabled(true);
      break;
    default:
      btnBack->setEnabled(true);
      btnNext->setEnabled(true);
      break;
  }
}

void TTL2BHWizFrm::NextBackBtnClick(bool next) {
  // Finish does not change the page: the run reports into the status box of the page already
  // shown.
  if (next && Page() == 4) {
    Run_Import();
    return;
  }
  // One step forward or back; a target outside 0 to 4 is ignored. The page must change before the
  // two updates, because both of them read the current page.
  const int target = Page() + (next ? 1 : -1);
  if (target < 0 || target > 4) return;
  pcWizard->setCurrentIndex(target);
  Update_Header();
  Update_Navigation();
}

// --- The Configure page --------------------------------------------------------------------

void TTL2BHWizFrm::Grow_Mapping_Grid(QTableWidget* grid) {
  // Adds five empty mapping rows. The old row count is the first new index, and because row 0
  // holds captions, the index is also the number to show: a grid with rows 0 to 25 has a count of
  // 26 and gains rows 26 to 30.
  const int first = grid->rowCount();
  grid->setRowCount(first + 5);
  for (int r = first; r < first + 5; ++r) {
    Cell(grid, r, 0)->setText(QString::number(r));
    Cell(grid, r, 1)->setText(QStringLiteral("none"));
    Cell(grid, r, 2)->setText(QStringLiteral("none"));
  }
}

// Reads the template into Importer.FieldList and proposes a mapping from it, by entity type. The
// template comes from TemplateFile, so DoUpdateButtons must have accepted a file first.
void TTL2BHWizFrm::Load_Template() {
  bool built = false;
  try {
    built = Importer.BuildImportTemplate(TemplateFile);
  } catch (const EOvError& e) {
    Zardoz_Error(e.what());
    return;
  }
  // The grids are cleared only after a successful build, so a template that fails to load leaves
  // the previous mapping on the page.
  if (!built) return;
  ETGrid->setRowCount(0);
  for (QTableWidget* grid : {GeoChemGrd, GeoPhysGrd})
    for (int r = 1; r < grid->rowCount(); ++r) {
      // Rows are blanked and not removed, so a grid that has grown keeps its size, and a shorter
      // template leaves no entities behind in the lower rows.
      Cell(grid, r, 1)->setText(QStringLiteral("none"));
      Cell(grid, r, 2)->setText(QStringLiteral("none"));
    }
  Cell(TadpoleGrd, 1, 1)->setText(QStringLiteral("none"));
  Cell(TadpoleGrd, 2, 1)->setText(QStringLiteral("none"));
  TadpoleGrd->setRowCount(3);
  int chem_row = 1, phys_row = 1, tadpole_row = 1;
  // -1 means that no date entity was found; the date combo box then falls back to item 0, "None".
  int date_selected = -1;
  for (const auto& [name, entity] : Importer.FieldList) {
    switch (entity.EntType) {
      case etLith:
        // Both combo boxes receive the same names in the same order, so testing one of them is
        // enough.
        if (LithCmb->findText(Q(name), Qt::MatchFixedString) < 0) {
          LithCmb->addItem(Q(name));
          StratCmb->addItem(Q(name));
        }
        break;
      case etGeoChem:
        if (GeoChemCmb->findText(Q(name), Qt::MatchFixedString) < 0) {
          GeoChemCmb->addItem(Q(name));
          DateFieldCmb->addItem(Q(name));
        }
        // An interval entity with "date" anywhere in its name, in any case, is proposed as the
        // date field; "SampleDate" qualifies. When several do, the last one in FieldList order is
        // selected.
        if (QString::fromStdString(name).contains(QStringLiteral("date"), Qt::CaseInsensitive))
          date_selected = DateFieldCmb->findText(Q(name), Qt::MatchFixedString);
        // The grid grows just before it would overflow. With 25 mapping rows, the 26th entity
        // arrives with chem_row 26 and a row count of 26, and five rows are added.
        if (chem_row >= GeoChemGrd->rowCount()) Grow_Mapping_Grid(GeoChemGrd);
        Cell(GeoChemGrd, chem_row, 1)->setText(QStringLiteral("Interval-Data"));
        Cell(GeoChemGrd, chem_row++, 2)->setText(Q(name));
        break;
      case etGeoPhys:
        Add_Once(GeoPhysCmb, name);
        if (phys_row >= GeoPhysGrd->rowCount()) Grow_Mapping_Grid(GeoPhysGrd);
        // Text curves go to Point-Text and other curves to Point-Data; the user can change either
        // in the grid.
        Cell(GeoPhysGrd, phys_row, 1)->setText(entity.MCrvType == mctText ? QStringLiteral("Point-Text")
                                                                           : QStringLiteral("Point-Data"));
        Cell(GeoPhysGrd, phys_row++, 2)->setText(Q(name));
        break;
      case etSymbol:
        Add_Ticked_Once(SymbolClb, name);
        break;
      case etBitmap:
        Add_Ticked_Once(BitmapClb, name);
        break;
      case etFillBar:
        Add_Ticked_Once(PatternClb, name);
        break;
      case etWellCon:
        Add_Once(WellCmb, name);
        break;
      case etEdText: {
        // One row for each Edit-Text entity, unmarked and without a field, so nothing is mapped
        // until the user picks a field.
        const int row = ETGrid->rowCount();
        ETGrid->insertRow(row);
        Cell(ETGrid, row, 0)->setText(QString());
        Cell(ETGrid, row, 1)->setText(Q(name));
        Cell(ETGrid, row, 2)->setText(QString());
        break;
      }
      case etTadpole:
        if (TadpoleCmb->findText(Q(name), Qt::MatchFixedString) < 0) {
          TadpoleCmb->addItem(Q(name));
          if (tadpole_row >= TadpoleGrd->rowCount()) {
            TadpoleGrd->setRowCount(tadpole_row + 1);
            Cell(TadpoleGrd, tadpole_row, 0)->setText(QString::number(tadpole_row));
          }
          Cell(TadpoleGrd, tadpole_row++, 1)->setText(Q(name));
        }
        break;
      default:
        break;
    }
  }
  // Defaults depend on how many lithology entities are listed. With one, A, Lithology becomes A
  // and Stratigraphy stays "None". With A and B the list is None, A, B, so Lithology gets item 1,
  // A, and Stratigraphy item 2, B.
  if (LithCmb->count() < 2) {
    LithCmb->setCurrentIndex(0);
    StratCmb->setCurrentIndex(0);
  } else {
    LithCmb->setCurrentIndex(1);
    StratCmb->setCurrentIndex(StratCmb->count() >= 3 ? 2 : 0);
  }
  WellCmb->setCurrentIndex(WellCmb->count() > 1 ? 1 : 0);
  DateFieldCmb->setCurrentIndex(date_selected >= 0 ? date_selected : 0);
  GeoChemGrd->setCurrentCell(1, 1);
  GeoPhysGrd->setCurrentCell(1, 1);
  pcImport->setCurrentIndex(0);
}

void TTL2BHWizFrm::Place_Drop_Down(QTableWidget* grid, int row, int column) {
  // The caption row and the number or name column are not editable, so no drop-down opens over
  // them.
  if (row <= 0 || column <= 0) return;
  QComboBox* box = nullptr;
  if (grid == GeoChemGrd) box = column == 1 ? GeoChemDestCmb : GeoChemCmb;
  if (grid == GeoPhysGrd) box = column == 1 ? GeoPhysDestCmb : GeoPhysCmb;
  if (grid == TadpoleGrd) box = TadpoleCmb;
  if (!box) return;
  // Cell makes sure the item exists, which lets the lookup below use grid->item without a null
  // test.
  const QRect rect = grid->visualItemRect(Cell(grid, row, column));
  box->setGeometry(rect);
  // The match ignores case, so a cell with "none" selects the entry "None". Text that is not in
  // the list falls back to item 0.
  const int index = box->findText(grid->item(row, column)->text(), Qt::MatchFixedString);
  box->setCurrentIndex(index >= 0 ? index : 0);
  // The choice goes into the cell the drop-down was placed over.
  disconnect(box, &QComboBox::textActivated, nullptr, nullptr);
  // The connection captures the row and column of this placement. Dropping the earlier one first
  // keeps a choice from also being written to cells visited before. The handler that hides the box
  // is connected to activated, a different signal, and is not affected.
  connect(box, &QComboBox::textActivated, this,
          [this, grid, row, column](const QString& text) { Set_Mapping_Cell(grid, row, column, S(text)); });
  box->show();
  box->raise();
  box->setFocus();
}

void TTL2BHWizFrm::Set_Mapping_Cell(QTableWidget* grid, int row, int column, const std::string& text) {
  // Refuses the caption row, column 0 and rows past the end, so the fixed cells cannot be
  // overwritten.
  if (row <= 0 || column <= 0 || row >= grid->rowCount()) return;
  Cell(grid, row, column)->setText(Q(text));
}

void TTL2BHWizFrm::Place_Field_Chooser(int row) {
  // Fields are chosen only while "Map to Optional Fields" is selected.
  if (!ETMapRb->isChecked()) return;
  const QRect rect = ETGrid->visualItemRect(Cell(ETGrid, row, 2));
  cbxFields->setGeometry(rect);
  const int index = cbxFields->findText(ETGrid->item(row, 2)->text(), Qt::MatchFixedString);
  // An empty cell or an unknown caption preselects item 1, "None".
  cbxFields->setCurrentIndex(index >= 0 ? index : 1);
  cbxFields->show();
  cbxFields->raise();
}

// Sets or clears the mark of an Edit-Text row. The text "1" is what Collect_Choices reads and the
// check state is what the user sees, so both are changed together. Clearing the mark also clears
// the field, so an unmarked row never keeps a hidden mapping.
void TTL2BHWizFrm::Set_Edit_Text_Mark(int row, bool marked) {
  if (row < 0 || row >= ETGrid->rowCount()) return;
  Cell(ETGrid, row, 0)->setText(marked ? QStringLiteral("1") : QString());
  Cell(ETGrid, row, 0)->setCheckState(marked ? Qt::Checked : Qt::Unchecked);
  if (!marked) Cell(ETGrid, row, 2)->setText(QString());
}

// Applies the chooser's answer to a row. "None" or blank clears the row, "< new >" asks for a new
// field, and another caption maps the row to that field and takes it away from a row that had it.
// Column 2 stores the caption and not the field name.
void TTL2BHWizFrm::cbxFieldsCloseUp(int row, const std::string& choice) {
  if (row < 0 || row >= ETGrid->rowCount()) return;
  std::string caption = choice;
  if (Trim_Text(choice).empty() || choice == "None") {
    Set_Edit_Text_Mark(row, false);
    return;
  }
  if (choice == "< new >") {
    const TAsk_New_Location_Field& ask = Ask_New_Location_Field();
    // The entity's own name is proposed as both name and label of the new field. The names already
    // in use are passed along with it.
    std::string name = Cell_Text(ETGrid, row, 1), label = name;
    int type = 0;
    std::vector<std::string> in_use;
    for (const auto& [c, n] : LocFields) in_use.push_back(n);
    // If no function for asking is installed, or the user gives up, the row ends up unmarked, and
    // a mapping it had before is gone as well.
    if (!ask || !ask(in_use, name, label, type)) {
      Set_Edit_Text_Mark(row, false);
      return;
    }
    // Makes Check_Dictionary bring the project database up to date before the import writes to the
    // new field.
    AddedField = true;
    cbxFields->addItem(Q(label));
    LocFields.emplace_back(label, name);
    caption = label;
  } else {
    // A field is filled from one row at most.
    for (int r = 0; r < ETGrid->rowCount(); ++r)
      if (r != row && Texts_Equal(Cell_Text(ETGrid, r, 2), caption, false)) Set_Edit_Text_Mark(r, false);
  }
  Cell(ETGrid, row, 2)->setText(Q(caption));
  Set_Edit_Text_Mark(row, true);
}

// Takes a field out of the chooser and clears the rows mapped to it. LocFields keeps its entry,
// and this is what lets Offer_Location_Field put the field back later.
void TTL2BHWizFrm::Withdraw_Location_Field(const std::string& field_name) {
  for (const auto& [caption, name] : LocFields) {
    if (!Texts_Equal(name, field_name, false)) continue;
    const int index = cbxFields->findText(Q(caption), Qt::MatchFixedString);
    if (index >= 0) cbxFields->removeItem(index);
    for (int r = 0; r < ETGrid->rowCount(); ++r)
      if (Texts_Equal(Cell_Text(ETGrid, r, 2), caption, false)) Set_Edit_Text_Mark(r, false);
  }
}

void TTL2BHWizFrm::Offer_Location_Field(const std::string& field_name) {
  // A field that is offered already is not added twice, so repeated changes between systems are
  // harmless. A field put back goes to the end of the chooser; one that LocFields does not know is
  // ignored.
  for (const auto& [caption, name] : LocFields)
    if (Texts_Equal(name, field_name, false) && cbxFields->findText(Q(caption), Qt::MatchFixedString) < 0)
      cbxFields->addItem(Q(caption));
}

// --- The run -------------------------------------------------------------------------------

std::string TTL2BHWizFrm::Horizontal_Text(TOV_Units units, double lon, double lat, int spc, int datum, int utm) const {
  // The text begins in mid-sentence, because Confirm_Units_Text puts words such as "The Imported
  // data's" in front of it. Of the values passed in, only those that belong to the given system
  // are printed: the origin, the State Plane zone, or the datum with the UTM zone.
  std::string text = " horizontal units: <b>" + Unit_Display_Name(units) + "</b>.";
  if (Is_Local_System(units))
    text += "<p>&#160;&#160;- LCS Origin: <b>(" + US_G(lon) + ", " + US_G(lat) + ")</b></p>";
  else if (Is_SPC_System(units))
    text += "<p>&#160;&#160;- State Plane Zone = <b>" + SPC_Zone_Caption(spc, false) + "</b></p>";
  else if (Is_UTM_System(units))
    text += "<p>&#160;&#160;- <b>" + Datum_Caption(datum, true) + "</b></p><p>&#160;&#160;- <b>" +
            UTM_Zone_Caption(utm, true) + "</b></p>";
  return text;
}

// Builds the HTML question shown before the run: the horizontal units with their settings, the
// vertical units, whether each will be converted, and the depth multiplier.
std::string TTL2BHWizFrm::Confirm_Units_Text() const {
  // The same call with the same fallback as in Run_Import, so the question describes the units the
  // run will use.
  const TOV_Units xy = Tl_Coordinate_System_Units(cbCoordSystem->currentIndex(), XY_LCS_Meters);
  const std::string imported = Horizontal_Text(xy, Edit_Real(edtOrigin_Longitude, 0), Edit_Real(edtOrigin_Latitude, 0),
                                               btnSPCZone->Zone(), btnDatum->Datum(), btnUTMZone->Zone());
  const std::string project =
      Horizontal_Text(fProject.CoordType(), fProject.LCSOrigin().x, fProject.LCSOrigin().y, fProject.SPCZone(),
                      fProject.UTMDatum(), fProject.UTMZone());
  const std::string no_conversion = "<p>&#160;&#160;Imported with no conversion.</p>";
  std::vector<std::string> lines{" <p><font size=\"1\" color=\"blue\">Please confirm your choice of Units:</font></p>",
                                 "<hr> ", "<p><br>The Imported data's" + imported + "</p>"};
  lines.push_back(xy == fProject.CoordType() ? no_conversion
                                             : " <p>&#160;&#160;Imported data will be converted to project's" + project + "</p>");
  lines.push_back(" ");
  lines.push_back("<p>The Imported data's vertical units: <b>" + Unit_Display_Name(fZUnits) + "</b>.</p>");
  // The vertical line compares the vertical units themselves.
  lines.push_back(fZUnits == fProject.ZUnits() ? no_conversion
                                               : " <p>&#160;&#160;Imported data will be converted to project's vertical "
                                                 "units: <b>" + Unit_Display_Name(fProject.ZUnits()) + "</b>.</p>");
  const double multiplier = Edit_Real(edtDepthMult, 1);
  // Shown only when it has an effect; a blank or unreadable multiplier counts as 1 here and in
  // Run_Import alike.
  if (multiplier != 1) lines.push_back("&#160;&#160;--- <b>Depths and Elevations multiplied by " + US_G(multiplier) + "</b>.");
  lines.push_back(" <hr>");
  std::string html;
  for (const std::string& line : lines) html += line + "\n";
  return html + "<p><br><font size=\"1\" color=\"blue\"><i>Do you wish to proceed?</i></font>";
}

// Turns the Configure page into plain data without changing a widget. Entities are passed by name,
// and rows still set to "none" are passed too, so whoever receives the choices has to recognise
// that word.
TTlImportChoices TTL2BHWizFrm::Collect_Choices() const {
  TTlImportChoices choices;
  choices.Lithology = S(LithCmb->currentText());
  choices.Stratigraphy = S(StratCmb->currentText());
  choices.Well = S(WellCmb->currentText());
  choices.DateField = S(DateFieldCmb->currentText());
  // Starts at row 1 to leave out the captions. Each pair is destination and entity, for example
  // "Interval-Data" with the name of an interval entity.
  for (int r = 1; r < GeoChemGrd->rowCount(); ++r)
    choices.Intervals.emplace_back(Cell_Text(GeoChemGrd, r, 1), Cell_Text(GeoChemGrd, r, 2));
  for (int r = 1; r < GeoPhysGrd->rowCount(); ++r)
    choices.Points.emplace_back(Cell_Text(GeoPhysGrd, r, 1), Cell_Text(GeoPhysGrd, r, 2));
  choices.Symbols = Ticked(SymbolClb);
  choices.Patterns = Ticked(PatternClb);
  choices.Bitmaps = Ticked(BitmapClb);
  choices.Fractures = Cell_Text(TadpoleGrd, 1, 1);
  choices.Vectors = Cell_Text(TadpoleGrd, 2, 1);
  // 2 maps Edit-Text to fields, 1 adds it to the comments, 0 ignores it.
  choices.EditText = ETMapRb->isChecked() ? 2 : ETCommentsRb->isChecked() ? 1 : 0;
  // A row counts only if it is marked and has a field, so a mark set without choosing a field is
  // left out. The pair is the entity name and the field's caption.
  for (int r = 0; r < ETGrid->rowCount(); ++r)
    if (Cell_Text(ETGrid, r, 0) == "1" && !Trim_Text(Cell_Text(ETGrid, r, 2)).empty())
      choices.EditTextFields.emplace_back(Cell_Text(ETGrid, r, 1), Cell_Text(ETGrid, r, 2));
  return choices;
}

void TTL2BHWizFrm::DisplayMessage(const std::string& message) {
  StatusMem->appendPlainText(Q(message));
  // The import runs in the GUI thread, so events are processed here to let each new line appear
  // while it is still working.
  QApplication::processEvents();
}

void TTL2BHWizFrm::Check_Dictionary() {
  if (!AddedField || !dmDict) return;
  // The flag is cleared after the check, so if CheckDb throws, the new fields still count as
  // pending and a later call tries again.
  dmDict->CheckDb(fProject.ADOConnection1, nullptr);
  AddedField = false;
}

// Carries out the import: confirms the units, collects settings and choices, connects the
// importer's questions to dialogs and processes the files.
void TTL2BHWizFrm::Run_Import() {
  fXY_Units = Tl_Coordinate_System_Units(cbCoordSystem->currentIndex(), XY_LCS_Meters);
  // Refusing returns before the cursor and the buttons are touched, so the wizard stays usable and
  // the user can go back to the units page.
  if (Confirm && !Confirm(Confirm_Units_Text())) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Its destructor runs however the import ends, by success, nothing selected or an exception, so
  // the wait cursor is always undone and the wizard is left with just a working Close button.
  struct TEnd {
    TTL2BHWizFrm* form;
    ~TEnd() {
      QApplication::restoreOverrideCursor();
      form->Show_Close_Button();
    }
  } end{this};
  try {
    // Comes before the import, because columns for fields added in the wizard must exist when rows
    // are written to them.
    Check_Dictionary();
    TTlImportSettings settings;
    settings.XY_Units = fXY_Units;
    settings.LCS_Lon = Edit_Real(edtOrigin_Longitude, 0);
    settings.LCS_Lat = Edit_Real(edtOrigin_Latitude, 0);
    settings.Datum = btnDatum->Datum();
    settings.SPC_Zone = btnSPCZone->Zone();
    settings.UTM_Zone = btnUTMZone->Zone();
    settings.DepthMultiplier = Edit_Real(edtDepthMult, 1);
    settings.Duplicates = SkipCb->isChecked()       ? dSkip
                          : ReplaceCb->isChecked()  ? dReplace
                          : CreateNewCb->isChecked() ? dCreate
                                                     : dUpdate;
    settings.SymbolNumber = symbol_number;
    settings.SymbolColor = symbol_color;
    settings.KeywordFile = KeywordFile;
    // The project's convention and the one chosen for the files; they are equal unless the user
    // clicked another survey button.
    settings.ProjectSurvey = CurrInclination;
    settings.FileSurvey = NewInclination;
    settings.Terminator = S(TermEd->text());
    // The template's inclusions start afresh for this run.
    for (auto& [name, entity] : Importer.FieldList) entity.Include = false;
    // The count is zeroed before the choices are applied and tested afterwards, so a total from
    // earlier work cannot pass for a selection.
    Importer.Items = 0;
    Tl_Apply_Settings(Importer, settings, fProject);
    Tl_Apply_Choices(Importer, Collect_Choices());
    Importer.DisplayMessage = [this](const std::string& line) { DisplayMessage(line); };
    // A keyword the type table holds already: the stored pattern or the
    // keyword file's, as the user chooses (closing the dialog replaces).
    Importer.AskToReplace = true;
    Importer.ChoosePattern = [this](const std::string& caption, const pattern_rec& stored,
                                    const pattern_rec& imported) {
      // The first pattern shown is the stored one and the second comes from the keyword file; the
      // dialog's answer refers to this order.
      TfrmChoosePattern dialog(this);
      dialog.setWindowTitle(Q(caption));
      dialog.SetKeywordName("TL Keyword");
      dialog.ShowPattern(stored, 1);
      dialog.ShowPattern(imported, 2);
      TPatternChoice choice;
      // Only the explicit choice of the stored pattern keeps it. The check box for all is read
      // after the dialog has ended, while it still exists.
      choice.Keep = dialog.exec() == TfrmChoosePattern::UseStored;
      choice.For_All = dialog.cbForAll->isChecked();
      return choice;
    };
    // Sections of a borehole being updated that it holds rows of already,
    // and records that cannot be read, are asked about as every import asks.
    Importer.SkipBadRows = false;
    Import_Questions(Importer.ExistingData, Importer.AskExistingData, Importer.AskSkipBadRows);
    Importer.AskContinue = [](const std::string& error) {
      return AskYesNo("Tallyra Import", error + "\n\nContinue with the import?", true);
    };
    if (Importer.Items > 0) {
      // ProcessFiles returns an amount that is added to Count, and a total above zero makes the
      // wizard report success.
      Count += Importer.ProcessFiles(std::string(), InputFiles);
      // The wizard stays open on its last page: what the run reported is
      // shown now, not when the wizard's command ends.
      Show_Run_Messages();
      DisplayMessage("--------");
      DisplayMessage("  DONE");
      DisplayMessage("--------");
    } else {
      // This too ends the wizard, but Count stays 0 and the result is a rejection.
      Zardoz_Warning("Nothing has been selected for import to Orvane.");
    }
  } catch (const std::exception& e) {
    // What the run reported before it failed is shown first, so the user sees it ahead of the
    // final error.
    Show_Run_Messages();
    Zardoz_Error(e.what());
  }
}

// Final state after a run: Next becomes Close and the other two navigation buttons disappear.
// fEnded makes Update_Navigation leave this alone and turns the click on Next into closing the
// dialog.
void TTL2BHWizFrm::Show_Close_Button() {
  fEnded = true;
  btnBack->hide();
  btnClose->hide();
  btnNext->setText(QStringLiteral("Close"));
  btnNext->setEnabled(true);
  btnNext->setFocus();
}

void TTL2BHWizFrm::closeEvent(QCloseEvent* event) {
  // Closing by the window frame does not pass through the buttons, so fields still pending are
  // checked here as well.
  Check_Dictionary();
  setResult(Count > 0 ? QDialog::Accepted : QDialog::Rejected);
  QDialog::closeEvent(event);
}

// Runs the wizard modally and returns true if boreholes were imported, which tells the caller that
// the project has changed.
bool Show_Tallyra_Import_Wizard(Tdm& project, QWidget* owner) {
  Zardoz_Close();
  TTL2BHWizFrm form(project, owner);
  const int result = form.exec();
  // Location fields defined while the wizard was open get their columns.
  if (form.AddedField && dmDict) dmDict->CheckDb(project.ADOConnection1, nullptr);
  // Count is tested as well, because QDialog handles a close from the window frame as a rejection,
  // even after a run that imported boreholes.
  return result == QDialog::Accepted || form.Count > 0;
}
