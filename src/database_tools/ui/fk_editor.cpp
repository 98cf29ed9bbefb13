/*
 * Shows a project's type tables in a grid dialog where rows are edited, sorted, renumbered,
 * recoloured, imported and exported. Create_Fk_Editor builds the query and hooks its handlers
 * before the frame opens it; the frame then guards deletes, asking what becomes of data rows that
 * still use a type. Menu changes run through Bulk and file transfers through Transfer, both of
 * which refresh the grid afterwards. Sorting rewrites the query's SQL, so the first show keeps the
 * original text and the destructor puts it back. Closing goes through done, which posts a pending
 * edit, checks for duplicate values and records the picked name.
 */
#include "database_tools/ui/fk_editor.h"

#include <QActionGroup>
#include <QComboBox>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

#include "coords/units.h"
#include "platform/errors/ov_error.h"
#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/service_slots.h"
#include "core/ui/help_window.h"
#include "core/zardoz.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "database/edit_fields.h"
#include "database/fk_type_table.h"
#include "database/type_table_transfer.h"
#include "database_tools/ui/choose_pattern_dialog.h"
#include "database_tools/ui/db_grid_model.h"
#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"
#include "graphics_tables/color_helpers.h"
#include "core/db/db_error.h"

namespace {

// True while the current row holds changes not yet posted. Callers post or cancel such a row
// before they close the query or walk through it.
bool Editing_fk_editor(const TDbQuery& data) {
  return data.State() == TDataSetState::dsEdit || data.State() == TDataSetState::dsInsert;
}

// Qt marks a menu's hotkey letter with '&' inside the text, so the marks are taken out before the
// caption is stored or looked up as a unit name.
std::string Without_Hotkey(const QString& caption) {
  QString text = caption;
  text.remove(QLatin1Char('&'));
  return text.toStdString();
}

// These texts are menu captions, the stored DENSITY_UNITS values and the names looked up as units
// on export. Rewording one would leave settings already stored without a matching item.
const char* const Density_Items[] = {"Undefined",
                                     "Grams Per Cubic Centimeter",
                                     "Kilograms Per Cubic Meter",
                                     "Long Tons Per Cubic Yard",
                                     "Pounds Per Cubic Foot",
                                     "Pounds Per Cubic Yard",
                                     "Short Tons Per Cubic Yard",
                                     "Tonnes Per Cubic Meter"};

// A static inside the function is built on first use, so it is ready whichever source file's
// static objects are initialised first. It is an empty function until a source is set.
TUtilitiesSheetSource& Utilities_Sheet() {
  static TUtilitiesSheetSource source;
  return source;
}

}  // namespace

// Setting an empty function makes the source unavailable again: the export then shows an error
// instead of filling a sheet.
void Set_Utilities_Datasheet_Source(TUtilitiesSheetSource source) { Utilities_Sheet() = std::move(source); }

namespace {
// The variable exists for the side effect of its initialiser, which registers the slot at
// start-up. The test runs when it is called, so it sees a source set later.
[[maybe_unused]] const bool utilities_sheet_slot =
    Register_Window_Slot("Utilities_Datasheet_Source", [] { return static_cast<bool>(Utilities_Sheet()); });
}  // namespace

// ================================================================ TdbFkBob

TdbFkBob::TdbFkBob(QWidget* parent) : TAbstractDbBob(parent) {
  SetGridColor(0x0046D1FF);
  ToolBar->setVisible(false);
}

TdbFkBob::~TdbFkBob() {
  // The handler captures this frame, and the query may live longer than the frame. The query must
  // still exist here, which is why the editor deletes its frame before its owned query goes.
  if (fDataSet) fDataSet->BeforeDelete = nullptr;
}

// Attaches a query, which must not be null, and opens it. The query attached before loses its
// delete handler, so it no longer calls into this frame.
void TdbFkBob::SetDataSet(TDictDataSet* value) {
  if (fTableName.empty()) throw EDbError("Table Name must be set before the DataSet");
  if (fDataSet && fDataSet != value) fDataSet->BeforeDelete = nullptr;
  fDataSet = value;
  if (fDataSet->Active()) fDataSet->Close();
  fDataSet->BeforeDelete = [this](TDbQuery& data) { FkBeforeDelete(data); };
  // Deleting is allowed again with each new query, so a caller that wants to forbid it must set
  // AllowDeletes after this call.
  AllowDeletes = true;
  CreateGridColumns(false);
  fDataSet->Close();
  fDataSet->Open();
  fModel->SetDataSet(fDataSet);
  Reload_Grid();
  cmdEditDatasheet->setVisible(false);
}

// The key is taken to be the query's first field, so the table's field order matters. The same
// name is used to find the matching column in the data table.
std::string TdbFkBob::KeyField() { return fDataSet->Fields(0).FieldName(); }

// Counts for the row the query stands on, so the cursor must already be on the type in question.
int TdbFkBob::CountRelatedRecs() {
  return Fk_Count_Related(fDataSet->Connection(), fkTableName, KeyField(), fDataSet->Fields(0).AsInteger());
}

