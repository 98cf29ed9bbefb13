/*
 * Lets the user map the columns of a text or Excel file to boreholes, depths, tracks or
 * formations, and returns the choices as TAssayImportSettings. SetFile opens a reader,
 * Read_Columns makes one grid row per column and assigns those whose titles name a target. A
 * target is held either by the grid or by the list of available fields: Add, Remove and the drag
 * actions move it between them, and Fill_Available works the list out anew from the grid. The
 * dialog closes with OK only when the required targets have a column, and Settings then reads the
 * widgets.
 */
#include "import_export/dispatch/ui/assay_import_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "commands/option_node_dialogs.h"
#include "core/date_time.h"
#include "core/message_boxes.h"
#include "core/project_file_names.h"
#include "core/text_utilities.h"
#include "core/ui/help_window.h"
#include "core/ui/mapping_drag_drop.h"
#include "core/zardoz.h"
#include "coords/units.h"
#include "database/dm.h"
#include "options/ascii_codes.h"
#include "core/db/db_query.h"
#include "platform/text_lines.h"

namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }
std::string st(const QString& text) { return text.toStdString(); }

// Pairs the database table that lists an import type's names with the caption used in the window
// title.
struct TTypeTable {
  const char* Table;
  const char* Caption;
};

const TTypeTable& type_table(TAssayImportType type) {
  // Indexed by the numeric value of the import type, so the order must follow the enum. The tables
  // in type_table_prefix and Help_Topic depend on the same order.
  static const TTypeTable tables[] = {{"PointType", "P-Data"},     {"IntervalType", "I-Data"},
                                      {"TmIntervalType", "T-Data"}, {"ITextType", "I-Text"},
                                      {"PTextType", "P-Text"},     {"StratType", "Stratigraphy Tops"}};
  return tables[static_cast<int>(type)];
}

// The targets that accept() insists on. "Borehole" must stay first, because the one-borehole box
// removes the first entry.
std::vector<std::string> fixed_targets(TAssayImportType type) {
  switch (type) {
    case aitPoint:
    case aitPText: return {"Borehole", "Depth"};
    case aitInterval:
    case aitIText: return {"Borehole", "Depth 1", "Depth 2"};
    case aitTime: return {"Borehole", "Depth 1", "Depth 2", "Sample Date"};
    default: return {"Borehole"};
  }
}

// Column titles that name a fixed target.
std::string synonym_target(const std::string& title) {
  // Left is the title as a file writes it, right the target as the list shows it. Read_Columns
  // tries these only after a direct match has failed: "Depth1" is no target, but leads to "Depth
  // 1".
  static const char* const synonyms[][2] = {
      {"Bore", "Borehole"}, {"Depth", "Depth"}, {"Depth1", "Depth 1"}, {"Depth2", "Depth 2"}, {"SampleDate", "Sample Date"}};
  for (const auto& pair : synonyms)
    if (Texts_Equal(title, pair[0], false)) return pair[1];
  return {};
}

// A target as the column map's names write it.
std::string map_name(const std::string& target) {
  // Only the fixed targets are renamed; track names and entries such as "Top:Clay" pass through
  // unchanged. "Sample Date" becomes "Date" here, although the column title that leads to it is
  // "SampleDate".
  if (target == "Borehole") return "Bore";
  if (target == "Depth 1") return "Depth1";
  if (target == "Depth 2") return "Depth2";
  if (target == "Sample Date") return "Date";
  return target;
}

// The track kind of the type table the "&Type Table" button edits.
TDataTrackType track_kind(TAssayImportType type) {
  // Stratigraphy has no track kind, and Edit_Type_Table branches off for it before calling this.
  switch (type) {
    case aitPoint: return dttPData;
    case aitInterval: return dttIData;
    case aitTime: return dttTData;
    case aitIText: return dttIText;
    case aitPText: return dttPText;
    default: return dttUnknown;
  }
}

const char* type_table_prefix(TAssayImportType type) {
  static const char* const prefixes[] = {"P-Data ", "I-Data ", "T-Data ", "I-Text ", "P-Text ", "Strat "};
  return prefixes[static_cast<int>(type)];
}

}  // namespace

