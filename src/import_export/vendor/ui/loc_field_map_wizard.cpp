/*
 * Shows the step-by-step Qt dialog that gathers import settings on a controller object,
 * TfrmLocFieldMap, and maps the input file's fields to data fields. show_wizard runs it modally
 * and is reached through the window hook set at the end. Buttons and the grid act on the
 * controller as they are used, while text, radio, check and number controls are copied over by
 * Take_Controls just before the final OkCheck. Moving between pages goes through Go_To_Page, which
 * needs an existing import file, and Update_Buttons then sets the header and button states. Grid
 * rows mirror the controller's Rows one for one, and fFilling marks changes made by the code
 * rather than the user.
 */
#include "import_export/vendor/ui/loc_field_map_wizard.h"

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
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "core/message_boxes.h"
#include "core/project_file_names.h"
#include "core/run_messages.h"
#include "graphics_tables/pattern_list.h"
#include "graphics_tables/render/preview_images.h"
#include "graphics_tables/ui/pattern_picker.h"
#include "options/ui/bh_name_fields_dialog.h"
#include "graphics_tables/ui/dialog_services.h"

namespace {

// The values double as indexes into the stacked widget and page_captions, so the constructor has
// to add its pages in exactly this order.
enum TPage { pgFile, pgOptions, pgIhsDefaults, pgFields };
const char* const page_captions[] = {"File Selection", "Borehole Options", "IHS Defaults", "Location Fields"};

QString q(const std::string& text) { return QString::fromStdString(text); }

// Turns pairs of description and masks parted by '|' into Qt's form. "Text (*.txt)|*.txt;*.csv"
// gives "Text (*.txt *.csv)": the description is cut at its first bracket and the semicolons
// become spaces. A last part without a partner is dropped, and an empty filter stays empty.
QString qt_filter(const std::string& filter) {
  QStringList parts = q(filter).split('|');
  QStringList result;
  for (int i = 0; i + 1 < parts.size(); i += 2)
    result << parts[i].section('(', 0, 0).trimmed() + " (" + parts[i + 1].replace(';', ' ') + ")";
  return result.join(";;");
}

// A folder does not count as a file here. The error_code overload makes an unreadable path answer
// false instead of throwing.
bool file_exists(const std::string& name) {
  std::error_code error;
  return !name.empty() && std::filesystem::is_regular_file(name, error);
}

// Each button's id is its position in captions, so checkedId() can be stored directly as the
// controller's index. Reordering the captions would change what a stored index means.
QButtonGroup* radio_group(QGroupBox* box, const std::vector<const char*>& captions) {
  auto* layout = new QVBoxLayout(box);
  auto* group = new QButtonGroup(box);
  for (std::size_t i = 0; i < captions.size(); ++i) {
    auto* button = new QRadioButton(QString::fromUtf8(captions[i]).replace("&&", "&"), box);
    layout->addWidget(button);
    group->addButton(button, static_cast<int>(i));
  }
  return group;
}

QDoubleSpinBox* positive_edit(QWidget* parent, double value, const char* name) {
  auto* edit = new QDoubleSpinBox(parent);
  edit->setObjectName(QString::fromLatin1(name));
  // Decimals and range come before the value, because a spin box rounds and clamps what it is
  // given: under Qt's default upper limit of 99.99, a value of 150 would be cut. With three
  // decimals 0.12345 is held as 0.123, and Take_Controls hands back that rounded number. Negative
  // numbers down to -1000 are accepted as well.
  edit->setDecimals(3);
  edit->setRange(-1000, 1000);
  edit->setValue(value);
  return edit;
}

QIcon pattern_icon(const pattern_rec& pattern) {
  // QImage does not initialise its pixels, so the icon relies on the drawing call to cover the
  // whole 48 by 24 area.
  QImage image(48, 24, QImage::Format_RGB32);
  Draw_Pattern_On_Image(image, pattern);
  return QIcon(QPixmap::fromImage(image));
}

// The notes of the controller's last step, shown as soon as it returned.
void show_notes(TfrmLocFieldMap& wizard) {
  for (const TRunMessage& note : wizard.Notes) Show_Run_Message(note);
  // Clearing the list keeps the same notes from appearing again after the next controller step.
  wizard.Notes.clear();
}

// Returns 1 when the user finished the wizard and 2 for a cancel or a closed window. Notes already
// waiting are shown before the form opens. TakeBack is optional and runs only after an accepted
// form, when Take_Controls has filled the controller; its notes follow at once.
int show_wizard(TfrmLocFieldMap& wizard) {
  show_notes(wizard);
  TfrmLocFieldMapForm form(wizard, QApplication::activeWindow());
  if (form.exec() != QDialog::Accepted) return 2;
  if (wizard.TakeBack) {
    wizard.TakeBack();
    show_notes(wizard);
  }
  return 1;
}

}  // namespace

