/*
 * Builds a modal dialog around the interval texts handed to it, checks them when the user accepts,
 * and copies them back into the caller's structure. The constructor creates all three edit rows
 * and all three help pictures, then hides what the options do not ask for, so later code can use
 * each pointer without a null test. An event filter on the edits chooses the picture to show, and
 * done() is the gate that OK must pass. Intervals travel as text in both directions; numbers are
 * parsed only for the check.
 */
#include "maps/ui/contour_options_dialog.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/message_boxes.h"
#include "core/text_conversions.h"
#include "core/ui/form_style.h"

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

// The help pictures: three nested contour rings with the distance the
// interval names marked by an arrow, or colour bands for the colour
// interval.
QPixmap help_picture(int kind) {
  // Each ring is inset 12 pixels at the sides and 10 at top and bottom from the one before, so all
  // four share the centre (60, 45). Drawing runs from the outermost inwards, which matters for the
  // filled kind: each smaller ellipse covers the middle of the last and leaves a band.
  QPixmap picture(120, 90);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor bands[] = {QColor(0, 0, 255), QColor(0, 200, 255), QColor(0, 200, 0), QColor(255, 220, 0)};
  for (int k = 0; k < 4; ++k) {
    const QRectF ring(10 + 12 * k, 5 + 10 * k, 100 - 24 * k, 80 - 20 * k);
    if (kind == 2) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(bands[k]);
    } else {
      painter.setBrush(Qt::NoBrush);
      painter.setPen(QPen(Qt::black, kind == 1 && k % 2 == 0 ? 2.0 : 1.0));
    }
    painter.drawEllipse(ring);
  }
  painter.setPen(QPen(Qt::red, 1.5));
  // At the centre height the left edges of the rings lie at x = 10, 22, 34 and 46. A reach of 12
  // therefore spans one ring gap, and 24 runs from ring 0 to ring 2, the two that kind 1 draws
  // with the thicker pen.
  const int reach = kind == 1 ? 24 : 12;
  painter.drawLine(10, 45, 10 + reach, 45);
  return picture;
}

QLabel* picture_label(QWidget* parent, int kind) {
  auto* label = new QLabel(parent);
  label->setPixmap(help_picture(kind));
  return label;
}

// The new line edit comes back through the reference argument, while the returned panel is its Qt
// parent and deletes it. Hiding the panel hides caption and edit together.
QWidget* edit_panel(QWidget* parent, const QString& caption, QLineEdit*& edit, const QString& text) {
  auto* panel = new QWidget(parent);
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(caption, panel);
  label->setMinimumWidth(110);
  edit = new QLineEdit(text, panel);
  row->addWidget(label);
  row->addWidget(edit);
  return panel;
}

QWidget* labeling_note(QWidget* parent) {
  auto* note = new QGroupBox(QStringLiteral("Note:"), parent);
  auto* layout = new QGridLayout(note);
  layout->addWidget(
      new QLabel(QStringLiteral("The labeling interval must be a multiple of the contour interval.   Examples;"), note),
      0, 0, 1, 3);
  const QString header[] = {QStringLiteral("Contour\nInterval"), QStringLiteral("Labeling\nInterval"),
                            QStringLiteral("Status")};
  for (int c = 0; c < 3; ++c) layout->addWidget(new QLabel(header[c], note), 1, c);
  const char* rows[][3] = {{"2", "4", "Good"}, {"2", "8", "Good"}, {"2", "2", "Good"}, {"2", "5", "Bad"}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) layout->addWidget(new QLabel(QString::fromLatin1(rows[r][c]), note), r + 2, c);
  return note;
}

// Surrounding blanks are ignored. Text that does not convert fails, and so do zero and negative
// numbers.
bool positive_number(const QLineEdit* edit) {
  double value = 0;
  return Try_Text_To_Real(edit->text().trimmed().toStdString(), value) && value > 0;
}

}  // namespace

