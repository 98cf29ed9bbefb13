/*
 * Asks for the scale, size and format of an exported picture and hands the choices back to the
 * caller. Two scales and two lengths in inches describe the same picture, so an edit of one field
 * is carried to the others through Edit_Changed, with the Changing flag set while fields are
 * rewritten. After each edit the fields are checked, which switches the OK button, and the file
 * size is estimated again. Settings are read while the dialog is built and stored after it was
 * accepted.
 */
#include "plot2d/ui/bitmap_export_options.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <exception>
#include <utility>

#include "core/format_text.h"
#include "core/program_variables.h"
#include "core/text_conversions.h"
#include "core/ui/form_style.h"
#include "core/zardoz.h"
#include "graphics_tables/ui/color_button.h"
#include "graphics_tables/ui/dialog_services.h"

namespace {

// The box's form layout is handed back through the reference as a plain QLayout. Callers that need
// labelled rows cast it down again, which is valid because it is created as a QFormLayout here.
QWidget* Panel(QWidget* parent, const QString& caption, QLayout*& layout) {
  auto* box = new QGroupBox(caption, parent);
  layout = new QFormLayout(box);
  return box;
}

}  // namespace

// Builds the widgets, loads the settings for the image kind, works out a starting scale and
// connects the fields last, so that filling them does not set off the handlers.
TBMPOpsFrm::TBMPOpsFrm(int image_kind, double x_range, double y_range, double vert_exag, QWidget* parent)
    : QDialog(parent), XRange(x_range), YRange(y_range), VertExag(vert_exag), m_kind(image_kind) {
  setWindowTitle("Bitmap Export Options");
  auto* layout = new QVBoxLayout(this);

  auto* size_box = new QGroupBox("Scale and Size", this);
  auto* size_form = new QFormLayout(size_box);
  EqualScaleCb = new QCheckBox("Keep Same Proportions", size_box);
  EqualScaleCb->setChecked(true);
  size_form->addRow(EqualScaleCb);
  XScaleRe = new QLineEdit(size_box);
  YScaleRe = new QLineEdit(size_box);
  WidthRe = new QLineEdit(size_box);
  HeightRe = new QLineEdit(size_box);
  size_form->addRow("X Scale (units per inch)", XScaleRe);
  size_form->addRow("Y Scale (units per inch)", YScaleRe);
  size_form->addRow("Width (inches)", WidthRe);
  size_form->addRow("Height (inches)", HeightRe);
  PixPerInchIe = new QSpinBox(size_box);
  PixPerInchIe->setRange(1, 2400);
  PixPerInchIe->setValue(300);
  PixPerInchIe->setToolTip("1 to 2400");
  size_form->addRow("Pixels per Inch", PixPerInchIe);
  PixelFormatCmb = new QComboBox(size_box);
  size_form->addRow("Pixel Format", PixelFormatCmb);
  SizeProblemLbl = new QLabel(size_box);
  SizeProblemLbl->setStyleSheet(QStringLiteral("color: #c00000;"));
  SizeProblemLbl->setWordWrap(true);
  // The line keeps its room when empty, so that the fields do not move
  // under the pointer as it comes and goes.
  QSizePolicy keep = SizeProblemLbl->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  SizeProblemLbl->setSizePolicy(keep);
  SizeProblemLbl->setText(QStringLiteral(" "));
  size_form->addRow(SizeProblemLbl);
  layout->addWidget(size_box);

  QLayout* panel_layout = nullptr;
  BMPpnl = Panel(this, "BMP Options", panel_layout);
  BMPSizeEd = new QLineEdit(BMPpnl);
  BMPSizeEd->setReadOnly(true);
  panel_layout->addWidget(BMPSizeEd);
  JPEGPnl = Panel(this, "JPEG Options", panel_layout);
  QualitySb = new QSlider(Qt::Horizontal, JPEGPnl);
  QualitySb->setRange(1, 100);
  QualitySb->setValue(80);
  CompQualLbl = new QLabel(JPEGPnl);
  panel_layout->addWidget(CompQualLbl);
  panel_layout->addWidget(QualitySb);
  PNGPnl = Panel(this, "PNG Options", panel_layout);
  PngCompressRg = new QButtonGroup(PNGPnl);
  auto* compress_row = new QHBoxLayout;
  int id = 0;
  for (const char* level : {"Low", "Medium", "High"}) {
    auto* radio = new QRadioButton(level, PNGPnl);
    // The ids 0, 1 and 2 are the numbers stored under COMPRESSION, so the order of the three
    // levels must stay as it is.
    PngCompressRg->addButton(radio, id++);
    compress_row->addWidget(radio);
  }
  static_cast<QFormLayout*>(panel_layout)->addRow("Compression", compress_row);
  TranspCb = new QCheckBox("Transparent", PNGPnl);
  TranspColorBtn = new TovColorButton(PNGPnl);
  static_cast<QFormLayout*>(panel_layout)->addRow(TranspCb, TranspColorBtn);
  BackgroundCb = new QCheckBox("Background", PNGPnl);
  BackgroundColorBtn = new TovColorButton(PNGPnl);
  static_cast<QFormLayout*>(panel_layout)->addRow(BackgroundCb, BackgroundColorBtn);
  ProgressiveCb = new QCheckBox("Progressive", PNGPnl);
  panel_layout->addWidget(ProgressiveCb);
  TiffPnl = Panel(this, "TIFF Options", panel_layout);
  TiffCompressionCmb = new QComboBox(TiffPnl);
  // The position in this list is what is stored as the TIFF compression; a new entry in the middle
  // would shift the meaning of stored settings.
  for (const char* c : {"Group 3 1d (B/W)", "Group 4 (B/W)", "none (color)", "Packbits (color)", "LZW"})
    TiffCompressionCmb->addItem(c);
  static_cast<QFormLayout*>(panel_layout)->addRow("Compression", TiffCompressionCmb);
  for (QWidget* panel : {BMPpnl, JPEGPnl, PNGPnl, TiffPnl}) layout->addWidget(panel);

  auto* patterns = new QGroupBox("Pattern Scaling", this);
  auto* pattern_form = new QFormLayout(patterns);
  DynamicRb = new QRadioButton("Dynamic Sizing (Automatic)", patterns);
  FixedRb = new QRadioButton("Fixed Sizing (Manual)", patterns);
  HorzPatEd = new QLineEdit(patterns);
  VertPatEd = new QLineEdit(patterns);
  pattern_form->addRow(DynamicRb);
  pattern_form->addRow(FixedRb);
  pattern_form->addRow("Horizontal", HorzPatEd);
  pattern_form->addRow("Vertical", VertPatEd);
  layout->addWidget(patterns);

  create_world_file = new QCheckBox("Create World File", this);
  NamingConventionGroup = new QGroupBox("Naming Convention", this);
  auto* naming = new QHBoxLayout(NamingConventionGroup);
  add_w = new QRadioButton("Add W", NamingConventionGroup);
  three_character_extension = new QRadioButton("Three Character Extension", NamingConventionGroup);
  naming->addWidget(add_w);
  naming->addWidget(three_character_extension);
  layout->addWidget(create_world_file);
  layout->addWidget(NamingConventionGroup);
  DisplayCb = new QCheckBox("Display in Default Viewer", this);
  layout->addWidget(DisplayCb);

  BtnPnl = new QWidget(this);
  auto* buttons = new QHBoxLayout(BtnPnl);
  auto* ok = new QPushButton("OK", BtnPnl);
  OkBtn = ok;
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", BtnPnl);
  auto* help = new QPushButton("Help", BtnPnl);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addWidget(help);
  // The lambda reads HelpContext at the moment of the click, so it sees the number set further
  // down for the image kind.
  connect(help, &QPushButton::clicked, this, [this] { Show_Form_Help(HelpContext); });
  layout->addWidget(BtnPnl);
  // With a fixed size constraint the dialog follows its layout's size hint, so it grows and
  // shrinks as the naming group is shown and hidden.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  Apply_Form_Style(this);

  // Settings.
  const bool dynamic = GetVarBool("SYS", "RASTER_DYNAMIC_PATTERN_SCALING", false);
  (dynamic ? DynamicRb : FixedRb)->setChecked(true);
  Set_Number(HorzPatEd, GetVarFloat("SYS", "RASTER_HORIZONTAL_PATTERN_SCALER", 0), 6);
  Set_Number(VertPatEd, GetVarFloat("SYS", "RASTER_VERTICAL_PATTERN_SCALER", 0), 6);
  auto enable_patterns = [this] {
    HorzPatEd->setEnabled(FixedRb->isChecked());
    VertPatEd->setEnabled(FixedRb->isChecked());
  };
  // Called once by hand because the radio buttons were set before the connection was made; without
  // it the two fields would not match the loaded choice.
  enable_patterns();
  connect(FixedRb, &QRadioButton::toggled, this, enable_patterns);

  // The kinds handled are 1 for BMP, 4 for JPEG, 6 for PNG and 8 for TIFF. For other numbers no
  // option panel is shown and the pixel format list stays empty.
  BMPpnl->setVisible(image_kind == 1);
  JPEGPnl->setVisible(image_kind == 4);
  PNGPnl->setVisible(image_kind == 6);
  TiffPnl->setVisible(image_kind == 8);
  if (image_kind == 1) {
    HelpContext = 717;
    for (const char* f : {"16 Colors (4 b/p)", "256 Colors (8 b/p)", "High Color (16 b/p)", "True Color (24 b/p)",
                          "True Color (32 b/p)"})
      PixelFormatCmb->addItem(f);
    // The stored number is a position in the list just filled, so the entries have to be added
    // first.
    PixelFormatCmb->setCurrentIndex(GetVarInt("BMP_OPTIONS", "PIXEL_FORMAT", 0));
  } else if (image_kind == 4) {
    HelpContext = 718;
    PixelFormatCmb->addItem("Color (24 b/p)");
  } else if (image_kind == 6) {
    HelpContext = 719;
    PixelFormatCmb->addItem("Color (24 b/p)");
    // The group returns null for an id it does not have, so an unknown stored level leaves all
    // three buttons unchecked.
    if (QAbstractButton* b = PngCompressRg->button(GetVarInt("PNG_OPTIONS", "COMPRESSION", 0))) b->setChecked(true);
    TranspCb->setChecked(GetVarBool("PNG_OPTIONS", "TRANSPARENT", false));
    TranspColorBtn->Set_Color(GetVarInt("PNG_OPTIONS", "TRANS_COLOR", 0));
    BackgroundCb->setChecked(GetVarBool("PNG_OPTIONS", "BG", false));
    BackgroundColorBtn->Set_Color(GetVarInt("PNG_OPTIONS", "BG_COLOR", 0));
    ProgressiveCb->setChecked(GetVarBool("PNG_OPTIONS", "PROGRESSIVE", false));
  } else if (image_kind == 8) {
    HelpContext = 720;
    for (const char* f : {"Black/White (1 b/p)", "Gray Scale 16 (4 b/p)", "Gray Scale 256 (8 b/p)",
                          "16 Colors (4 b/p)", "256 Colors (8 b/p)", "True Color (24 b/p)"})
      PixelFormatCmb->addItem(f);
    PixelFormatCmb->setCurrentIndex(GetVarInt("TIF_OPTIONS", "FORMAT", 0));
    TiffCompressionCmb->setCurrentIndex(GetVarInt("TIF_OPTIONS", "COMPRESSION", 0));
  }
  // A stored position outside the list leaves the combo box without a selection; the second entry
  // is then taken. Lists with one entry need no such step, since Qt selects the first item added
  // to an empty box.
  if (PixelFormatCmb->currentIndex() < 0 && PixelFormatCmb->count() > 1) PixelFormatCmb->setCurrentIndex(1);

  create_world_file->setChecked(GetVarBool("WORLD_OUTPUT", "CREATE_WORLD_FILE", false));
  const bool w = GetVarBool("WORLD_OUTPUT", "ADD_W", false);
  add_w->setChecked(w);
  // One stored flag drives both buttons, so exactly one of them starts checked.
  three_character_extension->setChecked(!w);
  NamingConventionGroup->setVisible(create_world_file->isChecked());
  connect(create_world_file, &QCheckBox::toggled, NamingConventionGroup, &QWidget::setVisible);
  DisplayCb->setChecked(GetVarBool("RASTER", "DISPLAY", false));

  // A 4 by 5.25 inch picture at the larger of the two scales.
  double x_scale = XRange / 4, y_scale = YRange / 5.25;
  // Ranges of 4000 and 10500 give 1000 and 2000 units per inch, and the larger is taken so that
  // both directions fit. At an exaggeration of 1 the picture is then 2 by 5.25 inches.
  x_scale = y_scale = std::max(x_scale, y_scale);
  // The vertical scale is the horizontal one divided by the exaggeration: 2000 units per inch
  // across at an exaggeration of 10 means 200 upwards. Edit_Changed keeps to the same relation.
  y_scale /= VertExag;
  Changing = true;
  Set_Number(XScaleRe, x_scale, 6);
  Set_Number(YScaleRe, y_scale, 6);
  Changing = false;
  // These calls fill the width and height from the scales. Changing has to be false by now,
  // otherwise they would return at once.
  Edit_Changed(2);
  Edit_Changed(3);

  const std::pair<QLineEdit*, int> tagged[] = {{WidthRe, 0}, {HeightRe, 1}, {XScaleRe, 2}, {YScaleRe, 3}};
  // The textEdited signal is sent for typing and not for setText, so a field filled by the program
  // does not start a calculation of its own.
  for (const auto& [edit, tag] : tagged)
    connect(edit, &QLineEdit::textEdited, this, [this, tag = tag] { Edit_Changed(tag); });
  // When the proportions are locked again, the X scale counts and the Y scale is derived from it.
  // An unreadable X scale puts 0 into the Y field, which Edit_Changed then treats as unusable, so
  // OK is disabled.
  connect(EqualScaleCb, &QCheckBox::clicked, this, [this] {
    if (!EqualScaleCb->isChecked()) return;
    bool ok = false;
    const double x = Value_Of(XScaleRe, ok);
    Changing = true;
    Set_Number(YScaleRe, ok ? x / VertExag : 0, 6);
    Changing = false;
    Edit_Changed(3);
  });
  connect(PixelFormatCmb, &QComboBox::currentIndexChanged, this, [this] { Update_Size_Estimate(); });
  connect(PixPerInchIe, &QSpinBox::valueChanged, this, [this] { Update_Size_Estimate(); });
  auto show_quality = [this] { CompQualLbl->setText(QString::fromStdString(Format_Text("Compression Quality = %d", QualitySb->value()))); };
  show_quality();
  connect(QualitySb, &QSlider::valueChanged, this, show_quality);
  // Filling the fields and the format list happened before the signals were connected, so the
  // first estimate for the final selection is made here.
  Update_Size_Estimate();
}

