/*
 * Leads the user through four pages that turn one LAS file into borehole data. Choose_File() loads
 * the file into LasImp, the reader that the pages share; ticks and type choices go into its items
 * and curves at once, while cell texts and options stay in the widgets until Run() collects them.
 * Next() fills the borehole edits on leaving the curve page and, on the last page, calls
 * Validate() and then Run(), which hands the reader to a TLASWriter. Column 0 of DataCols is
 * treated as the depth throughout.
 */
#include "import_export/las/ui/las_import_wizard.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "database/location_field_map.h"
#include "import_export/exchange/blocks/overwrite_options.h"
#include "core/file_utilities.h"
#include "core/format_settings.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/safe_save.h"
#include "commands/ui/edit_text_dialog.h"
#include "commands/ui/text_editor_frame.h"
#include "core/format_text.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "core/ui/wizard_header.h"
#include "core/zardoz.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "database_tools/ui/survey_format_dialog.h"
#include "import_export/las/las_location_fields.h"
#include "import_export/las/las_writer.h"
#include "import_export/import_layer/import_formats.h"
#include "import_export/readers/refusal_report.h"
#include "core/db/db_query.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

bool Same_Text(const std::string& a, const std::string& b) {
  return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// Both entries are recognised by their text, so the same constants have to fill the lists and test
// the choice. New_Entry is a command that the Choose methods replace with a real name; No_Type is
// stored as a curve's FieldName.
const char* const New_Entry = "< new >";
const char* const No_Type = " none";

enum THeaderColumn { hcSelect, hcName, hcValue, hcUnits, hcDesc, hcField, hcSection };
enum TCurveColumn { ccSelect, ccName, ccUnits, ccApi, ccDesc, ccType, ccMin, ccMax };

// The flags leave out editing, so the cell takes a tick but no typed text. With enabled false the
// tick stays visible but cannot be changed.
QTableWidgetItem* Check_Item(bool on, bool enabled = true) {
  auto* item = new QTableWidgetItem;
  item->setFlags(enabled ? Qt::ItemIsUserCheckable | Qt::ItemIsEnabled : Qt::ItemIsEnabled);
  item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  return item;
}

QTableWidgetItem* Text_Item(const std::string& text, bool editable) {
  auto* item = new QTableWidgetItem(Q(text));
  if (!editable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  return item;
}

// A proposed field name: an identifier of the mnemonic, lower case with a
// capital first letter.
std::string Proposed_Name(const std::string& mnemonic) {
  std::string name = Make_Identifier(mnemonic);
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return name;
}

// The custom policy replaces the edit's usual context menu with a signal, which the constructor
// connects to Offer_Stored_Value(). The starting "0" has a meaning too: Next() takes exactly that
// text as not yet filled in.
QLineEdit* Number_Edit(QWidget* parent, const char* text = "0") {
  auto* edit = new QLineEdit(text, parent);
  edit->setContextMenuPolicy(Qt::CustomContextMenu);
  return edit;
}

}  // namespace

// Builds the pages in the order 0 to 3 that Next() and Validate() rely on by number. Nothing is
// read from the database or a file here; that waits for the first showEvent(), after the caller
// has set InputFile and the inclinations. Default states are set before the signals are connected,
// so they run no handlers on a half-built form.
TLASOvImportDlg::TLASOvImportDlg(Tdm& project, QWidget* parent) : QDialog(parent), fProject(project) {
  setWindowTitle("LAS File Import Wizard");
  auto* layout = new QVBoxLayout(this);
  header = new TOvWizardHeader(this);
  header->Set_Captions({"Select File", "Select Curves", "Orientation", "Options"});
  header->Set_Comments({"Choose the LAS file and the header items to keep.",
                        "Choose the curves to import and their point types.",
                        "Choose two curves as the downhole survey.", "Borehole and data options."});
  layout->addWidget(header);
  pages = new QStackedWidget(this);
  layout->addWidget(pages);

  // Page 0: the file and its header items.
  auto* p0 = new QWidget(pages);
  auto* l0 = new QVBoxLayout(p0);
  auto* file_row = new QHBoxLayout;
  edtLASName = new QLineEdit(p0);
  auto* browse = new QToolButton(p0);
  browse->setText("...");
  file_row->addWidget(edtLASName);
  file_row->addWidget(browse);
  l0->addLayout(file_row);
  lblVersion = new QLabel(p0);
  lblWrap = new QLabel(p0);
  l0->addWidget(lblVersion);
  l0->addWidget(lblWrap);
  grdHeader = new QTableWidget(0, 7, p0);
  grdHeader->setHorizontalHeaderLabels({"Select", "Name", "Value", "Units", "Description", "Field Name", "Section"});
  l0->addWidget(grdHeader);
  auto* h0 = new QHBoxLayout;
  btnHeaderAll = new QPushButton("&All", p0);
  btnHeaderNone = new QPushButton("&None", p0);
  h0->addWidget(btnHeaderAll);
  h0->addWidget(btnHeaderNone);
  h0->addStretch();
  l0->addLayout(h0);
  pages->addWidget(p0);

  // Page 1: the curves.
  auto* p1 = new QWidget(pages);
  auto* l1 = new QVBoxLayout(p1);
  grdCurve = new QTableWidget(0, 8, p1);
  grdCurve->setHorizontalHeaderLabels({"Select", "Name", "Units", "API", "Description", "Curve Name", "Min", "Max"});
  l1->addWidget(grdCurve);
  auto* h1 = new QHBoxLayout;
  lblNull = new QLabel(p1);
  btnCurveAll = new QPushButton("&All", p1);
  btnCurveNone = new QPushButton("&None", p1);
  btnReport = new QPushButton("&Report", p1);
  btnScan = new QPushButton("&Scan for Min/Max Values", p1);
  chkIgnoreNulls = new QCheckBox("Ignore Null values", p1);
  chkIgnoreNulls->setChecked(true);
  for (QWidget* w : std::initializer_list<QWidget*>{lblNull, btnCurveAll, btnCurveNone, btnReport, btnScan, chkIgnoreNulls})
    h1->addWidget(w);
  l1->addLayout(h1);
  pages->addWidget(p1);

  // Page 2: the survey.
  auto* p2 = new QWidget(pages);
  auto* l2 = new QVBoxLayout(p2);
  chkImportOrientation = new QCheckBox("Import Orientation Data", p2);
  l2->addWidget(chkImportOrientation);
  auto* orientation = new QGroupBox("Orientation Data", p2);
  auto* og = new QFormLayout(orientation);
  cbxInclination = new QComboBox(orientation);
  cbxAzimuth = new QComboBox(orientation);
  og->addRow("Inclination", cbxInclination);
  og->addRow("Azimuth", cbxAzimuth);
  chkOrientDecimate = new QCheckBox("Decimate Data", orientation);
  spnOrientDecimate = new QSpinBox(orientation);
  spnOrientDecimate->setRange(1, 1000000);
  og->addRow(chkOrientDecimate, spnOrientDecimate);
  btnConvertIncl = new QPushButton("Convert Inclination", orientation);
  lblConversion = new QLabel(orientation);
  lblConversion->setWordWrap(true);
  og->addRow(btnConvertIncl);
  og->addRow(lblConversion);
  l2->addWidget(orientation);
  l2->addStretch();
  pages->addWidget(p2);

  // Page 3: the borehole and the data options.
  auto* p3 = new QWidget(pages);
  auto* l3 = new QHBoxLayout(p3);
  auto* required = new QGroupBox("Required Borehole Data", p3);
  auto* rg = new QFormLayout(required);
  cbxName = new QComboBox(required);
  cbxName->setEditable(true);
  edtEasting = Number_Edit(required);
  edtNorthing = Number_Edit(required);
  edtElevation = Number_Edit(required);
  edtTotalDepth = Number_Edit(required);
  rg->addRow("Borehole Name", cbxName);
  rg->addRow("Easting", edtEasting);
  rg->addRow("Northing", edtNorthing);
  rg->addRow("Elevation", edtElevation);
  rg->addRow("Total Depth", edtTotalDepth);
  chkFormatComments = new QCheckBox("Format Comments", required);
  rg->addRow(chkFormatComments);
  l3->addWidget(required);
  auto* curve_data = new QGroupBox("Curve Data", p3);
  auto* cg = new QFormLayout(curve_data);
  chkFilterDepth = new QCheckBox("Filter Depth", curve_data);
  edtMaximum = new QLineEdit("0", curve_data);
  edtMinimum = new QLineEdit("0", curve_data);
  cg->addRow(chkFilterDepth);
  cg->addRow("Maximum", edtMaximum);
  cg->addRow("Minimum", edtMinimum);
  chkConvertDepth = new QCheckBox("Convert Depth Units", curve_data);
  rbFeetToMeters = new QRadioButton("Feet to Meters", curve_data);
  rbMetersToFeet = new QRadioButton("Meters to Feet", curve_data);
  rbCustom = new QRadioButton("Custom", curve_data);
  edtCustom = new QLineEdit("1", curve_data);
  // The custom factor starts at 1, which leaves depths unchanged until a file or the user picks
  // another conversion.
  rbCustom->setChecked(true);
  cg->addRow(chkConvertDepth);
  cg->addRow(rbFeetToMeters);
  cg->addRow(rbMetersToFeet);
  cg->addRow(rbCustom, edtCustom);
  chkConvertNull = new QCheckBox("Convert Null Values to", curve_data);
  edtNull = new QLineEdit("NULL", curve_data);
  cg->addRow(chkConvertNull, edtNull);
  chkDecimate = new QCheckBox("Decimate Data", curve_data);
  spnDecimate = new QSpinBox(curve_data);
  spnDecimate->setRange(1, 1000000);
  cg->addRow(chkDecimate, spnDecimate);
  l3->addWidget(curve_data);
  pages->addWidget(p3);

  auto* buttons = new QHBoxLayout;
  btnBack = new QPushButton("&Back", this);
  btnNext = new QPushButton("&Next", this);
  auto* cancel = new QPushButton("Cancel", this);
  buttons->addStretch();
  buttons->addWidget(btnBack);
  buttons->addWidget(btnNext);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);

  connect(browse, &QToolButton::clicked, this, [this] {
    const QString file = QFileDialog::getOpenFileName(this, "LAS File", edtLASName->text(),
                                                      "LAS Files (*.las);;All Files (*.*)");
    if (file.isEmpty()) return;
    edtLASName->setText(file);
    Choose_File(S(file));
  });
  // A typed name is read once the typing is done (Enter or leaving the
  // edit): every keystroke would read a file, and a half-typed name such as
  // "/" would raise an error box that takes the rest of the typing.
  connect(edtLASName, &QLineEdit::editingFinished, this, [this] {
    if (!fFilling && !edtLASName->text().trimmed().isEmpty()) Choose_File(S(edtLASName->text().trimmed()));
  });
  connect(btnHeaderAll, &QPushButton::clicked, this, [this] {
    for (auto& item : LasImp.WellIdent) item->Include = true;
    Show_Header();
  });
  connect(btnHeaderNone, &QPushButton::clicked, this, [this] {
    for (auto& item : LasImp.WellIdent) item->Include = false;
    Show_Header();
  });
  connect(btnCurveAll, &QPushButton::clicked, this, [this] {
    // Counting starts at 1 because column 0 is the depth, whose tick is fixed. With no columns
    // loaded the loop does not run.
    for (size_t i = 1; i < LasImp.DataCols.size(); ++i) LasImp.DataCols[i]->Include = true;
    Show_Curves();
  });
  connect(btnCurveNone, &QPushButton::clicked, this, [this] {
    for (size_t i = 1; i < LasImp.DataCols.size(); ++i) LasImp.DataCols[i]->Include = false;
    Show_Curves();
  });
  connect(grdHeader, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    // itemChanged also fires for text edits and while Show_Header() fills the cells; only a tick
    // made by the user may pass. Edited values and units are collected later by Run().
    if (fFilling || item->column() != hcSelect) return;
    const size_t row = static_cast<size_t>(item->row());
    if (row < LasImp.WellIdent.size()) LasImp.WellIdent[row]->Include = item->checkState() == Qt::Checked;
  });
  connect(grdCurve, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (fFilling || item->column() != ccSelect || item->row() == 0) return;
    const size_t row = static_cast<size_t>(item->row());
    if (row < LasImp.DataCols.size()) LasImp.DataCols[row]->Include = item->checkState() == Qt::Checked;
  });
  connect(btnScan, &QPushButton::clicked, this, &TLASOvImportDlg::Scan_Min_Max);
  connect(btnReport, &QPushButton::clicked, this, &TLASOvImportDlg::Write_Report);
  connect(btnConvertIncl, &QPushButton::clicked, this, [this] {
    TdlgSurveyFormat dialog(this);
    dialog.SetOffset(CurrentIncl);
    const int result = dialog.exec();
    // Results from 3 up stand for quarter turns: 3 gives 0, 4 gives 90, 5 gives 180. Lower
    // results, such as that of a cancelled dialog, leave ConvertIncl as it was.
    if (result >= 3) ConvertIncl = (result - 3) * 90;
    Refresh_Conversion();
  });
  connect(cbxName->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    if (!cbxName->currentText().isEmpty()) LasImp.WellName = S(cbxName->currentText());
  });
  const std::pair<QLineEdit*, const char*> stored[] = {
      {edtEasting, "Easting"}, {edtNorthing, "Northing"}, {edtElevation, "Elevation"}, {edtTotalDepth, "TotalDepth"}};
  for (const auto& [edit, field] : stored) {
    // A lambda cannot capture structured bindings before C++20, hence the plain copies. It holds
    // both pointers by value, so it does not depend on the local array after the constructor ends.
    QLineEdit* e = edit;
    const char* f = field;
    connect(e, &QLineEdit::customContextMenuRequested, this, [this, e, f] { Offer_Stored_Value(e, f); });
  }
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{chkImportOrientation, chkOrientDecimate,
                                                                    chkFilterDepth, chkConvertDepth, rbFeetToMeters,
                                                                    rbMetersToFeet, rbCustom, chkConvertNull,
                                                                    chkDecimate})
    connect(b, &QAbstractButton::toggled, this, &TLASOvImportDlg::Update_Controls);
  connect(btnBack, &QPushButton::clicked, this, &TLASOvImportDlg::Back);
  connect(btnNext, &QPushButton::clicked, this, &TLASOvImportDlg::Next);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(760, 520);
}