TContourOptionsDialog::TContourOptionsDialog(const TContourIntervalValues& values, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Contour Intervals"));
  auto* outer = new QHBoxLayout(this);
  MainPanel = new QWidget(this);
  auto* main = new QVBoxLayout(MainPanel);
  const QString hint = QStringLiteral("These numbers are based on the grid (not the original data).");
  MinLbl = new QLabel(qs("Minimum Value = " + Real_To_Text(6, values.z_min)), MainPanel);
  MaxLbl = new QLabel(qs("Maximum Value = " + Real_To_Text(6, values.z_max)), MainPanel);
  MinLbl->setToolTip(hint);
  MaxLbl->setToolTip(hint);
  main->addWidget(MinLbl);
  main->addWidget(MaxLbl);
  ProposedLbl = new QLabel(qs(values.proposal), MainPanel);
  // An empty proposal hides the label, so that it takes no row in the layout.
  ProposedLbl->setVisible(!values.proposal.empty());
  main->addWidget(ProposedLbl);
  ContourPanel = edit_panel(MainPanel, QStringLiteral("Contour Interval:"), ContourInterval, qs(values.contour_interval));
  main->addWidget(ContourPanel);
  LabelingPanel = new QWidget(MainPanel);
  auto* labeling = new QVBoxLayout(LabelingPanel);
  labeling->setContentsMargins(0, 0, 0, 0);
  labeling->addWidget(
      edit_panel(LabelingPanel, QStringLiteral("Labeling Interval:"), LabelInterval, qs(values.labeling_interval)));
  LabelInterval->setToolTip(QStringLiteral("Note: The labeling interval must be a multiple of the contour interval."));
  labeling->addWidget(labeling_note(LabelingPanel));
  main->addWidget(LabelingPanel);
  ColorfillPanel = edit_panel(MainPanel, QStringLiteral("Color Interval:"), ColorInterval, qs(values.color_interval));
  main->addWidget(ColorfillPanel);
  ButtonPanel = new QWidget(MainPanel);
  auto* buttons = new QHBoxLayout(ButtonPanel);
  buttons->addStretch();
  OkButton = new QPushButton(QStringLiteral("&Ok"), ButtonPanel);
  CancelButton = new QPushButton(QStringLiteral("&Cancel"), ButtonPanel);
  OkButton->setDefault(true);
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  main->addWidget(ButtonPanel);
  // Hidden panels leave no gap: the main panel ends at the buttons.
  main->addStretch(0);
  main->setSizeConstraint(QLayout::SetFixedSize);
  outer->addWidget(MainPanel, 0, Qt::AlignTop);

  auto* pictures = new QVBoxLayout();
  ContourIntervalImage = picture_label(this, 0);
  LabelingIntervalImage = picture_label(this, 1);
  ColorIntervalImage = picture_label(this, 2);
  ContourIntervalCaption = new QLabel(QStringLiteral("Contour Interval"), this);
  LabelingIntervalCaption = new QLabel(QStringLiteral("Labeling Interval"), this);
  ColorIntervalCaption = new QLabel(QStringLiteral("Color Interval"), this);
  for (QLabel* label : {ContourIntervalImage, ContourIntervalCaption, LabelingIntervalImage, LabelingIntervalCaption,
                        ColorIntervalImage, ColorIntervalCaption}) {
    pictures->addWidget(label);
    // The pictures start hidden and appear through Show_Picture once the mouse reaches an edit.
    label->hide();
  }
  pictures->addStretch();
  outer->addLayout(pictures);

  ContourPanel->setVisible(values.show_contour);
  LabelingPanel->setVisible(values.show_labeling);
  ColorfillPanel->setVisible(values.show_color);
  for (QLineEdit* edit : {ContourInterval, LabelInterval, ColorInterval}) edit->installEventFilter(this);
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  Apply_Form_Style(this);
  // With a fixed size constraint the window follows its layout's size hint, so it grows when a
  // picture appears, and the user cannot resize it.
  outer->setSizeConstraint(QLayout::SetFixedSize);
}

// All three texts are copied, including those of hidden panels, which still hold what the
// constructor put there.
void TContourOptionsDialog::Read_Back(TContourIntervalValues& values) const {
  values.contour_interval = ContourInterval->text().toStdString();
  values.labeling_interval = LabelInterval->text().toStdString();
  values.color_interval = ColorInterval->text().toStdString();
}

// QDialog's accept and reject both end here, so the check covers the OK button and the Enter key
// alike. Cancelling skips it, and returning without calling the base class leaves the dialog
// running.
void TContourOptionsDialog::done(int result) {
  // The level tables need positive intervals: a visible edit without one
  // keeps the dialog open.
  if (result == QDialog::Accepted) {
    const std::pair<QWidget*, QLineEdit*> edits[] = {
        {ContourPanel, ContourInterval}, {LabelingPanel, LabelInterval}, {ColorfillPanel, ColorInterval}};
    for (const auto& [panel, edit] : edits) {
      // isHidden reports only a panel's own hidden state, so it matches the show flags even while
      // the dialog itself is not on screen. A hidden edit may hold any text without blocking OK.
      if (panel->isHidden() || positive_number(edit)) continue;
      ShowMessage("Please enter a positive number.");
      edit->setFocus();
      edit->selectAll();
      return;
    }
  }
  QDialog::done(result);
}

// The event is only observed and then passed on, so the edits keep their normal mouse behaviour.
bool TContourOptionsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)
    if (auto* edit = qobject_cast<QLineEdit*>(watched)) Show_Picture(edit);
  return QDialog::eventFilter(watched, event);
}

// Comparing the edit with each member turns one picture and its caption on and the other two pairs
// off in a single pass. The last picture stays when the mouse leaves the edit.
void TContourOptionsDialog::Show_Picture(QLineEdit* edit) {
  ContourIntervalImage->setVisible(edit == ContourInterval);
  ContourIntervalCaption->setVisible(edit == ContourInterval);
  LabelingIntervalImage->setVisible(edit == LabelInterval);
  LabelingIntervalCaption->setVisible(edit == LabelInterval);
  ColorIntervalImage->setVisible(edit == ColorInterval);
  ColorIntervalCaption->setVisible(edit == ColorInterval);
}

// The texts are read back whichever way the dialog closed, so after a false result the values may
// hold edited text that has not passed the positive number check.
bool Run_Contour_Options_Dialog(TContourIntervalValues& values) {
  TContourOptionsDialog dialog(values, QApplication::activeWindow());
  const bool ok = dialog.exec() == QDialog::Accepted;
  dialog.Read_Back(values);
  return ok;
}

void Install_Contour_Interval_Dialog() { Set_Contour_Interval_Dialog(&Run_Contour_Options_Dialog); }
