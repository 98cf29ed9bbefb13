/*
 * Runs the text and Excel import wizard as a Qt dialog over a TdlgAsciiImport set-up object, which
 * holds the state while the widgets only mirror it. Fill_Blocks, Fill_Fields and Show_Units copy
 * the set-up into the widgets; Take_Units and Next copy the widgets back. A changed file name or
 * title box makes the set-up rebuild itself, and the grids, units and buttons are then redrawn
 * from it. Show_Units has to run before the first Take_Units, or blank edits would overwrite the
 * set-up's values. Accepting the dialog needs a successful Finish and, when the set-up has a units
 * question, a yes to it.
 */
#include "import_export/dispatch/ui/ascii_import_wizard.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <filesystem>

#include "coords/ui/projection_pickers.h"
#include "core/guarded_click.h"
#include "core/html_message.h"
#include "core/project_file_names.h"
#include "core/run_messages.h"
#include "core/ui/form_style.h"
#include "database/dm.h"
#include "import_export/exchange/blocks/location_writers.h"
#include "import_export/external_db/import_template.h"

namespace {

// Indexed by page number in Go_To_Page, so the order must follow the order in which the
// constructor adds the pages to Pages. A fifth page needs a fifth caption here.
const char* const page_captions[] = {"File Selection", "Block Selection", "Data Coordinates", "Location Fields"};
// The position is the meaning: it becomes the radio button's id and is stored as OverWriteOpt, so
// 2 is "Replace Existing Record". Reordering the captions would change what a stored option does.
const char* const overwrite_captions[] = {"Skip Existing Record", "Create a New Record", "Replace Existing Record",
                                          "Update Existing Record"};

QString q(const std::string& text) { return QString::fromStdString(text); }

// "Text Files (*.txt)|*.txt|All Files (*.*)|*.*" as Qt writes a filter.
QString qt_filter(const std::string& filter) {
  // The parts come in pairs of label and patterns. The label is cut at its first "(" and the
  // patterns are put back in brackets, so "Data (*.a;*.b)|*.a;*.b" becomes "Data (*.a *.b)": Qt
  // separates patterns by spaces and filters by ";;". A last part without a partner is dropped.
  QStringList parts = q(filter).split('|');
  QStringList result;
  for (int i = 0; i + 1 < parts.size(); i += 2) result << parts[i].section('(', 0, 0).trimmed() + " (" +
                                                                   parts[i + 1].replace(';', ' ') + ")";
  return result.join(";;");
}

// False for an empty name and for a folder. The error_code overload reports an unreadable path as
// false instead of throwing, which matters because this runs while a name is still being typed.
bool file_exists(const std::string& name) {
  std::error_code error;
  return !name.empty() && std::filesystem::is_regular_file(name, error);
}

// The result is 1 for an accepted wizard and 2 otherwise. A project that cannot be prepared also
// gives 2, before a window is built.
int show_wizard(TdlgAsciiImport& wizard) {
  if (!wizard.Prepare_From_Project()) return 2;
  TAsciiImportWizardForm form(wizard, QApplication::activeWindow());
  return form.exec() == QDialog::Accepted ? 1 : 2;
}

// Each column at least as wide as its caption, so that a header reads
// whole ("Block of Data to Import  -->") and not as a middle cut out of it.
void fit_header_captions(QTableWidget& grid) {
  QHeaderView& header = *grid.horizontalHeader();
  for (int column = 0; column < grid.columnCount(); ++column) {
    const QTableWidgetItem* caption = grid.horizontalHeaderItem(column);
    if (!caption) continue;
    // Three average characters are added as room for the cell margins. Columns are only widened
    // here, so one that is already wide enough keeps its width.
    const int wanted = header.fontMetrics().horizontalAdvance(caption->text()) + 3 * header.fontMetrics().averageCharWidth();
    if (grid.columnWidth(column) < wanted) grid.setColumnWidth(column, wanted);
  }
}

}  // namespace