// Builds the widgets from the settings, connects them, and opens the last file at the end, when
// the widgets that SetFile and Read_Columns write to exist.
TfrmAssayImport::TfrmAssayImport(TAssayImportType type, TImportReaderType reader, const TAssayImportSettings& settings,
                                 QWidget* parent)
    : QDialog(parent), fType(type), fReaderType(reader), fSettings(settings), fFixed(fixed_targets(type)) {
  setWindowTitle(qt(std::string(type_table(type).Caption) +
                    (reader == irtExcel ? " Excel Import" : " Text Import")));
  resize(760, 560);
  auto* layout = new QVBoxLayout(this);
  auto* input = new QFormLayout;
  auto* file_row = new QHBoxLayout;
  edtFileName = new QLineEdit(qt(settings.FileName), this);
  auto* btnFile = new QPushButton(QStringLiteral("..."), this);
  file_row->addWidget(edtFileName, 1);
  file_row->addWidget(btnFile);
  input->addRow(QStringLiteral("Filename:"), file_row);
  cbWorksheet = new QComboBox(this);
  input->addRow(reader == irtExcel ? QStringLiteral("Worksheet:") : QStringLiteral("Input Block"), cbWorksheet);
  btnDelimiter = new QPushButton(this);
  // The button must exist before this call, which writes its caption. No reader is open yet, so
  // the delimiter is just kept for the one SetFile creates.
  Set_Reader_Delim(settings.ReaderDelim);
  if (reader == irtAscii) input->addRow(QString(), btnDelimiter);
  else btnDelimiter->hide();
  layout->addLayout(input);

  auto* options = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  cbxTitles = new QCheckBox(QStringLiteral("Data Contain Column Titles"), this);
  cbxTitles->setChecked(settings.hasColumnTitles);
  left->addWidget(cbxTitles);
  auto* borehole = new QGroupBox(QStringLiteral("Borehole Name"), this);
  auto* borehole_layout = new QVBoxLayout(borehole);
  cbBorehole = new QComboBox(borehole);
  cbxOneBorehole = new QCheckBox(QStringLiteral("Import for one Borehole"), borehole);
  cbxOneBorehole->setToolTip(QStringLiteral("All values for the same borehole, no borehole column specified."));
  borehole_layout->addWidget(cbBorehole);
  borehole_layout->addWidget(cbxOneBorehole);
  left->addWidget(borehole);
  auto* negative = gbNegative = new QGroupBox(QStringLiteral("Negative Data Values Behavior"), this);
  auto* negative_layout = new QHBoxLayout(negative);
  rbInclude = new QRadioButton(QStringLiteral("Include"), negative);
  rbDiscard = new QRadioButton(QStringLiteral("Discard"), negative);
  rbReplace = new QRadioButton(QStringLiteral("Replace"), negative);
  edtNewValue = new QDoubleSpinBox(negative);
  // Range and decimals come before the value, since a spin box clamps and rounds what it is given
  // to the limits it has at that moment.
  edtNewValue->setRange(-1e12, 1e12);
  edtNewValue->setDecimals(6);
  edtNewValue->setValue(settings.Negative.Replacement);
  for (QWidget* widget : {static_cast<QWidget*>(rbInclude), static_cast<QWidget*>(rbDiscard),
                          static_cast<QWidget*>(rbReplace)})
    negative_layout->addWidget(widget);
  negative_layout->addWidget(new QLabel(QStringLiteral("New Value:"), negative));
  negative_layout->addWidget(edtNewValue);
  (settings.Negative.Behavior == 1 ? rbDiscard : settings.Negative.Behavior == 2 ? rbReplace : rbInclude)->setChecked(true);
  left->addWidget(negative);
  // Stratigraphic tops and bases are no values that can be negative.
  if (type == aitStratTops) {
    negative->hide();
    // The group is hidden but Settings() still reads its buttons, so Include is forced and a
    // Discard or Replace from the incoming settings cannot pass through unseen.
    rbInclude->setChecked(true);
  }
  cbxAppend = new QCheckBox(QStringLiteral("Append to existing data"), this);
  cbxAppend->setToolTip(type == aitStratTops ? QStringLiteral("Append to formations without clearing existing data")
                                             : QStringLiteral("Append tracks without clearing existing data"));
  cbxAppend->setChecked(settings.Append);
  left->addWidget(cbxAppend);
  options->addLayout(left);
  auto* right = new QVBoxLayout;
  auto* multiplier = new QGroupBox(QStringLiteral("Depth Multiplier"), this);
  auto* multiplier_layout = new QHBoxLayout(multiplier);
  cbxMultiply = new QCheckBox(QStringLiteral("Multiply Depths by a Constant"), multiplier);
  cbxMultiply->setChecked(settings.useDepthMultiplier);
  edtMultiplier = new QDoubleSpinBox(multiplier);
  edtMultiplier->setRange(-1e6, 1e6);
  edtMultiplier->setDecimals(6);
  edtMultiplier->setValue(settings.DepthMultiplier);
  multiplier_layout->addWidget(cbxMultiply);
  multiplier_layout->addWidget(new QLabel(QStringLiteral("Depth Multiplier:"), multiplier));
  multiplier_layout->addWidget(edtMultiplier);
  right->addWidget(multiplier);
  gbDate = new QGroupBox(QStringLiteral("Default Date (if undefined)"), this);
  auto* date_layout = new QHBoxLayout(gbDate);
  dtpDefault = new QDateEdit(gbDate);
  dtpDefault->setCalendarPopup(true);
  {
    // A default date of 0 or less counts as not set, and today is proposed.
    const TDateTimeParts parts = Decode_Date_Time(settings.DefaultDate > 0 ? settings.DefaultDate : Date_Today());
    dtpDefault->setDate(QDate(parts.Year, parts.Month, parts.Day));
  }
  date_layout->addWidget(dtpDefault);
  gbDate->setVisible(type == aitTime);
  right->addWidget(gbDate);
  gbStrat = new QGroupBox(QStringLiteral("Stratigraphy"), this);
  auto* strat_layout = new QHBoxLayout(gbStrat);
  strat_layout->addWidget(new QLabel(QStringLiteral("Values represent:"), gbStrat));
  rbDepths = new QRadioButton(QStringLiteral("Depths"), gbStrat);
  rbElevations = new QRadioButton(QStringLiteral("Elevations"), gbStrat);
  (settings.StratAreElevations ? rbElevations : rbDepths)->setChecked(true);
  // Not taken from the settings nor returned in them: the box only changes the form of the targets
  // offered, "Clay" when checked and "Top:Clay" with "Base:Clay" when not. The choice therefore
  // reaches the import through the column map.
  cbxTopsAlone = new QCheckBox(QStringLiteral("Import Tops Alone"), gbStrat);
  cbxCalcBases = new QCheckBox(QStringLiteral("Calculate Bases"), gbStrat);
  cbxCalcBases->setChecked(settings.calcStratBases);
  for (QWidget* widget : {static_cast<QWidget*>(rbDepths), static_cast<QWidget*>(rbElevations),
                          static_cast<QWidget*>(cbxTopsAlone), static_cast<QWidget*>(cbxCalcBases)})
    strat_layout->addWidget(widget);
  gbStrat->setVisible(type == aitStratTops);
  right->addWidget(gbStrat);
  options->addLayout(right);
  layout->addLayout(options);

  auto* fields = new QHBoxLayout;
  vleTracks = new QTableWidget(0, 2, this);
  vleTracks->setHorizontalHeaderLabels(
      {QStringLiteral("Column"), type == aitStratTops ? QStringLiteral("Formations") : QStringLiteral("Tracks")});
  // Cells are not typed into, so a target can enter the grid only by a move that also takes it off
  // the available list.
  vleTracks->setEditTriggers(QAbstractItemView::NoEditTriggers);
  vleTracks->setSelectionBehavior(QAbstractItemView::SelectRows);
  vleTracks->setSelectionMode(QAbstractItemView::SingleSelection);
  vleTracks->horizontalHeader()->setStretchLastSection(true);
  fields->addWidget(vleTracks, 2);
  auto* buttons = new QVBoxLayout;
  btnTypeTable = new QPushButton(QStringLiteral("&Type Table"), this);
  btnTypeTable->setToolTip(qt("Edit the " + std::string(type_table_prefix(type)) + "Type Table"));
  buttons->addWidget(btnTypeTable);
  btnAdd = new QPushButton(QStringLiteral("&Add"), this);
  btnRemove = new QPushButton(QStringLiteral("&Remove"), this);
  btnClear = new QPushButton(QStringLiteral("&Clear"), this);
  buttons->addStretch();
  for (QPushButton* button : {btnAdd, btnRemove, btnClear}) buttons->addWidget(button);
  buttons->addStretch();
  fields->addLayout(buttons);
  auto* available = new QVBoxLayout;
  available->addWidget(new QLabel(QStringLiteral("Available Fields"), this));
  lbAvailable = new QListWidget(this);
  available->addWidget(lbAvailable);
  fields->addLayout(available, 1);
  layout->addLayout(fields, 1);
  auto* bottom = new QHBoxLayout;
  btnOK = new QPushButton(QStringLiteral("OK"), this);
  auto* btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnHelp = new QPushButton(QStringLiteral("Help"), this);
  bottom->addStretch();
  bottom->addWidget(btnOK);
  bottom->addWidget(btnCancel);
  bottom->addWidget(btnHelp);
  layout->addLayout(bottom);

  // Without a connection the list stays empty, and the one-borehole box then refuses to be
  // checked.
  if (dm && dm->Connected()) {
    TDbQuery names(dm->ADOConnection1);
    names.SetSQL("SELECT [BhId], [Name] FROM [Location] ORDER BY [Name]");
    for (names.Open(); !names.Eof(); names.Next()) cbBorehole->addItem(qt(names.Fields(1).AsString()));
  }
  // The combo is not editable, so a name that is missing from the project leaves the current
  // choice in place.
  cbBorehole->setCurrentText(qt(settings.Borehole));
  cbBorehole->setEnabled(false);

  connect(btnFile, &QPushButton::clicked, this, [this] {
    const QString filter = fReaderType == irtExcel
                               ? QStringLiteral("Excel Files (*.xls *.xlsx);;All Files (*.*)")
                               : QStringLiteral("Comma Separated Files (*.csv);;Tab Files (*.tab);;Text Files "
                                                "(*.txt);;All Files (*.*)");
    const QString file =
        QFileDialog::getOpenFileName(this, QStringLiteral("Open"), qt(Current_Project_Folder()), filter);
    if (file.isEmpty()) return;
    edtFileName->setText(file);
    SetFile(st(file));
  });
  // Only a name that changed opens its file again: leaving the edit (a
  // message box takes the focus) must not undo the columns' assignments.
  connect(edtFileName, &QLineEdit::editingFinished, this, [this] {
    if (st(edtFileName->text()) != fOpenFile) SetFile(st(edtFileName->text()));
  });
  connect(cbWorksheet, &QComboBox::activated, this, [this](int) { Read_Columns(); });
  connect(btnDelimiter, &QPushButton::clicked, this, [this] {
    const auto& pick = Option_Node_Dialogs().Pick_Ascii_Character;
    if (!pick) {
      Report_Dialog_Not_Available("The ASCII Character Codes table");
      return;
    }
    // The cast keeps characters above 127 positive; as a signed char they would reach the picker
    // as negative codes. The picker changes the code in place, and 0 or a value that does not fit
    // one byte is refused.
    int code = static_cast<unsigned char>(fDelim);
    if (!pick(code) || code <= 0 || code > 255) return;
    // The reader takes the new delimiter before the columns are read again. The reading resets the
    // assignments, since another delimiter can give other columns.
    Set_Reader_Delim(static_cast<char>(code));
    Read_Columns();
  });
  connect(btnTypeTable, &QPushButton::clicked, this, [this] { Edit_Type_Table(); });
  connect(cbxTitles, &QCheckBox::toggled, this, [this](bool) { Read_Columns(); });
  connect(cbxTopsAlone, &QCheckBox::toggled, this, [this](bool) {
    // Targets already in the grid have the other form, so they are dropped: a mapped "Top:Clay"
    // has no counterpart in a list that offers "Clay".
    Clear();
    Fill_Available();
  });
  connect(cbxOneBorehole, &QCheckBox::toggled, this, [this](bool one) {
    if (one && cbBorehole->count() == 0) {
      ShowError("Error", "There are no Boreholes in this project. You will not be able to use this importer.");
      // Clearing the box fires this handler a second time with one = false; that inner call
      // restores the targets and the list, so the outer one has nothing left to do.
      cbxOneBorehole->setChecked(false);
      return;
    }
    cbBorehole->setEnabled(one);
    // Starts from the full list each time, so clearing the box brings "Borehole" back and checking
    // it twice cannot erase a second entry.
    fFixed = fixed_targets(fType);
    if (one) {
      fFixed.erase(fFixed.begin());
      for (int row = 0; row < vleTracks->rowCount(); ++row)
        if (Row_Target(row) == "Borehole") vleTracks->item(row, 1)->setText(QString());
    }
    Fill_Available();
  });
  connect(btnAdd, &QPushButton::clicked, this, [this] {
    const QListWidgetItem* item = lbAvailable->currentItem();
    // With no field selected the text is empty and Add refuses it. The same message appears when
    // no grid row is current.
    if (!Add(item ? st(item->text()) : std::string())) ShowMessage("Select an available field.");
  });
  connect(btnRemove, &QPushButton::clicked, this, [this] { Remove(); });
  connect(vleTracks, &QTableWidget::cellDoubleClicked, this, [this] { Remove(); });
  connect(btnClear, &QPushButton::clicked, this, [this] { Clear(); });
  TMappingDragDrop::TActions actions;
  actions.Row_Mapped = [this](int row) { return !Row_Target(row).empty(); };
  actions.Move_Row = [this](int from, int to) {
    const std::string target = Row_Target(from);
    // The source is emptied before the destination is looked at. A row dropped on itself then
    // finds no previous target and simply gets its own back, instead of also adding it to the
    // available list.
    vleTracks->item(from, 1)->setText(QString());
    const std::string previous = Row_Target(to);
    if (!previous.empty()) lbAvailable->addItem(qt(previous));
    vleTracks->item(to, 1)->setText(qt(target));
  };
  actions.Map_Item = [this](const QString& target, int row) {
    // Add and Remove work on the current row, so the row under the mouse is made current first;
    // Unmap_Row does the same.
    vleTracks->setCurrentCell(row, 1);
    Add(st(target));
  };
  actions.Unmap_Row = [this](int row) {
    vleTracks->setCurrentCell(row, 1);
    Remove();
  };
  actions.Grid_Open = [this] { return vleTracks->rowCount() > 0; };
  DragDrop = new TMappingDragDrop(vleTracks, lbAvailable, std::move(actions), this);
  // The edits that only one choice uses are enabled with it.
  auto enable = [this] {
    edtMultiplier->setEnabled(cbxMultiply->isChecked());
    edtNewValue->setEnabled(rbReplace->isChecked());
  };
  connect(cbxMultiply, &QCheckBox::toggled, this, enable);
  connect(rbReplace, &QRadioButton::toggled, this, enable);
  // Called once by hand, because the signals fire only on later changes and the edits would start
  // out enabled.
  enable();
  connect(btnHelp, &QPushButton::clicked, this, [] { Show_Help_Topic("bm_import_assay.htm"); });
  // accept() is virtual, so this connection reaches the checks in TfrmAssayImport::accept and not
  // just the base class.
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // The last run's file is opened again when it is still there; a proposal
  // of a file that is gone is no error.
  std::error_code gone;
  if (!settings.FileName.empty() && std::filesystem::is_regular_file(settings.FileName, gone)) SetFile(settings.FileName);
  // Needed when no file was opened, so that the list shows the targets from the start.
  Fill_Available();
}