// Runs before the type row is deleted. Returning lets the delete go ahead; throwing EZardozAbort
// stops it and leaves the row in place.
void TdbFkBob::FkBeforeDelete(TDbQuery& DataSet) {
  if (!AllowDeletes) {
    Zardoz_Warning("You may not delete from here.\rUse the Borehole Manager or Tables tab");
    // A half-edited row is put back first, so the refused delete doesn't leave the query in edit
    // state.
    if (Editing_fk_editor(DataSet)) DataSet.Cancel();
    throw EZardozAbort();
  }
  const int count = CountRelatedRecs();
  // A type no data row uses is deleted without a question.
  if (count == 0) return;
  const std::string key_field = KeyField();
  const std::int64_t key = DataSet.Fields(0).AsInteger();
  const std::string name = DataSet.FieldByName("Name").AsString();
  TdlgFkDeletes dialog(this);
  dialog.setWindowTitle(QString::fromStdString("Delete " + name + " Dialog"));
  dialog.lblWarning->setText(QString::fromStdString("There are " + std::to_string(count) + " " + fkTableName +
                                                    " entries for '" + name + "'."));
  // Each item carries its key as data beside the visible name, so two types with the same name can
  // still be told apart when the choice is read back.
  for (const auto& [other_key, other_name] : Fk_Other_Types(DataSet.Connection(), fTableName, key_field, key))
    dialog.cbxNewValue->addItem(QString::fromStdString(other_name), QVariant::fromValue<qlonglong>(other_key));
  // With an empty list the index is -1, which the change branch below tests for.
  dialog.cbxNewValue->setCurrentIndex(dialog.cbxNewValue->count() > 0 ? 0 : -1);
  if (dialog.exec() != QDialog::Accepted) throw EZardozAbort();
  if (dialog.rbChange->isChecked()) {
    // With no other type to move them to, the data rows would be left
    // pointing at a type that is gone: refuse instead.
    if (dialog.cbxNewValue->currentIndex() < 0) {
      ShowError("Error", "There is no other type to change the entries to.");
      throw EZardozAbort();
    }
    // The new key goes first and the old one last: moving the rows of type 7 to type 3 passes 3
    // and then 7. The type row itself is still there at this point.
    Fk_Change_Entries(DataSet.Connection(), fkTableName, key_field,
                      dialog.cbxNewValue->currentData().toLongLong(), key);
  } else {
    Fk_Delete_Entries(DataSet.Connection(), fkTableName, key_field, key);
  }
}

// Posts a pending edit first, since closing the query would lose it, then reopens so that rows
// written outside the grid show up. Transfer relies on this after each run.
void TdbFkBob::RefreshDataset() {
  if (!fDataSet) return;
  if (Editing_fk_editor(*fDataSet)) fDataSet->Post();
  fDataSet->Close();
  fDataSet->Open();
  Reload_Grid();
}

// ================================================================ TdlgFkDeletes

TdlgFkDeletes::TdlgFkDeletes(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Fk Delete Dialog"));
  auto* layout = new QVBoxLayout(this);
  auto* frame = new QGroupBox(this);
  auto* frame_layout = new QVBoxLayout(frame);
  lblWarning = new QLabel(frame);
  lblWarning->setWordWrap(true);
  frame_layout->addWidget(lblWarning);
  layout->addWidget(frame);
  layout->addWidget(new QLabel(QStringLiteral("What do you want to do with these?"), this));
  rbDelete = new QRadioButton(QStringLiteral("Delete all the entries"), this);
  rbChange = new QRadioButton(QStringLiteral("Change the entries to:"), this);
  rbDelete->setChecked(true);
  cbxNewValue = new QComboBox(this);
  cbxNewValue->setMaxVisibleItems(20);
  layout->addWidget(rbDelete);
  layout->addWidget(rbChange);
  layout->addWidget(cbxNewValue);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // One click switches one button off and the other on, so rbClick runs twice. It only reads the
  // final state of rbChange, so the repeat changes nothing.
  connect(rbDelete, &QRadioButton::toggled, this, [this] { rbClick(); });
  connect(rbChange, &QRadioButton::toggled, this, [this] { rbClick(); });
  // The warning is set after construction and wraps; the dialog takes the
  // size its filled contents need, so no line of it is cut off.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // rbDelete was checked before the signals were connected, so the list's first state has to be
  // set by a direct call.
  rbClick();
}

// The list can be used only when the entries are to be changed. Otherwise it also takes the
// window's colour as background, so that it looks switched off.
void TdlgFkDeletes::rbClick() {
  const bool change = rbChange->isChecked();
  cbxNewValue->setEnabled(change);
  QPalette colours = cbxNewValue->palette();
  colours.setColor(QPalette::Base, palette().color(change ? QPalette::Base : QPalette::Window));
  cbxNewValue->setPalette(colours);
}

// ================================================================ TdlgFkEditor