// Builds all pages up front, then loads the controller's state into them. The form keeps working
// on the caller's wizard object, which therefore has to outlive it.
TfrmLocFieldMapForm::TfrmLocFieldMapForm(TfrmLocFieldMap& wizard, QWidget* parent) : QDialog(parent), fWizard(wizard) {
  setWindowTitle(q(wizard.Caption));
  setObjectName(QStringLiteral("frmLocFieldMap"));
  auto* layout = new QVBoxLayout(this);
  lblHeader = new QLabel(this);
  layout->addWidget(lblHeader);
  Pages = new QStackedWidget(this);
  layout->addWidget(Pages, 1);

  // File Selection
  auto* file_page = new QWidget(Pages);
  auto* file_layout = new QGridLayout(file_page);
  file_layout->addWidget(new QLabel(QStringLiteral("Import Filename:"), file_page), 0, 0, 1, 2);
  edtFileName = new QLineEdit(q(wizard.FileName), file_page);
  edtFileName->setObjectName(QStringLiteral("edtFileName"));
  auto* btnBrowse = new QPushButton(QStringLiteral("..."), file_page);
  file_layout->addWidget(edtFileName, 1, 0);
  file_layout->addWidget(btnBrowse, 1, 1);
  // Connected after the field got its first text, so File_Changed does not run while the header
  // and buttons it updates are still to be made.
  connect(edtFileName, &QLineEdit::textChanged, this, [this] { File_Changed(); });
  connect(btnBrowse, &QPushButton::clicked, this, [this] {
    const QString start = edtFileName->text().isEmpty() ? q(Current_Project_Folder()) : edtFileName->text();
    const QString name = QFileDialog::getOpenFileName(this, QString(), start, qt_filter(fWizard.FileFilter));
    if (name.isEmpty()) return;
    // The controller sees the picked file before the name enters the field, since its handler may
    // change Rows, and the grid must then be rebuilt. The setText below then sets off
    // File_Changed. Text typed into the field goes to File_Changed alone.
    if (fWizard.OnFileChosen) {
      fWizard.OnFileChosen(name.toStdString());
      show_notes(fWizard);
      Fill_Grid();
    }
    edtFileName->setText(name);
  });
  // The stratigraphy field is created only when the controller asks for it, so other code must
  // test the pointer first, as Take_Controls does.
  if (wizard.StratFileShown) {
    file_layout->addWidget(new QLabel(QStringLiteral("Stratigraphy Filename:"), file_page), 2, 0, 1, 2);
    edtStratFilename = new QLineEdit(q(wizard.StratFilename), file_page);
    edtStratFilename->setObjectName(QStringLiteral("edtStratFilename"));
    auto* btnStrat = new QPushButton(QStringLiteral("..."), file_page);
    file_layout->addWidget(edtStratFilename, 3, 0);
    file_layout->addWidget(btnStrat, 3, 1);
    connect(btnStrat, &QPushButton::clicked, this, [this] {
      const QString name =
          QFileDialog::getOpenFileName(this, QString(), q(Current_Project_Folder()), qt_filter(fWizard.StratFilter));
      if (!name.isEmpty()) edtStratFilename->setText(name);
    });
  }
  file_layout->setRowStretch(4, 1);
  Pages->addWidget(file_page);

  // Borehole Options
  auto* options_page = new QWidget(Pages);
  auto* options_layout = new QVBoxLayout(options_page);
  auto* name_row = new QHBoxLayout;
  lblBoreholeName = new QLabel(options_page);
  lblBoreholeName->setObjectName(QStringLiteral("lblBoreholeName"));
  btnNameFields = new QPushButton(QStringLiteral("Borehole Name Field Uses ..."), options_page);
  btnNameFields->setObjectName(QStringLiteral("btnNameFields"));
  btnNameFields->setToolTip(QStringLiteral("Change what is used for the Borehole Name"));
  name_row->addWidget(btnNameFields);
  name_row->addWidget(lblBoreholeName, 1);
  options_layout->addLayout(name_row);
  connect(btnNameFields, &QPushButton::clicked, this, [this] { Choose_Name_Fields(); });
  auto* overwrite = new QGroupBox(QStringLiteral("Borehole Overwrite Option"), options_page);
  rgOverwrite = radio_group(overwrite, {"Skip Existing Record", "Create New Record", "Replace Existing Record",
                                        "Update  Existing Record"});
  options_layout->addWidget(overwrite);
  grpCleanStrat = new QGroupBox(QStringLiteral("Clean Stratigraphy Option"), options_page);
  rgCleanStrat = radio_group(grpCleanStrat, {"Match Tops && Bottoms", "Import Data As-Is"});
  // Hiding the group leaves its buttons in place, so the choice is still set below and read back
  // by Take_Controls.
  grpCleanStrat->setVisible(wizard.CleanStratShown);
  options_layout->addWidget(grpCleanStrat);
  chkWarn = new QCheckBox(QStringLiteral("Warn on Existing Record"), options_page);
  chkSetSymbol = new QCheckBox(QStringLiteral("Set the symbol from Well Status"), options_page);
  options_layout->addWidget(chkWarn);
  options_layout->addWidget(chkSetSymbol);
  auto* coordinates = new QGroupBox(QStringLiteral("Easting/Northing Values"), options_page);
  coordinates->setToolTip(QStringLiteral("Choose what values to use to calculate Easting and Northing"));
  rgEastingNorthing = radio_group(coordinates, {"Longitude/Latitude", "PLSS Data"});
  options_layout->addWidget(coordinates);
  options_layout->addStretch(1);
  Pages->addWidget(options_page);

  // IHS Defaults
  auto* defaults_page = new QWidget(Pages);
  auto* defaults_box = new QGroupBox(QStringLiteral("Defaults"), defaults_page);
  auto* form = new QFormLayout(defaults_box);
  edtInnerRadius = positive_edit(defaults_box, wizard.InnerRadius, "edtInnerRadius");
  edtOuterRadius = positive_edit(defaults_box, wizard.OuterRadius, "edtOuterRadius");
  edtTubing = positive_edit(defaults_box, wizard.TubingThickness, "edtTubing");
  edtCasing = positive_edit(defaults_box, wizard.CasingThickness, "edtCasing");
  form->addRow(new QLabel(QStringLiteral("Perforations:"), defaults_box));
  form->addRow(QStringLiteral("Inner Radius"), edtInnerRadius);
  form->addRow(QStringLiteral("Outer Radius"), edtOuterRadius);
  form->addRow(QStringLiteral("Tubing Data:  Thickness"), edtTubing);
  form->addRow(QStringLiteral("Casing Data:  Thickness"), edtCasing);
  btnDrillStemPattern = new QPushButton(QStringLiteral("Pattern"), defaults_box);
  btnCorePattern = new QPushButton(QStringLiteral("Pattern"), defaults_box);
  form->addRow(QStringLiteral("Drill Stem Tests:"), btnDrillStemPattern);
  form->addRow(QStringLiteral("Core Data:"), btnCorePattern);
  connect(btnDrillStemPattern, &QPushButton::clicked, this, [this] {
    // The picker is given the controller's own record, so patterns need no copying in
    // Take_Controls; only the button icons have to be redrawn.
    if (Select_Pattern_Record(fWizard.DrillStemPattern)) Draw_Patterns();
  });
  connect(btnCorePattern, &QPushButton::clicked, this, [this] {
    if (Select_Pattern_Record(fWizard.CorePattern)) Draw_Patterns();
  });
  auto* defaults_layout = new QVBoxLayout(defaults_page);
  defaults_layout->addWidget(defaults_box);
  defaults_layout->addStretch(1);
  Pages->addWidget(defaults_page);

  // Location Fields
  auto* fields_page = new QWidget(Pages);
  auto* fields_layout = new QVBoxLayout(fields_page);
  grdFields = new QTableWidget(fields_page);
  grdFields->setObjectName(QStringLiteral("grdFields"));
  grdFields->setColumnCount(4);
  grdFields->verticalHeader()->hide();
  grdFields->horizontalHeader()->setStretchLastSection(true);
  fields_layout->addWidget(grdFields, 1);
  auto* select_row = new QHBoxLayout;
  auto* btnAll = new QPushButton(QStringLiteral("&All"), fields_page);
  auto* btnNone = new QPushButton(QStringLiteral("&None"), fields_page);
  select_row->addWidget(btnAll);
  select_row->addWidget(btnNone);
  select_row->addStretch(1);
  fields_layout->addLayout(select_row);
  connect(btnAll, &QPushButton::clicked, this, [this] {
    fWizard.SetAll(true);
    Update_Grid();
  });
  connect(btnNone, &QPushButton::clicked, this, [this] {
    fWizard.SetAll(false);
    Update_Grid();
  });
  connect(grdFields, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    // Ticks set by code also raise itemChanged, so fFilling keeps them from being written back as
    // user choices. Column 0 alone holds ticks, and the grid row is used directly as the index
    // into Rows.
    if (fFilling || item->column() != 0) return;
    fWizard.Rows[static_cast<std::size_t>(item->row())].Selected = item->checkState() == Qt::Checked;
  });
  Pages->addWidget(fields_page);

  auto* buttons = new QHBoxLayout;
  btnBack = new QPushButton(QStringLiteral("&Back"), this);
  btnNext = new QPushButton(QStringLiteral("&Next"), this);
  auto* btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  auto* btnHelp = new QPushButton(QStringLiteral("Help"), this);
  btnNext->setObjectName(QStringLiteral("btnNext"));
  btnBack->setObjectName(QStringLiteral("btnBack"));
  buttons->addStretch(1);
  for (QPushButton* button : {btnBack, btnNext, btnCancel, btnHelp}) buttons->addWidget(button);
  layout->addLayout(buttons);
  connect(btnBack, &QPushButton::clicked, this, [this] { Back(); });
  connect(btnNext, &QPushButton::clicked, this, [this] { Next(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp, &QPushButton::clicked, this, [this] { Show_Form_Help(fWizard.HelpTopic); });

  // Clamping keeps the id among the four buttons, as button() returns null for an unknown id: 7
  // selects the last option and -1 the first. The two-way groups below treat any value other than
  // 0 as 1.
  rgOverwrite->button(std::clamp(wizard.OverwriteIndex, 0, 3))->setChecked(true);
  rgCleanStrat->button(wizard.CleanStratIndex == 0 ? 0 : 1)->setChecked(true);
  rgEastingNorthing->button(wizard.EastingNorthingIndex == 0 ? 0 : 1)->setChecked(true);
  chkWarn->setChecked(wizard.WarnOnExisting);
  chkSetSymbol->setChecked(wizard.SetSymbol);
  Draw_Patterns();
  Fill_Grid();
  fWizard.SetNameFieldsText();
  lblBoreholeName->setText(q(fWizard.NameFieldsText()));
  // Has to come after the buttons are made, because Update_Buttons uses them. The stack already
  // stands on page 0, so the file test is passed over and an empty name does not start out red.
  Go_To_Page(pgFile);
  resize(640, 480);
}

// The pages in the order the user walks them: three steps, or four with the IHS defaults. Next,
// Back and the step header all take their positions from this list, so they agree on what is first
// and last.
std::vector<int> TfrmLocFieldMapForm::Visible_Pages() const {
  std::vector<int> pages = {pgFile, pgOptions};
  if (fWizard.IhsDefaultsShown) pages.push_back(pgIhsDefaults);
  pages.push_back(pgFields);
  return pages;
}

void TfrmLocFieldMapForm::Go_To_Page(int page) {
  // Any move to another page repeats the file test, since the file may have gone since it was
  // chosen. A failed test keeps the current page and marks the name red; staying on the same page
  // is always allowed.
  if (page != Pages->currentIndex() && !file_exists(edtFileName->text().toStdString())) {
    edtFileName->setStyleSheet(QStringLiteral("color: red"));
    edtFileName->setFocus();
    return;
  }
  Pages->setCurrentIndex(page);
  // The name text is refreshed on each entry to this page, so it follows changes made to the rows
  // on the fields page.
  if (page == pgOptions) {
    fWizard.SetNameFieldsText();
    lblBoreholeName->setText(q(fWizard.NameFieldsText()));
  }
  Update_Buttons();
}

void TfrmLocFieldMapForm::Update_Buttons() {
  const std::vector<int> pages = Visible_Pages();
  const auto at = std::find(pages.begin(), pages.end(), Pages->currentIndex());
  // The step is the position among the visible pages, not the stack index. Without the IHS page,
  // Location Fields has index 3 but reads "Step 3 of 3", while its caption is still looked up by
  // index 3.
  const int number = static_cast<int>(at - pages.begin()) + 1;
  lblHeader->setText(QStringLiteral("<b>Step %1 of %2: %3</b>")
                         .arg(number)
                         .arg(pages.size())
                         .arg(QString::fromLatin1(page_captions[Pages->currentIndex()])));
  const bool exists = file_exists(edtFileName->text().toStdString());
  btnNext->setEnabled(exists);
  btnNext->setText(number == static_cast<int>(pages.size()) ? QStringLiteral("&Finish") : QStringLiteral("&Next"));
  btnBack->setEnabled(number > 1 && exists);
}

void TfrmLocFieldMapForm::File_Changed() {
  const bool exists = file_exists(edtFileName->text().toStdString());
  edtFileName->setStyleSheet(exists ? QString() : QStringLiteral("color: red"));
  Update_Buttons();
}

// Copies the controls that are not written as they change; Next calls it on the last page only, so
// a cancel leaves these controller values as they were. Ticks, field choices, patterns and name
// fields are already in the controller by then.
void TfrmLocFieldMapForm::Take_Controls() {
  fWizard.FileName = edtFileName->text().toStdString();
  if (edtStratFilename) fWizard.StratFilename = edtStratFilename->text().toStdString();
  fWizard.OverwriteIndex = rgOverwrite->checkedId();
  fWizard.CleanStratIndex = rgCleanStrat->checkedId();
  fWizard.EastingNorthingIndex = rgEastingNorthing->checkedId();
  fWizard.WarnOnExisting = chkWarn->isChecked();
  fWizard.SetSymbol = chkSetSymbol->isChecked();
  fWizard.InnerRadius = edtInnerRadius->value();
  fWizard.OuterRadius = edtOuterRadius->value();
  fWizard.TubingThickness = edtTubing->value();
  fWizard.CasingThickness = edtCasing->value();
}

// Moves one visible page on, or finishes from the last one. Finishing copies the controls first,
// because OkCheck judges the controller's values and not the widgets; an empty Message means the
// form may close.
void TfrmLocFieldMapForm::Next() {
  const std::vector<int> pages = Visible_Pages();
  const auto at = std::find(pages.begin(), pages.end(), Pages->currentIndex());
  if (at + 1 != pages.end()) {
    Go_To_Page(*(at + 1));
    return;
  }
  Take_Controls();
  fWizard.SetNameFieldsText();
  const TfrmLocFieldMap::TProblem problem = fWizard.OkCheck();
  if (problem.Message.empty()) {
    accept();
    return;
  }
  ShowError("Error", problem.Message);
  // Ties the control names OkCheck reports to widgets. A name missing from this table still shows
  // its message, but the page and focus stay where they are.
  const std::pair<const char*, QWidget*> controls[] = {
      {"File", edtFileName},           {"NameButton", btnNameFields}, {"InnerRadius", edtInnerRadius},
      {"OuterRadius", edtOuterRadius}, {"TubingThickness", edtTubing}, {"CasingThickness", edtCasing}};
  for (const auto& [name, widget] : controls)
    if (problem.Control == name) {
      // The page is found by asking which one contains the widget, so a control can move to
      // another page without a change here. The index is set directly because Go_To_Page would
      // refuse to move when the problem is a missing file.
      for (int page = 0; page < Pages->count(); ++page)
        if (Pages->widget(page)->isAncestorOf(widget)) Pages->setCurrentIndex(page);
      Update_Buttons();
      widget->setFocus();
    }
}

void TfrmLocFieldMapForm::Back() {
  const std::vector<int> pages = Visible_Pages();
  const auto at = std::find(pages.begin(), pages.end(), Pages->currentIndex());
  if (at != pages.begin() && at != pages.end()) Go_To_Page(*(at - 1));
}

// Offers every input field on the left and the ones now in use on the right. The controller's name
// fields change only when the dialog is accepted.
void TfrmLocFieldMapForm::Choose_Name_Fields() {
  TdlgGetBhFieldNames dialog(this);
  dialog.lstSrc->clear();
  dialog.lstDst->clear();
  for (const TfrmLocFieldMap::TRow& row : fWizard.Rows) dialog.lstSrc->addItem(q(row.InputField));
  for (const int row : fWizard.NameFields) {
    // NameFields counts rows from 1, so 1 means Rows[0]; 0 or a number past the end is skipped.
    if (row < 1 || row > static_cast<int>(fWizard.Rows.size())) continue;
    const QList<QListWidgetItem*> found =
        dialog.lstSrc->findItems(q(fWizard.Rows[static_cast<std::size_t>(row) - 1].InputField), Qt::MatchExactly);
    // takeItem removes the entry from the source list and gives up ownership, which the
    // destination list takes over. Moving rather than copying keeps a field from standing in both
    // lists.
    if (!found.isEmpty()) dialog.lstDst->addItem(dialog.lstSrc->takeItem(dialog.lstSrc->row(found.first())));
  }
  dialog.Delimiter->setText(QString(QChar::fromLatin1(fWizard.NameDelimiter())));
  if (dialog.exec() == QDialog::Accepted) {
    std::vector<std::string> chosen;
    // The order of the right-hand list is kept, so it is the order in which the fields reach
    // SetNameFields.
    for (int i = 0; i < dialog.lstDst->count(); ++i) chosen.push_back(dialog.lstDst->item(i)->text().toStdString());
    fWizard.SetNameFields(chosen, dialog.Delimiter->text().toStdString());
  }
  fWizard.SetNameFieldsText();
  lblBoreholeName->setText(q(fWizard.NameFieldsText()));
}

// Rebuilds the whole grid from the controller, which is needed when Rows itself may have changed,
// as after picking a file. For changed ticks or choices Update_Grid is enough.
void TfrmLocFieldMapForm::Fill_Grid() {
  fFilling = true;
  // clear() drops the header labels too, so they are set again below.
  grdFields->clear();
  grdFields->setRowCount(static_cast<int>(fWizard.Rows.size()));
  grdFields->setHorizontalHeaderLabels(
      {q(fWizard.Header[0]), q(fWizard.Header[1]), q(fWizard.Header[2]), q(fWizard.Header[3])});
  for (std::size_t i = 0; i < fWizard.Rows.size(); ++i) {
    const TfrmLocFieldMap::TRow& row = fWizard.Rows[i];
    const int r = static_cast<int>(i);
    auto* tick = new QTableWidgetItem;
    tick->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    tick->setCheckState(row.Selected ? Qt::Checked : Qt::Unchecked);
    grdFields->setItem(r, 0, tick);
    auto* input = new QTableWidgetItem(q(row.InputField));
    input->setFlags(Qt::ItemIsEnabled);
    grdFields->setItem(r, 1, input);
    auto* combo = new QComboBox(grdFields);
    for (const std::string& item : fWizard.ComboItems) combo->addItem(q(item));
    // findText gives -1 for a DataField that is not among the items, which leaves the box with
    // nothing selected.
    combo->setCurrentIndex(combo->findText(q(row.DataField)));
    grdFields->setCellWidget(r, 2, combo);
    // activated fires only for a choice by the user, so setCurrentIndex here and in Update_Grid
    // does not come back into this handler. ChooseItem counts rows from 1, hence r + 1. After an
    // accepted choice the whole grid is refreshed, as one choice may affect other rows.
    connect(combo, &QComboBox::activated, this, [this, r, combo](int index) {
      const std::string item = combo->itemText(index).toStdString();
      if (!fWizard.ChooseItem(r + 1, item)) {
        // Why the choice was refused, while the wizard is still open.
        Show_Run_Messages();
        combo->setFocus();
        return;
      }
      Update_Grid();
    });
    auto* record = new QTableWidgetItem(q(row.Record));
    record->setFlags(Qt::ItemIsEnabled);
    grdFields->setItem(r, 3, record);
    // Room for about two lines of text in the grid's font: at 9 points this is 18 + 2 + 8 = 28
    // pixels.
    grdFields->setRowHeight(r, 2 * grdFields->font().pointSize() + 2 + 8);
  }
  grdFields->resizeColumnsToContents();
  fFilling = false;
}

// Brings ticks and choices in line with the controller while keeping the existing widgets, so a
// combo box can call it from its own signal. The input field and record columns are not touched.
void TfrmLocFieldMapForm::Update_Grid() {
  fFilling = true;
  // Both limits are tested, so a Rows list that differs in length from the grid cannot lead to a
  // missing item.
  for (std::size_t i = 0; i < fWizard.Rows.size() && static_cast<int>(i) < grdFields->rowCount(); ++i) {
    const TfrmLocFieldMap::TRow& row = fWizard.Rows[i];
    const int r = static_cast<int>(i);
    grdFields->item(r, 0)->setCheckState(row.Selected ? Qt::Checked : Qt::Unchecked);
    auto* combo = qobject_cast<QComboBox*>(grdFields->cellWidget(r, 2));
    if (!combo) continue;
    // The items are reloaded only when their number differs, which spares refilling every box on
    // each click. Filling can move the selection, so the current index is set afterwards in either
    // case.
    if (combo->count() != static_cast<int>(fWizard.ComboItems.size())) {
      combo->clear();
      for (const std::string& item : fWizard.ComboItems) combo->addItem(q(item));
    }
    combo->setCurrentIndex(combo->findText(q(row.DataField)));
  }
  fFilling = false;
}

void TfrmLocFieldMapForm::Draw_Patterns() {
  btnDrillStemPattern->setIcon(pattern_icon(fWizard.DrillStemPattern));
  btnCorePattern->setIcon(pattern_icon(fWizard.CorePattern));
}

// show_wizard is local to this file, so this pointer is the way the rest of the program opens the
// window. Removing it sets the pointer back to null.
void Install_Loc_Field_Map_Wizard() { Set_Loc_Field_Map_Window(&show_wizard); }
void Remove_Loc_Field_Map_Wizard() { Set_Loc_Field_Map_Window(nullptr); }