int TLASOvImportDlg::Page() const { return pages->currentIndex(); }

void TLASOvImportDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog can be shown more than once; filling again would list each borehole name twice.
  if (fShown) return;
  fShown = true;
  // The boreholes, the conversion text and the two lists.
  {
    TDbQuery names(fProject.ADOConnection1);
    names.SetSQL("SELECT [Name] FROM [Location] ORDER BY [Name]");
    names.Open();
    for (; !names.Eof(); names.Next()) cbxName->addItem(Q(names.Fields(0).AsString()));
  }
  // Adding the first item to an empty combo box selects it. Clearing the text keeps the first
  // stored borehole from becoming the import's target without a choice.
  cbxName->setCurrentText(QString());
  Refresh_Conversion();
  // The two fixed entries have to stay in front: Choose_Header_Field() skips exactly two when it
  // collects the names in use. The list is filled before Show_Header(), whose combo boxes are
  // built from it.
  fFields = {New_Entry, "Comments"};
  if (dmDict) {
    std::vector<std::string> location;
    dmDict->ListLocationFields(&location, false);
    fFields.insert(fFields.end(), location.begin(), location.end());
  }
  // Filled before a file is read, since Choose_File() matches curve names against these types.
  fTypes = {New_Entry, No_Type};
  {
    TDbQuery types(fProject.ADOConnection1);
    types.SetSQL("SELECT [Name] FROM [PointType] ORDER BY [PointTypeId]");
    types.Open();
    for (; !types.Eof(); types.Next()) fTypes.push_back(types.Fields(0).AsString());
  }
  if (LasImp.Filename().empty()) Insert_Name_Item("NAME");
  Show_Header();
  pages->setCurrentIndex(0);
  Update_Controls();
  if (!InputFile.empty()) {
    edtLASName->setText(Q(InputFile));
    Choose_File(InputFile);
  }
}