TdlgFkEditor::TdlgFkEditor(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Foreign Key Editor"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  MainMenu = new QMenuBar(this);
  layout->setMenuBar(MainMenu);
  mmiFile = MainMenu->addMenu(QStringLiteral("File"));
  // Descriptions and patterns alternate, separated by '|'. Ask_File depends on that pairing when
  // it builds the dialog's filter list.
  const std::string tab_filter = "OVTab Files (*.tab)|*.tab|Text Files (*.txt)|*.txt|All Files (*.*)|*.*";
  const std::string key_filter = "Tallyra Keyword File (*.key)|*.key|Text Files (*.txt)|*.txt|All Files (*.*)|*.*";
  // The menu handlers read frmDbFkBob when an item is chosen, so they may be connected here
  // although the frame is created further down.
  connect(mmiFile->addAction(QStringLiteral("Import from Another Project...")), &QAction::triggered, this, [this] {
    std::string folder = DNA ? DNA->User_Root_Folder : std::string();
    if (Browse_For_Folder("Select a project to import from", true, folder)) ImportFromProject(folder);
  });
  connect(mmiFile->addAction(QStringLiteral("Import from a Text File...")), &QAction::triggered, this,
          [this, tab_filter] {
            Ask_File(false, "Choose a OV Tab file of " + GetNameCaption() + "s", tab_filter, "tab",
                     frmDbFkBob->fkTableName + ".tab", [this](const std::string& f) { ImportTabFile(f); });
          });
  mmiImportTallyra = mmiFile->addAction(QStringLiteral("Import from Tallyra Keys..."));
  connect(mmiImportTallyra, &QAction::triggered, this, [this, key_filter] {
    // Key files are suggested under the type table's own name, while tab files take the name of
    // the data table that uses it.
    Ask_File(false, "Choose a Tallyra Key Word file of " + GetNameCaption() + "s", key_filter, "key",
             frmDbFkBob->TableName() + ".key", [this](const std::string& f) { ImportTallyraKeys(f); });
  });
  mmiFile->addSeparator();
  connect(mmiFile->addAction(QStringLiteral("Export to an ASCII File...")), &QAction::triggered, this,
          [this, tab_filter] {
            Ask_File(true, "Choose a OV Tab filename for " + GetNameCaption() + "s", tab_filter, "tab",
                     frmDbFkBob->fkTableName + ".tab", [this](const std::string& f) { ExportTabFile(f); });
          });
  mmiExportTallyra = mmiFile->addAction(QStringLiteral("Export to Tallyra Keys..."));
  connect(mmiExportTallyra, &QAction::triggered, this, [this, key_filter] {
    Ask_File(true, "Choose a Tallyra Key Word filename for " + GetNameCaption() + "s", key_filter, "key",
             frmDbFkBob->TableName() + ".key", [this](const std::string& f) { ExportTallyraKeys(f); });
  });
  mmiExportToUtilitiesDatasheet = mmiFile->addAction(QStringLiteral("Export to Utilities Datasheet..."));
  connect(mmiExportToUtilitiesDatasheet, &QAction::triggered, this, [this] { mmiExportToUtilitiesDatasheetClick(); });
  mmiFile->addSeparator();
  // Ok rather than Yes, so closing from the menu doesn't count as picking a row.
  connect(mmiFile->addAction(QStringLiteral("Close")), &QAction::triggered, this, [this] { done(Ok); });

  mmiEdit = MainMenu->addMenu(QStringLiteral("Edit"));
  mmiChangeCaseOfNameTo = mmiEdit->addMenu(QStringLiteral("Change case of Names to"));
  connect(mmiChangeCaseOfNameTo->addAction(QStringLiteral("Proper Case")), &QAction::triggered, this,
          [this] { mmiPCaseClick(); });
  connect(mmiChangeCaseOfNameTo->addAction(QStringLiteral("Upper Case")), &QAction::triggered, this,
          [this] { mmiUCaseClick(); });
  connect(mmiChangeCaseOfNameTo->addAction(QStringLiteral("Lower Case")), &QAction::triggered, this,
          [this] { mmiLCaseClick(); });

  frmDbFkBob = new TdbFkBob(this);
  layout->addWidget(frmDbFkBob);
  // Drops all connections of the grid's double-click signal, including any the frame made for
  // itself. Otherwise a double click could open a cell's editor and close the dialog at once.
  disconnect(frmDbFkBob->Grid, &QTableView::doubleClicked, nullptr, nullptr);
  connect(frmDbFkBob->Grid, &QTableView::doubleClicked, this, [this] { frmDbFkBobGridDblClick(); });
  connect(frmDbFkBob->Grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int column) { frmDbFkBobGridTitleClick(column); });

  auto* bottom = new QHBoxLayout;
  bottom->setContentsMargins(6, 6, 6, 6);
  bottom->addStretch();
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  auto* help = new QPushButton(QStringLiteral("Help"), this);
  bottom->addWidget(ok);
  bottom->addWidget(help);
  layout->addLayout(bottom);
  connect(ok, &QPushButton::clicked, this, [this] { done(Ok); });
  connect(help, &QPushButton::clicked, this, [] { Show_Help_Topic("type_tables.htm#type_tables"); });

  resize(GetVarInt("SYS", "FK_EDIT_WIDTH", 485), GetVarInt("SYS", "FK_EDIT_HEIGHT", 432));
  // -1 stands for no stored position. The window is moved only when both values are zero or more;
  // otherwise its placement is left to the system.
  const int left = GetVarInt("SYS", "FK_EDIT_LEFT", -1);
  const int top = GetVarInt("SYS", "FK_EDIT_TOP", -1);
  if (left >= 0 && top >= 0) move(left, top);
  // Create_Fk_Editor replaces this with whether a name was passed in.
  CloseOnDblClick = true;
}