void TBMPOpsFrm::Set_Number(QLineEdit* edit, double value, int decimals) {
  edit->setText(QString::fromStdString(Real_To_Text(decimals, value)));
}

// Unreadable text and values that are not finite both give 0 with ok false. Callers that need to
// tell a typed 0 from an unreadable field must look at ok.
double TBMPOpsFrm::Value_Of(const QLineEdit* edit, bool& ok) const {
  double value = 0;
  ok = Try_Text_To_Real(edit->text().toStdString(), value) && std::isfinite(value);
  return ok ? value : 0;
}

// The tag names the field that was edited: 0 width, 1 height, 2 X scale, 3 Y scale. With an X
// range of 4000, a Y range of 300 and an exaggeration of 10, a width of 8 gives an X scale of 500,
// and with proportions kept a Y scale of 50 and a height of 6.
void TBMPOpsFrm::Edit_Changed(int tag) {
  // A call that arrives while the fields are being rewritten is dropped, which keeps one change
  // from running back and forth between them. Each way out below has to clear the flag again, or
  // later edits would be ignored.
  if (Changing) return;
  Changing = true;
  const bool proportional = EqualScaleCb->isChecked();
  bool ok = false;
  // A field that holds no number above 0 changes nothing else: the others
  // keep the last usable values, and the dialog says what is wrong.
  QLineEdit* const edited = tag == 0 ? WidthRe : tag == 1 ? HeightRe : tag == 2 ? XScaleRe : YScaleRe;
  if (const double typed = Value_Of(edited, ok); !ok || !(typed > 0)) {
    Changing = false;
    Show_Size_Problem();
    Update_Size_Estimate();
    return;
  }
  // A zero divisor or an unreadable value yields 0 instead of a division by zero;
  // Show_Size_Problem then reports that field.
  auto ratio = [](double a, double b, bool readable) { return readable && b != 0 ? a / b : 0.0; };
  switch (tag) {
    case 0: {
      const double width = Value_Of(WidthRe, ok);
      const double x_scale = ratio(XRange, width, ok);
      Set_Number(XScaleRe, x_scale, 6);
      // Without the proportions lock, a new width changes the X scale alone, and the Y scale and
      // height keep their values.
      if (proportional) {
        const double y_scale = x_scale / VertExag;
        Set_Number(YScaleRe, y_scale, 6);
        Set_Number(HeightRe, ratio(YRange, y_scale, true), 2);
      }
      break;
    }
    case 1: {
      const double height = Value_Of(HeightRe, ok);
      const double y_scale = ratio(YRange, height, ok);
      Set_Number(YScaleRe, y_scale, 6);
      if (proportional) {
        // Going from Y to X multiplies by the exaggeration, the reverse of the division used from
        // X to Y.
        const double x_scale = y_scale * VertExag;
        Set_Number(XScaleRe, x_scale, 6);
        Set_Number(WidthRe, ratio(XRange, x_scale, true), 2);
      }
      break;
    }
    case 2: {
      const double x_scale = Value_Of(XScaleRe, ok);
      // An edited scale leads to its own length first; the other direction follows if the
      // proportions are locked.
      Set_Number(WidthRe, ratio(XRange, x_scale, ok), 2);
      if (proportional && ok) {
        const double y_scale = x_scale / VertExag;
        Set_Number(YScaleRe, y_scale, 6);
        Set_Number(HeightRe, ratio(YRange, y_scale, true), 2);
      }
      break;
    }
    case 3: {
      const double y_scale = Value_Of(YScaleRe, ok);
      Set_Number(HeightRe, ratio(YRange, y_scale, ok), 2);
      if (proportional && ok) {
        const double x_scale = y_scale * VertExag;
        Set_Number(XScaleRe, x_scale, 6);
        Set_Number(WidthRe, ratio(XRange, x_scale, true), 2);
      }
      break;
    }
    default:
      break;
  }
  Changing = false;
  Show_Size_Problem();
  Update_Size_Estimate();
}

