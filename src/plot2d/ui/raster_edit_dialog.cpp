#include "plot2d/ui/raster_edit_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

#include "core/zardoz.h"
#include "graphics_tables/raster_functions.h"
#include "graphics_tables/raster_image.h"
#include "graphics_tables/ui/color_button.h"
#include "plot2d/sc_raster.h"

namespace {

// The picture kinds the dialog reads, in the file dialog's form.
const QStringList Image_Filters = {
    "All Raster Images (*.bmp *.jpg *.jpeg *.tif *.tiff *.png)", "Bitmap (*.bmp)", "JPEG (*.jpeg *.jpg)",
    "PNG (*.png)", "Targa (*.tga)", "Tiff (*.tiff *.tif)", "All Files (*)"};

QSpinBox* Pixel_Box(QWidget* parent, std::int32_t value) {
  auto* box = new QSpinBox(parent);
  box->setRange(0, std::numeric_limits<int>::max());
  // A left or top below 0 counts as 0 when the picture is drawn.
  box->setValue(std::max(0, value));
  return box;
}

}  // namespace

TModBitmapForm::TModBitmapForm(TSCRaster& item, const std::vector<std::string>& layers, QWidget* owner)
    : TPlotItemForm(item, layers, owner), raster(item), border_ltype(item.fBorderLtype), m_file_name(item.fFilename) {
  setWindowTitle("Raster (Bitmap) Attributes");
  HelpContext = 752;
  if (item.raster && !item.raster->Empty()) m_image = std::make_unique<TOvGraphic>(*item.raster);
  auto* layout = new QVBoxLayout(this);
  Pages = new QTabWidget(this);
  layout->addWidget(Pages);

  auto* look = new QWidget(Pages);
  Pages->addTab(look, "Appearance");
  auto* look_layout = new QVBoxLayout(look);
  auto* border_row = new QHBoxLayout;
  BorderCb = new QCheckBox("Plot Border", look);
  BorderCb->setToolTip("Plot a border line around the image.");
  BorderCb->setChecked(item.fBorder);
  LineImage = New_Sample(border_ltype);
  border_row->addWidget(BorderCb);
  border_row->addWidget(LineImage);
  look_layout->addLayout(border_row);

  auto* clip = new QGroupBox(look);
  auto* clip_grid = new QGridLayout(clip);
  ClipImageCb = new QCheckBox("Clip Image (Pixels)", clip);
  ClipImageCb->setToolTip("Clip a section out of the image to display.");
  ClipImageCb->setChecked(item.fClipped);
  const TRect& shown = item.fClippingRect;
  ClipXminEd = Pixel_Box(clip, shown.Left);
  ClipYMinEd = Pixel_Box(clip, shown.Top);
  ClipXMaxEd = Pixel_Box(clip, shown.Right);
  ClipYMaxEd = Pixel_Box(clip, shown.Bottom);
  clip_grid->addWidget(ClipImageCb, 0, 0, 1, 4);
  clip_grid->addWidget(new QLabel("Left", clip), 1, 0);
  clip_grid->addWidget(ClipXminEd, 1, 1);
  clip_grid->addWidget(new QLabel("Top", clip), 1, 2);
  clip_grid->addWidget(ClipYMinEd, 1, 3);
  clip_grid->addWidget(new QLabel("Right", clip), 2, 0);
  clip_grid->addWidget(ClipXMaxEd, 2, 1);
  clip_grid->addWidget(new QLabel("Bottom", clip), 2, 2);
  clip_grid->addWidget(ClipYMaxEd, 2, 3);
  look_layout->addWidget(clip);

  auto* stretch_row = new QHBoxLayout;
  StretchCb = new QCheckBox("&Stretch", look);
  StretchCb->setChecked(item.fStretch);
  LoadImageBtn = new QPushButton("Load Image", look);
  LoadImageBtn->setToolTip("Select the image");
  connect(LoadImageBtn, &QPushButton::clicked, this, [this] { Choose_Image(); });
  stretch_row->addWidget(StretchCb);
  stretch_row->addStretch(1);
  stretch_row->addWidget(LoadImageBtn);
  look_layout->addLayout(stretch_row);

  auto* see_through = new QGridLayout;
  TransparentColorRb = new QRadioButton("Transparent Color", look);
  TransparentColorRb->setToolTip("Select a color to be transparent");
  TransparentColorBtn = new TovColorButton(look);
  OpacityRb = new QRadioButton("Opacity", look);
  OpacityRb->setToolTip("Overall opacity (transparency)");
  OpacityEd = new QSpinBox(look);
  OpacityEd->setRange(0, 100);
  OpacityEd->setSingleStep(5);
  OpacityEd->setValue(item.FOpacity);
  const bool keyed = item.FTransparentColor != static_cast<TColor>(-1);
  if (keyed) TransparentColorBtn->Set_Color(item.FTransparentColor);
  (keyed ? TransparentColorRb : OpacityRb)->setChecked(true);
  see_through->addWidget(TransparentColorRb, 0, 0);
  see_through->addWidget(TransparentColorBtn, 0, 1);
  see_through->addWidget(OpacityRb, 1, 0);
  see_through->addWidget(OpacityEd, 1, 1);
  look_layout->addLayout(see_through);
  connect(TransparentColorRb, &QRadioButton::toggled, this, [this] { Enable_Transparency(); });
  Enable_Transparency();

  auto* where = new QWidget(Pages);
  Pages->addTab(where, "Location");
  auto* where_form = new QFormLayout(where);
  LayerCb->setToolTip("Select from existing layers");
  where_form->addRow("Layer", LayerCb);
  auto* corners = new QGroupBox("Corner Points", where);
  corners->setToolTip("Locate the image in real world coordinates");
  auto* corner_form = new QFormLayout(corners);
  xy_type lo{0, 0}, hi{0, 0};
  if (item.Count() >= 2) {
    const xy_type a = item.GetVertex(0), b = item.GetVertex(1);
    lo = xy_type{std::min(a.x, b.x), std::min(a.y, b.y)};
    hi = xy_type{std::max(a.x, b.x), std::max(a.y, b.y)};
  }
  XMinEd = New_Plot_Number(corners, lo.x);
  YMinEd = New_Plot_Number(corners, lo.y);
  XMaxEd = New_Plot_Number(corners, hi.x);
  YMaxEd = New_Plot_Number(corners, hi.y);
  corner_form->addRow("X-Minimum", XMinEd);
  corner_form->addRow("Y-Minimum", YMinEd);
  corner_form->addRow("X-Maximum", XMaxEd);
  corner_form->addRow("Y-Maximum", YMaxEd);
  where_form->addRow(corners);

  Add_Buttons(layout);
  Pages->setCurrentIndex(0);
}