void TLASOvImportDlg::Insert_Name_Item(const std::string& name) {
  // TLASVar is built from a line in the LAS header form: mnemonic, dot, unit, value, colon,
  // description. The blank after the dot means no unit, so "Name.  W-1:Well Name" has the value
  // W-1. The item goes in front and moves the rows down, so callers run Show_Header() afterwards.
  auto item = std::make_unique<TLASVar>("Name.  " + name + ":Well Name");
  item->FieldName = "Name";
  item->Section = "Well";
  item->Include = true;
  LasImp.WellIdent.insert(LasImp.WellIdent.begin(), std::move(item));
}

void TLASOvImportDlg::Choose_File(const std::string& file) {
  // Enter and then leaving the edit both raise editingFinished with the same name; reading again
  // would throw away the ticks and types chosen since.
  if (file == LasImp.Filename()) return;
  try {
    Check_Import_File(file);
    LasImp.Set_Filename(file);
  } catch (const std::exception& e) {
    QMessageBox::critical(this, windowTitle(),
                          Q("The file '" + file + "' is not a valid LAS file.\r\n" + std::string(e.what())));
  }
  lblVersion->setText(Q("Version " + Real_To_Text(1, LasImp.Version)));
  lblWrap->setText(LasImp.Wrapped() ? "Multiple lines per depth step." : "One line per depth step.");
  Insert_Name_Item(LasImp.WellName);
  Show_Header();
  cbxInclination->clear();
  cbxAzimuth->clear();
  for (size_t i = 0; i < LasImp.DataCols.size(); ++i) {
    TLASColVar& c = *LasImp.DataCols[i];
    // The depth is not offered as a survey curve, so entry k of both boxes stands for DataCols[k +
    // 1]. Run() adds the 1 back when it sets the writer's indexes.
    if (i == 0) continue;
    cbxInclination->addItem(Q(c.Name));
    cbxAzimuth->addItem(Q(c.Name));
    for (const std::string& type : fTypes)
      if (type != New_Entry && Same_Text(type, c.Name)) c.FieldName = type;
  }
  // Both boxes hold the same names, so one count serves for both. Where no name matches, a box
  // stays on its first entry; if that happens to both, Validate() turns the equal choice down once
  // orientation is ticked.
  for (int k = 0; k < cbxInclination->count(); ++k) {
    if (cbxInclination->itemText(k).compare("Inclination", Qt::CaseInsensitive) == 0) cbxInclination->setCurrentIndex(k);
    if (cbxAzimuth->itemText(k).compare("Azimuth", Qt::CaseInsensitive) == 0) cbxAzimuth->setCurrentIndex(k);
  }
  // These two limits mark a curve as not scanned, and Show_Curves() shows blanks for them, so they
  // are set before it runs.
  for (auto& c : LasImp.DataCols) {
    c->Min = -1E300;
    c->Max = 1E300;
  }
  Show_Curves();
  if (LasImp.DepthUnit == tuFeet) {
    rbFeetToMeters->setChecked(true);
  } else if (LasImp.DepthUnit == tuMeters) {
    rbMetersToFeet->setChecked(true);
  } else {
    rbCustom->setChecked(true);
  }
  const TOV_Units z = fProject.ZUnits();
  // Ticked when the project's unit and the file's differ. A project in meters with a file in feet
  // gets the tick along with Feet to Meters, chosen above; a file in the project's own unit gets
  // no tick, so its radio button has no effect.
  chkConvertDepth->setChecked((z == Linear_Feet && LasImp.DepthUnit != tuFeet) ||
                              (z == Linear_Meters && LasImp.DepthUnit != tuMeters));
  cbxName->setCurrentText(Q(LasImp.WellName));
  SetVarFileName("LAS_IMPORTER", "INPUT_FILE", file);
  Update_Controls();
}