// Reports the first unusable field in the order listed, or an empty string when all four are
// usable. All four are checked, not just the edited one, because a calculated field can also hold
// 0.
QString TBMPOpsFrm::Size_Problem() const {
  const std::pair<const QLineEdit*, const char*> fields[] = {{XScaleRe, "X Scale (units per inch)"},
                                                             {YScaleRe, "Y Scale (units per inch)"},
                                                             {WidthRe, "Width (inches)"},
                                                             {HeightRe, "Height (inches)"}};
  for (const auto& [edit, caption] : fields) {
    bool ok = false;
    const double value = Value_Of(edit, ok);
    // Written as a negated comparison, so a value that does not compare as greater than 0 is
    // refused.
    if (!ok || !(value > 0))
      return QStringLiteral("%1 must be a number greater than 0, not \"%2\".").arg(QLatin1String(caption), edit->text());
  }
  return {};
}

void TBMPOpsFrm::Show_Size_Problem() {
  const QString problem = Size_Problem();
  // A blank stands in for no message, in keeping with the room reserved for the line.
  SizeProblemLbl->setText(problem.isEmpty() ? QStringLiteral(" ") : problem);
  OkBtn->setEnabled(problem.isEmpty());
}

void TBMPOpsFrm::accept() {
  Show_Size_Problem();
  // The fields are tested again because accept can be reached without a click on the OK button;
  // with a problem present the dialog stays open.
  if (!Size_Problem().isEmpty()) return;
  QDialog::accept();
}