TfrmAssayImport::~TfrmAssayImport() = default;

// The names for the import type, read from the database at each call so that edits in the type
// table show up. Without a connection the result is empty and only the fixed targets are offered.
std::vector<std::string> TfrmAssayImport::Type_Names() const {
  std::vector<std::string> names;
  if (!dm || !dm->Connected()) return names;
  TDbQuery query(dm->ADOConnection1);
  query.SetSQL(std::string("SELECT [Name] FROM [") + type_table(fType).Table + "]" +
               (fType == aitStratTops ? " ORDER BY [GValue]" : ""));
  for (query.Open(); !query.Eof(); query.Next()) names.push_back(query.Fields(0).AsString());
  // Formations keep the order of GValue from the query. Other names are sorted without regard to
  // case: "ag" comes before "Au", where a plain comparison puts capitals first. The comparison
  // lowers its own copies, so the names keep their spelling.
  if (fType != aitStratTops)
    std::sort(names.begin(), names.end(), [](std::string a, std::string b) {
      for (char& c : a) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      for (char& c : b) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return a < b;
    });
  return names;
}

// A cell without an item counts as unassigned, so callers need no null test before comparing
// targets.
std::string TfrmAssayImport::Row_Target(int row) const {
  const QTableWidgetItem* item = vleTracks->item(row, 1);
  return item ? st(item->text()) : std::string();
}

