#include "options/ui/option_controls.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <cmath>

#include "core/text_conversions.h"

TOptionRealEdit::TOptionRealEdit(int decimals, bool non_negative, QWidget* parent, double maximum)
    : QLineEdit(parent), m_decimals(decimals), m_non_negative(non_negative), m_maximum(maximum) {}

void TOptionRealEdit::Set_Value(double value) {
  m_value = value;
  m_shown = QString::fromStdString(Real_To_Text(m_decimals, value));
  setText(m_shown);
}

double TOptionRealEdit::Value() const {
  if (text() == m_shown) return m_value;
  double read = 0;
  if (!Try_Text_To_Real(text().toStdString(), read) || !std::isfinite(read)) return m_value;
  if (m_non_negative && read < 0) read = 0;
  if (read > m_maximum) read = m_maximum;
  return read;
}

QSpinBox* Make_Spin_Edit(QWidget* parent, int minimum, int maximum) {
  auto* spin = new QSpinBox(parent);
  spin->setRange(minimum, maximum);
  return spin;
}

void Group_Radio_Buttons(std::initializer_list<QRadioButton*> buttons) {
  const std::vector<QRadioButton*> group(buttons);
  for (QRadioButton* button : group) {
    button->setAutoExclusive(false);
    QObject::connect(button, &QRadioButton::clicked, button, [group, button] {
      for (QRadioButton* other : group) other->setChecked(other == button);
    });
  }
}

void Check_Only(std::initializer_list<QRadioButton*> buttons, QRadioButton* chosen) {
  for (QRadioButton* button : buttons) {
    button->setAutoExclusive(false);
    button->setChecked(button == chosen);
  }
}

TClickPicture::TClickPicture(QWidget* parent, std::function<void()> click, int width, int height)
    : QLabel(parent), m_click(std::move(click)) {
  setFixedSize(width, height);
  setFrameShape(QFrame::Panel);
  setCursor(Qt::PointingHandCursor);
}

void TClickPicture::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && m_click) m_click();
}

TCaptionedRows::TCaptionedRows(QWidget* parent) : m_parent(parent), m_grid(new QGridLayout(parent)) {
  m_grid->setAlignment(Qt::AlignTop);
}

void TCaptionedRows::add_row(const char* caption, QWidget* control) {
  if (caption) m_grid->addWidget(new QLabel(QString::fromLatin1(caption), m_parent), m_row, 0);
  m_grid->addWidget(control, m_row++, 1);
}

void TCaptionedRows::widget(QWidget* control) { m_grid->addWidget(control, m_row++, 0, 1, 2); }

QGroupBox* Radio_Pair_Group(QWidget* parent, const char* caption, QRadioButton*& first, const char* first_caption,
                            QRadioButton*& second, const char* second_caption) {
  auto* group = new QGroupBox(QString::fromLatin1(caption), parent);
  auto* layout = new QVBoxLayout(group);
  first = new QRadioButton(QString::fromLatin1(first_caption), group);
  second = new QRadioButton(QString::fromLatin1(second_caption), group);
  layout->addWidget(first);
  layout->addWidget(second);
  return group;
}
