/*
 * Implements push buttons that each hold one projection parameter and show it as caption and
 * tooltip. A click runs the subclass's Run_Picker, which passes the stored value by reference to a
 * modal dialog; only an accepted dialog leads on to a fresh caption and changed(). The setters
 * reach the same state without a dialog and stay silent for an equal value. Width fitting belongs
 * to the base class and runs each time Set_Texts puts in a caption.
 */
#include "coords/ui/projection_tools.h"

#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include "coords/datum_catalogue.h"
#include "coords/projection_parameters.h"
#include "coords/ui/projection_pickers.h"

namespace {

// The 16 x 16 glyph of a button kind: its letter on a small globe.
QIcon Glyph(const QString& letter, const QColor& colour) {
  QPixmap pixmap(16, 16);
  // A new pixmap has undefined pixels, so this fill must precede the painting; the corners outside
  // the circle stay transparent.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(colour);
  p.setPen(Qt::NoPen);
  p.drawEllipse(1, 1, 14, 14);
  p.setPen(Qt::white);
  QFont font = p.font();
  font.setPixelSize(10);
  font.setBold(true);
  p.setFont(font);
  p.drawText(pixmap.rect(), Qt::AlignCenter, letter);
  return QIcon(pixmap);
}

QString Q_projection_tools(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TOvBitBtn::TOvBitBtn(QWidget* parent) : QPushButton(parent) {
  // Clicked calls its virtual methods at click time, when the derived button is complete, so
  // connecting in the base constructor is sufficient.
  connect(this, &QPushButton::clicked, this, &TOvBitBtn::Clicked);
}

void TOvBitBtn::Set_AutoSize(bool value) {
  m_auto_size = value;
  Adjust_Width();
}

void TOvBitBtn::Adjust_Width() {
  if (!m_auto_size) return;
  int width = QFontMetrics(font()).horizontalAdvance(text());
  if (!icon().isNull()) width += iconSize().width();
  // A 60 pixel caption with a 16 pixel icon gives 60 + 16 + 24 = 100.
  setFixedWidth(width + 24);
}

void TOvBitBtn::Set_Texts(const QString& caption, const QString& hint) {
  setText(caption);
  setToolTip(hint);
  update();
  Adjust_Width();
}

void TOvBitBtn::Clicked() {
  // The picker has already written the member through its reference, so the setter would see no
  // difference and emit nothing; hence the direct refresh and signal.
  if (Run_Picker()) {
    Update_Caption();
    emit changed();
  }
}

TOvMeridianBtn::TOvMeridianBtn(QWidget* parent) : TOvBitBtn(parent) {
  setIcon(Glyph("M", QColor(120, 80, 40)));
  // The base constructor cannot reach this override, so each subclass sets its first caption
  // itself.
  Update_Caption();
}
void TOvMeridianBtn::Set_Meridian(int value) {
  if (value == FMeridian) return;
  FMeridian = value;
  Update_Caption();
  emit changed();
}
void TOvMeridianBtn::Update_Caption() {
  Set_Texts(Q_projection_tools(Meridian_Caption(FMeridian, VerboseCaption)), Q_projection_tools(Meridian_Caption(FMeridian, VerboseHint)));
}
bool TOvMeridianBtn::Run_Picker() { return Select_Meridian_Dialog(FMeridian); }

TOvUTMZoneBtn::TOvUTMZoneBtn(QWidget* parent) : TOvBitBtn(parent) {
  setIcon(Glyph("U", QColor(40, 90, 160)));
  Update_Caption();
}
void TOvUTMZoneBtn::Set_Zone(int value) {
  // Returning on an equal value also ends the echo when two controls feed each other's changes
  // back.
  if (value == FZone) return;
  FZone = value;
  Update_Caption();
  emit changed();
}
void TOvUTMZoneBtn::Update_Caption() {
  Set_Texts(Q_projection_tools(UTM_Zone_Caption(FZone, VerboseCaption)), Q_projection_tools(UTM_Zone_Caption(FZone, VerboseHint)));
}
bool TOvUTMZoneBtn::Run_Picker() { return Select_UTM_Zone_Dialog(FZone); }

TOvSPCZoneBtn::TOvSPCZoneBtn(QWidget* parent) : TOvBitBtn(parent) {
  setIcon(Glyph("S", QColor(40, 130, 70)));
  Update_Caption();
}
void TOvSPCZoneBtn::Set_Zone(int value) {
  if (value == FZone) return;
  FZone = value;
  Update_Caption();
  emit changed();
}
void TOvSPCZoneBtn::Update_Caption() {
  Set_Texts(Q_projection_tools(SPC_Zone_Caption(FZone, VerboseCaption)), Q_projection_tools(SPC_Zone_Caption(FZone, VerboseHint)));
}
bool TOvSPCZoneBtn::Run_Picker() { return Select_SPC_Zone_Dialog(FZone); }

TOvDatumBtn::TOvDatumBtn(QWidget* parent) : TOvBitBtn(parent) {
  setIcon(Glyph("D", QColor(150, 60, 110)));
  Update_Caption();
}
void TOvDatumBtn::Set_Datum(int value) {
  if (value == FDatum) return;
  FDatum = value;
  Update_Caption();
  emit changed();
}
void TOvDatumBtn::Update_Caption() {
  // Without a datum file the old texts stay, so Update_Caption has to run again once the file is
  // known.
  if (Datum_File_In_Use().empty()) return;
  Set_Texts(Q_projection_tools(Datum_Caption(FDatum, VerboseCaption)), Q_projection_tools(Datum_Caption(FDatum, VerboseHint)));
}
bool TOvDatumBtn::Run_Picker() { return Select_Datum_Dialog(FDatum); }