// An exception must not leave a destructor, so one raised while the query is restored is only
// logged. FormDestroy needs both frame and query, so it runs first.
TdlgFkEditor::~TdlgFkEditor() {
  try {
    FormDestroy();
  } catch (const std::exception& error) {
    Zardoz_Log_Line(std::string("Closing the type-table editor: ") + error.what());
  }
  // The frame lets go of the query before the query it may own is freed.
  delete frmDbFkBob;
  frmDbFkBob = nullptr;
}

void TdlgFkEditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog gets a show event each time it reappears. Without this test the extra menu items
  // would be added again.
  if (fShown) return;
  fShown = true;
  FormShow();
}

void TdlgFkEditor::FormShow() {
  TDictDataSet* data = frmDbFkBob->DataSet();
  if (!data) return;
  // Kept before any sort can rewrite the query; FormDestroy restores this text.
  if (fOriginalSQL.empty()) fOriginalSQL = data->SQL();
  // Finds the largest GValue, which Transfer later hands on as a lower bound. Values 3, 12 and 7
  // give 12; an empty table gives 1.
  fMaxGValue = 1;
  if (data->FindField("GValue") && data->Active()) {
    const int current = data->RecNo();
    for (data->First(); !data->Eof(); data->Next())
      fMaxGValue = std::max(fMaxGValue, data->FieldByName("GValue").AsFloat());
    // The scan moved the cursor to the end, so it is put back. RecNo counts from 1 and grid rows
    // from 0: record 5 is row 4.
    frmDbFkBob->Model().Move_To(current - 1);
  }
  if (data->FindField("ShowInLegend")) {
    mmiExportToUtilitiesDatasheet->setVisible(fTrackType == lttLith || fTrackType == lttStrat);
    Add_Kind_Items();
  }
  // Done at first show, because the Name column's title is known only once the frame has its query
  // and columns.
  mmiChangeCaseOfNameTo->setTitle(QString::fromStdString("Change " + GetNameCaption() + "'s case to"));
}

// Adds the Edit menu items that suit the track kind. In at_end the position decides the action:
// the first text is connected to Renumber and a second one to Re_Color, so the order in these
// lists matters.
void TdlgFkEditor::Add_Kind_Items() {
  std::string legend_name;
  std::vector<std::string> at_end;
  switch (fTrackType) {
    case lttAquifer: legend_name = "Aquifer"; at_end = {"Renumber Aquifer's Order "}; break;
    case lttBitmap:
      at_end = {"Renumber Bitmap's Order "};
      mmiImportTallyra->setVisible(false);
      mmiExportTallyra->setVisible(false);
      break;
    case lttLith:
      legend_name = "Lithology";
      at_end = {"Renumber Lithology G-Values ", "Set Pattern Background to Random Color "};
      Add_Density_Menu("LITH_TABLE");
      break;
    case lttStrat:
      legend_name = "Stratigraphy";
      at_end = {"Renumber Stratigraphy Order ", "Set Pattern Background to Random Color "};
      Add_Density_Menu("STRAT_TABLE");
      break;
    case lttWellConst:
      legend_name = "Well Construction Materials";
      at_end = {"Renumber Material Order "};
      break;
    // Other kinds get no extra items.
    default: return;
  }
  if (!legend_name.empty()) {
    // The new items go before the item that was first, giving "Turn on", "Turn off", a separator
    // and then the old items. With a null position Qt appends them instead.
    QAction* first = mmiEdit->actions().isEmpty() ? nullptr : mmiEdit->actions().first();
    auto* on = new QAction(QString::fromStdString("Turn on all " + legend_name), mmiEdit);
    auto* off = new QAction(QString::fromStdString("Turn off unused " + legend_name), mmiEdit);
    mmiEdit->insertAction(first, on);
    mmiEdit->insertAction(first, off);
    mmiEdit->insertSeparator(first);
    connect(on, &QAction::triggered, this, [this] { TurnOnAllClick(); });
    connect(off, &QAction::triggered, this, [this] { TurnOffUnusedClick(); });
  }
  for (size_t i = 0; i < at_end.size(); ++i) {
    QAction* item = mmiEdit->addAction(QString::fromStdString(at_end[i]));
    if (i == 0)
      connect(item, &QAction::triggered, this, [this] { Renumber(); });
    else
      connect(item, &QAction::triggered, this, [this] { Re_Color(); });
  }
}

void TdlgFkEditor::Add_Density_Menu(const std::string& section) {
  const std::string unit = GetVarString(section, "DENSITY_UNITS", "Undefined");
  mmiDensity = MainMenu->addMenu(QString::fromStdString("Density Units: " + unit));
  // An action group is exclusive by default, so choosing one unit unchecks the one before.
  fDensityGroup = new QActionGroup(mmiDensity);
  for (const char* caption : Density_Items) {
    QAction* item = mmiDensity->addAction(QString::fromUtf8(caption));
    item->setCheckable(true);
    // A stored text that equals none of the captions leaves no item checked, and
    // DensityUnitsCaption then answers "Undefined".
    item->setChecked(unit == caption);
    fDensityGroup->addAction(item);
  }
  connect(fDensityGroup, &QActionGroup::triggered, this, [this](QAction* item) { DensityUnitsClick(item); });
}