// Builds the four pages and the template row, connects the signals, then fills the widgets from
// the set-up. The pages' order fixes their numbers, which Go_To_Page, Update_Buttons and
// page_captions rely on.
TAsciiImportWizardForm::TAsciiImportWizardForm(TdlgAsciiImport& wizard, QWidget* parent)
    : QDialog(parent), fWizard(wizard) {
  setWindowTitle(q(wizard.Caption));
  auto* layout = new QVBoxLayout(this);
  lblHeader = new QLabel(this);
  layout->addWidget(lblHeader);
  Pages = new QStackedWidget(this);
  layout->addWidget(Pages, 1);

  // Page 1: the file.
  auto* file_page = new QWidget(Pages);
  auto* file_layout = new QVBoxLayout(file_page);
  file_layout->addWidget(new QLabel(QStringLiteral("Import Filename:"), file_page));
  auto* file_row = new QHBoxLayout;
  edtFileName = new QLineEdit(q(wizard.FileName), file_page);
  edtFileName->setObjectName(QStringLiteral("edtFileName"));
  auto* btnBrowse = new QPushButton(QStringLiteral("..."), file_page);
  file_row->addWidget(edtFileName, 1);
  file_row->addWidget(btnBrowse);
  file_layout->addLayout(file_row);
  chkColumnTitles = new QCheckBox(QStringLiteral("File contains column titles."), file_page);
  chkColumnTitles->setChecked(wizard.ColumnTitles);
  // The box is only hidden when it does not apply; File_Changed and Next still read its state,
  // which then stays as the set-up gave it.
  chkColumnTitles->setVisible(wizard.ColumnTitlesShown);
  file_layout->addWidget(chkColumnTitles);
  chkIncludeFile = new QCheckBox(QStringLiteral("Include the above Data file name in the template"), file_page);
  chkIncludeFile->setChecked(wizard.IncludeFileInTemplate);
  file_layout->addWidget(chkIncludeFile);
  file_layout->addStretch();
  Pages->addWidget(file_page);

  // Page 2: blocks to tables.
  auto* block_page = new QWidget(Pages);
  auto* block_layout = new QVBoxLayout(block_page);
  auto* block_buttons = new QHBoxLayout;
  auto* btnClearProject = new QPushButton(QStringLiteral("Clear Project Tables"), block_page);
  btnClearProject->setToolTip(QStringLiteral("Remove all data block mappings to Orvane Project tables"));
  auto* btnClearAll = new QPushButton(QStringLiteral("Clear All Mappings"), block_page);
  btnClearAll->setToolTip(QStringLiteral("Remove all data block mappings to Orvane tables"));
  block_buttons->addWidget(btnClearProject);
  block_buttons->addWidget(btnClearAll);
  block_buttons->addStretch();
  block_layout->addLayout(block_buttons);
  grdBlocks = new QTableWidget(0, 2, block_page);
  grdBlocks->setObjectName(QStringLiteral("grdBlocks"));
  grdBlocks->setHorizontalHeaderLabels({QStringLiteral("Block of Data to Import  -->"), QStringLiteral("OV Database Tables")});
  grdBlocks->horizontalHeader()->setStretchLastSection(true);
  fit_header_captions(*grdBlocks);
  block_layout->addWidget(grdBlocks);
  Pages->addWidget(block_page);

  // Page 3: units of the file's data.
  auto* units_page = new QWidget(Pages);
  auto* units_layout = new QVBoxLayout(units_page);
  auto* horizontal = new QGroupBox(QStringLiteral("Imported Data Coordinate System"), units_page);
  auto* horizontal_layout = new QVBoxLayout(horizontal);
  cbxCoordinates = new QComboBox(horizontal);
  // The entries stand in the order of Coordinate_Systems(), because Show_Units and Take_Units turn
  // a combo index straight into a position in that list.
  for (const auto& [text, units] : TdlgAsciiImport::Coordinate_Systems()) cbxCoordinates->addItem(q(text));
  horizontal_layout->addWidget(cbxCoordinates);
  lblProjectUnits = new QLabel(horizontal);
  horizontal_layout->addWidget(lblProjectUnits);
  auto* settings = new QGroupBox(QStringLiteral("Horizontal Coordinate System Settings"), units_page);
  auto* settings_layout = new QFormLayout(settings);
  lblSettingsPage = new QLabel(settings);
  settings_layout->addRow(lblSettingsPage);
  Add_Coordinate_Setting_Rows(settings_layout, settings, edtLon, edtLat, edtSPCZone, edtUTMDatum, edtUTMZone);
  auto* vertical = new QGroupBox(QStringLiteral("Vertical Values Settings"), units_page);
  auto* vertical_layout = new QFormLayout(vertical);
  cbxZUnits = new QComboBox(vertical);
  // Index 0 is feet and 1 is meters; the activated handler and Show_Units both depend on this
  // order.
  cbxZUnits->addItems({QStringLiteral("Feet"), QStringLiteral("Meters")});
  vertical_layout->addRow(QStringLiteral("Imported Values"), cbxZUnits);
  // Without a data module the project's unit is unknown and the label stays empty.
  vertical_layout->addRow(QStringLiteral("Project Values"),
                          new QLabel(dm ? QString::fromLatin1(Unit_Table[dm->ZUnits()].Name) : QString(), vertical));
  chkMultiply = new QCheckBox(QStringLiteral("Multiply Depths by a Constant"), vertical);
  vertical_layout->addRow(chkMultiply);
  edtMultiplier = new QDoubleSpinBox(vertical);
  // Decimals and range must be set before a value arrives: a Qt spin box rounds and clamps what it
  // is given, and with its default of two decimals a factor of 0.3048 would turn into 0.30.
  edtMultiplier->setDecimals(8);
  edtMultiplier->setRange(-1e9, 1e9);
  vertical_layout->addRow(QStringLiteral("Depth Multiplier:"), edtMultiplier);
  units_layout->addWidget(horizontal);
  units_layout->addWidget(settings);
  units_layout->addWidget(vertical);
  Pages->addWidget(units_page);

  // Page 4: Location fields.
  auto* field_page = new QWidget(Pages);
  auto* field_layout = new QVBoxLayout(field_page);
  auto* overwrite = new QGroupBox(QStringLiteral("Borehole Overwrite Option"), field_page);
  overwrite->setToolTip(QStringLiteral("Select how borehole with duplicate names are imported into Orvane"));
  auto* overwrite_layout = new QVBoxLayout(overwrite);
  rgOverwrite = new QButtonGroup(this);
  for (int i = 0; i < 4; ++i) {
    auto* button = new QRadioButton(QString::fromLatin1(overwrite_captions[i]), overwrite);
    // The id passed here is the option number that Next reads back with checkedId().
    rgOverwrite->addButton(button, i);
    overwrite_layout->addWidget(button);
  }
  // An option outside 0 to 3 has no button, so none is checked and Next falls back to 0.
  if (QAbstractButton* chosen = rgOverwrite->button(wizard.OverWriteOpt)) chosen->setChecked(true);
  chkWarn = new QCheckBox(QStringLiteral("Warn on Existing Record"), field_page);
  chkWarn->setToolTip(QStringLiteral("Unchecking this will use the Overwrite option above for allduplicate boreholes"));
  chkWarn->setChecked(wizard.WarnOnExisting);
  auto* btnClearFields = new QPushButton(QStringLiteral("Clear All Fields"), field_page);
  grdFields = new QTableWidget(0, 2, field_page);
  grdFields->setObjectName(QStringLiteral("grdFields"));
  grdFields->setHorizontalHeaderLabels({QStringLiteral("Column from Input File  -->"), QStringLiteral("OV Database Field")});
  grdFields->horizontalHeader()->setStretchLastSection(true);
  fit_header_captions(*grdFields);
  field_layout->addWidget(overwrite);
  field_layout->addWidget(chkWarn);
  field_layout->addWidget(btnClearFields);
  field_layout->addWidget(grdFields);
  Pages->addWidget(field_page);

  // The template panel, on every page.
  auto* template_row = new QHBoxLayout;
  template_row->addWidget(new QLabel(QStringLiteral("Template File:"), this));
  edtTemplate = new QLineEdit(q(wizard.TemplateFile), this);
  edtTemplate->setObjectName(QStringLiteral("edtTemplate"));
  auto* btnOpenTemplate = new QPushButton(QStringLiteral("..."), this);
  btnSaveTemplate = new QPushButton(QStringLiteral("Save as Template"), this);
  template_row->addWidget(edtTemplate, 1);
  template_row->addWidget(btnOpenTemplate);
  template_row->addWidget(btnSaveTemplate);
  layout->addLayout(template_row);

  auto* buttons = new QHBoxLayout;
  auto* btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnBack = new QPushButton(QStringLiteral("&Back"), this);
  btnNext = new QPushButton(QStringLiteral("&Next"), this);
  btnNext->setObjectName(QStringLiteral("btnNext"));
  btnNext->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(btnCancel);
  buttons->addWidget(btnBack);
  buttons->addWidget(btnNext);
  layout->addLayout(buttons);

  // Signals are connected after the file name and check boxes have their first values, so setting
  // those does not start a Rebuild during construction.
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnBack, &QPushButton::clicked, this, [this] { Guarded_Click([this] { Go_To_Page(Pages->currentIndex() - 1); }); });
  connect(btnNext, &QPushButton::clicked, this, [this] { Guarded_Click([this] { Next(); }); });
  connect(btnBrowse, &QPushButton::clicked, this, [this] {
    const QString name = QFileDialog::getOpenFileName(this, QString(), q(Current_Project_Folder()),
                                                      qt_filter(fWizard.FileFilter));
    // Setting the text fires textChanged, and File_Changed does the rest. A cancelled file dialog
    // returns an empty name and leaves the edit alone.
    if (!name.isEmpty()) edtFileName->setText(name);
  });
  connect(chkIncludeFile, &QCheckBox::toggled, this, [this](bool on) { fWizard.IncludeFileInTemplate = on; });
  connect(btnOpenTemplate, &QPushButton::clicked, this, [this] {
    const QString name = QFileDialog::getOpenFileName(this, QString(), q(Current_Project_Folder()),
                                                      qt_filter(Template_File_Filter));
    if (!name.isEmpty()) Guarded_Click([this, name] { Open_Template(name.toStdString()); });
  });
  connect(btnSaveTemplate, &QPushButton::clicked, this, [this] {
    // A template saved from here should carry the units as they stand on the screen, and the
    // coordinate and multiplier edits reach the set-up only through Take_Units.
    Take_Units();
    const std::string proposed = edtTemplate->text().trimmed().isEmpty()
                                     ? (std::filesystem::path(Current_Project_Folder()) / Default_Template_File_Name).string()
                                     : edtTemplate->text().trimmed().toStdString();
    QString name = QFileDialog::getSaveFileName(this, QStringLiteral("Select Filename for Template"), q(proposed),
                                                qt_filter(Template_File_Filter));
    if (name.isEmpty()) return;
    // A name typed without an extension gets one: "site" is saved as "site.xml", while "site.txt"
    // is kept as typed.
    if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".xml");
    Guarded_Click([this, name] {
      fWizard.SaveAsTempate(name.toStdString());
      edtTemplate->setText(name);
    });
  });
  // textChanged fires at each change of the text, so typing a path rebuilds the set-up for the
  // unfinished names on the way as well.
  connect(edtFileName, &QLineEdit::textChanged, this, [this] { Guarded_Click([this] { File_Changed(); }); });
  connect(chkColumnTitles, &QCheckBox::toggled, this, [this] { Guarded_Click([this] { File_Changed(); }); });
  // The grids hold copies made when they were filled, so a change made directly in the set-up
  // shows only after a refill. The two clear buttons below follow the same pattern.
  connect(btnClearProject, &QPushButton::clicked, this, [this] {
    fWizard.ClearProjectTables();
    Fill_Blocks();
    Fill_Fields();
  });
  connect(btnClearAll, &QPushButton::clicked, this, [this] {
    fWizard.ClearAllMappings();
    Fill_Blocks();
    Fill_Fields();
  });
  connect(btnClearFields, &QPushButton::clicked, this, [this] {
    fWizard.ClearAllFields();
    Fill_Fields();
  });
  // The activated signal comes from a user's choice and not from setCurrentIndex, so Show_Units
  // can set this combo without calling the handler again.
  connect(cbxZUnits, &QComboBox::activated, this, [this](int index) {
    fWizard.SetZUnits(index == 0 ? Linear_Feet : Linear_Meters);
    Show_Units();
  });
  connect(cbxCoordinates, &QComboBox::activated, this, [this] { Take_Units(); });
  connect(chkMultiply, &QCheckBox::toggled, edtMultiplier, &QWidget::setEnabled);

  // The widgets take the set-up's values before the user can press a button that calls Take_Units.
  // Go_To_Page(0) comes after them and also sets the header and the button states; it works
  // without a file because page 0 is already the current one.
  Fill_Blocks();
  Fill_Fields();
  Show_Units();
  Go_To_Page(0);
  Apply_Form_Style(this);
}

