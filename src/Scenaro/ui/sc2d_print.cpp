/*
 * Prints a rectangle of a 2D plot to scale: a modal dialog sets printer, orientation, units,
 * scales and margins, previews the result in a miniature, and then tiles the plot over the pages
 * it needs. Print_Diagram_At_Scale runs the steps in a fixed order: construct, initialize, exec,
 * save_settings, print_diagram. The dialog keeps lengths in inches and scales in plot units per
 * inch of paper, converting them to the chosen unit for the text fields. Scale and margin edits go
 * through refresh, which rewrites the fields and rebuilds PageShape and DiagramShape.
 * print_diagram takes the placement from those two rectangles, so the miniature's state decides
 * where the plot lands on paper.
 */
#include "Scenaro/ui/sc2d_print.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>
#include <initializer_list>

#include "commands/ui/file_dialogs.h"
#include "platform/errors/ov_error.h"
#include "core/message_boxes.h"
#include "core/program_variables.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "plot2d/gprime.h"
#include "plot2d/ov_surface.h"
#include "plot2d/render/plot_rendering.h"
#include "plot2d/sc_header7.h"

namespace {

// A unit the user may read and type in, with the wordings that the labels need.
struct TPrintUnit {
  const char* item;
  // Units per inch. Lengths are multiplied by it for display and scales are divided by it: with
  // 2.54, a margin of 1 inch shows as 2.54, and 100 plot units per inch show as about 39.37 per
  // cm.
  double scaler;
  const char* suffix;
  const char* scale_word;
  const char* margins_word;
};

// The index is also the radio button's id and the value stored in PRINTER_UNITS, so reordering the
// rows would change the meaning of saved settings. The limits 0 to 3 elsewhere depend on there
// being four rows.
const TPrintUnit Print_Units[] = {
    {"Inches (SAE)", 1, " inches", "inch", "inches"},
    {"Feet (SAE)", 1.0 / 12, " feet", "foot", "feet"},
    {"Centimeters (Metric)", 2.54, " cm's", "cm", "cm's"},
    {"Meters (Metric)", 0.0254000508001016, " meters", "meter", "meters"},
};

// Serves both as the label in the printer list and as the key that the code compares against to
// switch to PDF output.
const QString Pdf_Printer_Entry = QStringLiteral("Print to File (PDF)");

QString number_text(int decimals, double value) { return QString::fromStdString(Real_To_Text(decimals, value)); }

// Returns false for text that is not a number; the callers then keep the value they had.
bool read_number(const QLineEdit* edit, double& value) { return Try_Text_To_Real(edit->text().toStdString(), value); }

// The miniature of the page with the diagram drawn where it will print: the
// plot itself (in grey for black-and-white output) inside a thin outline.
class TPrintMiniature : public QWidget {
 public:
  explicit TPrintMiniature(TPrinterScalingForm& form) : QWidget(&form), m_form(form) {
    setObjectName(QStringLiteral("Miniature"));
    // Place_Miniature puts the page 10 pixels in from the left and top, so the extra 20 leaves the
    // same gap on the right.
    setMinimumSize(static_cast<int>(TPrinterScalingForm::Miniature_Width) + 20, 280);
  }

 protected:
  // Paints from the form's current rectangles, so a change to them shows after an update() call.
  // The plot image is cached and redrawn when its visible part, its grey state or the diagram's
  // exact rectangle changes.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawRect(m_form.PageShape);
    // The outline's right and bottom lines fall one pixel beyond the rectangle, so the clip is
    // widened by one to keep them visible.
    painter.setClipRect(m_form.PageShape.adjusted(0, 0, 1, 1));
    const QRect shown = m_form.DiagramShape.intersected(m_form.PageShape).toAlignedRect();
    if (!shown.isEmpty() && m_form.S2d) {
      const bool grey = m_form.MonochromeCb && m_form.MonochromeCb->isChecked();
      // The visible part alone is not enough as a key: a plot larger than the page covers the
      // whole page at several scales, and then just DiagramShape tells them apart.
      if (shown != m_drawn_rect || grey != m_drawn_grey || m_form.DiagramShape != m_drawn_shape) redraw(shown, grey);
      painter.drawImage(shown.topLeft(), m_picture);
    }
    // Without this the white brush would paint over the picture when the outline is drawn.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QColor(0, 0, 255));
    painter.drawRect(m_form.DiagramShape);
  }

