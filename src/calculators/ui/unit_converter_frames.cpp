/*
 * Converts values between units as the user types or leaves an edit. The table frames load a
 * section of factors and names; a value typed beside one unit becomes a base value, which is
 * divided out into the rows. The bearing and temperature frames act when an edit is left, and go
 * through an azimuth or a kelvin value to fill the other edits. Text that typed or Read_Unit_Value
 * cannot read is marked through mark_refused, and the other edits stay as they were.
 */
#include "calculators/ui/unit_converter_frames.h"

#include <QApplication>
#include <QColor>
#include <QFormLayout>
#include <QPalette>
#include <QHeaderView>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

#include "calculators/unit_conversion_table.h"
#include "core/angles.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"

namespace {

// An edit whose text is refused, as a datasheet refuses text in a number
// column: the text stays as typed, marked in red with the reason as its tip
// (and the property "refused" for whoever looks), and nothing is converted
// from it; a readable value clears the mark.
void mark_refused(QLineEdit* edit, const QString& reason) {
  edit->setProperty("refused", !reason.isEmpty());
  edit->setToolTip(reason);
  QPalette palette = edit->palette();
  // The normal colour comes from the application palette, since the edit's own palette may still
  // hold the red of an earlier refusal.
  palette.setColor(QPalette::Text, reason.isEmpty() ? QApplication::palette().color(QPalette::Text) : QColor(Qt::red));
  edit->setPalette(palette);
}

QString not_a_number(const QLineEdit* edit) {
  return QStringLiteral("'%1' is not a number.").arg(edit->text().trimmed());
}

}  // namespace

TConversionTableFrame::TConversionTableFrame(QWidget* parent) : QWidget(parent) {
  Grid = new QTableWidget(0, 4, this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setHorizontalHeaderLabels({QStringLiteral("Scientific Notation"), QStringLiteral("Comma Notation"),
                                   QStringLiteral("Longhand"), QStringLiteral("Units")});
  Grid->verticalHeader()->hide();
  Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Grid);
}

void TConversionTableFrame::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The grid fills the frame, its scroll bar always shown: its viewport is
  // the frame's width less the bar and the grid's frame. The viewport's own
  // width is not yet the new one here (the layout resizes the grid after
  // this event), which left the columns at their first, tiny share.
  const int width = std::max(0, event->size().width() - Grid->verticalScrollBar()->sizeHint().width() -
                                    2 * Grid->frameWidth());
  // The shares add up to 1: a width of 1000 gives columns of 260, 230, 200 and 310 pixels.
  const double shares[4] = {0.26, 0.23, 0.20, 0.31};
  for (int column = 0; column < 4; ++column)
    Grid->setColumnWidth(column, static_cast<int>(std::lround(width * shares[column])));
}

void TConversionTableFrame::set_text(int row, int column, const QString& text) {
  QTableWidgetItem* item = Grid->item(row, column);
  if (!item) {
    item = new QTableWidgetItem;
    // Enabled but neither editable nor selectable: these cells are for reading, and typing happens
    // in the first column's edits.
    item->setFlags(Qt::ItemIsEnabled);
    Grid->setItem(row, column, item);
  }
  item->setText(text);
}

void TConversionTableFrame::load(const std::string& key) {
  TUnitConversionSection section;
  try {
    // The section is read into a local first, so a throw leaves Factors, Edits and the grid
    // untouched and in step with each other.
    section = Read_Unit_Conversion_Section(Unit_Conversion_File_Path(), key);
  } catch (const std::exception& failure) {
    Zardoz_Error(failure.what());
    return;
  }
  Factors = section.Factors;
  const int count = static_cast<int>(Factors.size());
  // What the first columns showed stays: a reload is no new conversion.
  Grid->setRowCount(count);
  // Added slots are null, which tells the loop below which rows still need an edit. Rows that have
  // one keep it, and its signal is not connected a second time.
  Edits.resize(static_cast<std::size_t>(count), nullptr);
  for (int row = 0; row < count; ++row) {
    if (!Edits[static_cast<std::size_t>(row)]) {
      auto* edit = new QLineEdit(Grid);
      edit->setFrame(false);
      Grid->setCellWidget(row, 0, edit);
      // textEdited fires for the user's typing but not for setText, so the results GridSetEditText
      // writes do not start another conversion.
      connect(edit, &QLineEdit::textEdited, this, [this, row](const QString& text) { GridSetEditText(row, text); });
      Edits[static_cast<std::size_t>(row)] = edit;
    }
    set_text(row, 3, QString::fromStdString(section.Names[static_cast<std::size_t>(row)]));
  }
}