// Takes the name and the title box into the set-up, lets it rebuild, and redraws what depends on
// it. The guard lets Open_Template write the name without a second rebuild.
void TAsciiImportWizardForm::File_Changed() {
  if (fFilling) return;
  fWizard.FileName = edtFileName->text().toStdString();
  fWizard.ColumnTitles = chkColumnTitles->isChecked();
  QPalette palette = edtFileName->palette();
  // The name turns red while no regular file has it. Rebuild still runs for such a name, so the
  // grids follow the edit in both cases.
  palette.setColor(QPalette::Text, file_exists(fWizard.FileName) ? Qt::black : Qt::red);
  edtFileName->setPalette(palette);
  Show_Run_Message(fWizard.Rebuild());
  Fill_Blocks();
  Fill_Fields();
  Show_Units();
  Update_Buttons();
}

// Redraws the block grid from BlockRows, with a new name item and a new combo per row. The row
// number links a combo to its BlockRows entry, so the grid must be refilled whenever that list
// changes.
void TAsciiImportWizardForm::Fill_Blocks() {
  grdBlocks->setRowCount(static_cast<int>(fWizard.BlockRows.size()));
  for (int row = 0; row < grdBlocks->rowCount(); ++row) {
    const auto& block = fWizard.BlockRows[static_cast<std::size_t>(row)];
    auto* name = new QTableWidgetItem(q(block.Block));
    name->setFlags(name->flags() & ~Qt::ItemIsEditable);
    grdBlocks->setItem(row, 0, name);
    auto* combo = new QComboBox(grdBlocks);
    for (const std::string& item : fWizard.TableItems) combo->addItem(q(item));
    // MatchFixedString ignores case. A table that is not in the list shows entry 0, which changes
    // the display only and not the mapping in the set-up.
    const int at = combo->findText(q(block.Table), Qt::MatchFixedString);
    combo->setCurrentIndex(at >= 0 ? at : 0);
    connect(combo, &QComboBox::activated, this, [this, row, combo] {
      Guarded_Click([this, row, combo] {
        // The combo's text is read before the refill, since Fill_Blocks puts a new combo into this
        // very cell. All three redraws follow because the set-up decides what the new mapping does
        // to other rows, fields and units.
        fWizard.SetBlockMapping(static_cast<std::size_t>(row), combo->currentText().trimmed().toStdString());
        Fill_Blocks();
        Fill_Fields();
        Show_Units();
      });
    });
    grdBlocks->setCellWidget(row, 1, combo);
  }
}

