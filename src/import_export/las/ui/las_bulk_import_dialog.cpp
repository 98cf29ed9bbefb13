/*
 * Runs a bulk import of LAS curves from a folder through a main form, with one child dialog for
 * scan results and one for orientation settings. The curve entries held by the form are the shared
 * state: the list widget is rebuilt from them, so a list row doubles as an index into them, and
 * code that changes them then refreshes the list and the button states. Scanning may hand back a
 * changed set of entries, while importing passes them on with options gathered from the widgets
 * and the orientation settings. Reading the files and writing to the database happen in the scan
 * and import functions called here; this code collects input and shows results. Both calls are
 * followed by Zardoz_Close, on success and on an exception alike.
 */
#include "import_export/las/ui/las_bulk_import_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>

#include "commands/ui/edit_text_dialog.h"
#include "core/format_text.h"
#include "core/zardoz.h"
#include "database_tools/ui/survey_format_dialog.h"

namespace {

// Both helpers convert through UTF-8, so names with non-ASCII letters survive the trip between the
// widgets and the std::string fields.
QString Bulk_Text(const std::string& s) { return QString::fromStdString(s); }
std::string Bulk_Std(const QString& s) { return s.toStdString(); }

// Compares through QString so that case folding covers non-ASCII letters too: "gr" equals "GR",
// and "é" equals "É".
bool Same_Entry(const std::string& a, const std::string& b) {
  return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// The convention chosen in the survey-axis dialog, or `current` when it
// was cancelled.
int Choose_Convention(QWidget* parent, int project) {
  // The dialog encodes the chosen convention in its result code: 3 gives 0, 4 gives (4 - 3) * 90 =
  // 90, 5 gives 180. A result below 3, which includes a plain cancel (0), gives -1, and the caller
  // then keeps its present value.
  TdlgSurveyFormat dialog(parent);
  dialog.SetOffset(project);
  const int result = dialog.exec();
  return result >= 3 ? (result - 3) * 90 : -1;
}

}  // namespace

// --- List of files --------------------------------------------------------------------------

TfrmScan::TfrmScan(const std::vector<TLasScanRow>& rows, QWidget* parent) : QDialog(parent) {
  setWindowTitle("List of files");
  auto* layout = new QVBoxLayout(this);
  // The column count here, the header labels and the cell array below must stay in step, since
  // cells are placed by position.
  sg1 = new QTableWidget(static_cast<int>(rows.size()), 9, this);
  sg1->setHorizontalHeaderLabels({"Filename", "Well Name", "API Number", "UWI Value", "Curves", "Borehole Name",
                                  "Borehole API", "Borehole UWI", "Borehole Id"});
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const TLasScanRow& row = rows[r];
    // An id of zero or less means no borehole to show, so its cell stays blank instead of printing
    // a number.
    const std::string cells[9] = {row.FileName,     row.WellName,    row.Api,         row.Uwi,
                                  row.Curves,       row.BoreholeName, row.BoreholeApi, row.BoreholeUwi,
                                  row.BoreholeId > 0 ? std::to_string(row.BoreholeId) : std::string()};
    // The table takes ownership of the items, so they are not deleted here.
    for (int c = 0; c < 9; ++c) sg1->setItem(r, c, new QTableWidgetItem(Bulk_Text(cells[c])));
  }
  sg1->resizeColumnsToContents();
  layout->addWidget(sg1);
  auto* buttons = new QHBoxLayout;
  auto* copy = new QPushButton("Copy All", this);
  auto* clear = new QPushButton("Clear", this);
  auto* ok = new QPushButton("OK", this);
  buttons->addWidget(copy);
  buttons->addWidget(clear);
  buttons->addStretch();
  buttons->addWidget(ok);
  layout->addLayout(buttons);
  connect(copy, &QPushButton::clicked, this, &TfrmScan::cmdCopyAll);
  connect(clear, &QPushButton::clicked, this, &TfrmScan::cmdClearGrid);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  resize(900, 400);
}