// Rebuilds the list as the fixed targets plus the type names, less those a grid row already holds.
// It reads the grid, so it has to run after rows were reset or cleared, or their old targets would
// be missing from the list.
void TfrmAssayImport::Fill_Available() {
  std::vector<std::string> targets = fFixed;
  for (const std::string& name : Type_Names()) {
    if (fType == aitStratTops && !cbxTopsAlone->isChecked()) {
      targets.push_back("Top:" + name);
      targets.push_back("Base:" + name);
    } else {
      targets.push_back(name);
    }
  }
  lbAvailable->clear();
  for (const std::string& target : targets) {
    bool assigned = false;
    for (int row = 0; row < vleTracks->rowCount(); ++row) assigned = assigned || Row_Target(row) == target;
    if (!assigned) lbAvailable->addItem(qt(target));
  }
}

void TfrmAssayImport::SetFile(const std::string& file) {
  // Recorded before opening, even if that fails. Leaving the edit compares against this name, so a
  // file that failed is not tried again, with another error box, until the name changes.
  fOpenFile = file;
  fReader.reset();
  vleTracks->setRowCount(0);
  cbWorksheet->clear();
  if (Trim_Text(file).empty()) return;
  try {
    if (fReaderType == irtExcel) {
      fReader = std::make_unique<TExcelReader>();
    } else {
      auto reader = std::make_unique<TASCIIReader>();
      // A new reader starts with the delimiter and title setting shown in the form, both given to
      // it before the file name.
      reader->Delim = std::string(1, fDelim);
      fReader = std::move(reader);
    }
    fReader->Block().hasColTitles = cbxTitles->isChecked();
    fReader->Set_File_Name(file);
    fReader->GetAvailableBlocks();
    // A file that is delimited otherwise says so in its first data line.
    if (fReaderType == irtAscii) {
      std::string proposed = std::string(1, fDelim);
      // TestDelimiter may replace the text it is given. Its proposal is taken only if the current
      // delimiter failed and it is one different character: with a comma set and a tab proposed,
      // the form switches to the tab.
      if (!fReader->TestDelimiter(proposed) && proposed.size() == 1 && proposed[0] != fDelim)
        Set_Reader_Delim(proposed[0]);
    }
    for (const std::string& block : fReader->AvailableBlocks) cbWorksheet->addItem(qt(block));
    cbWorksheet->setVisible(!fReader->AvailableBlocks.empty());
    // Selects the sheet or block of the last run if this file has one of that name; otherwise the
    // first entry stays selected.
    if (!fSettings.WorksheetName.empty()) cbWorksheet->setCurrentText(qt(fSettings.WorksheetName));
  } catch (const std::exception& error) {
    // Without a reader, accept() refuses to close the form and Read_Columns leaves the grid empty,
    // so a half-opened file cannot be used.
    fReader.reset();
    ShowError("Error", error.what());
    return;
  }
  Read_Columns();
  Zardoz_Close();
}