// Works like Fill_Blocks, but over FieldRows and the Location field captions.
void TAsciiImportWizardForm::Fill_Fields() {
  grdFields->setRowCount(static_cast<int>(fWizard.FieldRows.size()));
  for (int row = 0; row < grdFields->rowCount(); ++row) {
    const auto& field = fWizard.FieldRows[static_cast<std::size_t>(row)];
    auto* title = new QTableWidgetItem(q(field.Title));
    title->setFlags(title->flags() & ~Qt::ItemIsEditable);
    grdFields->setItem(row, 0, title);
    auto* combo = new QComboBox(grdFields);
    for (const std::string& item : fWizard.FieldItems) combo->addItem(q(item));
    // A column without a field shows entry 0, as does a caption the list does not hold.
    const int at = field.Caption.empty() ? 0 : combo->findText(q(field.Caption), Qt::MatchFixedString);
    combo->setCurrentIndex(at >= 0 ? at : 0);
    connect(combo, &QComboBox::activated, this, [this, row, combo] {
      Guarded_Click([this, row, combo] {
        const std::string chosen = combo->currentText().trimmed().toStdString();
        // This entry is a command and not a field name. The text is trimmed before the comparison,
        // so spaces around the list's entry do no harm, but its wording must match.
        if (chosen == "< new field >") {
          // Cancelled: the row keeps its field.
          fWizard.AddNewLocationField(static_cast<std::size_t>(row));
        } else {
          fWizard.SetLocMapping(static_cast<std::size_t>(row), chosen);
        }
        // Needed after a cancelled new field too: the combo would otherwise go on showing "< new
        // field >" while the row still has its earlier field.
        Fill_Fields();
      });
    });
    grdFields->setCellWidget(row, 1, combo);
  }
}

