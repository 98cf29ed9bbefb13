/*
 * Runs the page setup dialog and the options dialogs of the bitmap, JPEG and PNG exports. Each is
 * used the same way: a Show function builds the dialog, fills it from the caller's values, runs it
 * and writes back only when it was accepted. Page setup keeps its measures in printer dots and
 * turns them into inches or centimetres just for display. The export dialog creates only the
 * controls its format needs, and its later methods go by which control pointers are set.
 */
#include "page_editor/ui/page_print_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>
#include <filesystem>

#include "commands/ui/file_dialogs.h"
#include "core/message_boxes.h"
#include "core/ui/form_style.h"
#include "graphics_tables/ui/color_button.h"
#include "graphics_tables/ui/dialog_services.h"

namespace page_editor {

namespace {

// The owner is the Qt parent and deletes the button. Buttons stand in the row in the order of the
// calls.
QPushButton* add_button(QWidget* owner, QHBoxLayout* row, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromLatin1(caption), owner);
  button->setObjectName(QString::fromLatin1(name));
  row->addWidget(button);
  return button;
}

// A plain edit without a validator, also used for file names. Any text can be entered, so the
// checks are made where the text is read, in EditDone() and OKClick().
QLineEdit* real_edit(QWidget* owner, const char* name) {
  auto* edit = new QLineEdit(owner);
  edit->setObjectName(QString::fromLatin1(name));
  return edit;
}

void warn(const std::string& text) {
  TMessageRequest request;
  request.kind = TMessageKind::Warning;
  request.title = "Warning";
  request.text = text;
  Show_Message_Request(request);
}

}  // namespace

// --- Page setup -------------------------------------------------------------------------------

TPageSetupDlg::TPageSetupDlg(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("PageSetupDlg"));
  setWindowTitle(QStringLiteral("Page Setup"));
  auto* layout = new QVBoxLayout(this);
  auto* margins = new QGroupBox(QStringLiteral("Margins"), this);
  auto* margins_form = new QFormLayout(margins);
  HorzMargin = real_edit(margins, "HorzMargin");
  VertMargin = real_edit(margins, "VertMargin");
  margins_form->addRow(QStringLiteral("Horizontal"), HorzMargin);
  margins_form->addRow(QStringLiteral("Vertical"), VertMargin);
  layout->addWidget(margins);
  auto* size = new QGroupBox(QStringLiteral("Page Size"), this);
  auto* size_form = new QFormLayout(size);
  PageWidth = real_edit(size, "PageWidth");
  PageHeight = real_edit(size, "PageHeight");
  PrintWidth = real_edit(size, "PrintWidth");
  PrintHeight = real_edit(size, "PrintHeight");
  // The printable area follows from the page and its margins.
  PrintWidth->setReadOnly(true);
  PrintHeight->setReadOnly(true);
  size_form->addRow(QStringLiteral("Width"), PageWidth);
  size_form->addRow(QStringLiteral("Height"), PageHeight);
  size_form->addRow(QStringLiteral("Printable Width"), PrintWidth);
  size_form->addRow(QStringLiteral("Printable Height"), PrintHeight);
  layout->addWidget(size);
  auto* units = new QGroupBox(QStringLiteral("Units"), this);
  units->setObjectName(QStringLiteral("UnitsRg"));
  auto* units_row = new QHBoxLayout(units);
  InchesRb = new QRadioButton(QStringLiteral("Inches"), units);
  CentimetersRb = new QRadioButton(QStringLiteral("Centimeters"), units);
  units_row->addWidget(InchesRb);
  units_row->addWidget(CentimetersRb);
  layout->addWidget(units);
  auto* printer = new QGroupBox(QStringLiteral("Printer"), this);
  auto* printer_row = new QHBoxLayout(printer);
  PrintBtn = add_button(printer, printer_row, "PrintBtn", "&Select + Set");
  layout->addWidget(printer);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  QPushButton* ok = add_button(this, buttons, "OKBtn", "OK");
  ok->setDefault(true);
  QPushButton* cancel = add_button(this, buttons, "CancelBtn", "Cancel");
  QPushButton* help = add_button(this, buttons, "HelpBtn", "Help");
  layout->addLayout(buttons);
  // The two printable sizes are left out: they are read-only, and ShowValues() works them out from
  // these four.
  for (QLineEdit* edit : {HorzMargin, VertMargin, PageWidth, PageHeight})
    connect(edit, &QLineEdit::editingFinished, this, [this] { EditDone(); });
  // One connection serves both buttons: they exclude each other, so choosing Centimeters switches
  // Inches off and arrives here with false. Changing filters out the switching done by
  // ShowValues() itself.
  connect(InchesRb, &QRadioButton::toggled, this, [this](bool on) {
    if (!Changing) SetUnits(on ? uInch : uCM);
  });
  connect(PrintBtn, &QPushButton::clicked, this, [this] { Select_Printer(); });
  // The edits are read once more before closing, so an entry counts even if its edit has not lost
  // the focus.
  connect(ok, &QPushButton::clicked, this, [this] {
    EditDone();
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [] { Show_Form_Help(0, "rep_dialogs.htm#page_setup"); });
  Apply_Form_Style(this);
}