// Makes the grid afresh from the reader's first block, which discards the assignments made so far.
// Changes of worksheet, delimiter and title box all come through here.
void TfrmAssayImport::Read_Columns() {
  vleTracks->setRowCount(0);
  if (!fReader) return;
  fReader->Block().hasColTitles = cbxTitles->isChecked();
  // The entry pairs the name "Data" with the chosen sheet, for example "Data=Sheet1", and must be
  // set before the blocks are walked.
  if (fReaderType == irtExcel) fReader->ExpectedBlocks = {"Data=" + st(cbWorksheet->currentText())};
  fReader->FirstBlock();
  if (!fReader->NextBlock()) {
    Fill_Available();
    return;
  }
  const TInputBlock& block = fReader->Block();
  // The larger of the two counts, so that neither an untitled column nor a title without data is
  // lost. Three titles over five columns give five rows, the last two named "Column  4" and
  // "Column  5".
  const int columns = std::max(static_cast<int>(block.ColTitles.size()), block.ColCount);
  vleTracks->setRowCount(columns);
  for (int c = 0; c < columns; ++c) {
    char fallback[32];
    std::snprintf(fallback, sizeof fallback, "Column %2d", c + 1);
    const std::string title =
        cbxTitles->isChecked() && c < static_cast<int>(block.ColTitles.size()) ? block.ColTitles[static_cast<std::size_t>(c)] : fallback;
    vleTracks->setItem(c, 0, new QTableWidgetItem(qt(title)));
    vleTracks->setItem(c, 1, new QTableWidgetItem(QString()));
  }
  // Must come after the empty rows are in place and before the titles are matched, since Add only
  // accepts a target that is in the list.
  Fill_Available();
  if (!cbxTitles->isChecked()) return;
  Take_Depth_Unit(block);
  // Titles that name a target are assigned at once.
  for (int c = 0; c < columns; ++c) {
    const std::string title = st(vleTracks->item(c, 0)->text());
    std::string target;
    // A direct match goes before the synonyms. An assigned target leaves the list, so when two
    // columns carry the same title the first gets the target and the second stays free.
    for (int i = 0; i < lbAvailable->count() && target.empty(); ++i)
      if (Texts_Equal(st(lbAvailable->item(i)->text()), title, false)) target = st(lbAvailable->item(i)->text());
    if (target.empty()) {
      const std::string synonym = synonym_target(title);
      for (int i = 0; i < lbAvailable->count() && target.empty(); ++i)
        if (!synonym.empty() && st(lbAvailable->item(i)->text()) == synonym) target = synonym;
    }
    if (target.empty()) continue;
    // Makes this row the current one, which is where Add puts the target.
    vleTracks->selectRow(c);
    Add(target);
  }
}

