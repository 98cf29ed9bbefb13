/*
 * Lets the user size a bitmap of a plot, renders it and opens it in a paint program.
 * Export_To_Paint_Program runs the dialog, stores the program choice, then calls
 * Paint_Program_Picture and Open_In_Paint_Program. Within the dialog the texts of the four size
 * and scale edits are the working state: Edit_Changed recomputes the linked ones from the one that
 * changed, and Update_Size_Estimate then reads the two scales, so it has to run second. Only the
 * scales leave the dialog; width and height are another way of entering them.
 */
#include "Scenaro/ui/ov2paint_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <filesystem>

#include "platform/errors/ov_error.h"
#include "core/file_utilities.h"
#include "core/format_text.h"
#include "core/message_boxes.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "plot2d/render/plot_file_rendering.h"

namespace {

constexpr double One_Megabyte = 1048576;

// Whole kilobytes plus one, so the figure is never 0 for a small picture: 1536 bytes give 2, and
// exactly 1024 bytes also give 2.
long long Kilobytes(double bytes) { return static_cast<long long>(std::trunc(bytes / 1024)) + 1; }

}  // namespace

// The exaggeration is a divisor throughout the form, so a value that is not above zero is replaced
// by 1. y_range has to arrive already multiplied by the exaggeration; the formulas divide it out
// again.
TOV2PaintForm::TOV2PaintForm(double vert_exag, double x_range, double y_range, QWidget* parent)
    : QDialog(parent), VertExag(vert_exag > 0 ? vert_exag : 1), XRange(x_range), YRange(y_range) {
  setWindowTitle(QStringLiteral("Scenaro/2D -> Paint Program Options"));
  auto* layout = new QVBoxLayout(this);
  EqualScaleCb = new QCheckBox(QStringLiteral("Keep Same Proportions"), this);
  EqualScaleCb->setChecked(true);
  layout->addWidget(EqualScaleCb);

  auto* size_box = new QGroupBox(QStringLiteral("Size (Inches)"), this);
  auto* size_form = new QFormLayout(size_box);
  WidthEd = new QLineEdit(size_box);
  HeightEd = new QLineEdit(size_box);
  size_form->addRow(QStringLiteral("Width"), WidthEd);
  size_form->addRow(QStringLiteral("Height"), HeightEd);
  layout->addWidget(size_box);
  auto* scale_box = new QGroupBox(QStringLiteral("Scale (Units Per Inch)"), this);
  auto* scale_form = new QFormLayout(scale_box);
  XScaleEd = new QLineEdit(scale_box);
  YScaleEd = new QLineEdit(scale_box);
  scale_form->addRow(QStringLiteral("X"), XScaleEd);
  scale_form->addRow(QStringLiteral("Y"), YScaleEd);
  layout->addWidget(scale_box);

  auto* advanced = new QPushButton(QStringLiteral("Show Advanced Options"), this);
  advanced->setCheckable(true);
  layout->addWidget(advanced);
  AdvancedPnl = new QWidget(this);
  auto* advanced_layout = new QFormLayout(AdvancedPnl);
  PixPerInchSb = new QSpinBox(AdvancedPnl);
  PixPerInchSb->setRange(1, 2400);
  PixPerInchSb->setValue(96);
  advanced_layout->addRow(QStringLiteral("Pixels/Inch"), PixPerInchSb);
  PixelFormatCmb = new QComboBox(AdvancedPnl);
  // The order of the entries matters: the index is the number of bytes per pixel in the size
  // estimate (entry 0 counts as one half) and is also passed on as the pixel format of the export.
  PixelFormatCmb->addItems({QStringLiteral("16 Colors (4 b/p)"), QStringLiteral("256 Colors (8 b/p)"),
                            QStringLiteral("High Color (16 b/p)"), QStringLiteral("True Color (24 b/p)"),
                            QStringLiteral("True Color (32 b/p)")});
  PixelFormatCmb->setCurrentIndex(0);
  advanced_layout->addRow(QStringLiteral("Colors (Bits Per Pixel)"), PixelFormatCmb);
  SizeLbl = new QLabel(AdvancedPnl);
  advanced_layout->addRow(QStringLiteral("Image Size"), SizeLbl);
  auto* application = new QGroupBox(QStringLiteral("Application"), AdvancedPnl);
  auto* application_layout = new QVBoxLayout(application);
  DefaultProgramRb = new QRadioButton(QStringLiteral("Use default program to edit bitmap."), application);
  CustomProgramRb = new QRadioButton(QStringLiteral("Use specific program to edit bitmap."), application);
  auto* program_row = new QHBoxLayout;
  ProgramEd = new QLineEdit(application);
  auto* browse = new QPushButton(QStringLiteral("Browse"), application);
  program_row->addWidget(ProgramEd, 1);
  program_row->addWidget(browse);
  application_layout->addWidget(DefaultProgramRb);
  application_layout->addWidget(CustomProgramRb);
  application_layout->addLayout(program_row);
  advanced_layout->addRow(application);
  layout->addWidget(AdvancedPnl);
  // Hiding the panel does not switch its settings off: the resolution, colours and program in it
  // apply whether or not it was ever opened.
  AdvancedPnl->setVisible(false);
  connect(advanced, &QPushButton::toggled, AdvancedPnl, &QWidget::setVisible);
  connect(browse, &QPushButton::clicked, this, [this] {
    const QString program = QFileDialog::getOpenFileName(this, QStringLiteral("Program"), ProgramEd->text());
    // A cancelled file dialog returns an empty string, which must not wipe the program already
    // entered.
    if (!program.isEmpty()) ProgramEd->setText(program);
  });

  const bool custom = GetVarBool("ORV2PAINT", "CUSTOM_PROGRAM", false);
  CustomProgramRb->setChecked(custom);
  DefaultProgramRb->setChecked(!custom);
  ProgramEd->setText(QString::fromStdString(GetVarString("ORV2PAINT", "PROGRAM_NAME", "")));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // accept is virtual, so this connection reaches the form's own accept and its question about
  // large bitmaps.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  // The picture fits 8 by 10.5 inches to begin with.
  const double s = std::max(XRange / 8, YRange / 10.5);
  // The larger of the two scales is the one at which both directions fit. With XRange 1600 and
  // YRange 1050 it is max(200, 100) = 200 units per inch, giving a picture 8 inches wide and 5.25
  // high.
  Set_Number(XScaleEd, s);
  // Treated as an edit of the X scale, which fills in the other three fields while the proportions
  // box is ticked. It is called directly because setText does not emit textEdited.
  Edit_Changed(2);
  Update_Size_Estimate();

  const std::pair<QLineEdit*, int> edits[] = {{WidthEd, 0}, {HeightEd, 1}, {XScaleEd, 2}, {YScaleEd, 3}};
  // textEdited fires for the user's typing only, not for setText, so the fields that Edit_Changed
  // writes do not start further rounds of recalculation.
  for (const auto& [edit, tag] : edits)
    connect(edit, &QLineEdit::textEdited, this, [this, tag = tag] {
      Edit_Changed(tag);
      Update_Size_Estimate();
    });
  // Ticking the box makes the X scale the leading value: the Y scale is derived from it, and
  // Edit_Changed(3) then brings the sizes into line. Unticking changes no number, it only ends the
  // link.
  connect(EqualScaleCb, &QCheckBox::toggled, this, [this](bool checked) {
    if (!checked) return;
    bool ok = false;
    const double x_scale = Value_Of(XScaleEd, ok);
    Set_Number(YScaleEd, ok ? x_scale / VertExag : 0);
    Edit_Changed(3);
    Update_Size_Estimate();
  });
  connect(PixPerInchSb, qOverload<int>(&QSpinBox::valueChanged), this, [this] { Update_Size_Estimate(); });
  connect(PixelFormatCmb, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { Update_Size_Estimate(); });
}