void TPageSetupDlg::Set_Values(const TPageSetupValues& values) {
  // Both resolutions are divisors in ShowValues(), so zero or negative ones are raised to 1.
  XDPI = std::max(values.XDPI, 1);
  YDPI = std::max(values.YDPI, 1);
  HMrgn = values.HMrgn;
  VMrgn = values.VMrgn;
  WD = values.WD;
  HT = values.HT;
  Units = values.Units;
  // Units per inch, always set together with Units. ShowValues() needs it, so it comes first.
  uFactor = Units == uCM ? 2.54 : 1.0;
  ShowValues();
}

// The order must match the members of TPageSetupValues. PWD and PHT are the results of the last
// ShowValues(); the ones handed to Set_Values() are not used.
TPageSetupValues TPageSetupDlg::Values() const { return {XDPI, YDPI, HMrgn, VMrgn, WD, HT, PWD, PHT, Units}; }

// Rewrites all fields from the dots, which are the real state. Changing is held meanwhile, because
// setChecked() below fires the toggled handler, which would call back into SetUnits().
void TPageSetupDlg::ShowValues() {
  Changing = true;
  // The margin is taken off both sides: a width of 5100 dots with a margin of 150 leaves 4800.
  PWD = WD - 2 * HMrgn;
  PHT = HT - 2 * VMrgn;
  auto show = [this](QLineEdit* edit, std::int32_t dots, std::int32_t dpi) {
    // At 600 dpi 1500 dots are shown as 2.5 in inches and as 6.35 in centimetres. Six significant
    // digits are kept.
    edit->setText(QString::number(dots * uFactor / dpi, 'g', 6));
  };
  show(HorzMargin, HMrgn, XDPI);
  show(VertMargin, VMrgn, YDPI);
  show(PageWidth, WD, XDPI);
  show(PageHeight, HT, YDPI);
  show(PrintWidth, PWD, XDPI);
  show(PrintHeight, PHT, YDPI);
  InchesRb->setChecked(Units == uInch);
  CentimetersRb->setChecked(Units == uCM);
  Changing = false;
}

// Reads all four edits whichever one was left. The untouched ones come back to the same dots as
// long as six digits are enough to tell neighbouring dots apart.
void TPageSetupDlg::EditDone() {
  if (Changing) return;
  auto dots = [this](QLineEdit* edit, std::int32_t dpi, std::int32_t old) {
    bool ok = false;
    const double value = edit->text().toDouble(&ok);
    // An unreadable or negative entry keeps the value it replaced.
    if (!ok || value < 0) return old;
    // Rounding undoes the shortening on display: 200 dots at 600 dpi are shown as 0.333333, which
    // gives 199.9998 and so 200 again. Cutting off would lose a dot each time the edits are read.
    return static_cast<std::int32_t>(std::lround(value * dpi / uFactor));
  };
  HMrgn = dots(HorzMargin, XDPI, HMrgn);
  VMrgn = dots(VertMargin, YDPI, VMrgn);
  WD = dots(PageWidth, XDPI, WD);
  HT = dots(PageHeight, YDPI, HT);
  // Also puts the kept value back into an edit whose entry was refused.
  ShowValues();
}