// A file whose first data line names its depth unit ("Feet" or "Meters" in
// some cell) sets the depth multiplier that brings its depths into the
// project's vertical unit.
void TfrmAssayImport::Take_Depth_Unit(const TInputBlock& block) {
  if (block.LineCount() < 1 || !dm) return;
  const TOV_Units project = dm->ZUnits();
  // A project unit other than feet or meters leaves the multiplier as the user or the last run set
  // it.
  if (project != Linear_Feet && project != Linear_Meters) return;
  for (int c = 0; c < block.LineWidth(); ++c) {
    std::string cell = Trim_Text(block.Cell(0, c));
    std::transform(cell.begin(), cell.end(), cell.begin(), [](unsigned char ch) { return std::tolower(ch); });
    const TOV_Units unit = cell == "feet" ? Linear_Feet : cell == "meters" ? Linear_Meters : Units_Undefined;
    if (unit == Units_Undefined) continue;
    // The first cell that names a unit decides. "Meters" in a project in feet checks the box and
    // sets about 3.28; "Feet" in the same project clears it and sets 1. Both replace an earlier
    // multiplier.
    cbxMultiply->setChecked(unit != project);
    edtMultiplier->setValue(unit == project ? 1.0 : Convert_Unit_Value(unit, project, 1.0));
    return;
  }
}

