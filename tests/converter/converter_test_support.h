#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

// Answers every message box the converter opens with its default button and
// keeps the boxes' texts, so that a test can drive the window's buttons as
// a user does.
class TBoxAnswerer {
 public:
  TBoxAnswerer() {
    fTimer.setInterval(20);
    QObject::connect(&fTimer, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        Texts << box->text();
        box->done(QMessageBox::Ok);
      }
    });
    fTimer.start();
  }
  QStringList Texts;

 private:
  QTimer fTimer;
};