void TOV2PaintForm::Set_Number(QLineEdit* edit, double value) {
  edit->setText(QString::fromStdString(Real_To_Text(6, value)));
}

// Text that is no number, or is infinite or NaN, gives 0 with ok false. Callers need ok to tell
// unreadable text from a typed 0.
double TOV2PaintForm::Value_Of(const QLineEdit* edit, bool& ok) const {
  double value = 0;
  ok = Try_Text_To_Real(edit->text().toStdString(), value) && std::isfinite(value);
  return ok ? value : 0;
}

// Works in inches and in units per inch. The Y scale counts true units while YRange is
// exaggerated, so height = YRange / (y_scale * e), and equal proportions mean x_scale = y_scale *
// e. The field being edited is not rewritten, which leaves the user's half-typed text alone.
void TOV2PaintForm::Edit_Changed(int tag) {
  if (Changing) return;
  Changing = true;
  const bool proportional = EqualScaleCb->isChecked();
  bool ok = false;
  // A quotient whose divisor could not be read (or is zero) shows 0.
  auto ratio = [](double a, double b, bool readable) { return readable && b != 0 ? a / b : 0.0; };
  const double e = VertExag;
  switch (tag) {
    case 0: {  // width
      const double width = Value_Of(WidthEd, ok);
      // With XRange 1600, YRange 1050 and e = 5, a width of 4 gives an X scale of 400, a Y scale
      // of 80 and a height of 1050 / 400 = 2.625.
      const double x_scale = ratio(XRange, width, ok);
      Set_Number(XScaleEd, x_scale);
      if (proportional) {
        const double y_scale = x_scale / e;
        Set_Number(YScaleEd, y_scale);
        // The divisor is computed here rather than read from a field, so it always counts as
        // readable; the zero test in ratio covers an unreadable width, which has made the scale 0.
        Set_Number(HeightEd, ratio(YRange, y_scale * e, true));
      }
      break;
    }
    case 1: {  // height
      const double height = Value_Of(HeightEd, ok);
      // With YRange 1050 and e = 5, a height of 5 gives a Y scale of 1050 / 25 = 42. The linked X
      // scale is then 210.
      const double y_scale = ratio(YRange, height * e, ok);
      Set_Number(YScaleEd, y_scale);
      if (proportional) {
        const double x_scale = y_scale * e;
        Set_Number(XScaleEd, x_scale);
        Set_Number(WidthEd, ratio(XRange, x_scale, true));
      }
      break;
    }
    case 2: {  // x scale
      const double x_scale = Value_Of(XScaleEd, ok);
      Set_Number(WidthEd, ratio(XRange, x_scale, ok));
      if (proportional) {
        const double y_scale = x_scale / e;
        Set_Number(YScaleEd, y_scale);
        Set_Number(HeightEd, ratio(YRange, y_scale * e, ok));
      }
      break;
    }
    default: {  // y scale
      const double y_scale = Value_Of(YScaleEd, ok);
      // The height follows the Y scale even when the proportions are not kept; X scale and width
      // move only when they are.
      Set_Number(HeightEd, ratio(YRange, y_scale * e, ok));
      if (proportional) {
        const double x_scale = y_scale * e;
        Set_Number(XScaleEd, x_scale);
        Set_Number(WidthEd, ratio(XRange, x_scale, ok));
      }
      break;
    }
  }
  Changing = false;
}