// Moves a target from the list to the current row. False, with nothing changed, if the target is
// empty, no row is current or the list does not hold it.
bool TfrmAssayImport::Add(const std::string& target) {
  const int row = vleTracks->currentRow();
  if (target.empty() || row < 0) return false;
  const QList<QListWidgetItem*> found = lbAvailable->findItems(qt(target), Qt::MatchExactly);
  if (found.isEmpty()) return false;
  // Deleting a list item also takes it out of its QListWidget, so the target is no longer on
  // offer.
  delete found.front();
  const std::string previous = Row_Target(row);
  // The target this row had goes back to the list, or it would be in neither place and could not
  // be chosen again.
  if (!previous.empty()) lbAvailable->addItem(qt(previous));
  vleTracks->item(row, 1)->setText(qt(target));
  return true;
}

void TfrmAssayImport::Remove() {
  const int row = vleTracks->currentRow();
  if (row < 0) return;
  const std::string previous = Row_Target(row);
  if (previous.empty()) return;
  // Added at the end of the list; its usual place returns with the next Fill_Available.
  lbAvailable->addItem(qt(previous));
  vleTracks->item(row, 1)->setText(QString());
}

void TfrmAssayImport::Clear() {
  for (int row = 0; row < vleTracks->rowCount(); ++row)
    if (vleTracks->item(row, 1)) vleTracks->item(row, 1)->setText(QString());
  Fill_Available();
}

void TfrmAssayImport::Set_Reader_Delim(char delimiter) {
  fDelim = delimiter;
  // The cast gives null for an Excel reader and when no file is open, and then only the form's
  // copy changes. Columns are not read again here; the delimiter button's handler and SetFile do
  // that afterwards.
  if (auto* reader = dynamic_cast<TASCIIReader*>(fReader.get())) reader->Delim = std::string(1, delimiter);
  btnDelimiter->setText(qt(std::string("Change Delimeter [") + Ascii_Code(static_cast<unsigned char>(delimiter)).Display +
                           "]"));
}

// Opens the editor registered for the import type, or reports that there is none. The name picked
// there is not used; what counts is the changed table, from which Fill_Available reads the names
// again while the grid keeps its assignments.
void TfrmAssayImport::Edit_Type_Table() {
  std::string name;
  if (fType == aitStratTops) {
    const auto& edit = Option_Node_Dialogs().Show_Fk_Editor_And_Pick;
    if (!edit) {
      Report_Dialog_Not_Available("The stratigraphy type table editor");
      return;
    }
    edit(lttStrat, name, true);
  } else {
    const auto& edit = Option_Node_Dialogs().Pick_Track_Name_Dialog;
    if (!edit) {
      Report_Dialog_Not_Available("The track name editor");
      return;
    }
    edit(track_kind(fType), name);
  }
  Fill_Available();
}

