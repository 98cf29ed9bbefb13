/*
 * Runs the pattern picker and its import form on top of the program-wide pattern list.
 * Pattern_number is the central state: clicks in the grid set it, Record joins it with the
 * density, line width and colour controls, and Update_Preview redraws from that record and lays
 * out the grid again. File, import and edit actions work directly on the shared library, so
 * cancelling the picker does not undo them; only the chosen record waits for OK. A record must be
 * set before the form is shown, because showEvent positions the grid from it and then lets change
 * events through.
 */
#include "graphics_tables/ui/pattern_picker.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "platform/errors/ov_error.h"
#include "core/format_text.h"
#include "core/message_boxes.h"
#include "core/program_variables.h"
#include "core/text_utilities.h"
#include "core/ui/form_style.h"
#include "core/ui/interface_conveniences.h"
#include "graphics_tables/color_helpers.h"
#include "graphics_tables/pattern.h"
#include "graphics_tables/pattern_list.h"
#include "graphics_tables/render/qpainter_canvas.h"
#include "graphics_tables/ui/color_button.h"
#include "graphics_tables/ui/draw_grid.h"
#include "graphics_tables/ui/pattern_designer.h"
#include "graphics_tables/ui/pattern_index_dialog.h"

namespace {

// Side of a square swatch in pixels; Layout_Grid counts one more per column, giving 51.
constexpr int Cell_Size_pattern_picker = 50;
constexpr const char* Pattern_Filter = "Pattern File (*.OvPat)|*.OvPat|All Files (*.*)|*.*";

std::string Folder_Of(const std::string& file_name) {
  return std::filesystem::path(file_name).parent_path().string();
}

// The extension is passed with its leading dot, as path::extension returns it.
bool Has_Extension(const std::string& file_name, const char* extension) {
  return Texts_Equal(std::filesystem::path(file_name).extension().string(), extension, false);
}

// The lower limit of 1 keeps pattern 0, which Edit_Pattern treats as reserved, out of both the
// import range and the destination.
QSpinBox* Positive_Edit(QWidget* parent, const char* name, int value) {
  auto* edit = new QSpinBox(parent);
  edit->setObjectName(name);
  edit->setRange(1, 1000000);
  edit->setValue(value);
  return edit;
}

}  // namespace

// --- Import form -------------------------------------------------------------------

TImportPatternsXFrm::TImportPatternsXFrm(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Import Patterns");
  auto* layout = new QVBoxLayout(this);
  auto* file_row = new QHBoxLayout();
  ImportFileNameEd = new QLineEdit(this);
  ImportFileNameEd->setObjectName("ImportFileNameEd");
  auto* browse = new QToolButton(this);
  browse->setText("...");
  file_row->addWidget(ImportFileNameEd, 1);
  file_row->addWidget(browse);
  layout->addLayout(file_row);
  auto* range = new QGroupBox("Patterns to Import", this);
  auto* range_layout = new QHBoxLayout(range);
  ImportFromEd = Positive_Edit(range, "ImportFromEd", 1);
  ImportToEd = Positive_Edit(range, "ImportToEd", 100);
  range_layout->addWidget(new QLabel("From:", range));
  range_layout->addWidget(ImportFromEd);
  range_layout->addWidget(new QLabel("To:", range));
  range_layout->addWidget(ImportToEd);
  layout->addWidget(range);
  auto* insert = new QGroupBox("Insert Starting At", this);
  auto* insert_layout = new QHBoxLayout(insert);
  InsertToEd = Positive_Edit(insert, "InsertToEd", 1);
  insert_layout->addWidget(InsertToEd);
  layout->addWidget(insert);
  auto* buttons = new QHBoxLayout();
  OkBtn = new QPushButton("OK", this);
  CancelBtn = new QPushButton("Cancel", this);
  HelpBtn = new QPushButton("Help", this);
  buttons->addStretch();
  buttons->addWidget(OkBtn);
  buttons->addWidget(CancelBtn);
  buttons->addWidget(HelpBtn);
  layout->addLayout(buttons);
  // OK starts disabled because the file name is empty; file_name_changed enables it once the name
  // leads to a file.
  OkBtn->setEnabled(false);
  connect(ImportFileNameEd, &QLineEdit::textChanged, this, &TImportPatternsXFrm::file_name_changed);
  connect(browse, &QToolButton::clicked, this, [this] {
    TFileDialogRequest request;
    request.Title = "Import Patterns";
    request.Filter = "Patterns (*.OvPat)|*.ovpat|Old Patterns (*.pat)|*.pat|All Files (*.*)|*.*";
    request.Must_Exist = true;
    request.Initial = ImportFileNameEd->text().toStdString();
    std::string file_name;
    // Setting the text emits textChanged, so a browsed file goes through the same check as a typed
    // one. A cancelled dialog leaves the old name.
    if (File_Dialog(request, file_name)) ImportFileNameEd->setText(QString::fromStdString(file_name));
  });
  connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [] { Show_Form_Help(2521); });
  Apply_Form_Style(this);
}