// Only the menu changes here; the choice is stored by FormClose.
void TdlgFkEditor::DensityUnitsClick(QAction* item) {
  item->setChecked(true);
  if (mmiDensity) mmiDensity->setTitle(QStringLiteral("Density Units: ") + item->text());
}

// The group exists only for the lithology and stratigraphy kinds, so the other kinds get
// "Undefined".
std::string TdlgFkEditor::DensityUnitsCaption() const {
  if (fDensityGroup && fDensityGroup->checkedAction()) return Without_Hotkey(fDensityGroup->checkedAction()->text());
  return "Undefined";
}

// Compares without regard to case, so "gvalue" finds the column of "GValue". A field with no
// column is returned under its own name, so callers get a usable caption either way.
std::string TdlgFkEditor::Column_Title(const std::string& field_name) const {
  for (const TDbGridColumn& column : frmDbFkBob->Model().Columns()) {
    std::string a = column.FieldName, b = field_name;
    std::transform(a.begin(), a.end(), a.begin(), ::tolower);
    std::transform(b.begin(), b.end(), b.begin(), ::tolower);
    if (a == b) return column.Title;
  }
  return field_name;
}

std::string TdlgFkEditor::GetNameCaption() const { return Column_Title("Name"); }

// ---------------------------------------------------------------- bulk edits

void TdlgFkEditor::Bulk(const std::function<void(TDbQuery&)>& change) {
  // Runs one change on the query for the Edit menu. An EZardozAbort ends it quietly and other
  // errors are shown. The model reloads in each case, because a change that failed halfway may
  // already have altered rows.
  TDictDataSet* data = frmDbFkBob->DataSet();
  if (!data) return;
  try {
    change(*data);
  } catch (const EZardozAbort&) {
  } catch (const std::exception& error) {
    ShowError("Error", error.what());
  }
  frmDbFkBob->Model().Reload();
}

void TdlgFkEditor::mmiPCaseClick() { Bulk([](TDbQuery& d) { Fk_Change_Case(d, TFkCase::Proper); }); }
void TdlgFkEditor::mmiUCaseClick() { Bulk([](TDbQuery& d) { Fk_Change_Case(d, TFkCase::Upper); }); }
void TdlgFkEditor::mmiLCaseClick() { Bulk([](TDbQuery& d) { Fk_Change_Case(d, TFkCase::Lower); }); }

void TdlgFkEditor::Renumber() {
  Bulk([this](TDbQuery& d) {
    // Closing the query below would lose an edit still in progress.
    if (Editing_fk_editor(d)) d.Post();
    const auto& columns = frmDbFkBob->Model().Columns();
    // When the grid has a GValue column, the query is sorted on it before the numbers are given
    // out, whatever column the user had sorted by. Without one, the present order stays.
    for (size_t i = 0; i < columns.size(); ++i)
      if (QString::fromStdString(columns[i].FieldName).compare(QStringLiteral("GValue"), Qt::CaseInsensitive) == 0) {
        d.Close();
        d.SetSQL(Fk_Sorted_SQL(d.SQL(), columns[i].FieldName));
        break;
      }
    d.Close();
    d.Open();
    Fk_Renumber(d);
    // Reopened so that the rows are read again with their new numbers.
    d.Close();
    d.Open();
  });
}

void TdlgFkEditor::Re_Color() {
  Bulk([](TDbQuery& d) {
    // A function is passed rather than a colour, so each call gives a fresh random colour,
    // lightened for use as a background.
    Fk_Recolor(d, [] { return Lighten_Color(Random_Color()); });
    d.Close();
    d.Open();
  });
}

void TdlgFkEditor::TurnOnAllClick() {
  // False turns on every type. TurnOffUnusedClick passes true, and the data table and key name are
  // there to find the types in use.
  Bulk([this](TDbQuery& d) { Fk_Set_Legend(d, false, frmDbFkBob->fkTableName, frmDbFkBob->KeyField()); });
}

void TdlgFkEditor::TurnOffUnusedClick() {
  Bulk([this](TDbQuery& d) { Fk_Set_Legend(d, true, frmDbFkBob->fkTableName, frmDbFkBob->KeyField()); });
}

// ---------------------------------------------------------------- grid

void TdlgFkEditor::frmDbFkBobGridDblClick() {
  TEditField* field = frmDbFkBob->SelectedField();
  static const char* const typed[] = {"TColorField",      "TSymbolField",   "TPatternField", "TBitmapFileField",
                                      "TDateTimeField",   "TBooleanField"};
  // Lookup fields and the classes listed above have an editor of their own, so a double click goes
  // to the frame. On another cell, or with no field selected, it picks the row and closes,
  // provided CloseOnDblClick is set.
  bool own = field && field->FieldKind == TEditFieldKind::fkLookup;
  for (const char* name : typed)
    if (field && std::string(field->ClassName()) == name) own = true;
  if (own)
    frmDbFkBob->GridDblClick();
  else if (CloseOnDblClick)
    done(Yes);
}

