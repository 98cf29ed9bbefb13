#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;
class TAssistFrame;

// "Orvane Cloud Controller": the add-on applications as a list with their
// state in this program. An application counts as installed when its command
// runs in this build; nothing is downloaded (there is no add-on service to
// ask), so the download button stays disabled, the sign-in edits are never
// stored or sent, and the description is the program's own help page.
class TCloud_Form : public QDialog {
  Q_OBJECT
 public:
  explicit TCloud_Form(QWidget* parent = nullptr);

  QLineEdit *User_ID = nullptr, *Password = nullptr;
  QTableWidget* Grid = nullptr;
  TAssistFrame* Browser = nullptr;
  QPushButton *Download_Button = nullptr, *Cancel_Button = nullptr, *Help_Button = nullptr;
};

void Show_Cloud_Form();
void Register_Cloud_Command();