// Changes the display alone. The dots stay as they are, so switching back and forth loses nothing:
// 5100 dots at 600 dpi are 8.5 inches or 21.59 centimetres.
void TPageSetupDlg::SetUnits(TOVUnits units) {
  Units = units;
  uFactor = units == uCM ? 2.54 : 1.0;
  ShowValues();
}

void TPageSetupDlg::Select_Printer() {
  if (QPrinterInfo::availablePrinters().isEmpty()) {
    // The printers are those of the system's print service (CUPS), which the
    // desktop's printer settings edit.
    warn(
        "No printers are set up on this computer.\r\n\r\nAdd a printer in the desktop's printer settings (or on the "
        "print service's page, http://localhost:631/), then choose Select + Set again.");
    return;
  }
  // Starts from the system's default printer; the user's choices in the setup dialog are stored in
  // this local object and read back from it below.
  QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
  QPageSetupDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  const int dpi = printer.resolution();
  const QRect full = printer.pageLayout().fullRectPixels(dpi);
  const QRect paint = printer.pageLayout().paintRectPixels(dpi);
  // Resolution, page size and margins are replaced together, since dots counted at the old
  // resolution would mean other lengths at the new one. The chosen units stay.
  XDPI = YDPI = dpi;
  WD = full.width();
  HT = full.height();
  // There is one margin for each direction, so the left and top offsets of the printable area are
  // taken, and ShowValues() subtracts each of them twice.
  HMrgn = paint.left();
  VMrgn = paint.top();
  ShowValues();
}

bool Show_Page_Setup(QWidget* owner, TPageSetupValues& values) {
  TPageSetupDlg dialog(owner);
  dialog.Set_Values(values);
  // When cancelled, the caller's values stay as they were.
  if (dialog.exec() != QDialog::Accepted) return false;
  values = dialog.Values();
  return true;
}

// --- Picture exports ---------------------------------------------------------------------------

namespace {

// The bitmap depths and their pixel-format codes.
const std::pair<const char*, std::int32_t> bitmap_depths[] = {
    {"B/W (1 bit) ", 1},       {"16 Colors (4 bit)", 2},     {"256 Colors (8 bit)", 3},
    {"64k Colors (16 bit)", 5}, {"True Color (24 bit) ", 6}, {"True Color (32 bit)", 7}};

const char* title_of(TPageExportKind kind) {
  switch (kind) {
    case TPageExportKind::Bitmap: return "Export Bitmap Options";
    case TPageExportKind::Jpeg: return "Export JPEG Options";
    case TPageExportKind::Png: return "Export PNG Options";
  }
  // Reached only by a value outside the enumeration.
  return "";
}

}  // namespace