void TLASOvImportDlg::Show_Header() {
  // While this is set, the itemChanged handlers do not take the ticks filled in here for the
  // user's.
  fFilling = true;
  grdHeader->setRowCount(static_cast<int>(LasImp.WellIdent.size()));
  for (int r = 0; r < grdHeader->rowCount(); ++r) {
    const TLASVar& item = *LasImp.WellIdent[r];
    grdHeader->setItem(r, hcSelect, Check_Item(item.Include));
    grdHeader->setItem(r, hcName, Text_Item(item.Name, false));
    grdHeader->setItem(r, hcValue, Text_Item(item.Value, true));
    grdHeader->setItem(r, hcUnits, Text_Item(item.Units, true));
    grdHeader->setItem(r, hcDesc, Text_Item(item.Desc, true));
    grdHeader->setItem(r, hcSection, Text_Item(item.Section, false));
    auto* box = new QComboBox(grdHeader);
    for (const std::string& f : fFields) box->addItem(Q(f));
    // A field missing from the list is added to this row's box alone, so the box can show it. The
    // fixed-string match ignores case: "easting" selects "Easting" and adds nothing.
    if (box->findText(Q(item.FieldName), Qt::MatchFixedString) < 0) box->addItem(Q(item.FieldName));
    box->setCurrentIndex(box->findText(Q(item.FieldName), Qt::MatchFixedString));
    // activated fires for a choice by the user and not for setCurrentIndex() above, so filling the
    // grid changes no links. The captured row number holds because showEvent() and Choose_File()
    // rebuild the grid after inserting an item.
    connect(box, &QComboBox::activated, this, [this, r, box](int index) {
      Choose_Header_Field(r, S(box->itemText(index)));
    });
    grdHeader->setCellWidget(r, hcField, box);
  }
  fFilling = false;
}

void TLASOvImportDlg::Show_Curves() {
  fFilling = true;
  grdCurve->setRowCount(static_cast<int>(LasImp.DataCols.size()));
  for (int r = 0; r < grdCurve->rowCount(); ++r) {
    const TLASColVar& c = *LasImp.DataCols[r];
    // The depth row is shown as ticked whatever its Include flag says, and its tick cannot be
    // changed.
    grdCurve->setItem(r, ccSelect, Check_Item(r == 0 || c.Include, r != 0));
    grdCurve->setItem(r, ccName, Text_Item(c.Name, true));
    grdCurve->setItem(r, ccUnits, Text_Item(c.Units, true));
    grdCurve->setItem(r, ccApi, Text_Item(c.Value, true));
    grdCurve->setItem(r, ccDesc, Text_Item(c.Desc, true));
    // The range stays blank until a scan has replaced both starting limits. One whose minimum lies
    // above its maximum is left blank too.
    const bool scanned = c.Min != -1E300 && c.Max != 1E300 && c.Min <= c.Max;
    grdCurve->setItem(r, ccMin, Text_Item(scanned ? Real_To_Text(6, c.Min) : "", false));
    grdCurve->setItem(r, ccMax, Text_Item(scanned ? Real_To_Text(6, c.Max) : "", false));
    if (r == 0) {
      grdCurve->setItem(r, ccType, Text_Item("Depth", false));
      grdCurve->removeCellWidget(r, ccType);
      continue;
    }
    auto* box = new QComboBox(grdCurve);
    for (const std::string& t : fTypes) box->addItem(Q(t));
    if (box->findText(Q(c.FieldName), Qt::MatchFixedString) < 0) box->addItem(Q(c.FieldName));
    box->setCurrentIndex(box->findText(Q(c.FieldName), Qt::MatchFixedString));
    connect(box, &QComboBox::activated, this, [this, r, box](int index) {
      Choose_Curve_Type(r, S(box->itemText(index)));
    });
    grdCurve->setCellWidget(r, ccType, box);
  }
  lblNull->setText(Q("Null = " + Real_To_Text(6, LasImp.NullVal)));
  fFilling = false;
}