void TConversionTableFrame::GridSetEditText(int row, const QString& text) {
  const int count = static_cast<int>(Factors.size());
  if (count == 0) return;
  // A row outside the table is taken as row 0, whose factor and edit then apply.
  if (row < 0 || row >= count) row = 0;
  Grid->setCurrentCell(row, 0);
  QLineEdit* typed = Edits[static_cast<std::size_t>(row)];
  // Emptying an edit is no error: its mark goes and the other rows keep their last results.
  if (text.isEmpty()) {
    mark_refused(typed, {});
    return;
  }
  double value = 0;
  if (!Read_Unit_Value(text.toStdString(), value)) {
    mark_refused(typed, not_a_number(typed));
    return;
  }
  for (QLineEdit* edit : Edits) mark_refused(edit, {});
  // A factor turns its unit into the section's common base. With factors 1000 and 1, typing 2 in
  // the first row gives a base of 2000, and the second row shows 2000. The division below relies
  // on the table reader rejecting a zero factor.
  const double base = value * Factors[static_cast<std::size_t>(row)];
  for (int i = 0; i < count; ++i) {
    const double value = base / Factors[static_cast<std::size_t>(i)];
    // The typed row's own edit is skipped so that the user's text and cursor stay put; its comma
    // and longhand columns are still filled.
    if (i != row) Edits[static_cast<std::size_t>(i)]->setText(QString::fromStdString(Scientific_Unit_Text(value)));
    set_text(i, 1, QString::fromStdString(Comma_Unit_Text(value)));
    set_text(i, 2, QString::fromStdString(Longhand_Text(value)));
  }
}