// Builds tab-separated text with CRLF line ends, headers first, which spreadsheets can paste as
// cells. A tab goes before every column but the first, so nine columns give eight tabs a line.
void TfrmScan::cmdCopyAll() {
  QString text;
  for (int c = 0; c < sg1->columnCount(); ++c)
    text += (c ? "\t" : "") + sg1->horizontalHeaderItem(c)->text();
  text += "\r\n";
  for (int r = 0; r < sg1->rowCount(); ++r) {
    // A cell without an item has a null pointer, as after Clear, and is copied as empty text so
    // that the columns keep their places.
    for (int c = 0; c < sg1->columnCount(); ++c)
      text += (c ? "\t" : "") + (sg1->item(r, c) ? sg1->item(r, c)->text() : QString());
    text += "\r\n";
  }
  QApplication::clipboard()->setText(text);
  sg1->selectAll();
}

// Removes the cells but keeps the headers, then leaves five blank rows whatever the number before.
// The rows passed to the constructor are not kept, so the results cannot be brought back in this
// window.
void TfrmScan::cmdClearGrid() {
  sg1->clearContents();
  sg1->setRowCount(5);
}

// --- Orientation options --------------------------------------------------------------------

TdlgSetOrientOptions::TdlgSetOrientOptions(QWidget* parent) : QDialog(parent) {
  // Only builds the widgets. The caller fills the two combo boxes and sets CurrentIncl,
  // ConvertIncl and the check box before exec, and reads them back afterwards.
  setWindowTitle("Set Orientation Import Options");
  auto* layout = new QVBoxLayout(this);
  chkImport = new QCheckBox("Import Orientation Data", this);
  layout->addWidget(chkImport);
  auto* group = new QGroupBox("Orientation Data", this);
  auto* g = new QVBoxLayout(group);
  g->addWidget(new QLabel("Inclination", group));
  cbxInclination = new QComboBox(group);
  g->addWidget(cbxInclination);
  g->addWidget(new QLabel("Azimuth", group));
  cbxAzimuth = new QComboBox(group);
  g->addWidget(cbxAzimuth);
  lblConversion = new QLabel(group);
  lblConversion->setWordWrap(true);
  g->addWidget(lblConversion);
  btnConvert = new QPushButton("Convert Inclination", group);
  g->addWidget(btnConvert);
  layout->addWidget(group);
  auto* close = new QPushButton("Close", this);
  layout->addWidget(close, 0, Qt::AlignRight);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  connect(chkImport, &QCheckBox::toggled, this, [group](bool on) { group->setEnabled(on); });
  connect(btnConvert, &QPushButton::clicked, this, &TdlgSetOrientOptions::Convert_Inclination);
  // The check box starts unchecked and toggled fires only on a change, so the group has to be
  // disabled by hand to match it.
  group->setEnabled(false);
}

// Has to run again whenever CurrentIncl or ConvertIncl changes, as the label does not follow them
// by itself.
void TdlgSetOrientOptions::Refresh() { lblConversion->setText(Bulk_Text(TdlgSurveyFormat::ConversionString(CurrentIncl, ConvertIncl))); }

// The label is filled here and not in the constructor because the caller sets the conventions
// after construction. Orientation needs two curves, one for inclination and one for azimuth; with
// fewer than two in the list the option is switched off, and the caller reads that back as its new
// setting.
void TdlgSetOrientOptions::showEvent(QShowEvent* event) {
  Refresh();
  if (cbxInclination->count() < 2) chkImport->setChecked(false);
  QDialog::showEvent(event);
}

void TdlgSetOrientOptions::Convert_Inclination() {
  const int chosen = Choose_Convention(this, CurrentIncl);
  // Zero is a valid convention, so the test is for -1 (nothing chosen) and not for a zero value.
  if (chosen >= 0) ConvertIncl = chosen;
  Refresh();
}

// --- The importer ---------------------------------------------------------------------------