void TLASOvImportDlg::Choose_Header_Field(int row, const std::string& field) {
  if (row < 0 || row >= static_cast<int>(LasImp.WellIdent.size())) return;
  TLASVar& item = *LasImp.WellIdent[row];
  std::string chosen = field;
  if (field == New_Entry) {
    const TAsk_New_Location_Field& ask = Ask_New_Location_Field();
    std::string name = Proposed_Name(item.Name), label = Proper_Case(item.Desc);
    int type = 0;
    std::vector<std::string> in_use(fFields.begin() + 2, fFields.end());
    // An empty function or a refused question ends the choice. The box already shows "< new >" by
    // then, so the grid is rebuilt to show the item's stored field again.
    if (!ask || !ask(in_use, name, label, type)) {
      Show_Header();
      return;
    }
    fFields.push_back(name);
    FieldAdded = true;
    chosen = name;
  }
  // Comments can be shared by several items. For another field the earlier holder falls back to
  // Comments: if item 2 holds Easting and Easting is chosen for item 5, item 2 becomes a comment
  // and item 5 gets the field.
  if (!Same_Text(chosen, "Comments")) {
    for (size_t i = 0; i < LasImp.WellIdent.size(); ++i)
      if (static_cast<int>(i) != row && Same_Text(LasImp.WellIdent[i]->FieldName, chosen))
        LasImp.WellIdent[i]->FieldName = "Comments";
  }
  item.FieldName = chosen;
  item.Include = true;
  Show_Header();
}

// The counterpart of Choose_Header_Field() for curves. Row 0 is refused because the depth has no
// type to choose, and a curve that loses its type to another is left on No_Type.
void TLASOvImportDlg::Choose_Curve_Type(int row, const std::string& type) {
  if (row <= 0 || row >= static_cast<int>(LasImp.DataCols.size())) return;
  TLASColVar& curve = *LasImp.DataCols[row];
  std::string chosen = type;
  if (type == New_Entry) {
    bool ok = false;
    const QString answer = QInputDialog::getText(this, "New Field", "Name for the field", QLineEdit::Normal,
                                                 Q(Proposed_Name(curve.Name)), &ok);
    if (!ok) {
      Show_Curves();
      return;
    }
    // The answer is turned into an identifier before the search, so the test is made on the name
    // that would be stored, not on the one typed.
    const std::string name = Make_Identifier(S(answer));
    if (std::any_of(fTypes.begin(), fTypes.end(), [&name](const std::string& t) { return Same_Text(t, name); })) {
      QMessageBox::information(this, windowTitle(), Q("The field '" + name + "' already exists."));
      Show_Curves();
      return;
    }
    fTypes.push_back(name);
    chosen = name;
  }
  if (chosen != No_Type) {
    for (size_t i = 1; i < LasImp.DataCols.size(); ++i)
      if (static_cast<int>(i) != row && Same_Text(LasImp.DataCols[i]->FieldName, chosen))
        LasImp.DataCols[i]->FieldName = No_Type;
  }
  curve.FieldName = chosen;
  curve.Include = true;
  Show_Curves();
}

void TLASOvImportDlg::Refresh_Conversion() {
  lblConversion->setText(Q(TdlgSurveyFormat::ConversionString(CurrentIncl, ConvertIncl)));
}

// Works out captions and enabled states from the current page, the loaded file and the ticks. One
// slot can therefore serve all the toggles in any order, and it has to run after each change of
// page.
void TLASOvImportDlg::Update_Controls() {
  const int page = Page();
  btnNext->setText(page == 3 ? "Finish" : "&Next");
  btnBack->setEnabled(page > 0);
  // A file without comments leaves nothing to format. Run() checks this enabled state as well as
  // the tick, which may remain from an earlier file.
  chkFormatComments->setEnabled(!LasImp.Comments.empty());
  const bool file = !LasImp.Filename().empty();
  btnScan->setEnabled(file);
  btnHeaderAll->setEnabled(file);
  btnCurveNone->setEnabled(file);
  // Disabling the group box disables the survey widgets inside it. The spin box set on the next
  // line stays unusable as long as its group is disabled.
  cbxInclination->parentWidget()->setEnabled(chkImportOrientation->isChecked());
  spnOrientDecimate->setEnabled(chkOrientDecimate->isChecked());
  edtMaximum->setEnabled(chkFilterDepth->isChecked());
  edtMinimum->setEnabled(chkFilterDepth->isChecked());
  for (QWidget* w : std::initializer_list<QWidget*>{rbFeetToMeters, rbMetersToFeet, rbCustom})
    w->setEnabled(chkConvertDepth->isChecked());
  edtCustom->setEnabled(chkConvertDepth->isChecked() && rbCustom->isChecked());
  edtNull->setEnabled(chkConvertNull->isChecked());
  spnDecimate->setEnabled(chkDecimate->isChecked());
  header->Set_PageNo(page);  // the header's captions are indexed from the first page, 0
}

