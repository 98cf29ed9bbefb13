/*
 * Shows character codes in a table and hands back the one the user picks. Pick_Ascii_Character
 * runs the form modally; Fill_Rows builds the rows from the code table, and the event filter turns
 * a left click or a key into choose_row, which stores the code and accepts. The text of the code
 * column links the two steps: choose_row parses back what Fill_Rows wrote there.
 */
#include "options/ui/ascii_table_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "core/ui/form_style.h"
#include "options/ascii_codes.h"

TAsciiTableForm::TAsciiTableForm(QWidget* owner, int code) : QDialog(owner), m_code(code) {
  setObjectName(QStringLiteral("AsciiTableForm"));
  setWindowTitle(QStringLiteral("ASCII Character Codes"));
  auto* layout = new QVBoxLayout(this);
  Grid = new QTableWidget(0, 3, this);
  Grid->setHorizontalHeaderLabels({QStringLiteral("Character"), QStringLiteral(" ASCII Code"),
                                   QStringLiteral("                       Description / Comments")});
  Grid->setColumnWidth(0, 60);
  Grid->setColumnWidth(1, 70);
  Grid->setColumnWidth(2, 280);
  Grid->verticalHeader()->hide();
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Mouse presses in a table arrive at its viewport and key presses at the table itself, so both
  // are watched.
  Grid->viewport()->installEventFilter(this);
  Grid->installEventFilter(this);
  layout->addWidget(Grid);
  Common_Only = new QCheckBox(QStringLiteral("Limit Display To Common Delimiters"), this);
  layout->addWidget(Common_Only);
  connect(Common_Only, &QCheckBox::clicked, this, &TAsciiTableForm::Fill_Rows);
  Apply_Form_Style(this);
  if (const QScreen* screen = QApplication::primaryScreen()) {
    const int height = screen->availableGeometry().height();
    // A tenth of the screen height stays free above and below: 1000 pixels give top 100 and height
    // 800.
    const int top = static_cast<int>(std::lround(height * 0.1));
    setGeometry(x(), top, 430, height - 2 * top);
  }
  Fill_Rows();
}

void TAsciiTableForm::Fill_Rows() {
  std::vector<int> codes;
  if (Common_Only->isChecked())
    codes = Common_Delimiter_Codes();
  else
    for (int code = 0; code < 256; ++code) codes.push_back(code);
  Grid->setRowCount(0);
  Grid->setRowCount(static_cast<int>(codes.size()));
  // Stays -1 when the code is not listed, for example one outside the common delimiters; no row is
  // selected then.
  int current = -1;
  for (int row = 0; row < static_cast<int>(codes.size()); ++row) {
    const TAsciiCode& entry = Ascii_Code(codes[row]);
    Grid->setItem(row, 0, new QTableWidgetItem(QStringLiteral("     ") + QString::fromUtf8(entry.Display)));
    // Code 9 is written as 009 behind blanks; choose_row trims it and reads it as decimal, so this
    // column must stay a plain number.
    Grid->setItem(row, 1, new QTableWidgetItem(QStringLiteral("        %1").arg(codes[row], 3, 10, QLatin1Char('0'))));
    Grid->setItem(row, 2, new QTableWidgetItem(QString::fromUtf8(entry.Description)));
    if (codes[row] == m_code) current = row;
  }
  // Selecting the current code's row is no choice.
  if (current >= 0) Grid->selectRow(current);
}

void TAsciiTableForm::choose_row(int row) {
  // rowAt gives -1 for a click below the last row, which ends here without closing the form.
  const QTableWidgetItem* item = row >= 0 ? Grid->item(row, 1) : nullptr;
  if (!item) return;
  bool number = false;
  const int code = item->text().trimmed().toInt(&number);
  if (!number) return;
  m_code = code;
  accept();
}

bool TAsciiTableForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Grid->viewport() && event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton) {
      choose_row(Grid->rowAt(mouse->position().toPoint().y()));
      return true;
    }
  }
  if (watched == Grid && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
      choose_row(Grid->currentRow());
      // Swallowed so that Return does not go on to the dialog's own key handling.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

bool Pick_Ascii_Character(int& code) {
  TAsciiTableForm form(QApplication::activeWindow(), code);
  if (form.exec() != QDialog::Accepted) return false;
  code = form.Code();
  return true;
}