// Multiplies the pixels in both directions by the bytes each pixel takes. The result goes into the
// BMP panel's field, and JPEG leaves before anything is calculated.
void TBMPOpsFrm::Update_Size_Estimate() {
  if (m_kind == 4) return;
  bool x_ok = false, y_ok = false;
  const double x_scale = Value_Of(XScaleRe, x_ok), y_scale = Value_Of(YScaleRe, y_ok);
  // Zero scales must be caught before the divisions below; the field then shows the caption
  // without a number.
  if (!x_ok || !y_ok || x_scale == 0 || y_scale == 0) {
    BMPSizeEd->setText("Size =");
    return;
  }
  const int index = PixelFormatCmb->currentIndex();
  // In the BMP list the position equals the bytes per pixel from the second entry on: 8, 16, 24
  // and 32 bits are positions 1 to 4. The first entry, 4 bits, is the exception with half a byte.
  const double bytes_per_pixel = index == 0 ? 0.5 : index;
  const double ppi = PixPerInchIe->value();
  // At 300 pixels per inch, 3 bytes per pixel and 4 by 5 inches this gives 300 * 300 * 3 * 20 =
  // 5400000 bytes, shown as 5274k.
  sz = ppi * ppi * bytes_per_pixel * (XRange / x_scale) * (YRange / y_scale);
  // Adding 1 after cutting off the fraction means that even a tiny picture shows 1k.
  const long long kilobytes = static_cast<long long>(std::trunc(sz / 1024)) + 1;
  BMPSizeEd->setText(QString::fromStdString(Format_Text("File Size = %dk bytes", kilobytes)));
  QPalette palette = BMPSizeEd->palette();
  // The number turns red from 1048576 bytes, that is 1024k, upwards.
  palette.setColor(QPalette::Text, sz >= 1048576 ? Qt::red : Qt::blue);
  BMPSizeEd->setPalette(palette);
}