void TLASOvImportDlg::Scan_Min_Max() {
  // Qt keeps override cursors on a stack, so each way out restores this one exactly once, and
  // before a message box appears.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool scanned = false;
  try {
    scanned = LasImp.GetMinMaxVals(chkIgnoreNulls->isChecked());
  } catch (const std::exception& e) {
    QApplication::restoreOverrideCursor();
    QMessageBox::critical(this, windowTitle(), Q(e.what()));
    return;
  }
  QApplication::restoreOverrideCursor();
  if (!scanned) return;
  Show_Curves();
  if (!LasImp.DataCols.empty()) {
    // The depth column's range becomes the filter's proposal: depths from 100 to 250 put 250 in
    // Maximum and 100 in Minimum. The filter's tick is not touched.
    edtMaximum->setText(Q(Real_To_Text(6, LasImp.DataCols[0]->Max)));
    edtMinimum->setText(Q(Real_To_Text(6, LasImp.DataCols[0]->Min)));
  }
}

void TLASOvImportDlg::Write_Report() {
  // Cells cut or padded to 18 characters, separated by tabs. Characters, not
  // bytes: a unit such as "\u00b5s/ft" is not to be cut inside a letter nor
  // padded short of its column.
  const auto row_of = [](const std::vector<std::string>& cells) {
    std::string line;
    for (const std::string& text : cells) {
      QString cell = Q(text).left(18);
      // leftJustified() pads short cells; left() has already cut long ones. Even an empty cell
      // gives 18 blanks, so the line is not empty after the first cell and a tab stands between
      // each two cells.
      cell = cell.leftJustified(18, QLatin1Char(' '));
      if (!line.empty()) line += '\t';
      line += S(cell);
    }
    return line;
  };
  std::vector<std::string> lines{LasImp.Filename(), "", row_of({"Name", "Units", "Min", "Max"}), "------"};
  for (int r = 0; r < grdCurve->rowCount(); ++r) {
    auto text = [this, r](int c) { return grdCurve->item(r, c) ? S(grdCurve->item(r, c)->text()) : std::string(); };
    lines.push_back(row_of({text(ccName), text(ccUnits), text(ccMin), text(ccMax)}));
  }
  std::string report;
  for (const std::string& line : lines) report += line + "\r\n";
  // The report is written into the project folder and shown in a window of
  // the program: a desktop without a program for text files shows nothing.
  const std::string folder = Current_Project_Folder().empty() ? Get_Temp_Folder() : Current_Project_Folder();
  const std::string file = (std::filesystem::path(folder) / "untitled.txt").string();
  try {
    // A failed save only brings a warning: the window below still gets the lines held in memory.
    Save_File_Safely(file, report);
  } catch (const std::exception& e) {
    QMessageBox::warning(this, windowTitle(), Q(e.what()));
  }
  // The columns are blank-padded, so they stand under their titles only in
  // a font whose letters are all one width, with tab stops every eight
  // characters and lines that do not wrap.
  TEditTextDialog* window = Show_Text_List(lines, file);
  QPlainTextEdit* memo = window->Editor->Memo;
  memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  const QFontMetricsF metrics(memo->font());
  memo->setTabStopDistance(metrics.horizontalAdvance(QLatin1Char(' ')) * 8);
  window->Editor->Set_Word_Wrap(false);
  // Four cells of 18 characters, each but the last up to the next tab stop
  // (24 characters), and room for the scroll bar and margins.
  const int wanted = static_cast<int>(metrics.horizontalAdvance(QLatin1Char('M')) * (3 * 24 + 18 + 6));
  // The sum above comes to 96 character widths. The window is only widened, so one that is already
  // larger keeps its size.
  if (window->width() < wanted) window->resize(wanted, window->height());
}

// Context menu of a number edit: offers the value stored for the chosen borehole. No menu appears
// when the name is not a stored borehole or the Location table lacks the field.
void TLASOvImportDlg::Offer_Stored_Value(QLineEdit* edit, const char* field) {
  const int bh = fProject.GetBoreholeByName(S(cbxName->currentText()));
  if (bh < 0) return;
  TDbQuery collar(fProject.ADOConnection1);
  collar.SetSQL("SELECT * FROM [Location] WHERE [BhId] = :BhId");
  collar.ParamByName("BhId").Value = TDbValue::Integer(bh);
  collar.Open();
  TDbField* f = collar.Eof() ? nullptr : collar.FindField(field);
  if (!f) return;
  QMenu menu(this);
  QAction* get = menu.addAction(Q(std::string("Get ") + field + " from the database."));
  if (menu.exec(QCursor::pos()) == get) edit->setText(Q(Real_To_Text(6, f->AsFloat())));
}

// Only a ticked item gives its value: an item the user unticked is not to
// reach the borehole, neither by its row nor through the required edits.
std::string TLASOvImportDlg::Item_Value_Of_Field(const std::string& field) const {
  // The first ticked match wins. No match gives an empty text, which Next() takes as no value.
  for (const auto& item : LasImp.WellIdent)
    if (item->Include && Same_Text(item->FieldName, field)) return item->Value;
  return {};
}

void TLASOvImportDlg::Back() {
  if (Page() > 0) pages->setCurrentIndex(Page() - 1);
  Update_Controls();
}

