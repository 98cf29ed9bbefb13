#include "Scenaro3D/ui/dialogs2/pattern_legend_options_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Scenaro3D/scene_legends.h"
#include "Scenaro3D/ui/dialogs2/docked_once.h"
#include "Scenaro3D/ui/dialogs2/screen_object_controls.h"

TPatLegendOpsFrm::TPatLegendOpsFrm(TS3DFrm& frame, T3DPatLegend& legend)
    : QWidget(nullptr), m_frame(frame), m_legend(legend) {
  setWindowTitle("Pattern Legend Options");
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  LegendTypeCb = new QComboBox(this);
  LegendTypeCb->addItems({"Lithology", "Stratigraphy", "Well Construction", "Aquifers"});
  form->addRow("Legend Type", LegendTypeCb);
  LocationCb = new QComboBox(this);
  LocationCb->addItems({"Left Side", "Right Side"});
  form->addRow("Location", LocationCb);
  HorzOffsetEd = Make_Screen_Spin(this, -1, 1, 0.1, 2, 0);
  VertOffsetEd = Make_Screen_Spin(this, -1, 1, 0.1, 2, 0);
  ScalerEd = Make_Screen_Spin(this, 0.01, 100, 1, 2, 1);
  form->addRow("Horizontal Offset", HorzOffsetEd);
  form->addRow("Vertical Offset", VertOffsetEd);
  form->addRow("Scaler", ScalerEd);
  OutlineCb = new QCheckBox("&Outline Legend", this);
  form->addRow(OutlineCb);
  FontBtn = new QPushButton(this);
  form->addRow("Font", FontBtn);
  AutoColorCb = new QCheckBox("&Automatic Text Color", this);
  AutoColorCb->setToolTip("Insures a text color that contrasts with the baackground.");
  form->addRow(AutoColorCb);
  TitleEd = new QLineEdit(this);
  form->addRow("Title", TitleEd);
  layout->addLayout(form);
  auto* buttons = new QHBoxLayout;
  ApplyBtn = new QPushButton("&Apply", this);
  CloseBtn = new QPushButton("Close", this);
  buttons->addWidget(ApplyBtn);
  buttons->addWidget(CloseBtn);
  layout->addLayout(buttons);
  connect(FontBtn, &QPushButton::clicked, this, [this] {
    QFont font = LegendFont;
    TColor colour = LegendFontColor;
    if (Choose_Screen_Font(this, font, colour)) SetLegendFont(font, colour);
  });
  connect(ApplyBtn, &QPushButton::clicked, this, [this] { Apply(); });
  connect(CloseBtn, &QPushButton::clicked, this, [this] {
    Apply();
    close();
  });
  Fill();
}

void TPatLegendOpsFrm::SetLegendFont(const QFont& font, TColor colour) {
  LegendFont = font;
  LegendFontColor = colour;
  FontBtn->setFont(font);
  FontBtn->setText(font.family());
}

void TPatLegendOpsFrm::Fill() {
  // Types beyond the four the list offers (bitmaps, hydro-stratigraphy) are
  // shown as the first and kept unless the user picks another.
  const int type = static_cast<int>(m_legend.LegendType());
  LegendTypeCb->setCurrentIndex(type < LegendTypeCb->count() ? type : 0);
  LocationCb->setCurrentIndex(m_legend.Location() == loLeft ? 0 : 1);
  HorzOffsetEd->setValue(m_legend.HOffset());
  VertOffsetEd->setValue(m_legend.VOffset());
  ScalerEd->setValue(m_legend.Scaler());
  OutlineCb->setChecked(m_legend.Outline());
  const bool automatic = static_cast<std::int32_t>(m_legend.FontColor()) < 0;
  AutoColorCb->setChecked(automatic);
  SetLegendFont(Legend_Font_To_QFont(m_legend.FontName(), m_legend.FontSize(), m_legend.FontStyle()),
                automatic ? 0 : m_legend.FontColor());
  TitleEd->setText(QString::fromStdString(m_legend.Title()));
}

void TPatLegendOpsFrm::Apply() {
  const int type = static_cast<int>(m_legend.LegendType());
  if (type < LegendTypeCb->count() || LegendTypeCb->currentIndex() != 0)
    m_legend.SetLegendType(static_cast<TLegendType>(LegendTypeCb->currentIndex()));
  m_legend.SetLocation(LocationCb->currentIndex() == 0 ? loLeft : loRight);
  m_legend.SetHOffset(HorzOffsetEd->value());
  m_legend.SetVOffset(VertOffsetEd->value());
  m_legend.SetScaler(ScalerEd->value());
  m_legend.SetOutline(OutlineCb->isChecked());
  m_legend.SetFontName(LegendFont.family().toStdString());
  m_legend.SetFontSize(LegendFont.pointSize());
  m_legend.SetFontColor(AutoColorCb->isChecked() ? static_cast<TColor>(-1) : LegendFontColor);
  m_legend.SetFontStyle(QFont_To_Legend_Style_Bits(LegendFont));
  m_legend.SetTitle(TitleEd->text().toStdString());
  m_legend.Changed = true;
  m_frame.FileModified();
  m_frame.ShowSceneTree();
  m_frame.RebuildFileList();
  m_frame.Render();
}

TPatLegendOpsFrm* Show_Pattern_Legend_Options(TS3DFrm& frame, T3DPatLegend& legend) {
  return Show_Docked_Once<TPatLegendOpsFrm>(frame, legend, [&] { return new TPatLegendOpsFrm(frame, legend); });
}