// Pattern, world file and display choices are stored for every kind, while the format options go
// to the section of the current kind alone, so an export of one kind leaves the others' settings
// as they were.
void TBMPOpsFrm::Save_Settings() {
  bool ok = false;
  SetVarBool("SYS", "RASTER_DYNAMIC_PATTERN_SCALING", DynamicRb->isChecked());
  // The ok result is not looked at, so a pattern scaler that cannot be read is stored as 0.
  SetVarFloat("SYS", "RASTER_HORIZONTAL_PATTERN_SCALER", Value_Of(HorzPatEd, ok));
  SetVarFloat("SYS", "RASTER_VERTICAL_PATTERN_SCALER", Value_Of(VertPatEd, ok));
  if (m_kind == 1) SetVarInt("BMP_OPTIONS", "PIXEL_FORMAT", PixelFormatCmb->currentIndex());
  if (m_kind == 6) {
    // checkedId gives -1 when no level is chosen, which is stored as 0, the lowest level.
    SetVarInt("PNG_OPTIONS", "COMPRESSION", std::max(0, PngCompressRg->checkedId()));
    SetVarBool("PNG_OPTIONS", "TRANSPARENT", TranspCb->isChecked());
    SetVarInt("PNG_OPTIONS", "TRANS_COLOR", TranspColorBtn->Color());
    SetVarBool("PNG_OPTIONS", "BG", BackgroundCb->isChecked());
    SetVarInt("PNG_OPTIONS", "BG_COLOR", BackgroundColorBtn->Color());
    SetVarBool("PNG_OPTIONS", "PROGRESSIVE", ProgressiveCb->isChecked());
  }
  if (m_kind == 8) {
    SetVarInt("TIF_OPTIONS", "COMPRESSION", TiffCompressionCmb->currentIndex());
    SetVarInt("TIF_OPTIONS", "FORMAT", PixelFormatCmb->currentIndex());
  }
  SetVarBool("WORLD_OUTPUT", "CREATE_WORLD_FILE", create_world_file->isChecked());
  // One flag is enough for the two naming buttons, as the constructor derives the second from it.
  SetVarBool("WORLD_OUTPUT", "ADD_W", add_w->isChecked());
  SetVarBool("RASTER", "DISPLAY", DisplayCb->isChecked());
}