TfrmLasBulkImporter::TfrmLasBulkImporter(TDbConnection* connection, QWidget* parent)
    : QDialog(parent), fConnection(connection) {
  setWindowTitle("LAS Bulk Curve Importer");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Directory for LAS files", this));
  auto* folder_row = new QHBoxLayout;
  edtLasDir = new QLineEdit(this);
  auto* browse = new QToolButton(this);
  browse->setText("...");
  folder_row->addWidget(edtLasDir);
  folder_row->addWidget(browse);
  layout->addLayout(folder_row);
  auto* middle = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel("Curves to Import", this));
  lbxCurves = new QListWidget(this);
  lbxCurves->setContextMenuPolicy(Qt::CustomContextMenu);
  // An entry dragged out of the list onto the form (or the link group on it)
  // is deleted; the list itself takes no drops.
  lbxCurves->setDragDropMode(QAbstractItemView::DragOnly);
  setAcceptDrops(true);
  left->addWidget(lbxCurves);
  middle->addLayout(left);
  auto* right = new QVBoxLayout;
  cbAddWells = new QCheckBox("Add Boreholes if they do not exist", this);
  cbAddCurves = new QCheckBox("Add Curves if they do not exist", this);
  cbListCurves = new QCheckBox("List curves from scan", this);
  right->addWidget(cbAddWells);
  right->addWidget(cbAddCurves);
  right->addWidget(cbListCurves);
  auto* link = new QGroupBox("Link to Borehole on", this);
  auto* l = new QVBoxLayout(link);
  const char* captions[3] = {"Well Name", "API Number", "UWI field"};
  // The button index is the value that NameMap returns and the scan and import receive, so
  // reordering the captions would change what a stored or passed number means.
  for (int i = 0; i < 3; ++i) {
    rgLinkOn[i] = new QRadioButton(captions[i], link);
    l->addWidget(rgLinkOn[i]);
  }
  rgLinkOn[0]->setChecked(true);
  right->addWidget(link);
  right->addStretch();
  middle->addLayout(right);
  layout->addLayout(middle);
  auto* buttons = new QHBoxLayout;
  btnImport = new QPushButton("Import Curves", this);
  btnScan = new QPushButton("Scan Wells", this);
  btnOrientation = new QPushButton("Orientation Options", this);
  auto* close = new QPushButton("Close", this);
  buttons->addWidget(btnImport);
  buttons->addWidget(btnScan);
  buttons->addWidget(btnOrientation);
  buttons->addStretch();
  buttons->addWidget(close);
  layout->addLayout(buttons);

  connect(browse, &QToolButton::clicked, this, [this] {
    const QString folder = QFileDialog::getExistingDirectory(this, "Directory for LAS files", edtLasDir->text());
    // Cancelling the folder dialog returns an empty string, and the path already typed is kept.
    // Setting the text fires textChanged, which updates the buttons.
    if (!folder.isEmpty()) edtLasDir->setText(folder);
  });
  connect(edtLasDir, &QLineEdit::textChanged, this, &TfrmLasBulkImporter::Check_Ready);
  connect(lbxCurves, &QListWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    QAction* add = menu.addAction("Add a Curve");
    QAction* remove = menu.addAction("Delete a Curve");
    // With no current row the action is disabled, so the delete branch below can rely on a valid
    // row and a non-null list item.
    remove->setEnabled(lbxCurves->currentRow() >= 0);
    // Dismissing the menu returns null, which matches neither action, so nothing happens.
    QAction* chosen = menu.exec(lbxCurves->viewport()->mapToGlobal(at));
    if (chosen == add) {
      bool ok = false;
      const QString name = QInputDialog::getText(this, "Add a Curve to import", "Curve mnemonic", QLineEdit::Normal, "", &ok);
      if (ok) Add_Curve(Bulk_Std(name));
    } else if (chosen == remove) {
      const int row = lbxCurves->currentRow();
      if (QMessageBox::question(this, windowTitle(), "Delete the curve " + lbxCurves->item(row)->text(),
                                QMessageBox::Ok | QMessageBox::No) == QMessageBox::Ok)
        Delete_Curve(row);
    }
  });
  connect(btnScan, &QPushButton::clicked, this, &TfrmLasBulkImporter::ScanFiles);
  connect(btnImport, &QPushButton::clicked, this, &TfrmLasBulkImporter::ImportCurves);
  connect(btnOrientation, &QPushButton::clicked, this, &TfrmLasBulkImporter::Orientation_Options);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  // Sets the initial button states, since no signal has fired yet.
  Check_Ready();
}

