#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QLineEdit;
class QPushButton;

// Asks for the name of a new project table of a kind (polygon, profile,
// section lines): the proposed name in an edit box, OK checking it against
// the names of the existing tables of that kind.
class TNewTableFrm : public QDialog {
 public:
  explicit TNewTableFrm(QWidget* parent);

  QLineEdit* TablenameEd = nullptr;
  QPushButton* BitBtn1 = nullptr;  // OK
  QPushButton* BitBtn2 = nullptr;  // closes without OK
  // The existing tables of the kind, compared without regard to case.
  std::vector<std::string> tablelist;

  // An empty name (blanks aside) is refused with a warning; a name the list
  // holds asks whether to overwrite that table (Yes takes the trimmed name,
  // No leaves the dialog open); any other name closes the dialog with OK,
  // the text as typed.
  void BitBtn1Click();
  bool Holds(const std::string& name) const;
};

// "New <kind> Table": true when the dialog ended with OK; name then holds the
// chosen name and exists whether the list holds it (the caller replaces
// that table). Otherwise the name is unchanged.
bool Ask_New_Table_Name(QWidget* parent, const std::string& kind, std::string& name,
                        const std::vector<std::string>& list, bool& exists);