 private:
  // The part of the plot that falls on the miniature's page, at the
  // miniature's size: the same page mapping as printing, in screen pixels.
  void redraw(const QRect& shown, bool grey) {
    // The key is stored before drawing, so a plot that fails to draw is remembered as a white
    // picture and is not tried again at each repaint.
    m_drawn_rect = shown;
    m_drawn_grey = grey;
    m_drawn_shape = m_form.DiagramShape;
    const QRectF& diagram = m_form.DiagramShape;
    const Rectangle_Type& printed = m_form.PrintRect;
    // Plot units per miniature pixel: a plot 1000 units wide shown 200 pixels wide gives 5. The
    // lower bound of 1 pixel avoids dividing by zero for a very thin diagram.
    const double per_x = std::fabs(printed.X_Max - printed.X_Min) / std::max(diagram.width(), 1.0);
    const double per_y = std::fabs(printed.Y_Max - printed.Y_Min) / std::max(diagram.height(), 1.0);
    TPlotPage page;
    page.Width = shown.width();
    page.Height = shown.height();
    page.Dpi = 96;
    // Converts to plot units per inch at the nominal 96 dots: 5 units per pixel become 480 per
    // inch.
    page.X_Scale = per_x * page.Dpi;
    page.Y_Scale = per_y * page.Dpi;
    page.VertExag = page.Y_Scale > 0 ? page.X_Scale / page.Y_Scale : 1;
    // Skips the part cut off at the page's left edge. With 5 units per pixel and a diagram that
    // starts 20 pixels left of the page, the view begins 100 units into the printed rectangle.
    page.View.X_Min = printed.X_Min + (shown.left() - diagram.left()) * per_x;
    // Pixel rows run downwards while plot Y runs upwards, so the top is fixed first and Y_Min
    // follows from the height.
    page.View.Y_Max = printed.Y_Max - (shown.top() - diagram.top()) * per_y;
    page.View.X_Max = page.View.X_Min + shown.width() * per_x;
    page.View.Y_Min = page.View.Y_Max - shown.height() * per_y;
    try {
      m_picture = Render_Plot_Image(*m_form.S2d, page);
      if (grey) m_picture = m_picture.convertToFormat(QImage::Format_Grayscale8);
    } catch (const std::exception& failure) {
      // The miniature is a guide: a plot it cannot draw leaves its place
      // white, and printing reports the fault.
      m_picture = QImage(shown.size(), QImage::Format_RGB32);
      m_picture.fill(Qt::white);
      Zardoz_Log_Line(std::string("The print preview could not draw the plot: ") + failure.what());
    }
  }

  TPrinterScalingForm& m_form;
  QImage m_picture;
  // These three describe the state that m_picture was drawn for.
  QRect m_drawn_rect;
  QRectF m_drawn_shape;
  bool m_drawn_grey = false;
};

}  // namespace

// One printer for the whole program, created at the first call, so that its settings carry over
// from one print to the next. A QPrinter needs the QApplication to exist, hence no global object.
QPrinter& SC2D_Printer() {
  static QPrinter printer(QPrinter::HighResolution);
  return printer;
}