// Copies units, coordinate settings and multiplier from the set-up into the widgets, the reverse
// of Take_Units. It replaces what stands in the edits, so typed values that were not taken yet are
// gone afterwards.
void TAsciiImportWizardForm::Show_Units() {
  fFilling = true;
  const auto& systems = TdlgAsciiImport::Coordinate_Systems();
  // When no entry has the set-up's system, the combo keeps its current choice.
  for (std::size_t i = 0; i < systems.size(); ++i)
    if (systems[i].second == fWizard.XY_Units()) cbxCoordinates->setCurrentIndex(static_cast<int>(i));
  lblSettingsPage->setText(q(fWizard.Settings_Page()));
  edtLon->setValue(fWizard.LCSLon);
  edtLat->setValue(fWizard.LCSLat);
  edtSPCZone->setValue(fWizard.SPCZone);
  edtUTMDatum->setValue(fWizard.UTMDatum);
  edtUTMZone->setValue(fWizard.UTMZone);
  // A unit other than Linear_Feet shows as meters; the tool tip gives the name of the unit really
  // set.
  cbxZUnits->setCurrentIndex(fWizard.ZUnits() == Linear_Feet ? 0 : 1);
  cbxZUnits->setToolTip(QStringLiteral("Import Data Linear (Vertical/Z) Values are in ") +
                        QString::fromLatin1(Unit_Table[fWizard.ZUnits()].Name));
  chkMultiply->setChecked(fWizard.MultiplyDepths);
  edtMultiplier->setValue(fWizard.DepthMultiplier);
  // Set directly, because toggled fires only when the check state changes; on the first fill an
  // unchecked box stays unchecked and the edit would remain enabled.
  edtMultiplier->setEnabled(fWizard.MultiplyDepths);
  if (dm)
    lblProjectUnits->setText(QStringLiteral("Project: ") + QString::fromLatin1(Unit_Table[dm->CoordType()].Name));
  fFilling = false;
}