// Sorts by the clicked column. The header index is used directly on the model's column list, so
// both must keep the same order; an index outside it is ignored.
void TdlgFkEditor::frmDbFkBobGridTitleClick(int column) {
  TDictDataSet* data = frmDbFkBob->DataSet();
  const auto& columns = frmDbFkBob->Model().Columns();
  if (!data || column < 0 || column >= static_cast<int>(columns.size())) return;
  try {
    // Posted before the close below, which would drop the edit.
    if (Editing_fk_editor(*data)) data->Post();
    const std::string sql = Fk_Sorted_SQL(data->SQL(), columns[column].FieldName);
    data->Close();
    data->SetSQL(sql);
    data->Open();
  } catch (const std::exception& error) {
    ShowError("Error", error.what());
  }
  // Also reached after an error, so the grid shows the query's actual state.
  frmDbFkBob->Model().Reload();
}

// Read from the SQL itself instead of a separate field, so it stays right whichever method did the
// sorting. Empty without a query.
std::string TdlgFkEditor::GetSortField() const {
  return frmDbFkBob->DataSet() ? Fk_Sort_Field(frmDbFkBob->DataSet()->SQL()) : std::string();
}

// Created at the first pattern question and then used again. The editor is its parent, so Qt frees
// it.
TfrmChoosePattern& TdlgFkEditor::ChoosePattern() {
  if (!fChoosePattern) fChoosePattern = new TfrmChoosePattern(this);
  return *fChoosePattern;
}

// Frame for each import and export: supplies the pattern question, shows the wait cursor and
// refreshes the grid. Errors are passed on to the caller after cleaning up.
void TdlgFkEditor::Transfer(const std::function<void(TTypeTableTransfer&)>& work) {
  TDictDataSet* data = frmDbFkBob->DataSet();
  if (!data) return;
  const std::string caption = Column_Title("Name");
  TTypeTableTransfer transfer(*data, [this, caption](const std::string& question, const pattern_rec& stored,
                                                     const pattern_rec& imported) {
    TfrmChoosePattern& dialog = ChoosePattern();
    // The dialog is shared between questions, so the tick from the last one has to be cleared.
    dialog.cbForAll->setChecked(false);
    dialog.setWindowTitle(QString::fromStdString(question));
    dialog.SetKeywordName(caption);
    dialog.ShowPattern(stored, 1);
    dialog.ShowPattern(imported, 2);
    TPatternChoice choice;
    // Any other way of leaving the dialog, including closing it, keeps the stored pattern.
    choice.Keep = dialog.exec() != TfrmChoosePattern::UseImported;
    choice.For_All = dialog.cbForAll->isChecked();
    return choice;
  });
  // The higher value wins: 10 in the transfer and 12 found at first show give 12.
  transfer.MaxGValue = std::max(transfer.MaxGValue, fMaxGValue);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    work(transfer);
  } catch (...) {
    // The override cursor would otherwise stay on for the whole program. The refresh shows rows
    // already written before the failure.
    QApplication::restoreOverrideCursor();
    frmDbFkBob->RefreshDataset();
    throw;
  }
  QApplication::restoreOverrideCursor();
  // Kept so that a second import in the same session starts from the numbers reached by this one.
  fMaxGValue = transfer.MaxGValue;
  frmDbFkBob->RefreshDataset();
}

void TdlgFkEditor::Ask_File(bool save, const std::string& title, const std::string& filter,
                            const std::string& extension, const std::string& name,
                            const std::function<void(const std::string&)>& work) {
  QString qt_filter = QString::fromStdString(filter);
  // "Description|patterns|..." as the dialog's "Description (patterns);;..." list.
  const QStringList parts = qt_filter.split('|');
  QStringList filters;
  // The descriptions already contain their patterns in brackets, so only every second part is
  // taken. Six parts give the three filters at 0, 2 and 4; a last part without a partner is
  // ignored.
  for (int i = 0; i + 1 < parts.size(); i += 2) filters << parts[i];
  QFileDialog dialog(this, QString::fromStdString(title), QString::fromStdString(Current_Project_Folder()));
  dialog.setNameFilters(filters);
  // Added by the dialog when the user types a name without an extension.
  dialog.setDefaultSuffix(QString::fromStdString(extension));
  dialog.selectFile(QString::fromStdString(name));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  if (save)
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
  else
    dialog.setFileMode(QFileDialog::ExistingFile);
  // On cancel the work isn't called at all.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  work(dialog.selectedFiles().front().toStdString());
}

void TdlgFkEditor::ImportFromProject(const std::string& Folder) {
  // The same table name is used to find the types in the other project.
  Transfer([&](TTypeTableTransfer& t) { t.ImportFromProject(Folder, frmDbFkBob->TableName()); });
}
void TdlgFkEditor::ImportTabFile(const std::string& FileName) {
  Transfer([&](TTypeTableTransfer& t) { t.ImportTabFile(FileName); });
}
void TdlgFkEditor::ImportTallyraKeys(const std::string& FileName) {
  Transfer([&](TTypeTableTransfer& t) { t.ImportTallyraKeys(FileName); });
}
// Exports also go through Transfer, so they get the same wait cursor, pattern question and refresh
// as imports.
void TdlgFkEditor::ExportTabFile(const std::string& FileName) {
  Transfer([&](TTypeTableTransfer& t) { t.ExportTabFile(FileName); });
}
void TdlgFkEditor::ExportTallyraKeys(const std::string& FileName) {
  Transfer([&](TTypeTableTransfer& t) { t.ExportTallyraKeys(FileName); });
}

