/*
 * Fills a list with the type names of one track kind and returns the entry the user takes. The
 * constructor preselects the type with the caller's id, the event filter turns a click or Enter
 * into an accept, and done looks the selected name up again to get its id. Pick_Track_Type wraps
 * this in a modal call and hands the result back.
 */
#include "options/ui/track_picker_form.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <exception>

#include "platform/errors/ov_error.h"
#include "core/message_boxes.h"
#include "core/ui/form_style.h"

TI_TrackForm::TI_TrackForm(const std::string& title, TDataTrackType kind, std::int32_t id, QWidget* parent)
    : QDialog(parent), m_types(kind) {
  setWindowTitle(QString::fromStdString(title));
  auto* layout = new QVBoxLayout(this);
  ListBox = new QListWidget(this);
  layout->addWidget(ListBox, 1);
  CancelBtn = new QPushButton("&Cancel", this);
  layout->addWidget(CancelBtn);
  Apply_Form_Style(this);
  move(QCursor::pos());

  for (m_types.First(); !m_types.Eof(); m_types.Next()) {
    ListBox->addItem(QString::fromStdString(m_types.TrackName()));
    if (m_types.TrackId() == id) ListBox->setCurrentRow(ListBox->count() - 1);
  }
  // A list widget gets mouse presses through its viewport and keys directly, so the filter goes on
  // both.
  ListBox->installEventFilter(this);
  ListBox->viewport()->installEventFilter(this);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TI_TrackForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Dropped at the mouse, the list reaches down to 40 pixels above the
  // screen's bottom, after the form was moved fully onto the desktop.
  Nudge_Form_Onto_Desktop(this);
  if (const QScreen* screen = this->screen()) {
    const int height = screen->geometry().height() - y() - 40;
    if (height > minimumSizeHint().height()) resize(width(), height);
  }
  ListBox->setFocus();
}

bool TI_TrackForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ListBox->viewport() && event->type() == QEvent::MouseButtonPress) {
    // Any button takes the entry under the mouse.
    if (QListWidgetItem* item = ListBox->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint()))
      ListBox->setCurrentItem(item);
    // A press below the last entry finds no item and still closes the form, with the selection as
    // it was.
    accept();
    return true;
  }
  if (watched == ListBox && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      accept();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TI_TrackForm::leaveEvent(QEvent* event) {
  QDialog::leaveEvent(event);
  if (mapFromGlobal(QCursor::pos()).x() < 0) reject();
}

// Runs on accept and reject alike. The name is the link back to the id, so of two types with the
// same name the first is reported.
void TI_TrackForm::done(int result) {
  m_id = -1;
  m_name.clear();
  const QListWidgetItem* entry = ListBox->currentItem();
  if (entry && entry->isSelected()) {
    const std::string wanted = entry->text().toStdString();
    for (m_types.First(); !m_types.Eof(); m_types.Next())
      if (m_types.TrackName() == wanted) {
        m_id = m_types.TrackId();
        m_name = wanted;
        break;
      }
  }
  QDialog::done(result);
}

int Pick_Track_Type(const std::string& title, TDataTrackType kind, std::int32_t& id, std::string& name) {
  try {
    TI_TrackForm form(title, kind, id, QApplication::activeWindow());
    const int result = form.exec();
    // On a cancel the caller's id and name stay as they were, although done may have stored a
    // selection in the form.
    if (result != QDialog::Rejected) {
      id = form.Chosen_Id();
      name = form.Chosen_Name();
    }
    return result;
  } catch (const std::exception& error) {
    ShowError("Error", error.what());
    return QDialog::Rejected;
  }
}