// Steps to the next page or, from the last one, checks and runs the import. Leaving page 1 fills
// in the borehole page beforehand, so the user sees the proposed values on reaching it.
void TLASOvImportDlg::Next() {
  const int page = Page();
  if (page == 3) {
    if (!Validate()) return;
    Run();
    return;
  }
  if (page == 1) {
    // A name already typed or chosen stays. The edits below follow the same rule with "0" as the
    // sign of an untouched edit, so the user's entry comes first, then the file's value, then the
    // stored one.
    if (cbxName->currentText().isEmpty()) cbxName->setCurrentText(Q(Item_Value_Of_Field("Name")));
    const std::pair<QLineEdit*, const char*> edits[] = {
        {edtEasting, "Easting"}, {edtNorthing, "Northing"}, {edtElevation, "Elevation"}, {edtTotalDepth, "TotalDepth"}};
    for (const auto& [edit, field] : edits) {
      const std::string value = Item_Value_Of_Field(field);
      if (edit->text() == "0" && !value.empty()) edit->setText(Q(value));
    }
    // An existing borehole keeps its collar unless the file or the user
    // says otherwise: a "0" left in an edit would overwrite it.
    const int bh = fProject.GetBoreholeByName(S(cbxName->currentText()));
    if (bh >= 0) {
      TDbQuery stored(fProject.ADOConnection1);
      stored.SetSQL("SELECT * FROM [Location] WHERE [BhId] = :BhId");
      stored.ParamByName("BhId").Value = TDbValue::Integer(bh);
      stored.Open();
      for (const auto& [edit, field] : edits) {
        TDbField* f = stored.Eof() ? nullptr : stored.FindField(field);
        // The shortest text that reads back as the stored value: 49.65, not
        // the 49.649999999999999 of its binary form.
        if (f && !f->IsNull() && edit->text() == "0") {
          // The shortest form of a double takes at most 24 characters, so 64 are ample. to_chars()
          // writes no closing zero, hence the length taken from the pointer it returns.
          char text[64];
          const auto written = std::to_chars(text, text + sizeof text, f->AsFloat());
          edit->setText(QString::fromLatin1(text, static_cast<int>(written.ptr - text)));
        }
      }
    }
    // setCurrentText() above raises no editingFinished, so a name it set would not reach the
    // reader without this line.
    if (S(cbxName->currentText()) != LasImp.WellName) LasImp.WellName = S(cbxName->currentText());
  }
  pages->setCurrentIndex(page + 1);
  Update_Controls();
}

bool TLASOvImportDlg::Validate() {
  if (LasImp.InclColCount() <= 1) {
    QMessageBox::warning(this, windowTitle(), "No data columns have been selected.");
    pages->setCurrentIndex(1);
    Update_Controls();
    return false;
  }
  // An index of -1 means an empty box. The same curve in both boxes is refused as well, which also
  // catches the case where neither name was found and both boxes stand on their first entry.
  if (chkImportOrientation->isChecked() &&
      (cbxAzimuth->currentIndex() < 0 || cbxInclination->currentIndex() < 0 ||
       cbxAzimuth->currentIndex() == cbxInclination->currentIndex())) {
    QMessageBox::information(this, windowTitle(),
                             "To import orientation data you must choose curves to use for azimuth and inclination.");
    pages->setCurrentIndex(2);
    Update_Controls();
    return false;
  }
  for (QLineEdit* edit : {edtEasting, edtNorthing, edtElevation, edtTotalDepth}) {
    if (edit->text().trimmed().isEmpty()) {
      QMessageBox::information(this, windowTitle(), "The field cannot be blank.");
      edit->setFocus();
      return false;
    }
  }
  double minimum = 0, maximum = 0;
  if (chkFilterDepth->isChecked()) {
    minimum = Text_To_Real_Def(S(edtMinimum->text()), 0);
    maximum = Text_To_Real_Def(S(edtMaximum->text()), 0);
    // Equal limits are refused too: 100 to 100 fails. Written as a negation, the test also refuses
    // NaN, for which each comparison is false.
    if (!(minimum < maximum)) {
      QMessageBox::warning(this, windowTitle(), "The filter setting will remove all data.");
      return false;
    }
  }
  // Text that is not a number reads as 0 here and is refused with it, so Run() does not reach its
  // fallback of 1 while the custom conversion is on.
  if (chkConvertDepth->isChecked() && rbCustom->isChecked() && Text_To_Real_Def(S(edtCustom->text()), 0) == 0) {
    QMessageBox::warning(this, windowTitle(), "The custom conversion setting cannot be 0.");
    return false;
  }
  // The word NULL, in either case, needs no number. Other text is read with the US settings, so
  // the decimal sign is a point whatever the user's locale, as in -9999.5.
  if (chkConvertNull->isChecked() && edtNull->text().compare("NULL", Qt::CaseInsensitive) != 0) {
    double v = 0;
    if (!Try_Text_To_Real_Settings(S(edtNull->text()), US_Format_Settings(), v)) {
      QMessageBox::warning(this, windowTitle(), "The Null replacement must be a number or NULL.");
      return false;
    }
  }
  return true;
}