// Exactly one of the three branches below runs. A control added to one of them needs a null test
// in Set_Options() and Options(), as it does not exist for the other formats.
TPageExportDlg::TPageExportDlg(QWidget* owner, TPageExportKind kind) : QDialog(owner), Kind(kind) {
  setObjectName(QStringLiteral("PageExportDlg"));
  setWindowTitle(QString::fromLatin1(title_of(kind)));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  auto* file_row = new QHBoxLayout;
  FileNameEd = real_edit(this, "FileNameEd");
  file_row->addWidget(FileNameEd, 1);
  BrowseBtn = add_button(this, file_row, "BrowseBtn", "...");
  form->addRow(QStringLiteral("File Name"), file_row);
  ResolutionEd = real_edit(this, "ResolutionEd");
  form->addRow(QStringLiteral("Resolution (dpi)"), ResolutionEd);
  if (kind == TPageExportKind::Bitmap) {
    PixelFormayCmb = new QComboBox(this);
    PixelFormayCmb->setObjectName(QStringLiteral("PixelFormayCmb"));
    // The code is stored as the item's data because it differs from the position: "64k Colors" is
    // item 3 but has code 5.
    for (const auto& [caption, code] : bitmap_depths) PixelFormayCmb->addItem(QString::fromLatin1(caption), code);
    form->addRow(QStringLiteral("Color Depth"), PixelFormayCmb);
  } else if (kind == TPageExportKind::Jpeg) {
    PixelFormatCmb = new QComboBox(this);
    PixelFormatCmb->setObjectName(QStringLiteral("PixelFormatCmb"));
    // Here the position itself is the value: Options() returns 0 for grey scale and 1 for true
    // colour.
    PixelFormatCmb->addItems({QStringLiteral("GreyScale (8 bit)"), QStringLiteral("True Color (24 bit) ")});
    form->addRow(QStringLiteral("Color Depth"), PixelFormatCmb);
    QualityLbl = new QLabel(this);
    QualityLbl->setObjectName(QStringLiteral("QualityLbl"));
    form->addRow(QualityLbl);
    auto* quality_row = new QHBoxLayout;
    quality_row->addWidget(new QLabel(QStringLiteral("0 Low Quality/High Compression "), this));
    QualityTb = new QSlider(Qt::Horizontal, this);
    QualityTb->setObjectName(QStringLiteral("QualityTb"));
    QualityTb->setRange(0, 100);
    QualityTb->setSingleStep(5);
    QualityTb->setPageStep(5);
    QualityTb->setTickInterval(5);
    QualityTb->setTickPosition(QSlider::TicksBelow);
    quality_row->addWidget(QualityTb, 1);
    quality_row->addWidget(new QLabel(QStringLiteral("Hi Quality/Low Compression 100"), this));
    form->addRow(quality_row);
    connect(QualityTb, &QSlider::valueChanged, this,
            [this](int value) { QualityLbl->setText(QStringLiteral("Compression/Quality %1").arg(value)); });
  } else {
    CompressionCmb = new QComboBox(this);
    CompressionCmb->setObjectName(QStringLiteral("CompressionCmb"));
    CompressionCmb->addItems({QStringLiteral("Low"), QStringLiteral("Medium"), QStringLiteral("High")});
    form->addRow(QStringLiteral("Compression"), CompressionCmb);
    ProgressiveCb = new QCheckBox(QStringLiteral("Progressive"), this);
    ProgressiveCb->setObjectName(QStringLiteral("ProgressiveCb"));
    TransparentCb = new QCheckBox(QStringLiteral("Transparent"), this);
    TransparentCb->setObjectName(QStringLiteral("TransparentCb"));
    TransparentColorBtn = new TovColorButton(this);
    TransparentColorBtn->setObjectName(QStringLiteral("TransparentColorBtn"));
    auto* transparent_row = new QHBoxLayout;
    transparent_row->addWidget(TransparentCb);
    transparent_row->addWidget(TransparentColorBtn);
    form->addRow(ProgressiveCb);
    form->addRow(transparent_row);
  }
  layout->addLayout(form);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  QPushButton* ok = add_button(this, buttons, "OKBtn", "OK");
  ok->setDefault(true);
  QPushButton* cancel = add_button(this, buttons, "CancelBtn", "Cancel");
  QPushButton* help = add_button(this, buttons, "HelpBtn", "Help");
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, [this] { OKClick(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // A context number other than zero goes out with an empty topic; PNG has 0 and names its help
  // topic instead.
  const int context = kind == TPageExportKind::Bitmap ? 9508 : kind == TPageExportKind::Jpeg ? 9509 : 0;
  connect(help, &QPushButton::clicked, this,
          [context] { Show_Form_Help(context, context ? "" : "rep_dialogs.htm#export"); });
  connect(BrowseBtn, &QPushButton::clicked, this, [this] {
    // Built at the click, not in the constructor, because m_folder is filled only later by
    // Set_Options().
    TCommandFileRequest request;
    request.Title = windowTitle();
    request.Folder = QString::fromStdString(m_folder);
    switch (Kind) {
      case TPageExportKind::Bitmap:
        request.Filter = QStringLiteral("Windows Bitmap (*.bmp)|*.bmp");
        request.Default_Suffix = QStringLiteral("bmp");
        break;
      case TPageExportKind::Jpeg:
        request.Filter = QStringLiteral("JPEG (*.jpg,*.jpeg)|*.jpg;*.jpeg");
        request.Default_Suffix = QStringLiteral("jpg");
        break;
      case TPageExportKind::Png:
        request.Filter = QStringLiteral("Portable network Graphics (*.png)|*.png");
        request.Default_Suffix = QStringLiteral("png");
        break;
    }
    std::string chosen;
    // Cancelling keeps the name already in the edit. A choice replaces the name only; m_folder
    // stays the folder that was handed in.
    if (Ask_Save_File_Name(this, request, chosen)) FileNameEd->setText(QString::fromStdString(chosen));
  });
  Apply_Form_Style(this);
}

void TPageExportDlg::Set_Options(const TPageExportOptions& options) {
  m_folder = options.Folder;
  FileNameEd->setText(QString::fromStdString(options.FileName));
  ResolutionEd->setText(QString::number(options.Resolution));
  if (PixelFormayCmb) {
    // A code that is not in the list selects the last entry, 32 bit: code 4, for example, is not
    // found and ends at item 5, whose code is 7.
    const int found = PixelFormayCmb->findData(options.PixelFormat);
    PixelFormayCmb->setCurrentIndex(found >= 0 ? found : PixelFormayCmb->count() - 1);
  }
  if (PixelFormatCmb) PixelFormatCmb->setCurrentIndex(options.ColorKind == 0 ? 0 : 1);
  if (QualityTb) {
    // Out-of-range values are brought to the nearest end, so 140 becomes 100.
    QualityTb->setValue(std::clamp(options.Quality, 0, 100));
    // Needed beside the slider's handler: valueChanged is not emitted when the value stays the
    // same, so a quality of 0 on a new slider would leave the label empty.
    QualityLbl->setText(QStringLiteral("Compression/Quality %1").arg(QualityTb->value()));
  }
  // Stands for all the PNG controls, which are created together.
  if (CompressionCmb) {
    CompressionCmb->setCurrentIndex(std::clamp(options.Compression, 0, 2));
    ProgressiveCb->setChecked(options.Progressive);
    TransparentCb->setChecked(options.Transparent);
    TransparentColorBtn->Set_Color(options.TransparentColor);
  }
}

// Starts from a fresh TPageExportOptions, so the members belonging to the other formats hold that
// type's defaults and not what Set_Options() was given.
TPageExportOptions TPageExportDlg::Options() const {
  TPageExportOptions options;
  options.Folder = m_folder;
  options.FileName = FileNameEd->text().trimmed().toStdString();
  // Text that is no whole number, such as "300.5", gives 0, which OKClick() then refuses.
  options.Resolution = ResolutionEd->text().trimmed().toInt();
  if (PixelFormayCmb) options.PixelFormat = PixelFormayCmb->currentData().toInt();
  if (PixelFormatCmb) options.ColorKind = PixelFormatCmb->currentIndex();
  if (QualityTb) options.Quality = QualityTb->value();
  if (CompressionCmb) {
    options.Compression = CompressionCmb->currentIndex();
    options.Progressive = ProgressiveCb->isChecked();
    options.Transparent = TransparentCb->isChecked();
    options.TransparentColor = TransparentColorBtn->Color();
  }
  return options;
}

// Checks the same values the caller will receive, one problem at a time. Returning without
// accept() keeps the dialog open with its entries for correction.
void TPageExportDlg::OKClick() {
  const TPageExportOptions options = Options();
  if (options.FileName.empty()) {
    warn("Enter a valid filen ame.");
    return;
  }
  if (options.Resolution < 1) {
    warn("The resolution must be greater than 0.");
    return;
  }
  accept();
}

namespace {

bool show_export(QWidget* owner, TPageExportKind kind, TPageExportOptions& options) {
  TPageExportDlg dialog(owner, kind);
  // Works on a copy, so clearing the name does not reach the caller when the dialog is cancelled.
  TPageExportOptions start = options;
  // Each export starts in the folder with no name.
  start.FileName.clear();
  dialog.Set_Options(start);
  if (dialog.exec() != QDialog::Accepted) return false;
  // Replaces the caller's options as a whole, including the members this format has no control
  // for.
  options = dialog.Options();
  return true;
}

}  // namespace

// This function and the two after it differ only in the kind, which decides the controls, the
// title and the file filter.
bool Show_Page_BMP_Options(QWidget* owner, TPageExportOptions& options) {
  return show_export(owner, TPageExportKind::Bitmap, options);
}
bool Show_JPEG_Export_Options(QWidget* owner, TPageExportOptions& options) {
  return show_export(owner, TPageExportKind::Jpeg, options);
}
bool Show_PNG_Export_Options(QWidget* owner, TPageExportOptions& options) {
  return show_export(owner, TPageExportKind::Png, options);
}

}  // namespace page_editor