TModBitmapForm::~TModBitmapForm() = default;

void TModBitmapForm::Enable_Transparency() {
  TransparentColorBtn->setEnabled(TransparentColorRb->isChecked());
  OpacityEd->setEnabled(OpacityRb->isChecked());
}

void TModBitmapForm::Choose_Image() {
  QFileDialog dialog(this, "Load Image");
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(Image_Filters);
  if (!m_file_name.empty()) {
    const QFileInfo preset(QString::fromStdString(m_file_name));
    dialog.setDirectory(preset.absolutePath());
    dialog.selectFile(preset.fileName());
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  Load_Image_File(dialog.selectedFiles().front().toStdString());
}

bool TModBitmapForm::Load_Image_File(const std::string& file_name) {
  std::unique_ptr<TOvGraphic> picture = Load_Graphic_File(file_name);
  if (!picture || picture->Empty()) {
    // The loader has shown why a file it found could not be read.
    if (!QFileInfo::exists(QString::fromStdString(file_name)))
      Zardoz_Warning("The image [" + file_name + "] does not exist.");
    return false;
  }
  m_image = std::move(picture);
  m_file_name = file_name;
  ClipXminEd->setValue(0);
  ClipYMinEd->setValue(0);
  ClipXMaxEd->setValue(m_image->Width());
  ClipYMaxEd->setValue(m_image->Height());
  return true;
}

bool TModBitmapForm::Write_Item() {
  if (!m_image || m_image->Empty()) {
    Zardoz_Warning("No image has been selected.");
    LoadImageBtn->setFocus();
    return false;
  }
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  if (!Read_Plot_Numbers({{XMinEd, &x_min}, {YMinEd, &y_min}, {XMaxEd, &x_max}, {YMaxEd, &y_max}})) return false;
  raster.fFilename = m_file_name;
  raster.Truncate_Vertices(0);
  raster.AddVertex(xy_type{x_min, y_min});
  raster.AddVertex(xy_type{x_max, y_max});
  raster.fClipped = ClipImageCb->isChecked();
  // Corners given in reverse order still name the same pixels.
  const int left = ClipXminEd->value(), right = ClipXMaxEd->value();
  const int top = ClipYMinEd->value(), bottom = ClipYMaxEd->value();
  raster.fBorder = BorderCb->isChecked();
  raster.fBorderLtype = border_ltype;
  raster.fStretch = StretchCb->isChecked();
  if (TransparentColorRb->isChecked()) {
    raster.FTransparentColor = TransparentColorBtn->Color();
    raster.FOpacity = 100;
  } else {
    raster.FTransparentColor = static_cast<TColor>(-1);
    raster.FOpacity = static_cast<std::uint8_t>(OpacityEd->value());
  }
  raster.Set_Picture(std::make_unique<TOvGraphic>(*m_image));
  raster.fClippingRect = TRect{std::min(left, right), std::min(top, bottom), std::max(left, right),
                               std::max(top, bottom)};
  return true;
}