int TfrmLasBulkImporter::NameMap() const {
  for (int i = 0; i < 3; ++i)
    if (rgLinkOn[i]->isChecked()) return i;
  return 0;
}

// A value outside 0 to 2 falls back to the first choice, so one button is checked in every case.
void TfrmLasBulkImporter::SetNameMap(int value) { rgLinkOn[value >= 0 && value < 3 ? value : 0]->setChecked(true); }

// Only 0, 90 and 180 are accepted as the convention of the files; any other value, such as -1, is
// replaced by the project's own, so that no conversion is set up.
void TfrmLasBulkImporter::showEvent(QShowEvent* event) {
  if (NewInclin != 0 && NewInclin != 90 && NewInclin != 180) NewInclin = CurrInclin;
  QDialog::showEvent(event);
}

// Returns false and leaves the list alone when the name is already there in any case: "gr" is
// refused if "GR" is listed.
bool TfrmLasBulkImporter::Add_Curve(const std::string& name) {
  for (const TLasCurveEntry& e : fCurves) {
    if (Same_Entry(e.Name, name)) {
      QMessageBox::information(this, windowTitle(), Bulk_Text(Format_Text("\"%s\" already exist in list", name)));
      return false;
    }
  }
  // Inserts before the first entry that sorts after the new name, so a sorted list stays sorted:
  // "NPHI" goes between "GR" and "SP". This comparison is case-sensitive, unlike the duplicate
  // check, so "dt" lands after "SP".
  auto at = fCurves.begin();
  while (at != fCurves.end() && !(name < at->Name)) ++at;
  fCurves.insert(at, TLasCurveEntry{name, false, "", ""});
  Show_Curves();
  Check_Ready();
  return true;
}

void TfrmLasBulkImporter::Delete_Curve(int row) {
  if (row < 0 || row >= static_cast<int>(fCurves.size())) return;
  fCurves.erase(fCurves.begin() + row);
  Show_Curves();
  Check_Ready();
}

// Returns true only if an entry was deleted. The point is in form coordinates; the walk goes from
// the widget under it up through its parents, because a drop on the list hits its viewport and not
// the list itself. On bare form area childAt gives null and the loop is skipped.
bool TfrmLasBulkImporter::Curve_Dropped_At(int row, const QPoint& at) {
  for (QWidget* target = childAt(at); target; target = target->parentWidget())
    if (target == lbxCurves) return false;
  if (row < 0 || row >= static_cast<int>(fCurves.size())) return false;
  Delete_Curve(row);
  return true;
}

// Only drags that began in the form's own curve list are accepted; others go to the base class.
// The move handler applies the same test.
void TfrmLasBulkImporter::dragEnterEvent(QDragEnterEvent* event) {
  if (event->source() == lbxCurves)
    event->acceptProposedAction();
  else
    QDialog::dragEnterEvent(event);
}

void TfrmLasBulkImporter::dragMoveEvent(QDragMoveEvent* event) {
  if (event->source() == lbxCurves)
    event->acceptProposedAction();
  else
    QDialog::dragMoveEvent(event);
}

void TfrmLasBulkImporter::dropEvent(QDropEvent* event) {
  if (event->source() != lbxCurves) {
    QDialog::dropEvent(event);
    return;
  }
  // Copy, not move: the list is rebuilt from the curves, and a move would
  // have the view remove a row of its own as well.
  event->setDropAction(Qt::CopyAction);
  event->accept();
  Curve_Dropped_At(lbxCurves->currentRow(), event->position().toPoint());
}