// Runs on each change of the text, so OK follows the name while it is being typed.
void TImportPatternsXFrm::file_name_changed() {
  const QString name = ImportFileNameEd->text();
  ImportFileNameEd->setToolTip(name);
  std::error_code error;
  // The error_code overload makes an unreadable or malformed path count as "no file" instead of
  // throwing out of a Qt slot. Directories are refused too, as only regular files pass.
  OkBtn->setEnabled(!name.isEmpty() && std::filesystem::is_regular_file(name.toStdString(), error));
}

// The numbers are both input and output: they fill the edits first and are overwritten only on OK,
// so after Cancel the caller's variables are untouched.
bool Import_Patterns_Dialog(int& from, int& to, int& insert_at, std::string& file_name) {
  TImportPatternsXFrm form(Main_Window());
  form.ImportFromEd->setValue(from);
  form.ImportToEd->setValue(to);
  form.InsertToEd->setValue(insert_at);
  if (form.exec() != QDialog::Accepted) return false;
  from = form.ImportFromEd->value();
  to = form.ImportToEd->value();
  insert_at = form.InsertToEd->value();
  file_name = form.ImportFileNameEd->text().toStdString();
  return true;
}

// --- Picker ------------------------------------------------------------------------------

TPatPickerFrm::TPatPickerFrm(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Select Pattern");
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout();
  // Creates a captioned box in the top row. The box layout installs itself on the box, which is
  // why the callers can add their controls through layout().
  auto group = [this, top](const char* caption) {
    auto* box = new QGroupBox(caption, this);
    auto* box_layout = new QHBoxLayout(box);
    box_layout->setContentsMargins(4, 2, 4, 2);
    top->addWidget(box);
    return box;
  };
  QGroupBox* density = group("Density");
  DensityEd = new QDoubleSpinBox(density);
  DensityEd->setObjectName("DensityEd");
  DensityEd->setDecimals(2);
  DensityEd->setRange(0, 100);
  DensityEd->setSingleStep(1);
  DensityEd->setValue(3.0);
  density->layout()->addWidget(DensityEd);
  QGroupBox* preview = group("Preview");
  PreviewImage = new QLabel(preview);
  PreviewImage->setObjectName("PreviewImage");
  PreviewImage->setFixedSize(60, 36);
  preview->layout()->addWidget(PreviewImage);
  QGroupBox* colors = group("Colors");
  ForegroundColor = new TovColorButton(colors);
  ForegroundColor->setObjectName("ForegroundColor");
  BackgroundColor = new TovColorButton(colors);
  BackgroundColor->setObjectName("BackgroundColor");
  colors->layout()->addWidget(new QLabel("Fore:", colors));
  colors->layout()->addWidget(ForegroundColor);
  colors->layout()->addWidget(new QLabel("Back:", colors));
  colors->layout()->addWidget(BackgroundColor);
  QGroupBox* number = group("Pattern #");
  PatternNumber = new QLabel(number);
  PatternNumber->setObjectName("PatternNumber");
  PatternNumber->setMinimumWidth(30);
  number->layout()->addWidget(PatternNumber);
  QGroupBox* width = group("Line Width");
  LineWidthEd = new QSpinBox(width);
  LineWidthEd->setObjectName("LineWidthEd");
  LineWidthEd->setRange(1, 10);
  LineWidthEd->setValue(1);
  width->layout()->addWidget(LineWidthEd);
  EditButton = new QPushButton("&Edit", this);
  FileBtn = new QPushButton("&File", this);
  top->addWidget(EditButton);
  top->addWidget(FileBtn);
  top->addStretch();
  layout->addLayout(top);

  Grid = new TDrawGrid(this);
  Grid->setObjectName("Grid");
  Grid->SetCellSize(Cell_Size_pattern_picker, Cell_Size_pattern_picker);
  layout->addWidget(Grid, 1);

  auto* bottom = new QHBoxLayout();
  HelpBtn = new QPushButton("Help", this);
  OkButton = new QPushButton("OK", this);
  CancelButton = new QPushButton("Cancel", this);
  IndexButton = new QPushButton("Create &Printable Index", this);
  IndexLbl = new QLabel(this);
  IndexLbl->setObjectName("IndexLbl");
  OkButton->setDefault(true);
  bottom->addWidget(HelpBtn);
  bottom->addWidget(OkButton);
  bottom->addWidget(CancelButton);
  bottom->addWidget(IndexButton);
  bottom->addWidget(IndexLbl);
  bottom->addStretch();
  layout->addLayout(bottom);

  FilePU = new QMenu(this);
  // Each action that can raise runs inside report, so that an EOvError ends in an error box rather
  // than leaving the slot.
  FilePU->addAction("&Open", this, [this] { report([this] { Open_File(); }); });
  FilePU->addAction("&Save", this, [this] { report([this] { Save_File(); }); });
  FilePU->addAction("Save &As", this, [this] { report([this] { Save_File_As(); }); });
  FilePU->addSeparator();
  QMenu* import = FilePU->addMenu("&Import Patterns");
  import->addAction("Selecte&d", this, [this] { report([this] { Import_Selected(); }); });
  import->addAction("&All ", this, [this] { report([this] { Import_All(); }); });
  connect(FileBtn, &QPushButton::clicked, this, [this] { FilePU->popup(FileBtn->mapToGlobal(QPoint(0, FileBtn->height()))); });
  connect(EditButton, &QPushButton::clicked, this, [this] { report([this] { Edit_Pattern(); }); });
  connect(IndexButton, &QPushButton::clicked, this, [this] { report([this] { Print_Index(); }); });
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [] { Show_Form_Help(2510); });

  Grid->OnDrawCell = [this](QPainter& painter, int col, int row, const QRect& rect, bool) {
    draw_cell(painter, col, row, rect);
  };
  // Cells are numbered row by row from 0: with 10 columns, column 5 of row 9 is pattern 95. The
  // same formula is used by the mouse-over label and draw_cell, and showEvent reverses it, so all
  // of these must change together.
  Grid->OnCellSelected = [this](int col, int row) { Select_Pattern(col + row * Grid->ColCount()); };
  Grid->OnMouseOverCell = [this](int col, int row) {
    // A negative column means the mouse is over no cell, which clears the label.
    IndexLbl->setText(col < 0 ? QString() : QString::number(col + row * Grid->ColCount()));
  };

  // Shared by the density, the line width and both colours. A density of 0, which the edit allows
  // while typing, is not drawn; the last preview stays until the value is positive.
  auto changed = [this] {
    if (Showing && DensityEd->value() > 0) Update_Preview();
  };
  connect(DensityEd, &QDoubleSpinBox::valueChanged, this, changed);
  connect(LineWidthEd, &QSpinBox::valueChanged, this, changed);
  ForegroundColor->OnChange = changed;
  BackgroundColor->OnChange = changed;
  for (TovColorButton* button : {ForegroundColor, BackgroundColor}) {
    // The custom colours are read again before a colour dialog opens and saved after it, so a
    // colour defined through one button is offered by the other as well.
    button->OnBeforeDisplay = [this, button] { load_custom_colors(button); };
    button->OnAfterDisplay = [this, button] { save_custom_colors(button); };
  }
  // Raises a density left at 0 to the smallest step of two decimals, but only when editing ends,
  // so that typing "0.5" is not disturbed at its first digit.
  connect(DensityEd, &QDoubleSpinBox::editingFinished, this, [this] {
    if (DensityEd->value() < 0.01) DensityEd->setValue(0.01);
  });
  // These calls come after OnChange is connected, yet draw nothing because Showing is still false.
  ForegroundColor->Set_Color(clBlack);
  BackgroundColor->Set_Color(clWhite);
  resize(640, 520);
}