// The coordinate and multiplier edits have no store of their own behind them until this runs. The
// vertical unit is left out because its combo writes to the set-up at once.
void TAsciiImportWizardForm::Take_Units() {
  const auto& systems = TdlgAsciiImport::Coordinate_Systems();
  const int index = cbxCoordinates->currentIndex();
  fWizard.SetXY_Units(index >= 0 ? systems[static_cast<std::size_t>(index)].second : XY_LCS_Meters);
  fWizard.LCSLon = edtLon->value();
  fWizard.LCSLat = edtLat->value();
  fWizard.SPCZone = edtSPCZone->value();
  fWizard.UTMDatum = edtUTMDatum->value();
  fWizard.UTMZone = edtUTMZone->value();
  fWizard.MultiplyDepths = chkMultiply->isChecked();
  // An unchecked box stores 1.0, whatever the edit shows: with 0.3048 typed and the box cleared,
  // the set-up gets 1.0, and the next Show_Units displays that.
  fWizard.DepthMultiplier = chkMultiply->isChecked() ? edtMultiplier->value() : 1.0;
  // The page name follows the coordinate system just set, so the label is refreshed here as well
  // as in Show_Units.
  lblSettingsPage->setText(q(fWizard.Settings_Page()));
}

// Has to run after a page or file change, since both buttons and the Next caption are worked out
// from the current page and the file's existence. A missing file blocks Back as well as Next.
void TAsciiImportWizardForm::Update_Buttons() {
  const bool exists = file_exists(edtFileName->text().toStdString());
  btnNext->setEnabled(exists);
  btnBack->setEnabled(Pages->currentIndex() >= 1 && exists);
  btnNext->setText(Pages->currentIndex() == Pages->count() - 1 ? QStringLiteral("&Finish") : QStringLiteral("&Next"));
}