// Rebuilds the list in entry order, which keeps row numbers usable as indexes. Clearing also drops
// the current row.
void TfrmLasBulkImporter::Show_Curves() {
  lbxCurves->clear();
  for (const TLasCurveEntry& e : fCurves) lbxCurves->addItem(Bulk_Text(e.Name));
}

void TfrmLasBulkImporter::Check_Ready() {
  std::error_code error;
  // The overload with an error code reports an unreadable or malformed path as false instead of
  // throwing, which matters because this runs on each change of the typed text.
  const bool folder = std::filesystem::is_directory(Bulk_Std(edtLasDir->text()), error);
  // Import needs at least one curve; a scan can start with an empty list. Without a connection
  // both stay disabled.
  btnImport->setEnabled(folder && !fCurves.empty() && fConnection);
  btnScan->setEnabled(folder && fConnection);
}

void TfrmLasBulkImporter::Orientation_Options() {
  TdlgSetOrientOptions dialog(this);
  for (const TLasCurveEntry& e : fCurves) {
    dialog.cbxInclination->addItem(Bulk_Text(e.Name));
    dialog.cbxAzimuth->addItem(Bulk_Text(e.Name));
  }
  // The items must be added first: on a combo box that is not editable, setCurrentText selects a
  // matching entry and otherwise leaves the selection, here the first curve, as it was.
  dialog.cbxInclination->setCurrentText(Bulk_Text(Inclination));
  dialog.cbxAzimuth->setCurrentText(Bulk_Text(Bearing));
  dialog.CurrentIncl = CurrInclin;
  dialog.ConvertIncl = NewInclin;
  dialog.chkImport->setChecked(ImportOrientation);
  // The result is ignored, so the choices are taken over however the dialog was closed.
  dialog.exec();
  Inclination = Bulk_Std(dialog.cbxInclination->currentText());
  Bearing = Bulk_Std(dialog.cbxAzimuth->currentText());
  NewInclin = dialog.ConvertIncl;
  ImportOrientation = dialog.chkImport->isChecked();
}

void TfrmLasBulkImporter::ScanFiles() {
  if (!fConnection) return;
  // The scan works on a copy, and the form's entries are replaced only once the scan has ended.
  std::vector<TLasCurveEntry> curves = fCurves;
  std::vector<TLasScanRow> rows;
  try {
    rows = Scan_Las_Files(*fConnection, Bulk_Std(edtLasDir->text()), NameMap(), cbListCurves->isChecked(), curves);
  } catch (...) {
    // On failure the entries as the scan left them are still taken over and shown before the
    // exception goes on to the caller.
    Zardoz_Close();
    fCurves = curves;
    Show_Curves();
    Check_Ready();
    throw;
  }
  TfrmScan scan(rows, this);
  scan.exec();
  Zardoz_Close();
  fCurves = curves;
  Show_Curves();
  Check_Ready();
}

void TfrmLasBulkImporter::ImportCurves() {
  if (!fConnection) return;
  TLasBulkOptions options;
  options.Folder = Bulk_Std(edtLasDir->text());
  options.NameMap = NameMap();
  options.AddWells = cbAddWells->isChecked();
  options.AddCurves = cbAddCurves->isChecked();
  options.ImportOrientation = ImportOrientation;
  options.Bearing = Bearing;
  options.Inclination = Inclination;
  options.CurrInclin = CurrInclin;
  options.NewInclin = NewInclin;
  TLasBulkResult result;
  // If the import throws, the form stays open and fProblems keeps its former contents.
  try {
    result = Import_Las_Files(*fConnection, options, fCurves);
  } catch (...) {
    Zardoz_Close();
    throw;
  }
  Zardoz_Close();
  // Stored before the form closes, so the caller can still read the problems after exec returns. A
  // finished import closes the form even when some were reported.
  fProblems = result.Problems;
  if (!fProblems.empty()) {
    std::vector<std::string> lines{"Missing Boreholes or Curves: ", ""};
    lines.insert(lines.end(), fProblems.begin(), fProblems.end());
    Show_Text_List(lines, "Unprocessed LAS Files");
  }
  accept();
}