// Returns the one list shared by the program, not a copy: a change made through it lasts beyond
// this form.
TPatternList& TPatPickerFrm::Library() const { return Global_Pattern_List(); }

// Only EOvError is turned into a message; exceptions of other types pass on to the caller.
void TPatPickerFrm::report(const std::function<void()>& action) {
  try {
    action();
  } catch (const EOvError& error) {
    ShowError("Select Pattern", error.what());
  }
}

// Collects the record from the controls as they stand. Pattern 0 gets thickness 0 whatever the
// line width edit shows, as it fills with the background and plots no lines.
pattern_rec TPatPickerFrm::Record() const {
  return Make_Pattern_Rec(Pattern_number, BackgroundColor->Color(), ForegroundColor->Color(), DensityEd->value(),
                          Pattern_number == 0 ? 0 : LineWidthEd->value());
}

// The edits clamp to their ranges, so Record may not return exactly what was set: a thickness of 0
// becomes 1 and a density of 150 becomes 100. No preview is drawn here; showEvent does that for a
// record set beforehand.
void TPatPickerFrm::Set_Record(const pattern_rec& pattern) {
  Pattern_number = pattern.Number;
  DensityEd->setValue(pattern.Size);
  LineWidthEd->setValue(pattern.Thickness);
  BackgroundColor->Set_Color(pattern.Background);
  ForegroundColor->Set_Color(pattern.Foreground);
}