void TAsciiImportWizardForm::Go_To_Page(int page) {
  if (page < 0 || page >= Pages->count()) return;
  // Leaving a page needs an existing file, while asking for the current page is allowed without
  // one. A refused move puts the cursor in the file name edit.
  if (page != Pages->currentIndex() && !file_exists(edtFileName->text().toStdString())) {
    edtFileName->setFocus();
    return;
  }
  Pages->setCurrentIndex(page);
  // Pages count from 0 inside and from 1 for the user: page 1 reads "Step 2 of 4: Block
  // Selection".
  lblHeader->setText(QStringLiteral("Step %1 of %2: %3")
                         .arg(page + 1)
                         .arg(Pages->count())
                         .arg(QString::fromLatin1(page_captions[page])));
  Update_Buttons();
}

// Moves one page on, or on the last page runs the import's final checks. The choices are stored
// first because Finish sees only the set-up and not the widgets.
void TAsciiImportWizardForm::Next() {
  if (Pages->currentIndex() < Pages->count() - 1) {
    Go_To_Page(Pages->currentIndex() + 1);
    return;
  }
  Take_Units();
  // checkedId() is -1 when no button is checked; 0 then stands for "Skip Existing Record".
  fWizard.OverWriteOpt = rgOverwrite->checkedId() >= 0 ? rgOverwrite->checkedId() : 0;
  fWizard.WarnOnExisting = chkWarn->isChecked();
  fWizard.ColumnTitles = chkColumnTitles->isChecked();
  TRunMessage failure;
  const bool ready = fWizard.Finish(failure);
  // The message is passed on before the result is tested, so one that comes with a success is
  // handled too.
  Show_Run_Message(failure);
  if (!ready) return;
  const std::string question = fWizard.Confirm_Units_Text();
  // An empty question accepts at once. A no keeps the wizard open on its last page, with the
  // choices already in the set-up.
  if (question.empty() || Html_Confirm(question)) accept();
}

void Install_Ascii_Import_Wizard() { Set_Ascii_Import_Wizard_Window(&show_wizard); }
void Remove_Ascii_Import_Wizard() { Set_Ascii_Import_Wizard_Window(nullptr); }

// Loads a template into the set-up and redraws the wizard from it. On failure it asks for the
// first page and leaves the template name as it was.
void TAsciiImportWizardForm::Open_Template(const std::string& file) {
  Take_Units();
  TRunMessage message;
  const bool opened = fWizard.OpenFromTemplate(file, message);
  Show_Run_Message(message);
  if (!opened) {
    Go_To_Page(0);
    edtFileName->setFocus();
    return;
  }
  edtTemplate->setText(q(file));
  // Setting the file name would otherwise fire File_Changed, whose Rebuild would run over the
  // set-up that the template has just filled. The redraws it would have done are made below.
  fFilling = true;
  edtFileName->setText(q(fWizard.FileName));
  chkIncludeFile->setChecked(fWizard.IncludeFileInTemplate);
  fFilling = false;
  Fill_Blocks();
  Fill_Fields();
  Show_Units();
  Update_Buttons();
}
