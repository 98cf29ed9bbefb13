#include "core/ui/message_box_face.h"

#include <QApplication>
#include <QMessageBox>

TMessageAnswer TMessageBoxFace::Show(const TMessageRequest& request) {
  QMessageBox box(QApplication::activeWindow());
  switch (request.kind) {
    case TMessageKind::Information: box.setIcon(QMessageBox::Information); break;
    case TMessageKind::Warning: box.setIcon(QMessageBox::Warning); break;
    case TMessageKind::Error: box.setIcon(QMessageBox::Critical); break;
    case TMessageKind::Question: box.setIcon(QMessageBox::Question); break;
  }
  box.setWindowTitle(request.title.empty() ? QStringLiteral("Orvane16") : QString::fromStdString(request.title));
  box.setText(QString::fromStdString(request.text));
  QMessageBox::StandardButtons buttons = request.yes_no ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok;
  if (request.with_cancel) buttons |= QMessageBox::Cancel;
  box.setStandardButtons(buttons);
  switch (request.default_answer) {
    case TMessageAnswer::Yes: box.setDefaultButton(QMessageBox::Yes); break;
    case TMessageAnswer::No: box.setDefaultButton(QMessageBox::No); break;
    case TMessageAnswer::Cancel: box.setDefaultButton(QMessageBox::Cancel); break;
    case TMessageAnswer::Ok: break;
  }
  switch (box.exec()) {
    case QMessageBox::Yes: return TMessageAnswer::Yes;
    case QMessageBox::No: return TMessageAnswer::No;
    case QMessageBox::Cancel: return TMessageAnswer::Cancel;
    default: return TMessageAnswer::Ok;
  }
}