std::string TPatPickerFrm::GetPatternTable() {
  // A separate flag marks the value as read, so an empty setting is remembered too and not looked
  // up on each call.
  if (!m_table_read) {
    m_pattern_table = GetVarString("SYS", "PATTERN_TABLE", "");
    m_table_read = true;
  }
  return m_pattern_table;
}

void TPatPickerFrm::SetPatternTable(const std::string& file_name) {
  // The program variable and the cached copy are set together; otherwise GetPatternTable could go
  // on returning the former file.
  SetVarString("SYS", "PATTERN_TABLE", file_name);
  m_pattern_table = file_name;
  m_table_read = true;
  setWindowTitle(QString::fromStdString("Select Pattern - " + std::filesystem::path(file_name).filename().string()));
}

// The file is checked before the library is cleared, so a missing file leaves the loaded patterns
// in place. The result is never false: failure is reported by the exception.
bool TPatPickerFrm::OpenPatternFile(const std::string& file_name) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file_name, error))
    throw EOvError(Format_Text("Pattern file [%s] is does not exist.", file_name));
  Library().Clear();
  Library().LoadFromFile(file_name);
  SetPatternTable(file_name);
  Update_Preview();
  return true;
}

// Besides the preview this refreshes the number label and the grid layout, so it is also the call
// to make after the library's pattern count may have changed.
void TPatPickerFrm::Update_Preview() {
  PatternNumber->setNum(Pattern_number);
  PreviewBitmap = QImage(PreviewImage->size(), QImage::Format_ARGB32);
  PreviewBitmap.fill(Qt::white);
  {
    // The inner block ends the painter before the image is turned into a pixmap; an image should
    // not be read while a painter is still active on it.
    QPainter painter(&PreviewBitmap);
    TQPainterCanvas canvas(painter);
    Library().Draw_Pattern(canvas, Record(), {0, 0, PreviewBitmap.width(), PreviewBitmap.height()}, true, true);
  }
  PreviewImage->setPixmap(QPixmap::fromImage(PreviewBitmap));
  Layout_Grid(Grid->width());
}