// Builds and connects the controls. The scales, margins and plot copy come from initialize, which
// has to run before the dialog is shown.
TPrinterScalingForm::TPrinterScalingForm(QWidget* owner, QPrinter& printer) : QDialog(owner), m_printer(printer) {
  setWindowTitle(QStringLiteral("Print Options ..."));
  auto* columns = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  columns->addLayout(left);

  auto* printer_row = new QHBoxLayout;
  PrinterCmb = new QComboBox(this);
  for (const QString& name : QPrinterInfo::availablePrinterNames()) PrinterCmb->addItem(name);
  PrinterCmb->addItem(Pdf_Printer_Entry);
  // A count of 1 means that the PDF entry is alone because no printer is installed.
  if (printer.outputFormat() == QPrinter::PdfFormat || PrinterCmb->count() == 1)
    PrinterCmb->setCurrentText(Pdf_Printer_Entry);
  else
    PrinterCmb->setCurrentText(printer.printerName());
  auto* configure = new QPushButton(QStringLiteral("&Configure"), this);
  printer_row->addWidget(PrinterCmb, 1);
  printer_row->addWidget(configure);
  left->addLayout(printer_row);

  auto* orientation = new QGroupBox(QStringLiteral("Orientation"), this);
  auto* orientation_row = new QHBoxLayout(orientation);
  PortraitRb = new QRadioButton(QStringLiteral("&Portrait"), orientation);
  LandscapeRb = new QRadioButton(QStringLiteral("&Landscape"), orientation);
  orientation_row->addWidget(PortraitRb);
  orientation_row->addWidget(LandscapeRb);
  left->addWidget(orientation);

  auto* units = new QGroupBox(QStringLiteral("Units"), this);
  auto* units_column = new QVBoxLayout(units);
  UnitsGroup = new QButtonGroup(this);
  for (int i = 0; i < 4; ++i) {
    auto* button = new QRadioButton(QString::fromLatin1(Print_Units[i].item), units);
    // The id is the index into Print_Units, which refresh looks up through checkedId.
    UnitsGroup->addButton(button, i);
    units_column->addWidget(button);
  }
  UnitsGroup->button(0)->setChecked(true);
  left->addWidget(units);

  HorizontalGroup = new QGroupBox(QStringLiteral("Horizontal (X) Scale"), this);
  auto* h_row = new QHBoxLayout(HorizontalGroup);
  HorizontalScaleLbl = new QLabel(HorizontalGroup);
  HorizontalScaleEd = new QLineEdit(HorizontalGroup);
  HorizontalScaleEd->setObjectName(QStringLiteral("HorizontalScaleEd"));
  h_row->addWidget(HorizontalScaleLbl);
  h_row->addWidget(HorizontalScaleEd);
  left->addWidget(HorizontalGroup);
  VerticalGroup = new QGroupBox(QStringLiteral("Vertical (Y) Scale"), this);
  auto* v_row = new QHBoxLayout(VerticalGroup);
  VerticalScaleLbl = new QLabel(VerticalGroup);
  VerticalScaleEd = new QLineEdit(VerticalGroup);
  v_row->addWidget(VerticalScaleLbl);
  v_row->addWidget(VerticalScaleEd);
  left->addWidget(VerticalGroup);
  EqualScalesCb = new QCheckBox(QStringLiteral("Horizontal Scale = Vertical Scale"), this);
  left->addWidget(EqualScalesCb);
  ExaggerationLbl = new QLabel(this);
  left->addWidget(ExaggerationLbl);

  MarginsGroup = new QGroupBox(this);
  auto* margins = new QGridLayout(MarginsGroup);
  LeftMarginEd = new QLineEdit(MarginsGroup);
  RightMarginEd = new QLineEdit(MarginsGroup);
  TopMarginEd = new QLineEdit(MarginsGroup);
  LowerMarginEd = new QLineEdit(MarginsGroup);
  margins->addWidget(new QLabel(QStringLiteral("Left"), MarginsGroup), 0, 0);
  margins->addWidget(LeftMarginEd, 0, 1);
  margins->addWidget(new QLabel(QStringLiteral("Right"), MarginsGroup), 0, 2);
  margins->addWidget(RightMarginEd, 0, 3);
  margins->addWidget(new QLabel(QStringLiteral("Top"), MarginsGroup), 1, 0);
  margins->addWidget(TopMarginEd, 1, 1);
  margins->addWidget(new QLabel(QStringLiteral("Bottom"), MarginsGroup), 1, 2);
  margins->addWidget(LowerMarginEd, 1, 3);
  left->addWidget(MarginsGroup);

  // The doubled ampersand shows as a single one; a lone one would mark a shortcut key.
  MonochromeCb = new QCheckBox(QStringLiteral("Convert graphics to black && white."), this);
  left->addWidget(MonochromeCb);
  // A repaint is enough, since the grey state is part of the miniature's cache key and affects no
  // geometry.
  connect(MonochromeCb, &QCheckBox::toggled, this, [this] {
    if (Miniature) Miniature->update();
  });
  auto* patterns = new QGroupBox(QStringLiteral("Pattern Sizing"), this);
  auto* pattern_grid = new QGridLayout(patterns);
  DynamicSizingRb = new QRadioButton(QStringLiteral("Dynamic Sizing (Automatic)"), patterns);
  FixedSizingRb = new QRadioButton(QStringLiteral("Fixed Sizing (Manual)"), patterns);
  HorizontalPatternEd = new QLineEdit(patterns);
  VerticalPatternEd = new QLineEdit(patterns);
  pattern_grid->addWidget(DynamicSizingRb, 0, 0, 1, 2);
  pattern_grid->addWidget(FixedSizingRb, 1, 0, 1, 2);
  pattern_grid->addWidget(HorizontalPatternEd, 2, 0);
  pattern_grid->addWidget(VerticalPatternEd, 2, 1);
  left->addWidget(patterns);

  auto* right = new QVBoxLayout;
  columns->addLayout(right);
  auto* preview = new QGroupBox(QStringLiteral("&Layout Preview"), this);
  auto* preview_column = new QVBoxLayout(preview);
  Miniature = new TPrintMiniature(*this);
  preview_column->addWidget(Miniature, 1);
  PageWidthLbl = new QLabel(preview);
  PageHeightLbl = new QLabel(preview);
  preview_column->addWidget(PageWidthLbl);
  preview_column->addWidget(PageHeightLbl);
  right->addWidget(preview, 1);
  auto* fill = new QPushButton(QStringLiteral("&Fill Page"), this);
  auto* center = new QPushButton(QStringLiteral("&Center"), this);
  right->addWidget(fill);
  right->addWidget(center);
  auto* buttons = new QDialogButtonBox(this);
  PrintBtn = buttons->addButton(QStringLiteral("&Print"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QDialogButtonBox::Cancel);
  right->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  connect(fill, &QPushButton::clicked, this, [this] { Fill_Page(); });
  connect(center, &QPushButton::clicked, this, [this] { Center(); });
  connect(HorizontalScaleEd, &QLineEdit::editingFinished, this,
          [this] { Set_Horizontal_Scale_Text(HorizontalScaleEd->text()); });
  connect(VerticalScaleEd, &QLineEdit::editingFinished, this,
          [this] { Set_Vertical_Scale_Text(VerticalScaleEd->text()); });
  connect(LeftMarginEd, &QLineEdit::editingFinished, this, [this] { Margin_Left(LeftMarginEd, left_margin); });
  connect(RightMarginEd, &QLineEdit::editingFinished, this, [this] { Margin_Left(RightMarginEd, right_margin); });
  connect(TopMarginEd, &QLineEdit::editingFinished, this, [this] { Margin_Left(TopMarginEd, top_margin); });
  connect(LowerMarginEd, &QLineEdit::editingFinished, this, [this] { Margin_Left(LowerMarginEd, lower_margin); });
  // idClicked comes from clicks and not from setChecked, so code that selects a unit has to call
  // refresh itself, as Set_Units does.
  connect(UnitsGroup, &QButtonGroup::idClicked, this, [this](int) {
    if (!initialization_mode) refresh(false);
  });
  connect(EqualScalesCb, &QCheckBox::toggled, this, [this] {
    if (initialization_mode) return;
    Fill_Page();
    Center();
  });
  // Turning the paper swaps the page's width and height, so the scales are fitted again.
  connect(PortraitRb, &QRadioButton::toggled, this, [this] {
    if (!initialization_mode) refresh(true);
  });
  connect(FixedSizingRb, &QRadioButton::toggled, this, [this](bool fixed) {
    HorizontalPatternEd->setEnabled(fixed);
    VerticalPatternEd->setEnabled(fixed);
  });
  connect(configure, &QPushButton::clicked, this, [this] {
    QPrintDialog dialog(&m_printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    // Holds back the orientation handler while the buttons follow the printer. The refresh below
    // then runs once, and also when just the paper size changed.
    initialization_mode = true;
    const bool portrait = m_printer.pageLayout().orientation() == QPageLayout::Portrait;
    PortraitRb->setChecked(portrait);
    LandscapeRb->setChecked(!portrait);
    initialization_mode = false;
    refresh(true);
  });
  connect(PrinterCmb, &QComboBox::currentTextChanged, this, [this](const QString& name) {
    if (name == Pdf_Printer_Entry) {
      m_printer.setOutputFormat(QPrinter::PdfFormat);
    } else {
      m_printer.setOutputFormat(QPrinter::NativeFormat);
      m_printer.setPrinterName(name);
    }
    const bool portrait = m_printer.pageLayout().orientation() == QPageLayout::Portrait;
    PortraitRb->setChecked(portrait);
    LandscapeRb->setChecked(!portrait);
  });
  // The list's selection was made before its handler was connected, so the PDF format has to be
  // set here by hand.
  if (PrinterCmb->currentText() == Pdf_Printer_Entry) m_printer.setOutputFormat(QPrinter::PdfFormat);
}

TPrinterScalingForm::~TPrinterScalingForm() = default;

// Reads the printable area, without the printer's own margins, in inches: 4800 pixels at 600 dots
// per inch give 8. The margins typed by the user are measured from this area's edges.
void TPrinterScalingForm::Read_Printer_Geometry() {
  // Has to come first, because the paint rectangle depends on the orientation.
  m_printer.setPageOrientation(PortraitRb->isChecked() ? QPageLayout::Portrait : QPageLayout::Landscape);
  const int resolution = m_printer.resolution();
  const QRect page = m_printer.pageLayout().paintRectPixels(resolution);
  horizontal_pixels_per_inch = vertical_pixels_per_inch = resolution;
  page_width = static_cast<double>(page.width()) / resolution;
  page_height = static_cast<double>(page.height()) / resolution;
}

// Loads the stored settings, copies the plot and fits it to the page, centred. The initialization
// flag keeps the handlers quiet until the plot's ranges are known, since the scales are derived
// from those.
void TPrinterScalingForm::initialize(TGPrime& document, const Rectangle_Type& rectangle, double exaggeration) {
  initialization_mode = true;
  // An exaggeration within 0.0001 of 1 counts as equal scales, which hides the vertical field and
  // ties both scales together.
  EqualScalesCb->setChecked(std::fabs(exaggeration - 1) < 0.0001);
  vertical_exaggeration = exaggeration > 0 ? exaggeration : 1;
  left_margin = GetVarFloat("SYS", "PRINTER_LEFT_MARGIN", 0);
  right_margin = GetVarFloat("SYS", "PRINTER_RIGHT_MARGIN", 0);
  top_margin = GetVarFloat("SYS", "PRINTER_TOP_MARGIN", 0);
  lower_margin = GetVarFloat("SYS", "PRINTER_LOWER_MARGIN", 0);
  // Clamped because a stored value outside the table would find no button and no row.
  const int units = std::clamp(GetVarInt("SYS", "PRINTER_UNITS", 0), 0, 3);
  UnitsGroup->button(units)->setChecked(true);
  MonochromeCb->setChecked(GetVarBool("SYS", "PRINTER_MONOCHROME", false));
  const bool stored_dynamic = GetVarBool("SYS", "PRINTER_DYNAMIC_PATTERN_SCALING", false);
  bool dynamic = stored_dynamic;
  double horizontal_pattern = GetVarFloat("SYS", "PRINTER_HORIZONTAL_PATTERN_SCALER", 0);
  double vertical_pattern = GetVarFloat("SYS", "PRINTER_VERTICAL_PATTERN_SCALER", 0);
  if (!dynamic && !(horizontal_pattern > 0 && vertical_pattern > 0)) {
    // A fixed sizing of 0 (the sizing a new account starts with) draws no
    // pattern at all: a strip log whose lithology patterns the viewer showed
    // printed with its colours only. The print then takes the sizing the
    // viewer draws the plot with, so the paper shows what the screen does.
    dynamic = !document.Header().manual_pattern_scaling || !document.Header().imbedded_dimensions;
    horizontal_pattern = document.OVSurface->horz_pattern_scaler;
    vertical_pattern = document.OVSurface->vert_pattern_scaler;
    // The viewer's sizes may be unset as well; then dynamic sizing is chosen, with 1 in both
    // fields as positive numbers to start from.
    if (!(horizontal_pattern > 0 && vertical_pattern > 0)) {
      dynamic = true;
      horizontal_pattern = vertical_pattern = 1;
    }
  }
  DynamicSizingRb->setChecked(dynamic);
  FixedSizingRb->setChecked(!dynamic);
  HorizontalPatternEd->setText(number_text(6, horizontal_pattern));
  VerticalPatternEd->setText(number_text(6, vertical_pattern));
  HorizontalPatternEd->setEnabled(!dynamic);
  VerticalPatternEd->setEnabled(!dynamic);
  const bool portrait = GetVarBool("SYS", "PRINTER_PORTRAIT_MODE", false);
  PortraitRb->setChecked(portrait);
  LandscapeRb->setChecked(!portrait);

  // A private copy, so the dialog may draw while the viewer goes on.
  S2d = Create_Plot_Document(GetVarString("SYS", "PATTERN_TABLE", ""), GetVarString("SYS", "SYMBOL_TABLE", ""));
  std::string stream;
  // The copy is made by saving the document to memory and loading it back; a failure of either
  // step ends the set-up with an exception.
  if (!document.SaveToStream(stream) || !S2d->LoadFromStream(stream.data(), stream.size()))
    throw EOvError("Unable to copy Ov2D to the print setup.");
  S2d->OVSurface->CurrView = rectangle;
  PrintRect = rectangle;
  // Uses the state of the orientation buttons, so it has to follow their set-up above.
  Read_Printer_Geometry();
  // Tests the stored choice rather than the dynamic flag, which may have been changed above for
  // want of usable sizes.
  if (!stored_dynamic && !S2d->Header().imbedded_dimensions) {
    // Most plots carry no project dimensions (maps, diagrams): they print
    // with dynamic pattern scaling whatever the choice. A box that stopped
    // every such print told the user nothing to act on; the disabled choice
    // says why, and the run log keeps the line.
    const QString why = QStringLiteral("Imbedded Project Dimensions are required for Fixed Pattern Scaling.");
    Zardoz_Log_Line(why.toStdString());
    for (QWidget* control : std::initializer_list<QWidget*>{DynamicSizingRb, FixedSizingRb, HorizontalPatternEd,
                                                            VerticalPatternEd}) {
      control->setEnabled(false);
      control->setToolTip(why);
    }
  }
  x_range = std::fabs(rectangle.X_Max - rectangle.X_Min);
  y_range = std::fabs(rectangle.Y_Max - rectangle.Y_Min);
  LandScape = x_range >= y_range;
  refresh(true);
  initialization_mode = false;
  Fill_Page();
  // Fill_Page fits the two axes separately, which loses the requested ratio of x_scale to y_scale.
  // It is restored by raising one of them, never by lowering, so the plot still fits.
  if (!EqualScalesCb->isChecked()) {
    // The y_scale that would match x_scale. At exaggeration 2 with x_scale 100 this is 50: a
    // y_scale of 30 is raised to 50, while with a y_scale of 80 x_scale is raised to 160.
    const double l = x_scale / vertical_exaggeration;
    if (l > y_scale)
      y_scale = l;
    else
      x_scale = vertical_exaggeration * y_scale;
    refresh(false);
  }
  Center();
}

void TPrinterScalingForm::Set_Units(int index) {
  if (auto* button = UnitsGroup->button(std::clamp(index, 0, 3))) button->setChecked(true);
  refresh(false);
}

// Converts a position in inches from the page's top left corner into miniature pixels and stores
// both rectangles. A plot 400 units wide at 100 units per inch takes 4 inches, half the width of
// an 8-inch page. Page sizes and scales must be above zero, which refresh checks first.
void TPrinterScalingForm::Place_Miniature(double left, double top) {
  const double W = Miniature_Width;
  const double H = W * page_height / page_width;
  PageShape = QRectF(10, 10, W, H);
  DiagramShape = QRectF(PageShape.left() + W * left / page_width, PageShape.top() + H * top / page_height,
                        W * (x_range / x_scale) / page_width, H * (y_range / y_scale) / page_height);
  if (Miniature) Miniature->update();
}

// Brings fields, labels and miniature in line with the current scales and margins. It puts the
// diagram back at the left and top margins, so a centred place is lost unless the caller restores
// it, as Center does. Setting the texts does not emit editingFinished, so the edit handlers are
// not called back.
void TPrinterScalingForm::refresh(bool set_scales_automatically) {
  Read_Printer_Geometry();
  // Fill_Page calls refresh again, but with false, so the recursion ends after one level.
  if (set_scales_automatically) Fill_Page();
  // checkedId is -1 when no button is checked; the first unit is used then.
  const int unit = std::max(0, UnitsGroup->checkedId());
  const TPrintUnit& u = Print_Units[unit];
  // Kept in a member because the edit handlers convert typed text back with the same factor. It
  // has to be set before the texts below are made.
  unit_scaler = u.scaler;
  Units = u.suffix;
  const QString per = QString::asprintf("1 %s =", u.scale_word);
  HorizontalScaleLbl->setText(per);
  VerticalScaleLbl->setText(per);
  MarginsGroup->setTitle(QString::asprintf("Margins (%s)", u.margins_word));
  LeftMarginEd->setText(number_text(6, left_margin * unit_scaler));
  RightMarginEd->setText(number_text(6, right_margin * unit_scaler));
  TopMarginEd->setText(number_text(6, top_margin * unit_scaler));
  LowerMarginEd->setText(number_text(6, lower_margin * unit_scaler));
  if (EqualScalesCb->isChecked()) {
    HorizontalGroup->setTitle(QString());
    VerticalGroup->hide();
    ExaggerationLbl->hide();
  } else {
    HorizontalGroup->setTitle(QStringLiteral("Horizontal (X) Scale"));
    VerticalGroup->show();
    ExaggerationLbl->show();
    ExaggerationLbl->setText(QStringLiteral("Vertical Exaggeration = ") +
                             number_text(3, y_scale != 0 ? x_scale / y_scale : 0));
  }
  // Place_Miniature divides by all four values. When one is not positive, the rectangles keep
  // their previous state.
  if (x_scale > 0 && y_scale > 0 && page_width > 0 && page_height > 0) Place_Miniature(left_margin, top_margin);
  PageWidthLbl->setText(number_text(1, page_width * unit_scaler) + QString::fromStdString(Units));
  PageHeightLbl->setText(number_text(1, page_height * unit_scaler) + QString::fromStdString(Units));
  // Scales are divided where lengths are multiplied: 100 plot units per inch read as 1200 per
  // foot, since the factor for feet is 1/12.
  HorizontalScaleEd->setText(number_text(6, x_scale / unit_scaler));
  VerticalScaleEd->setText(number_text(6, y_scale / unit_scaler));
}

// Sets the scales at which the plot just fills the page inside the margins: 800 units on a 10-inch
// page with 1-inch margins left and right give 100 units per inch.
void TPrinterScalingForm::Fill_Page() {
  x_scale = x_range / (page_width - left_margin - right_margin);
  y_scale = y_range / (page_height - top_margin - lower_margin);
  // A larger scale value means a smaller drawing, so the larger of the two fits in both
  // directions.
  if (EqualScalesCb->isChecked()) x_scale = y_scale = std::max(x_scale, y_scale);
  refresh(false);
}

// Centres the diagram by lending refresh equal margins for one call and keeping the rectangle that
// results. A plot 5 inches wide on an 8-inch page gets 1.5 on each side; one wider than the page
// gets negative values and hangs over both edges.
void TPrinterScalingForm::Center() {
  const double saved[4] = {left_margin, right_margin, top_margin, lower_margin};
  left_margin = right_margin = (page_width - x_range / x_scale) / 2;
  top_margin = lower_margin = (page_height - y_range / y_scale) / 2;
  refresh(false);
  // The centred place stays in the miniature; the margins the user set stay.
  left_margin = saved[0];
  right_margin = saved[1];
  top_margin = saved[2];
  lower_margin = saved[3];
  const QRectF centred = DiagramShape;
  // Writes the user's margins back into the fields, but also moves the diagram to them, so the
  // centred rectangle is put back afterwards.
  refresh(false);
  DiagramShape = centred;
  if (Miniature) Miniature->update();
}

// Takes a scale typed in the current unit: 1200 per foot becomes 100 per inch. Text that is no
// number, or a value that is not above zero, is ignored and the old scale stays.
void TPrinterScalingForm::Set_Horizontal_Scale_Text(const QString& text) {
  if (initialization_mode) return;
  double value = 0;
  if (!Try_Text_To_Real(text.toStdString(), value) || !(value > 0)) return;
  x_scale = value * unit_scaler;
  if (EqualScalesCb->isChecked()) {
    VerticalScaleEd->setText(text);
    // Copied from x_scale rather than read from the text, so that both are exactly equal.
    y_scale = x_scale;
  }
  refresh(false);
}

// Changes y_scale alone, so with separate scales the exaggeration shown by refresh changes along
// with it.
void TPrinterScalingForm::Set_Vertical_Scale_Text(const QString& text) {
  if (initialization_mode) return;
  double value = 0;
  if (!Try_Text_To_Real(text.toStdString(), value) || !(value > 0)) return;
  y_scale = value * unit_scaler;
  refresh(false);
}

// Shared by all four margin fields; the caller passes the field and the member that belongs to it.
// The value is stored in inches, so 2.54 cm becomes 1. The scales stay as they are: the left and
// top margins move the diagram, while the right and lower ones count at the next Fill_Page.
void TPrinterScalingForm::Margin_Left(QLineEdit* edit, double& margin) {
  if (initialization_mode) return;
  double value = 0;
  if (!read_number(edit, value)) return;
  margin = value / unit_scaler;
  refresh(false);
}

void TPrinterScalingForm::save_settings() {
  // Margins are stored in inches whatever unit is shown, so they stay valid when the unit changes.
  SetVarFloat("SYS", "PRINTER_LEFT_MARGIN", left_margin);
  SetVarFloat("SYS", "PRINTER_RIGHT_MARGIN", right_margin);
  SetVarFloat("SYS", "PRINTER_TOP_MARGIN", top_margin);
  SetVarFloat("SYS", "PRINTER_LOWER_MARGIN", lower_margin);
  SetVarInt("SYS", "PRINTER_UNITS", std::max(0, UnitsGroup->checkedId()));
  SetVarBool("SYS", "PRINTER_MONOCHROME", MonochromeCb->isChecked());
  SetVarBool("SYS", "PRINTER_DYNAMIC_PATTERN_SCALING", DynamicSizingRb->isChecked());
  double value = 0;
  // Unreadable text leaves the size stored earlier in place.
  if (read_number(HorizontalPatternEd, value)) SetVarFloat("SYS", "PRINTER_HORIZONTAL_PATTERN_SCALER", value);
  if (read_number(VerticalPatternEd, value)) SetVarFloat("SYS", "PRINTER_VERTICAL_PATTERN_SCALER", value);
  SetVarBool("SYS", "PRINTER_PORTRAIT_MODE", PortraitRb->isChecked());
}

// Prints the diagram as the miniature places it, column by column from the left and from top to
// bottom within a column. Returns false when the user cancels or the job cannot start.
bool TPrinterScalingForm::print_diagram() {
  // A scale still being typed counts.
  if (HorizontalScaleEd->hasFocus()) Set_Horizontal_Scale_Text(HorizontalScaleEd->text());
  if (VerticalScaleEd->hasFocus()) Set_Vertical_Scale_Text(VerticalScaleEd->text());
  hide();
  const double W = PageShape.width(), H = PageShape.height();
  // Counts pages from the page's left edge to the diagram's right edge, so the left offset is
  // included: an end at 2.3 page widths needs 3 columns. The small deduction keeps a rounding
  // error at exactly 2 widths from adding an empty third.
  const int columns = std::max(1, static_cast<int>(std::ceil((DiagramShape.right() - PageShape.left()) / W - 1E-9)));
  const int rows = std::max(1, static_cast<int>(std::ceil((DiagramShape.bottom() - PageShape.top()) / H - 1E-9)));
  if (columns > 1 || rows > 1) {
    TMessageRequest request;
    request.kind = TMessageKind::Information;
    request.title = "Scenaro2D";
    request.text = "At the current scale this graphic requires " + std::to_string(columns * rows) +
                   " pages.\nPress OK to continue.";
    request.with_cancel = true;
    request.default_answer = TMessageAnswer::Ok;
    if (Show_Message_Request(request) != TMessageAnswer::Ok) return false;
  }
  // Every print to a file asks for its name (proposing the last one), and
  // replacing an existing file is confirmed there: a second print must not
  // silently rewrite the PDF that the first one made.
  if (m_printer.outputFormat() == QPrinter::PdfFormat) {
    TCommandFileRequest request;
    request.Title = QStringLiteral("Print to File");
    request.File_Name = m_printer.outputFileName();
    request.Filter = QStringLiteral("PDF (*.pdf)|*.pdf");
    request.Default_Suffix = QStringLiteral("pdf");
    std::string chosen;
    if (!Ask_Save_File_Name(parentWidget(), request, chosen)) return false;
    m_printer.setOutputFileName(QString::fromStdString(chosen));
  }
  // Offsets of the diagram's lower left corner from the page's, in inches.
  const double hoff = (DiagramShape.left() - PageShape.left()) / W * page_width;
  // Negative when the diagram reaches below the first page: one that starts at the top and is 16
  // inches tall on 8-inch pages gives -8.
  const double voff = (PageShape.bottom() - DiagramShape.bottom()) / H * page_height;
  const double exaggeration = y_scale != 0 ? x_scale / y_scale : 0;
  m_printer.setColorMode(MonochromeCb->isChecked() ? QPrinter::GrayScale : QPrinter::Color);
  double horizontal_pattern = 0, vertical_pattern = 0;
  // A fixed size of 0 or less leaves every pattern out; such a print takes
  // the patterns at their dynamic size rather than dropping them.
  const bool fixed = FixedSizingRb->isChecked() && read_number(HorizontalPatternEd, horizontal_pattern) &&
                     read_number(VerticalPatternEd, vertical_pattern) && horizontal_pattern > 0 &&
                     vertical_pattern > 0;
  // Written to the private copy, so the viewer's document keeps its own pattern settings.
  S2d->Header().manual_pattern_scaling = fixed;
  if (fixed) {
    S2d->OVSurface->horz_pattern_scaler = horizontal_pattern;
    S2d->OVSurface->vert_pattern_scaler = vertical_pattern;
  }

  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Restores the cursor and closes the progress display on each way out, including a failed start
  // or an exception while drawing. The painter is declared later and so is destroyed first, which
  // ends the job before this clean-up runs.
  struct TDone {
    ~TDone() {
      QApplication::restoreOverrideCursor();
      Zardoz_Close();
    }
  } done;
  QPainter painter;
  if (!painter.begin(&m_printer)) {
    Zardoz_Error("The printer could not start the print job.");
    return false;
  }
  const int resolution = m_printer.resolution();
  const QRect paper = m_printer.pageLayout().paintRectPixels(resolution);
  Pages_Printed = 0;
  for (int i = 1; i <= columns; ++i) {
    // Each further column lies one page width further into the plot. With an offset of 0.5 inch,
    // 8-inch pages and 100 units per inch, the first view starts 50 units left of the plot and the
    // second 750 units inside it.
    const double h_offset = hoff - (i - 1) * page_width;
    for (int j = 1; j <= rows; ++j) {
      // The first row is the top one. With an offset of -8 inches, 8-inch pages and 10 units per
      // inch, its view starts 80 units above the plot's lower edge, and the second row's starts at
      // that edge.
      const double v_offset = voff + (j - 1) * page_height;
      ++Pages_Printed;
      // Pages are numbered down each column: with 3 rows, the top page of the second column is
      // page 4.
      Zardoz_Show_Line("Printing page " + std::to_string((i - 1) * rows + j) + ", tile 0");
      // The page shows the plot from the point that lies h_offset, v_offset
      // inches left of and below the page's lower left corner.
      TPlotPage page;
      page.Width = paper.width();
      page.Height = paper.height();
      page.Dpi = resolution;
      page.X_Scale = x_scale;
      page.Y_Scale = y_scale;
      page.VertExag = exaggeration;
      page.View.X_Min = PrintRect.X_Min - h_offset * x_scale;
      page.View.Y_Min = PrintRect.Y_Min - v_offset * y_scale;
      // page_width comes from the same paint rectangle as the pixel width, so the view and the
      // page agree on the scale.
      page.View.X_Max = page.View.X_Min + page_width * x_scale;
      page.View.Y_Max = page.View.Y_Min + page_height * y_scale;
      // Keeps the clip and any painter state set while drawing from carrying over to the next
      // page.
      painter.save();
      painter.setClipRect(QRect(0, 0, paper.width(), paper.height()));
      Draw_Plot(*S2d, painter, page);
      painter.restore();
      // Skipped after the last page, where it would add a blank sheet.
      if (i != columns || j != rows) m_printer.newPage();
    }
  }
  painter.end();
  return true;
}

// Runs the whole dialog for one rectangle of the document and returns when the job is done or
// cancelled.
void Print_Diagram_At_Scale(TGPrime& document, const Rectangle_Type& rectangle, double exaggeration,
                            QPrinter& printer) {
  TPrinterScalingForm form(QApplication::activeWindow(), printer);
  form.initialize(document, rectangle, exaggeration);
  if (form.exec() != QDialog::Accepted) return;
  // Saved before printing, so the choices are kept even when the user then cancels at the page
  // count or the file name.
  form.save_settings();
  form.print_diagram();
}
