#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The About box: program name, revision and date, the maker's notice, the
// kind of project database, and the buttons to contact the maker and to
// show the program-information report. A click on the name, revision, date
// or icon switches the revision line between the version information and
// the program file's date.
class TProgInfoForm : public QDialog {
  Q_OBJECT

 public:
  explicit TProgInfoForm(QWidget* owner = nullptr);
  // Flips More and shows the matching revision text.
  void Toggle_More();

  QLabel* ProgramName = nullptr;
  QLabel* Revision = nullptr;
  QLabel* CreationDate = nullptr;
  QLabel* CopyrightNotice = nullptr;
  QLabel* ProviderPanel = nullptr;
  QPushButton* Contact_Button = nullptr;
  QPushButton* Diagnostics_Button = nullptr;
  bool More = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

void Show_About_Box();