void TPatPickerFrm::Layout_Grid(int grid_width) {
  // Each column takes 51 pixels. A grid 255 wide gives 5 columns, which need a form at least 5 *
  // 50 + 10 = 260 wide; in a form of 258 one is dropped, leaving 4.
  int columns = grid_width / (Cell_Size_pattern_picker + 1);
  if (width() < columns * Cell_Size_pattern_picker + 10) --columns;
  // At least one column must remain, since the count is a divisor here and in showEvent and
  // scroll_to_current.
  columns = std::max(1, columns);
  const int count = Library().Count();
  Grid->SetColCount(columns);
  // Rounds up so that a partly filled last row is shown: 95 patterns in 10 columns take 9 full
  // rows and one more.
  Grid->SetRowCount(count / columns + (count % columns ? 1 : 0));
  Grid->viewport()->update();
}

// Accepts numbers past the end of the library, which come from the empty cells of the last row;
// Edit_Pattern can turn such a cell into a pattern. The preview is redrawn only for a new number,
// the grid each time so that the red mark follows.
void TPatPickerFrm::Select_Pattern(int number) {
  if (number != Pattern_number) {
    Pattern_number = number;
    Update_Preview();
  }
  Grid->viewport()->update();
}

void TPatPickerFrm::draw_cell(QPainter& painter, int col, int row, const QRect& rect) {
  const int number = col + row * Grid->ColCount();
  // Cells past the last pattern get no swatch, but can still carry the selection mark below.
  if (number >= 0 && number < Library().Count()) {
    // One image serves all cells and is reallocated only when the cell size changes. It must
    // therefore be filled before each use, or the previous swatch would show through.
    if (Pict.size() != rect.size()) Pict = QImage(rect.size(), QImage::Format_ARGB32);
    Pict.fill(Qt::white);
    {
      QPainter pict_painter(&Pict);
      TQPainterCanvas canvas(pict_painter);
      // Swatches use fixed black on white, density 3 and line width 1, so the grid looks the same
      // whatever record is being chosen; only the preview follows the controls.
      Library().Draw_Pattern(canvas, Make_Pattern_Rec(number, clWhite, clBlack, 3.0, 1),
                             {0, 0, Pict.width(), Pict.height()}, true, false);
    }
    painter.drawImage(rect.topLeft(), Pict);
  }
  if (number == Pattern_number) {
    // A tenth of the cell is the radius, not the diameter: a cell 50 wide gets a dot of radius 5,
    // about 10 pixels across.
    const int radius = rect.width() / 10;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::red);
    painter.setBrush(Qt::red);
    painter.drawEllipse(rect.center(), radius, radius);
  }
}

void TPatPickerFrm::scroll_to_current() {
  const int visible = Grid->VisibleRowCount();
  // The page step below is one row less than is visible, so a single visible row would mean
  // dividing by zero.
  if (visible < 2) return;
  // Scrolls in whole pages that overlap by one row. With 8 visible rows and 10 columns, pattern 95
  // lies in row 9; 9 / 7 gives page 1, so row 7 goes to the top and row 9 is in view.
  const int pages = (Pattern_number / Grid->ColCount()) / (visible - 1);
  Grid->SetTopRow(pages * (visible - 1));
}

void TPatPickerFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Replaces only the extension, so the colours lie beside the pattern file: "Basic.OvPat" gives
  // "Basic.CColors".
  CustomColors = std::filesystem::path(Library().Filename).replace_extension(".CColors").string();
  Apply_Form_Style(this);
  // Must come before the column count is read, because it lays out the grid for its actual width;
  // the cell and the scroll position are computed from that count.
  Update_Preview();
  const int columns = Grid->ColCount();
  Grid->SetCell(Pattern_number % columns, Pattern_number / columns);
  scroll_to_current();
  Grid->setFocus();
  // Set last, so that nothing done while preparing the form triggers another preview.
  Showing = true;
}

void TPatPickerFrm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Resizes before the first show are skipped, as Update_Preview in showEvent does the layout
  // then.
  if (Showing) Layout_Grid(Grid->width());
}

void TPatPickerFrm::load_custom_colors(TovColorButton* button) {
  std::error_code error;
  // Without a colours file the button keeps the custom colours it has.
  if (!CustomColors.empty() && std::filesystem::exists(CustomColors, error))
    button->CustomColors() = Load_Custom_Colors(CustomColors);
}

void TPatPickerFrm::save_custom_colors(TovColorButton* button) {
  if (!CustomColors.empty()) Save_Custom_Colors(CustomColors, button->CustomColors());
}

// --- Actions --------------------------------------------------------------------------

void TPatPickerFrm::Edit_Pattern() {
  if (Pattern_number == 0) {
    TMessageRequest warning;
    warning.kind = TMessageKind::Warning;
    warning.title = "Warning";
    warning.text =
        "Pattern #0 cannot be edited.\rIt is reserved for filling regions without plotting a pattern (just the "
        "background color).\rNote: A white background color will be interpreted as transparent.";
    Show_Message_Request(warning);
    return;
  }
  // An empty cell past the end can be edited into a new pattern.
  Library().PadPatterns(Pattern_number);
  // Leaving the designer without accepting skips the save, but cells added by the padding above
  // stay in the library in memory.
  if (!Pattern_Designer_Dialog(Library(), Pattern_number)) return;
  // An accepted edit goes to the library's file at once, without waiting for the Save command or
  // the picker's OK.
  Library().SaveToFile(Library().Filename);
  Update_Preview();
  Grid->viewport()->update();
}

void TPatPickerFrm::Open_File() {
  TFileDialogRequest request;
  request.Title = "Open a Pattern File";
  request.Filter = Pattern_Filter;
  request.Default_Extension = "OvPat";
  request.Must_Exist = true;
  request.Initial = Folder_Of(Library().Filename);
  std::string file_name;
  if (File_Dialog(request, file_name)) OpenPatternFile(file_name);
}

// A library whose file has another extension, such as an imported ".pat", is not written back
// under that name; the user is asked for a new one.
void TPatPickerFrm::Save_File() {
  if (Has_Extension(Library().Filename, ".OvPat"))
    Library().SaveToFile(Library().Filename);
  else
    Save_File_As();
}

bool TPatPickerFrm::Save_File_As() {
  TFileDialogRequest request;
  request.Title = "Save Pattern File";
  request.Filter = Pattern_Filter;
  request.Default_Extension = "OvPat";
  request.Save = true;
  request.Overwrite_Prompt = true;
  request.Initial = Library().Filename;
  std::string file_name;
  // False means only that the dialog was cancelled; a failing save raises instead of returning.
  if (!File_Dialog(request, file_name)) return false;
  // A name typed without an extension becomes a pattern file.
  if (std::filesystem::path(file_name).extension().empty()) file_name += ".OvPat";
  Library().SaveToFile(file_name);
  // Follows the save, so the file becomes the program's pattern file only if writing it did not
  // raise.
  SetPatternTable(file_name);
  return true;
}