TTableConverterFrame::TTableConverterFrame(QWidget* parent, std::string key)
    : TBaseFrame(parent), m_key(std::move(key)) {
  ConversionTableFrame1 = new TConversionTableFrame(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(ConversionTableFrame1);
  // The parameter has been moved from by now, so the member is the one to read.
  ConversionTableFrame1->load(m_key);
}

void TTableConverterFrame::resizeEvent(QResizeEvent* event) {
  TBaseFrame::resizeEvent(event);
  // This reads the table from disk again; typed values survive because load leaves the text of
  // existing edits alone.
  ConversionTableFrame1->load(m_key);
}

namespace {

constexpr double pi = std::numbers::pi;

QLineEdit* add_edit(QFormLayout* form, QWidget* parent, const char* label, const char* name, const char* designed) {
  // Text given to the constructor does not count as modified, so leaving an untouched edit
  // converts nothing.
  auto* edit = new QLineEdit(QString::fromLatin1(designed), parent);
  edit->setObjectName(QString::fromLatin1(name));
  form->addRow(QString::fromLatin1(label), edit);
  return edit;
}

// The value the user typed, or false after marking the edit refused.
bool typed(QLineEdit* edit, double& value) {
  // The default doubles as the failure signal, so a number equal to Failed_Conversion_Value is
  // refused as well.
  const double read = Text_To_Real_Def(edit->text().toStdString(), Failed_Conversion_Value);
  if (read == Failed_Conversion_Value || !std::isfinite(read)) {
    mark_refused(edit, not_a_number(edit));
    return false;
  }
  value = read;
  return true;
}

// Only text the user changed is converted: leaving an edit that holds a
// result (or a refused text) must not overwrite the others from it.
bool user_changed(QLineEdit* edit) {
  if (!edit->isModified()) return false;
  // Clearing the flag makes one change convert once, although editingFinished can come for Return
  // and again for the loss of focus. Refused text is likewise not judged again until it is edited.
  edit->setModified(false);
  return true;
}

QString real_text(int decimals, double value) { return QString::fromStdString(Real_To_Text(decimals, value)); }

QString quadrant_text(double azimuth) {
  std::string text;
  Azimuth_To_Quadrant_Bearing(text, 2, azimuth);
  return QString::fromStdString(text);
}

}  // namespace

TBearingCalcFrame::TBearingCalcFrame(QWidget* parent) : TBaseFrame(parent) {
  auto* form = new QFormLayout(this);
  CompassQuadrant = add_edit(form, this, "Quadrant:", "CompassQuadrant", "N00.0E");
  CompassAzimuth = add_edit(form, this, "Azimuth:", "CompassAzimuth", "000.0");
  CompassRadians = add_edit(form, this, "Radians:", "CompassRadians", "0.00");
  connect(CompassQuadrant, &QLineEdit::editingFinished, this, [this] { quadrant_left(); });
  connect(CompassAzimuth, &QLineEdit::editingFinished, this, [this] { azimuth_left(); });
  connect(CompassRadians, &QLineEdit::editingFinished, this, [this] { radians_left(); });
}

void TBearingCalcFrame::quadrant_left() {
  if (!user_changed(CompassQuadrant)) return;
  double azimuth = 0;
  Bearing_Text_To_Azimuth(CompassQuadrant->text().toStdString(), azimuth);
  for (QLineEdit* edit : {CompassQuadrant, CompassAzimuth, CompassRadians}) mark_refused(edit, {});
  // setText also resets the modified flag, so the edits filled here do not convert back when the
  // user tabs through them. An azimuth of 90 gives 1.570796 radians.
  CompassAzimuth->setText(real_text(1, azimuth));
  CompassRadians->setText(real_text(6, azimuth * pi / 180));
}

void TBearingCalcFrame::azimuth_left() {
  double azimuth = 0;
  // The order matters: text the user left alone is not judged at all, and a refusal returns before
  // another edit is touched.
  if (!user_changed(CompassAzimuth) || !typed(CompassAzimuth, azimuth)) return;
  for (QLineEdit* edit : {CompassQuadrant, CompassAzimuth, CompassRadians}) mark_refused(edit, {});
  CompassQuadrant->setText(quadrant_text(azimuth));
  CompassRadians->setText(real_text(6, azimuth * pi / 180));
}

void TBearingCalcFrame::radians_left() {
  double radians = 0;
  if (!user_changed(CompassRadians) || !typed(CompassRadians, radians)) return;
  for (QLineEdit* edit : {CompassQuadrant, CompassAzimuth, CompassRadians}) mark_refused(edit, {});
  // Both results come from the unrounded azimuth: 1.5 radians is about 85.94367 degrees, which the
  // azimuth edit shows to one decimal while the quadrant is worked out from the full value.
  const double azimuth = radians * 180 / pi;
  CompassAzimuth->setText(real_text(1, azimuth));
  CompassQuadrant->setText(quadrant_text(azimuth));
}

TTemperatureCalcFrame::TTemperatureCalcFrame(QWidget* parent) : TBaseFrame(parent) {
  auto* form = new QFormLayout(this);
  Centigrade = add_edit(form, this, "Centigrade:", "Centigrade", "");
  Fahrenheit = add_edit(form, this, "Fahrenheit:", "Fahrenheit", "");
  Kelvin = add_edit(form, this, "Kelvin:", "Kelvin", "");
  connect(Centigrade, &QLineEdit::editingFinished, this, [this] { centigrade_left(); });
  connect(Fahrenheit, &QLineEdit::editingFinished, this, [this] { fahrenheit_left(); });
  connect(Kelvin, &QLineEdit::editingFinished, this, [this] { kelvin_left(); });
}

// 0 degrees Celsius is 273.15 K exactly (273.16 K is the triple point of
// water). A temperature below absolute zero is no temperature and is
// refused like text.
void TTemperatureCalcFrame::show_from_kelvin(QLineEdit* typed_edit, double kelvin) {
  // Exactly 0 K is accepted. The test comes before the marks are cleared, so a refusal leaves the
  // other two edits as they were.
  if (kelvin < 0) {
    mark_refused(typed_edit, QStringLiteral("%1 lies below absolute zero.").arg(typed_edit->text().trimmed()));
    return;
  }
  for (QLineEdit* edit : {Centigrade, Fahrenheit, Kelvin}) mark_refused(edit, {});
  // For example, 212 Fahrenheit arrives as 373.15 K and gives 100 here. The edit typed in is not
  // rewritten, so the user's own digits stay.
  const double c = kelvin - Kelvin_At_Zero_Celsius;
  if (typed_edit != Centigrade) Centigrade->setText(real_text(3, c));
  if (typed_edit != Fahrenheit) Fahrenheit->setText(real_text(3, 1.8 * c + 32));
  if (typed_edit != Kelvin) Kelvin->setText(real_text(3, kelvin));
}

void TTemperatureCalcFrame::centigrade_left() {
  double c = 0;
  // Going through kelvin lets one test catch absolute zero for all three scales: -300 Celsius
  // becomes -26.85 K and is refused.
  if (user_changed(Centigrade) && typed(Centigrade, c)) show_from_kelvin(Centigrade, c + Kelvin_At_Zero_Celsius);
}

void TTemperatureCalcFrame::fahrenheit_left() {
  double f = 0;
  if (user_changed(Fahrenheit) && typed(Fahrenheit, f))
    show_from_kelvin(Fahrenheit, (f - 32) / 1.8 + Kelvin_At_Zero_Celsius);
}

void TTemperatureCalcFrame::kelvin_left() {
  double k = 0;
  if (user_changed(Kelvin) && typed(Kelvin, k)) show_from_kelvin(Kelvin, k);
}
