#include "calculators/ui/unit_converter_frames.h"

#include <QFormLayout>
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
  const double shares[4] = {0.26, 0.23, 0.20, 0.31};
  for (int column = 0; column < 4; ++column)
    Grid->setColumnWidth(column, static_cast<int>(std::lround(width * shares[column])));
}

void TConversionTableFrame::set_text(int row, int column, const QString& text) {
  QTableWidgetItem* item = Grid->item(row, column);
  if (!item) {
    item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled);
    Grid->setItem(row, column, item);
  }
  item->setText(text);
}

void TConversionTableFrame::load(const std::string& key) {
  TUnitConversionSection section;
  try {
    section = Read_Unit_Conversion_Section(Unit_Conversion_File_Path(), key);
  } catch (const std::exception& failure) {
    Zardoz_Error(failure.what());
    return;
  }
  Factors = section.Factors;
  const int count = static_cast<int>(Factors.size());
  // What the first columns showed stays: a reload is no new conversion.
  Grid->setRowCount(count);
  Edits.resize(static_cast<std::size_t>(count), nullptr);
  for (int row = 0; row < count; ++row) {
    if (!Edits[static_cast<std::size_t>(row)]) {
      auto* edit = new QLineEdit(Grid);
      edit->setFrame(false);
      Grid->setCellWidget(row, 0, edit);
      connect(edit, &QLineEdit::textEdited, this, [this, row](const QString& text) { GridSetEditText(row, text); });
      Edits[static_cast<std::size_t>(row)] = edit;
    }
    set_text(row, 3, QString::fromStdString(section.Names[static_cast<std::size_t>(row)]));
  }
}

void TConversionTableFrame::GridSetEditText(int row, const QString& text) {
  const int count = static_cast<int>(Factors.size());
  if (count == 0) return;
  if (row < 0 || row >= count) row = 0;
  Grid->setCurrentCell(row, 0);
  if (text.isEmpty()) return;
  const double base = Read_Unit_Value(text.toStdString()) * Factors[static_cast<std::size_t>(row)];
  for (int i = 0; i < count; ++i) {
    const double value = base / Factors[static_cast<std::size_t>(i)];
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
  ConversionTableFrame1->load(m_key);
}

void TTableConverterFrame::resizeEvent(QResizeEvent* event) {
  TBaseFrame::resizeEvent(event);
  ConversionTableFrame1->load(m_key);
}

namespace {

constexpr double pi = std::numbers::pi;

QLineEdit* add_edit(QFormLayout* form, QWidget* parent, const char* label, const char* name, const char* designed) {
  auto* edit = new QLineEdit(QString::fromLatin1(designed), parent);
  edit->setObjectName(QString::fromLatin1(name));
  form->addRow(QString::fromLatin1(label), edit);
  return edit;
}

double typed(const QLineEdit* edit) {
  return Text_To_Real_Def(edit->text().toStdString(), Failed_Conversion_Value);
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
  double azimuth = 0;
  Bearing_Text_To_Azimuth(CompassQuadrant->text().toStdString(), azimuth);
  CompassAzimuth->setText(real_text(1, azimuth));
  CompassRadians->setText(real_text(6, azimuth * pi / 180));
}

void TBearingCalcFrame::azimuth_left() {
  const double azimuth = typed(CompassAzimuth);
  CompassQuadrant->setText(quadrant_text(azimuth));
  CompassRadians->setText(real_text(6, azimuth * pi / 180));
}

void TBearingCalcFrame::radians_left() {
  const double azimuth = typed(CompassRadians) * 180 / pi;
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

void TTemperatureCalcFrame::centigrade_left() {
  const double c = typed(Centigrade);
  Fahrenheit->setText(real_text(3, 1.8 * c + 32));
  Kelvin->setText(real_text(3, c + 273.16));
}

void TTemperatureCalcFrame::fahrenheit_left() {
  const double f = typed(Fahrenheit);
  Centigrade->setText(real_text(3, (f - 32) / 1.8));
  Kelvin->setText(real_text(3, (f - 32) / 1.8 + 273.16));
}

void TTemperatureCalcFrame::kelvin_left() {
  const double k = typed(Kelvin);
  Fahrenheit->setText(real_text(3, 1.8 * (k - 273.16) + 32));
  Centigrade->setText(real_text(3, k - 273.16));
}