// Estimates the pixel data from the scales, not from the width and height fields. It has to be
// called after each change of a scale, the resolution or the colours, since accept relies on the
// stored sz.
void TOV2PaintForm::Update_Size_Estimate() {
  bool x_ok = false, y_ok = false;
  const double x_scale = Value_Of(XScaleEd, x_ok), y_scale = Value_Of(YScaleEd, y_ok);
  if (!x_ok || !y_ok || x_scale == 0 || y_scale == 0) {
    // A size of 0 marks the estimate as unknown, and accept then asks no question.
    sz = 0;
    SizeLbl->setText(QStringLiteral("Size ="));
    return;
  }
  const int index = PixelFormatCmb->currentIndex();
  const double bytes_per_pixel = index == 0 ? 0.5 : index;
  const double ppi = PixPerInchSb->value();
  // Inches across times inches down, times pixels per square inch, times bytes per pixel. At 96
  // pixels per inch, 8 by 5.25 inches in 16 colours take 0.5 * 9216 * 42 = 193536 bytes, shown as
  // 190k.
  sz = bytes_per_pixel * ppi * ppi * (XRange / x_scale) * (YRange / (y_scale * VertExag));
  SizeLbl->setText(QString::fromStdString(Format_Text("File Size = %dk bytes", Kilobytes(sz))));
  QPalette palette = SizeLbl->palette();
  palette.setColor(QPalette::WindowText, sz >= One_Megabyte ? Qt::red : Qt::blue);
  SizeLbl->setPalette(palette);
}