void TdlgFkEditor::mmiExportToUtilitiesDatasheetClick() {
  TDictDataSet* data = frmDbFkBob->DataSet();
  if (!data) return;
  // Only the function's presence is tested here. It may still return no sheet, which ends the
  // export silently below.
  if (!Utilities_Sheet()) {
    ShowError("Error", "The Utilities datasheet of the main window is not available yet.");
    return;
  }
  // The lookup is limited to density units, so the menu text can't be matched to a unit of another
  // kind.
  const TOV_Units unit = Units_From_Name_In_Set(
      Make_Unit_Set({Units_Undefined, Density_Grams_Per_Cubic_Centimeter, Density_Kilograms_Per_Cubic_Meter,
                     Density_Long_Tons_Per_Cubic_Yard, Density_Pounds_Per_Cubic_Foot, Density_Pounds_Per_Cubic_Yard,
                     Density_Short_Tons_Per_Cubic_Yard, Density_Tonnes_Per_Cubic_Meter}),
      DensityUnitsCaption());
  TSuperGrid* sheet = Utilities_Sheet()();
  if (!sheet) return;
  // Posted so that the exported rows include the cell being edited.
  if (Editing_fk_editor(*data)) data->Post();
  sheet->Define_Column(2, Column_Title("Name"), ctText, Units_Undefined, 60);
  sheet->Define_Column(3, Column_Title("Density"), ctDensity, unit, 60);
  sheet->Define_Column(4, Column_Title("GValue"));
  sheet->Define_Column(5, "Pattern", ctPattern, Units_Undefined, 60);
  sheet->Define_Column(6, Column_Title("FillPercent"));
  // Ten records give a row count of 13, and the loop below fills rows 2 to 11.
  sheet->Set_RowCount(data->RecordCount() + 3);
  const int current = data->RecNo();
  std::int32_t row = 2;  // the main sheet has a units row
  auto text = [data](const char* field) { return data->FieldByName(field).AsString(); };
  for (data->First(); !data->Eof(); data->Next(), ++row) {
    // A type hidden from the legend is exported with its row switched off.
    sheet->Set_Row(row, data->FieldByName("ShowInLegend").AsBoolean());
    sheet->Add(2, row, text("Name"));
    sheet->Add(3, row, text("Density"));
    sheet->Add(4, row, text("GValue"));
    // The pattern cell holds five values joined by '/': type, size, background, foreground and
    // thickness, for example 4/2/255/0/1. The order is part of the cell's format.
    sheet->Add(5, row,
               text("PatternTypeId") + "/" + text("PatternSize") + "/" + text("Background") + "/" +
                   text("Foreground") + "/" + text("PatternThick"));
    sheet->Add(6, row, text("FillPercent"));
  }
  // Puts the cursor back on the row the user was on before the loop.
  frmDbFkBob->Model().Move_To(current - 1);
  sheet->Optimize();
}

// ---------------------------------------------------------------- closing

bool TdlgFkEditor::FormCloseQuery() {
  // Answers whether the dialog may close. The pending edit is posted first because the duplicate
  // check asks the database, which doesn't know unposted values. Errors other than an abort go up
  // to done.
  TDictDataSet* data = frmDbFkBob->DataSet();
  if (!data) return true;
  if (Editing_fk_editor(*data)) {
    try {
      data->Post();
    } catch (const EZardozAbort&) {
      // A new row left empty was dropped by the before-post handler.
      if (Editing_fk_editor(*data)) data->Cancel();
    }
  }
  if (!data->FindField("GValue") || !Fk_Has_Duplicate_GValues(data->Connection(), frmDbFkBob->TableName()))
    return true;
  const std::string g = Column_Title("GValue");
  const std::string p = Fk_Plural(GetNameCaption());
  TMessageRequest question;
  question.kind = TMessageKind::Warning;
  question.title = "Duplicate " + g + " values";
  question.text = "There are " + p + " with duplicate values for " + g +
                  ".  Do you want to fix this now?\r\n(Hint: There is a renumber option on the edit menu.)";
  question.yes_no = true;
  question.default_answer = TMessageAnswer::Yes;
  // Yes means the user wants to fix the duplicates now, so the dialog stays open; any other answer
  // lets it close.
  return Show_Message_Request(question) != TMessageAnswer::Yes;
}

// Only these two kinds have a density menu; the others would overwrite a setting with "Undefined".
void TdlgFkEditor::FormClose() {
  if (fTrackType == lttStrat) SetVarString("STRAT_TABLE", "DENSITY_UNITS", DensityUnitsCaption());
  if (fTrackType == lttLith) SetVarString("LITH_TABLE", "DENSITY_UNITS", DensityUnitsCaption());
}

