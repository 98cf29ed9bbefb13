/*
 * Asks for one line of text in a modal box and reports whether it was confirmed.
 */
#include "database_tools/ui/table_name_question.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>

#include "core/text_utilities.h"

bool Ask_Table_Name(const std::string& caption, const std::string& prompt, std::string& text) {
  bool ok = false;
  const QString answer =
      QInputDialog::getText(QApplication::activeWindow(), QString::fromStdString(caption),
                            QString::fromStdString(prompt), QLineEdit::Normal, QString::fromStdString(text), &ok);
  // On Cancel the caller's text stays; an empty answer confirmed with OK is passed on.
  if (ok) text = answer.toStdString();
  return ok;
}