// Collects what the widgets still hold into the reader, then reads the file and writes the
// borehole. It counts on Validate() having passed, and it ends the dialog itself.
void TLASOvImportDlg::Run() {
  TLASReader& las = LasImp;
  las.FilterDepths = chkFilterDepth->isChecked();
  las.FilterMax = Text_To_Real_Def(S(edtMaximum->text()), 0);
  las.FilterMin = Text_To_Real_Def(S(edtMinimum->text()), 0);
  las.ConvertDepths = chkConvertDepth->isChecked();
  // The factor turns file depths into project depths: 1000 feet become 304.8 meters, 100 meters
  // become 328.08399 feet. It is set even with the conversion off, when an unreadable custom text
  // gives 1.
  las.DepthConversion = rbFeetToMeters->isChecked()   ? 0.3048
                        : rbMetersToFeet->isChecked() ? 3.2808399
                                                      : Text_To_Real_Def(S(edtCustom->text()), 1);
  // The grids' edits go back to their items and curves.
  for (int r = 0; r < grdHeader->rowCount(); ++r) {
    const std::string name = S(grdHeader->item(r, hcName)->text());
    TLASVar* last = nullptr;
    for (auto& item : las.WellIdent)
      if (item->Name == name) last = item.get();
    if (!last) continue;
    last->Value = S(grdHeader->item(r, hcValue)->text());
    last->Units = S(grdHeader->item(r, hcUnits)->text());
  }
  // Curves are matched by row number and not by name, because the name itself may have been
  // edited. The second limit keeps the index inside DataCols.
  for (int r = 0; r < grdCurve->rowCount() && r < static_cast<int>(las.DataCols.size()); ++r) {
    TLASColVar& c = *las.DataCols[r];
    c.Name = S(grdCurve->item(r, ccName)->text());
    c.Units = S(grdCurve->item(r, ccUnits)->text());
    c.Value = S(grdCurve->item(r, ccApi)->text());
    c.Desc = S(grdCurve->item(r, ccDesc)->text());
  }
  las.ConvertNullVals = chkConvertNull->isChecked();
  if (edtNull->text().compare("NULL", Qt::CaseInsensitive) == 0) {
    // NULL replaces the null value with itself, so the file's own marker is kept.
    las.NullConversion = las.NullVal;
  } else {
    Try_Text_To_Real_Settings(S(edtNull->text()), US_Format_Settings(), las.NullConversion);
  }
  las.DecimateInterval = chkDecimate->isChecked() ? spnDecimate->value() : 1;
  const std::pair<QLineEdit*, const char*> edits[] = {
      {edtEasting, "Easting"}, {edtNorthing, "Northing"}, {edtElevation, "Elevation"}, {edtTotalDepth, "TotalDepth"}};
  // The edits of the last page have the last word over the header grid. An item linked to the
  // field takes the edit's value; a field without one gets a new item.
  for (const auto& [edit, field] : edits) {
    const double value = Text_To_Real_Def(S(edit->text()), 0);
    TLASVar* item = nullptr;
    for (auto& i : las.WellIdent)
      if (Same_Text(i->FieldName, field)) item = i.get();
    if (item) {
      item->Value = Real_To_Full_Text(value);
    } else {
      // Another line in LAS form: an Easting of 500 gives "Easting.  500:Easting". The item goes
      // in front of the list, and the grid is not rebuilt because the dialog is about to close.
      auto added = std::make_unique<TLASVar>(std::string(field) + ".  " + Real_To_Full_Text(value) + ":" + field);
      added->FieldName = field;
      added->Include = true;
      las.WellIdent.insert(las.WellIdent.begin(), std::move(added));
    }
  }

  // The dialog is out of sight but has to stay alive while the import runs, since the writer works
  // on its LasImp.
  setEnabled(false);
  hide();
  Zardoz_Show_Line("LAS Import");
  Zardoz_Show_Line("  Validating Location data...");
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    TLASWriter writer(fProject);
    writer.FormatComments = chkFormatComments->isEnabled() && chkFormatComments->isChecked();
    writer.ImportOrientation = chkImportOrientation->isChecked();
    // The survey boxes leave out the depth, so entry 0 is column 1. An empty box gives 0, which
    // Validate() rules out when orientation is imported.
    writer.AzimuthIndex = cbxAzimuth->currentIndex() + 1;
    writer.InclinationIndex = cbxInclination->currentIndex() + 1;
    writer.CurrInclin = CurrentIncl;
    writer.NewInclin = ConvertIncl;
    writer.OrientationDecimateInterval = chkOrientDecimate->isChecked() ? spnOrientDecimate->value() : 1;
    // The writer gets a plain pointer to the reader, which belongs to the dialog and outlives the
    // writer.
    writer.LasImp_ref = &las;
    writer.Ask_Existing_Data = Existing_Data_Question(TExistingData::Replace);
    // The writer asks through this function when data lie below the new total depth. The box has
    // no parent because the dialog is hidden, and No is the default, so Enter alone does not
    // agree.
    writer.Ask_Total_Depth = [this](const TLASWriter::TTotalDepthQuestion& q) {
      const QString text =
          Q(Format_Text("The borehole %s holds data down to %s (%s), below the total depth %s that the import gives.\r\n"
                        "Set its total depth to %s all the same?",
                        q.Borehole, TLASWriter::Depth_Text(q.Deepest), q.Table,
                        TLASWriter::Depth_Text(q.Total_Depth), TLASWriter::Depth_Text(q.Total_Depth)));
      return QMessageBox::question(nullptr, windowTitle(), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
             QMessageBox::Yes;
    };
    // The data are read whole before the Location table gains a field.
    writer.Read_File();
    std::vector<TNewLocationField> fields;
    // Unticked items and comments are skipped, so they ask for no column in the Location table. A
    // requested column is a text of 150 characters described by the item's description.
    for (const auto& item : las.WellIdent) {
      if (!item->Include || Same_Text(item->FieldName, "Comments")) continue;
      fields.push_back({item->FieldName, item->Desc, "String", 150});
    }
    const bool added = Add_Missing_Location_Fields(fProject.ADOConnection1, fields);
    // The refresh stands between the new columns and Write(). FieldAdded brings it about for
    // fields created in the dialog even when the call above reports nothing added.
    if (added || FieldAdded) fProject.RefreshDatabase();
    writer.Write();
  } catch (const EImportFault& refusal) {
    // The cursor and the progress window go first, so the report does not come up under them. This
    // handler stands before the general one so that a refusal gets its own report.
    QApplication::restoreOverrideCursor();
    Zardoz_Close();
    Report_Refused_Import("LAS Import", refusal);
    accept();
    return;
  } catch (const std::exception& e) {
    // The wizard still ends with OK: the caller recomputes what was written.
    QApplication::restoreOverrideCursor();
    Zardoz_Close();
    Zardoz_Error(e.what());
    accept();
    return;
  }
  QApplication::restoreOverrideCursor();
  Zardoz_Close();
  accept();
}