bool TPatPickerFrm::ask_save_first(const std::string& question) {
  TMessageRequest request;
  request.kind = TMessageKind::Information;
  request.title = "Information";
  request.text = question;
  request.yes_no = true;
  request.with_cancel = true;
  // Without a user the library is not saved over.
  request.default_answer = TMessageAnswer::No;
  const TMessageAnswer answer = Show_Message_Request(request);
  // Only Cancel stops the import that asked; after No or Yes the caller goes on.
  if (answer == TMessageAnswer::Cancel) return false;
  if (answer == TMessageAnswer::Yes) Save_File_As();
  return true;
}

void TPatPickerFrm::Import_All() {
  if (!ask_save_first("Do you wish to save the existing Patterns file first, before overwriting it?")) return;
  TFileDialogRequest request;
  request.Title = "Import Patterns";
  request.Filter = "Pattern File (*.pat)|*.pat|All Files (*.*)|*.*";
  request.Default_Extension = "pat";
  request.Must_Exist = true;
  request.Initial = Folder_Of(Library().Filename);
  std::string file_name;
  if (!File_Dialog(request, file_name)) return;
  // The preview and grid are refreshed only when the import reports success.
  if (Library().ImportPatternFile(file_name)) Update_Preview();
}

void TPatPickerFrm::Import_Selected() {
  if (!ask_save_first("Do you wish to first save the existing Patterns file, before importing?")) return;
  // Starting values for the form: patterns 1 to 100, inserted from 1 on.
  int from = 1, to = 100, insert_at = 1;
  std::string file_name;
  if (Import_Patterns_Dialog(from, to, insert_at, file_name)) Import_Pattern_Range(from, to, file_name, insert_at);
}

void TPatPickerFrm::Import_Pattern_Range(int first, int last, const std::string& file_name, int destination) {
  // The import may raise after the library has changed, so the view is refreshed on both paths and
  // shows what the library holds. The exception is then passed on, for report to display when the
  // import came from the menu. The leading "::" calls the free function; without it the member of
  // the same name would be found first.
  try {
    ::Import_Pattern_Range(Library(), first, last, file_name, destination);
  } catch (...) {
    Update_Preview();
    throw;
  }
  Update_Preview();
}

void TPatPickerFrm::Print_Index() { Print_Pattern_Index(Library().Filename, false); }

// --- Entry points -----------------------------------------------------------------------

bool Select_Pattern_Dialog(pattern_rec& pattern, TOvCanvas* canvas, int left, int top, int right, int bottom) {
  // The form works on its own copy of the values, and the caller's record is written only after
  // OK.
  TPatPickerFrm form;
  form.Set_Record(pattern);
  if (form.exec() != QDialog::Accepted) return false;
  const pattern_rec chosen = form.Record();
  pattern.Number = chosen.Number;
  pattern.Size = chosen.Size;
  // Taken from the edit and not from the chosen record, so pattern 0 returns a thickness of at
  // least 1 here, where Record gives 0.
  pattern.Thickness = form.LineWidthEd->value();
  pattern.Background = chosen.Background;
  pattern.Foreground = chosen.Foreground;
  if (canvas) Global_Pattern_List().Draw_Pattern(*canvas, pattern, {left, top, right, bottom}, false, true);
  return true;
}

// With no canvas nothing is drawn, so the zero rectangle is never used.
bool Select_Pattern_Record(pattern_rec& pattern) { return Select_Pattern_Dialog(pattern, nullptr, 0, 0, 0, 0); }

bool Browse_Patterns(bool close_only) {
  TPatPickerFrm form(QApplication::activeWindow());
  if (close_only) {
    // With Cancel hidden, Escape or the window's close button still reject the dialog and give
    // false. Changes already made to the library remain in either case.
    form.CancelButton->hide();
    form.OkButton->setText("Close");
  }
  return form.exec() == QDialog::Accepted;
}
