#include "page_editor/ui/page_raster_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <limits>

#include "platform/errors/ov_error.h"
#include "core/message_boxes.h"
#include "graphics_tables/ui/color_button.h"
#include "page_editor/ui/page_file_edit.h"

namespace page_editor {

namespace {

// The hourglass while it lives.
struct TBusyCursor {
  TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
};

QGroupBox* Margin_Group(QWidget* parent, QDoubleSpinBox*& horizontal, QDoubleSpinBox*& vertical, double minimum) {
  auto* group = new QGroupBox(QStringLiteral("Margin/Offsets"), parent);
  auto* grid = new QGridLayout(group);
  horizontal = Real_Edit(group, "HorzEd", 6, minimum);
  vertical = Real_Edit(group, "VertEd", 6, minimum);
  grid->addWidget(new QLabel(QStringLiteral("Horizontal"), group), 0, 0);
  grid->addWidget(horizontal, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Vertical"), group), 1, 0);
  grid->addWidget(vertical, 1, 1);
  return group;
}

}  // namespace

// --- Raster ---

TRasterOptionsFrm::TRasterOptionsFrm(QWidget* owner, TOVRaster& raster)
    : TShapeOptionsDialog(owner, raster, 0), ORaster(&raster) {
  setObjectName(QStringLiteral("RasterOptionsFrm"));
  setWindowTitle(QStringLiteral("Raster Options"));
  auto* page = new QWidget(Tabs);
  auto* layout = new QGridLayout(page);
  auto* scaling = new QGroupBox(QStringLiteral("Scaling"), page);
  auto* scaling_layout = new QVBoxLayout(scaling);
  EqualRb = new QRadioButton(QStringLiteral("Best Fit (Equal)"), scaling);
  EqualRb->setObjectName(QStringLiteral("EqualRb"));
  StretchRb = new QRadioButton(QStringLiteral("Stretch"), scaling);
  StretchRb->setObjectName(QStringLiteral("StretchRb"));
  scaling_layout->addWidget(EqualRb);
  scaling_layout->addWidget(StretchRb);
  auto* picture = new QGroupBox(QStringLiteral("Picture"), page);
  auto* picture_layout = new QGridLayout(picture);
  FileEd = new TPageFileEdit(picture, Raster_File_Filter);
  FileEd->setObjectName(QStringLiteral("FileEd"));
  EmbedRb = new QRadioButton(QStringLiteral("Embed"), picture);
  EmbedRb->setObjectName(QStringLiteral("EmbedRb"));
  LinkRb = new QRadioButton(QStringLiteral("Link"), picture);
  LinkRb->setObjectName(QStringLiteral("LinkRb"));
  picture_layout->addWidget(FileEd, 0, 0, 1, 2);
  picture_layout->addWidget(EmbedRb, 1, 0);
  picture_layout->addWidget(LinkRb, 1, 1);
  auto* transparent = new QGroupBox(QStringLiteral("Transparent Color"), page);
  auto* transparent_layout = new QHBoxLayout(transparent);
  TransparentCb = new QCheckBox(QStringLiteral("Enabled"), transparent);
  TransparentCb->setObjectName(QStringLiteral("TransparentCb"));
  TransparentBtn = new TovColorButton(transparent);
  TransparentBtn->setObjectName(QStringLiteral("TransparentBtn"));
  transparent_layout->addWidget(TransparentCb);
  transparent_layout->addWidget(TransparentBtn);
  layout->addWidget(scaling, 0, 0);
  layout->addWidget(Margin_Group(page, HorzEd, VertEd, 0), 0, 1);
  layout->addWidget(picture, 1, 0, 1, 2);
  layout->addWidget(Layer_Group(page), 2, 0);
  layout->addWidget(transparent, 2, 1);
  Tabs->addTab(page, QStringLiteral("Raster"));
  PenOptions1 = new TPenOptions(Tabs);
  Tabs->addTab(PenOptions1, QStringLiteral("Outline"));

  const double factor = Unit_Factor(raster);
  FileEd->SetFileName(raster.FFileName);
  (raster.FEmbedded ? EmbedRb : LinkRb)->setChecked(true);
  (raster.FEqualScale ? EqualRb : StretchRb)->setChecked(true);
  HorzEd->setValue(raster.FHorzMargins * factor);
  VertEd->setValue(raster.FVertMargins * factor);
  PenOptions1->SetLine(raster.FPen.Color, raster.FPen.Style, raster.FPen.Width);
  TransparentCb->setChecked(raster.FTransparentColor != -1);
  if (raster.FTransparentColor != -1) TransparentBtn->Set_Color(raster.FTransparentColor);
  const auto enable = [this] {
    FileEd->setEnabled(LinkRb->isChecked());
    TransparentBtn->setEnabled(TransparentCb->isChecked());
  };
  enable();
  connect(LinkRb, &QRadioButton::toggled, this, enable);
  connect(TransparentCb, &QCheckBox::toggled, this, enable);
  connect(FileEd, &TPageFileEdit::Changed, this, [this] {
    if (m_filled) Apply();
  });
  ORaster->FChanged = false;
  m_filled = true;
  Finish_Layout();
}

void TRasterOptionsFrm::Apply() {
  const std::string file = FileEd->FileName();
  if (LinkRb->isChecked() && !File_Exists(file)) {
    Warn_On_Field(Tabs, FileEd->Edit, "You must select a valid image file.");
    return;
  }
  try {
    ORaster->SetFileName(file);
    ORaster->SetEmbedded(EmbedRb->isChecked());
  } catch (const EOvError& error) {
    ShowError("Error", error.what());
    return;
  }
  ORaster->FEqualScale = EqualRb->isChecked();
  const double factor = Unit_Factor(*ORaster);
  ORaster->FHorzMargins = HorzEd->value() / factor;
  ORaster->FVertMargins = VertEd->value() / factor;
  ORaster->FPen = PenOptions1->GetLine();
  if (Chosen_Layer() != -1) ORaster->FLayerID = Chosen_Layer();
  ORaster->FTransparentColor = TransparentCb->isChecked() ? TransparentBtn->Color() : -1;
  ORaster->FChanged = true;
  Repaint_Page();
}

bool Show_Raster_Options(TPoint position, TOVRaster& raster) {
  TRasterOptionsFrm dialog(QApplication::activeWindow(), raster);
  return Run_At(dialog, position);
}

// --- Geo-referenced raster ---

TWorldOptionsFrm::TWorldOptionsFrm(QWidget* owner, TOVWorldRaster& raster)
    : TShapeOptionsDialog(owner, raster, 0), OWorld(&raster) {
  setObjectName(QStringLiteral("WorldOptionsFrm"));
  setWindowTitle(QStringLiteral("World Options"));
  CancelBtn->setText(QStringLiteral("Cancel"));
  auto* page = new QWidget(Tabs);
  auto* layout = new QGridLayout(page);
  auto* scaling = new QGroupBox(QStringLiteral("Scaling"), page);
  auto* scaling_layout = new QGridLayout(scaling);
  UnitsCmb = new QComboBox(scaling);
  UnitsCmb->setObjectName(QStringLiteral("UnitsCmb"));
  UnitsCmb->addItems({QStringLiteral("Inch"), QStringLiteral("Centimeter")});
  ScaleEd = Real_Edit(scaling, "ScaleEd", 6, 0);
  AutoScaleBtn = new QPushButton(QStringLiteral("Auto Scale"), scaling);
  AutoScaleBtn->setObjectName(QStringLiteral("AutoScaleBtn"));
  scaling_layout->addWidget(new QLabel(QStringLiteral("Units"), scaling), 0, 0);
  scaling_layout->addWidget(UnitsCmb, 0, 1);
  scaling_layout->addWidget(new QLabel(QStringLiteral("per"), scaling), 0, 2);
  scaling_layout->addWidget(ScaleEd, 0, 3);
  scaling_layout->addWidget(AutoScaleBtn, 1, 3);
  auto* files = new QGroupBox(QStringLiteral("Files"), page);
  auto* files_layout = new QGridLayout(files);
  PictureEd = new TPageFileEdit(files, Raster_File_Filter);
  PictureEd->setObjectName(QStringLiteral("PictureEd"));
  WorldEd = new TPageFileEdit(files, World_File_Filter);
  WorldEd->setObjectName(QStringLiteral("WorldEd"));
  EmbedRb = new QRadioButton(QStringLiteral("Embed"), files);
  EmbedRb->setObjectName(QStringLiteral("EmbedRb"));
  LinkRb = new QRadioButton(QStringLiteral("Link"), files);
  LinkRb->setObjectName(QStringLiteral("LinkRb"));
  files_layout->addWidget(new QLabel(QStringLiteral("Picture"), files), 0, 0);
  files_layout->addWidget(PictureEd, 0, 1, 1, 2);
  files_layout->addWidget(new QLabel(QStringLiteral("World"), files), 1, 0);
  files_layout->addWidget(WorldEd, 1, 1, 1, 2);
  files_layout->addWidget(EmbedRb, 2, 1);
  files_layout->addWidget(LinkRb, 2, 2);
  layout->addWidget(scaling, 0, 0);
  layout->addWidget(Margin_Group(page, HorzEd, VertEd, -std::numeric_limits<double>::max()), 0, 1);
  layout->addWidget(files, 1, 0, 1, 2);
  layout->addWidget(Layer_Group(page), 2, 0);
  Tabs->addTab(page, QStringLiteral("Raster"));
  PenOptions1 = new TPenOptions(Tabs);
  Tabs->addTab(PenOptions1, QStringLiteral("Outline"));

  UnitsCmb->setCurrentIndex(raster.FUnits == uCM ? 1 : 0);
  ScaleEd->setValue(raster.FScale / Scale_Factor());
  const double factor = Unit_Factor(raster);
  HorzEd->setValue(raster.FHorzMargins * factor);
  VertEd->setValue(raster.FVertMargins * factor);
  PictureEd->SetFileName(raster.FFileName);
  WorldEd->SetFileName(raster.FWorldName);
  (raster.FEmbedded ? EmbedRb : LinkRb)->setChecked(true);
  PenOptions1->SetLine(raster.FPen.Color, raster.FPen.Style, raster.FPen.Width);
  AutoScaleBtn->setEnabled(File_Exists(raster.FFileName) && File_Exists(raster.FWorldName));
  const auto enable = [this] {
    PictureEd->setEnabled(LinkRb->isChecked());
    WorldEd->setEnabled(LinkRb->isChecked());
  };
  enable();
  connect(LinkRb, &QRadioButton::toggled, this, enable);
  connect(PictureEd, &TPageFileEdit::Changed, this, [this] { Files_Changed(); });
  connect(WorldEd, &TPageFileEdit::Changed, this, [this] { Files_Changed(); });
  connect(AutoScaleBtn, &QPushButton::clicked, this, [this] { AutoScaleBtnClick(); });
  Finish_Layout();
}

double TWorldOptionsFrm::Scale_Factor() const { return UnitsCmb->currentIndex() == 1 ? 2.54 : 1.0; }

void TWorldOptionsFrm::Files_Changed() {
  const bool both = File_Exists(PictureEd->FileName()) && File_Exists(WorldEd->FileName());
  AutoScaleBtn->setEnabled(both);
  if (both) AutoScaleBtnClick();
}

void TWorldOptionsFrm::AutoScaleBtnClick() {
  const TBusyCursor busy;
  double x_min = 0, x_max = 0, y_min = 0, y_max = 0;
  try {
    if (!OWorld->GetWorldCoords(PictureEd->FileName(), WorldEd->FileName(), x_min, x_max, y_min, y_max)) return;
  } catch (const EOvError& error) {
    ShowError("Error", error.what());
    return;
  }
  const double factor = Unit_Factor(*OWorld);
  const TRect& r = OWorld->FBoundRect;
  const double width = (r.Right - r.Left) / 100.0 - 2 * HorzEd->value() / factor;
  const double height = (r.Bottom - r.Top) / 100.0 - 2 * VertEd->value() / factor;
  if (width <= 0 || height <= 0) return;
  const double sx = (x_max - x_min) / width;
  const double sy = (y_max - y_min) / height;
  ScaleEd->setValue(std::max(sx, sy) / Scale_Factor());
}

bool TWorldOptionsFrm::Checks_Pass(bool warn) const {
  const auto fail = [&](QWidget* field, const char* text) {
    if (warn) Warn_On_Field(Tabs, field, text);
    return false;
  };
  if (LinkRb->isChecked() && !File_Exists(PictureEd->FileName()))
    return fail(PictureEd->Edit, "You must select a valid image file.");
  if (LinkRb->isChecked() && !File_Exists(WorldEd->FileName()))
    return fail(WorldEd->Edit, "You must select a valid world file.");
  if (ScaleEd->value() <= 0) return fail(ScaleEd, "The scale must be gretaer than 0.");
  return true;
}

bool TWorldOptionsFrm::Closes_With_Success() const { return OWorld->Loaded() && Checks_Pass(false); }

void TWorldOptionsFrm::Apply() {
  if (!Checks_Pass(true)) return;
  OWorld->FFileName = PictureEd->FileName();
  OWorld->FWorldName = WorldEd->FileName();
  try {
    OWorld->SetEmbedded(EmbedRb->isChecked());
  } catch (const EOvError& error) {
    ShowError("Error", error.what());
    return;
  }
  OWorld->FUnits = UnitsCmb->currentIndex() == 1 ? uCM : uInch;
  OWorld->FScale = ScaleEd->value() * Scale_Factor();
  const double factor = Unit_Factor(*OWorld);
  OWorld->FHorzMargins = HorzEd->value() / factor;
  OWorld->FVertMargins = VertEd->value() / factor;
  OWorld->FPen = PenOptions1->GetLine();
  if (Chosen_Layer() != -1) OWorld->FLayerID = Chosen_Layer();
  OWorld->FChanged = true;
  const TBusyCursor busy;
  Repaint_Page();
}

bool Show_World_Options(TPoint position, TOVWorldRaster& raster) {
  TWorldOptionsFrm dialog(QApplication::activeWindow(), raster);
  return Run_At(dialog, position);
}

}  // namespace page_editor