// Answering No returns without calling the base class, so the dialog stays open with its settings
// for the user to reduce the size.
void TOV2PaintForm::accept() {
  if (sz > One_Megabyte &&
      !AskYesNo("Confirm", Format_Text("The exported bitmap will be larger than 1MB [%dk bytes].%sDo you want to continue?",
                                       Kilobytes(sz), std::string("\n")),
                false))
    return;
  QDialog::accept();
}

std::string Paint_Program_Picture(const std::string& plot_file, const Rectangle_Type& rectangle, double vert_exag,
                                  double x_scale, double y_scale, std::int32_t pixel_format,
                                  std::int32_t resolution) {
  // Written as a negated comparison so that NaN is refused as well. The scales divide the extents
  // below, and unreadable scale fields arrive here as 0.
  if (!(x_scale > 0) || !(y_scale > 0)) throw EOvError("The scales of the bitmap must be greater than 0.");
  const std::string folder = Current_Project_Folder();
  // The name is fixed, so successive exports from one project use the same path. Without a project
  // folder the picture goes to the temporary folder.
  const std::string output =
      (folder.empty() ? std::filesystem::path(Get_Temp_Folder()) : std::filesystem::path(folder)) / "untitled.bmp";
  Zardoz_Show_Line("Exporting " + output + "....");
  TPlotRasterOptions options;
  options.Kind = prkBmp;
  options.PixelFormat = pixel_format;
  options.Resolution = resolution;
  options.X_Scale = x_scale;
  options.Y_Scale = y_scale;
  options.Rectangle = rectangle;
  options.VertExag = vert_exag;
  // Pixels are resolution times extent over scale: 96 * 1600 / 200 = 768.
  options.Width = static_cast<std::int32_t>(std::nearbyint(resolution * std::fabs(rectangle.X_Max - rectangle.X_Min) / x_scale));
  // The true Y extent is used here with the Y scale in true units, so the exaggeration must not be
  // multiplied in again. An extent of 210 at 40 units per inch gives 96 * 5.25 = 504 pixels.
  options.Height = static_cast<std::int32_t>(std::nearbyint(resolution * std::fabs(rectangle.Y_Max - rectangle.Y_Min) / y_scale));
  options.JpegQuality = 80;
  options.DynamicPatternScaling = true;
  options.HorzPatternScaler = options.VertPatternScaler = 1;
  Render_Plot_File_To_Raster(plot_file, output, options);
  return output;
}

void Open_In_Paint_Program(const std::string& picture, const std::string& program_name) {
  if (program_name.empty()) {
    Open_Document(picture);
    return;
  }
  // An argument list, never a command line: the picture's name stays one argument.
  if (!QProcess::startDetached(QString::fromStdString(program_name), {QString::fromStdString(picture)}))
    ShowError("Paint Program", "Unable to start " + program_name + ".");
}

bool Export_To_Paint_Program(const std::string& plot_file, const Rectangle_Type& rectangle, double vert_exag) {
  const double exaggeration = vert_exag > 0 ? vert_exag : 1;
  const double dx = std::fabs(rectangle.X_Max - rectangle.X_Min);
  // Only the dialog gets the exaggerated height; Paint_Program_Picture receives the rectangle
  // unchanged.
  const double dy = std::fabs(rectangle.Y_Max - rectangle.Y_Min) * exaggeration;
  TOV2PaintForm form(exaggeration, dx, dy, QApplication::activeWindow());
  if (form.exec() != QDialog::Accepted) return false;
  bool x_ok = false, y_ok = false;
  const double x_scale = form.Value_Of(form.XScaleEd, x_ok), y_scale = form.Value_Of(form.YScaleEd, y_ok);
  const bool custom = form.CustomProgramRb->isChecked();
  // An empty name stands for the default program, so a custom choice with nothing entered also
  // opens the picture that way.
  const std::string program = custom ? form.ProgramEd->text().toStdString() : std::string();
  // Stored before rendering, so the choice is remembered even when the export throws. Choosing the
  // default program stores an empty name, and the next dialog starts with that edit empty.
  SetVarBool("ORV2PAINT", "CUSTOM_PROGRAM", custom);
  SetVarString("ORV2PAINT", "PROGRAM_NAME", program);
  const std::string picture = Paint_Program_Picture(plot_file, rectangle, exaggeration, x_scale, y_scale,
                                                    form.PixelFormatCmb->currentIndex(), form.PixPerInchSb->value());
  Open_In_Paint_Program(picture, program);
  return true;
}