// Runs the dialog and returns true when it was accepted. After a cancel the output arguments and
// the stored settings are untouched, so callers should use the outputs only on true.
bool Show_Bitmap_Export_Options(int image_kind, double x_range, double y_range, double vert_exag, double& x_scale,
                                double& y_scale, int& pixel_format, int& jpeg_quality, int& pixels_per_inch,
                                bool& display) {
  try {
    TBMPOpsFrm form(image_kind, x_range, y_range, vert_exag);
    if (form.exec() != QDialog::Accepted) return false;
    bool ok = false;
    // The scales are read without looking at ok, because accept has already refused anything but
    // numbers above 0.
    x_scale = form.Value_Of(form.XScaleRe, ok);
    y_scale = form.Value_Of(form.YScaleRe, ok);
    // This is a position in the list for the given image kind, so the same number means different
    // formats for BMP and TIFF.
    pixel_format = form.PixelFormatCmb->currentIndex();
    jpeg_quality = form.QualitySb->value();
    pixels_per_inch = form.PixPerInchIe->value();
    form.Save_Settings();
    display = form.DisplayCb->isChecked();
    return true;
  } catch (const std::exception&) {
    // Exceptions from building the form, running it or saving its settings all end here and are
    // reported to the user; the caller sees the same false as after a cancel.
    Zardoz_Error("Unable to create or show the Bitmap Options dialog.");
    return false;
  }
}
