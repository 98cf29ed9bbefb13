/*
 * Builds the placement, font and title controls that a legend window embeds, and carries a
 * legend's values into and out of them. Fill loads the controls from a legend and Store writes
 * them back; in between, the edits live in the widgets, and the chosen font and colour in
 * LegendFont and LegendFontColor. A host has to call Fill before Store, or the controls' defaults
 * would overwrite the legend.
 */
#include "Scenaro3D/ui/dialogs2/legend_look_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "Scenaro3D/scene_legends.h"
#include "Scenaro3D/ui/dialogs2/screen_object_controls.h"

TLegendLookBox::TLegendLookBox(QWidget* parent, double smallest_scaler) : QWidget(parent) {
  Form = new QFormLayout(this);
  Form->setContentsMargins(0, 0, 0, 0);
  LocationCb = new QComboBox(this);
  LocationCb->addItems({"Left Side", "Right Side"});
  Form->addRow("Location", LocationCb);
  HorzOffsetEd = Make_Screen_Spin(this, -1, 1, 0.1, 2, 0);
  VertOffsetEd = Make_Screen_Spin(this, -1, 1, 0.1, 2, 0);
  ScalerEd = Make_Screen_Spin(this, smallest_scaler, 100, 1, 2, 1);
  Form->addRow("Horizontal Offset", HorzOffsetEd);
  Form->addRow("Vertical Offset", VertOffsetEd);
  Form->addRow("Scaler", ScalerEd);
  OutlineCb = new QCheckBox("&Outline Legend", this);
  Form->addRow(OutlineCb);
  FontBtn = new QPushButton(this);
  Form->addRow("Font", FontBtn);
  AutoColorCb = new QCheckBox("&Automatic Text Color", this);
  AutoColorCb->setToolTip("Insures a text color that contrasts with the baackground.");
  Form->addRow(AutoColorCb);
  TitleEd = new QLineEdit(this);
  Form->addRow("Title", TitleEd);
  connect(FontBtn, &QPushButton::clicked, this, [this] {
    QFont font = LegendFont;
    TColor colour = LegendFontColor;
    if (Choose_Screen_Font(this, font, colour)) SetLegendFont(font, colour);
  });
}

// Fill and the font button both come through here because Store reads the font from LegendFont,
// not from the button; styling the button alone would lose the choice.
void TLegendLookBox::SetLegendFont(const QFont& font, TColor colour) {
  LegendFont = font;
  LegendFontColor = colour;
  FontBtn->setFont(font);
  FontBtn->setText(font.family());
}

void TLegendLookBox::Fill(const T3DPatLegend& legend) {
  LocationCb->setCurrentIndex(legend.Location() == loLeft ? 0 : 1);
  HorzOffsetEd->setValue(legend.HOffset());
  VertOffsetEd->setValue(legend.VOffset());
  ScalerEd->setValue(legend.Scaler());
  OutlineCb->setChecked(legend.Outline());
  // A colour that is negative as a signed 32-bit number means automatic: -1 ticks the box, while
  // 0x00FF0000 is positive and kept. The remembered colour then becomes 0, so unticking the box
  // leaves a usable one.
  const bool automatic = static_cast<std::int32_t>(legend.FontColor()) < 0;
  AutoColorCb->setChecked(automatic);
  SetLegendFont(Legend_Font_To_QFont(legend.FontName(), legend.FontSize(), legend.FontStyle()),
                automatic ? 0 : legend.FontColor());
  TitleEd->setText(QString::fromStdString(legend.Title()));
}

void TLegendLookBox::Store(T3DPatLegend& legend) const {
  legend.SetLocation(LocationCb->currentIndex() == 0 ? loLeft : loRight);
  legend.SetHOffset(HorzOffsetEd->value());
  legend.SetVOffset(VertOffsetEd->value());
  legend.SetScaler(ScalerEd->value());
  legend.SetOutline(OutlineCb->isChecked());
  legend.SetFontName(LegendFont.family().toStdString());
  legend.SetFontSize(LegendFont.pointSize());
  // A ticked box wins over a picked colour: -1 is stored, which Fill reads back as automatic.
  legend.SetFontColor(AutoColorCb->isChecked() ? static_cast<TColor>(-1) : LegendFontColor);
  legend.SetFontStyle(QFont_To_Legend_Style_Bits(LegendFont));
  legend.SetTitle(TitleEd->text().toStdString());
}