// OK, Close, a double-click pick, Escape and the window's close button all end here, so the checks
// can't be bypassed by one of them.
void TdlgFkEditor::done(int result) {
  // Stays true when the check throws: the error is shown and the dialog closes, so a failing
  // database can't hold the user in it.
  bool may_close = true;
  try {
    may_close = FormCloseQuery();
  } catch (const std::exception& error) {
    ShowError("Error", error.what());
  }
  if (!may_close) return;
  // The name a picker returns is the row the user confirmed on; the grid
  // may move the dataset while the window closes.
  TDictDataSet* data = frmDbFkBob->DataSet();
  if (result == Yes && data && data->Active() && !data->IsEmpty()) PickedName = data->FieldByName("Name").AsString();
  FormClose();
  QDialog::done(result);
}

// Puts the query back to the SQL it had at first show and refreshes the shared code query of this
// table, so that other users of it see the edits. An editor never shown has no saved SQL and skips
// this.
void TdlgFkEditor::FormDestroy() {
  TDictDataSet* data = frmDbFkBob->DataSet();
  if (data && !fOriginalSQL.empty()) {
    data->Close();
    data->SetSQL(fOriginalSQL);
    data->Open();
    if (dm) {
      dm->fkAfterOpen(*data);
      dm->RefreshCodeDataset("qryFk" + frmDbFkBob->TableName());
    }
  }
  // Size and position are saved even without a query.
  SetVarInt("SYS", "FK_EDIT_WIDTH", width());
  SetVarInt("SYS", "FK_EDIT_HEIGHT", height());
  SetVarInt("SYS", "FK_EDIT_LEFT", x());
  SetVarInt("SYS", "FK_EDIT_TOP", y());
  frmDbFkBob->SaveTabSettings();
}

// ================================================================ entry points

std::unique_ptr<TdlgFkEditor> Create_Fk_Editor(TLayerTrackType kind, const std::string& Name, bool AllowDeletes) {
  // Builds an editor ready to show. The order matters: handlers before the query opens, table
  // names before SetDataSet, and AllowDeletes after it. The caller owns the result.
  if (!dm || !dmDict) throw EOvError("The project database is not open.");
  const TFkTableNames names = Fk_Table_Names(kind);
  auto editor = std::make_unique<TdlgFkEditor>(nullptr);
  // The editor owns this query; the frame only points to it.
  editor->fOwnedQuery = dmDict->CreateDataSet(names.TableName, dm->ADOConnection1,
                                              [](TDbQuery& data) { dm->SetDefaults(data); });
  dmDict->CreatePersistentFields(names.TableName, *editor->fOwnedQuery);
  TDictDataSet& query = *editor->fOwnedQuery;
  // Set before SetDataSet opens the query, so the first opening already runs the handler.
  query.OnOpened = [](TDictDataSet& data) { dm->fkAfterOpen(data); };
  query.BeforePost = [](TDbQuery& data) { dm->qFkBeforePost(data); };
  editor->fTrackType = kind;
  // SetDataSet throws when the table name is still empty.
  editor->frmDbFkBob->SetTableName(names.TableName);
  editor->frmDbFkBob->fkTableName = names.fkTableName;
  editor->frmDbFkBob->SetDataSet(&query);
  // The type tables have no tab sheet of their own: the caption is the
  // table's description, colour and help come from the data table's sheet.
  dmDict->PositionCdTable(names.TableName);
  editor->setWindowTitle(QString::fromStdString(dmDict->cdTable.FieldByName("ShortDesc").AsString()));
  // When the data table's tab sheet can't be found, the grid keeps the colour set in the frame's
  // constructor.
  try {
    dmDict->PositionCdTabSheet(names.fkTableName);
    editor->frmDbFkBob->SetGridColor(static_cast<int>(dmDict->cdTabSheet.FieldByName("Background").AsInteger()));
  } catch (const EDbError&) {
  }
  // SetDataSet has just set this to true, so the caller's choice must come after it.
  editor->frmDbFkBob->AllowDeletes = AllowDeletes;
  // A name passed in means the dialog serves as a picker, where a double click on a plain cell
  // chooses the row.
  editor->CloseOnDblClick = !Name.empty();
  // Starts on the named type. When it isn't found, the current row is left as it is.
  if (!Name.empty() && query.Locate("Name", {TDbValue::Text(Name)}, {true, false}))
    editor->frmDbFkBob->SetCurrentRow(query.RecNo() - 1);
  return editor;
}

// Name is both the starting row and the result. It changes only when a row was picked; after OK or
// cancel the caller keeps its old value. An empty name turns picking off.
void Show_Fk_Editor_And_Pick(TLayerTrackType kind, std::string& Name, bool AllowDeletes) {
  std::unique_ptr<TdlgFkEditor> editor = Create_Fk_Editor(kind, Name, AllowDeletes);
  if (editor->exec() == TdlgFkEditor::Yes && editor->CloseOnDblClick)
    Name = editor->PickedName;
}

void Show_Fk_Editor(TLayerTrackType kind, bool AllowDeletes) {
  // The empty name opens the editor for maintenance only, so a double click on a plain cell
  // doesn't close it.
  std::string Name;
  Show_Fk_Editor_And_Pick(kind, Name, AllowDeletes);
}