int TfrmAssayImport::Help_Topic() const {
  static const int topics[] = {1556, 1557, 1559, 1557, 1557, 1458};
  return topics[static_cast<int>(fType)];
}

// Checks the choices and closes the form only when they pass; each early return leaves it open
// with the assignments intact.
void TfrmAssayImport::accept() {
  if (!fReader) {
    ShowMessage("No file has be opened to import.");
    edtFileName->setFocus();
    return;
  }
  if (cbxOneBorehole->isChecked()) {
    const std::string name = st(cbBorehole->currentText());
    bool found = false;
    if (dm && dm->Connected()) {
      TDbQuery query(dm->ADOConnection1);
      query.SetSQL("SELECT [BhId] FROM [Location] WHERE [Name] = :Name");
      // Passed as a parameter, so a quote in a borehole's name cannot break the query. Without a
      // connection nothing is found and the form stays open.
      query.ParamByName("Name").Value = TDbValue::Text(name);
      query.Open();
      found = !query.Eof();
    }
    if (!found) {
      ShowMessage("The borehole \"" + name + "\" was not found in the database.");
      return;
    }
  }
  // Every fixed target must be carried by a column (the borehole only when
  // the file has a borehole column).
  for (const std::string& target : fFixed) {
    bool assigned = false;
    for (int row = 0; row < vleTracks->rowCount() && !assigned; ++row) assigned = Texts_Equal(Row_Target(row), target, false);
    if (!assigned) {
      TMessageRequest warning;
      warning.kind = TMessageKind::Warning;
      warning.title = "Warning";
      warning.text = "You must select a column for " + target + ".";
      Show_Message_Request(warning);
      vleTracks->setFocus();
      return;
    }
  }
  QDialog::accept();
}

// Starts from the settings the form was given, so values without a widget here are handed back
// unchanged.
TAssayImportSettings TfrmAssayImport::Settings() const {
  TAssayImportSettings settings = fSettings;
  settings.FileName = st(edtFileName->text());
  settings.WorksheetName = fReaderType == irtExcel ? st(cbWorksheet->currentText()) : std::string();
  if (fReaderType == irtAscii) settings.ReaderDelim = fDelim;
  settings.hasColumnTitles = cbxTitles->isChecked();
  // An empty name tells that the boreholes come from a column of the file.
  settings.Borehole = cbxOneBorehole->isChecked() ? st(cbBorehole->currentText()) : std::string();
  settings.Negative.Behavior = rbDiscard->isChecked() ? 1 : rbReplace->isChecked() ? 2 : 0;
  settings.Negative.Replacement = edtNewValue->value();
  settings.useDepthMultiplier = cbxMultiply->isChecked();
  settings.DepthMultiplier = edtMultiplier->value();
  const QDate date = dtpDefault->date();
  double day = 0;
  // If the date cannot be encoded, the incoming default date stays.
  if (Try_Encode_Date(date.year(), date.month(), date.day(), day)) settings.DefaultDate = day;
  settings.StratAreElevations = rbElevations->isChecked();
  settings.calcStratBases = cbxCalcBases->isChecked();
  settings.Append = cbxAppend->isChecked();
  std::string map;
  // The position in the map is the column number, so an unassigned column leaves an empty entry.
  // Rows holding "Borehole", nothing, "Depth 1", "Depth 2" and "Gold" give
  // "Bore,,Depth1,Depth2,Gold"; skipping the empty one would shift the rest by a column.
  for (int row = 0; row < vleTracks->rowCount(); ++row) map += (row ? "," : "") + map_name(Row_Target(row));
  settings.AssayFieldsMap = map;
  return settings;
}

// Registers the function that shows this form. The caller's settings are written only after OK; on
// Cancel it returns false and they stay as they were.
void Install_Assay_Import_Form() {
  Set_Assay_Import_Form([](TAssayImportType type, TImportReaderType reader, TAssayImportSettings& settings) {
    TfrmAssayImport form(type, reader, settings, QApplication::activeWindow());
    if (form.exec() != QDialog::Accepted) return false;
    settings = form.Settings();
    return true;
  });
}
