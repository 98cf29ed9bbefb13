#pragma once

#include <QDialog>

#include <memory>
#include <string>

class QLabel;
class QPrinter;
class QPushButton;
class QSpinBox;

// "Create a Pattern Index" / "Create a Symbol Index": prints every number
// from 1 to 1000 with its pattern or symbol, so many per row.
class TPatIndexFrm : public QDialog {
  Q_OBJECT
 public:
  explicit TPatIndexFrm(QWidget* parent = nullptr);
  ~TPatIndexFrm() override;

  // The symbol file when printing symbols.
  std::string Filename;
  bool SymbolIndex = false;
  int Help_Context = 2520;

  // Symbols: caption, label and 20 per row; patterns: 10 per row.
  void Set_Up(const std::string& filename, bool symbol_index);
  // "Print": the error box of message 1108 without any printer (the dialog
  // stays open); otherwise prints and closes with OK.
  void Print();

  QSpinBox* PatsPerRow = nullptr;
  QLabel* PerRowLabel = nullptr;
  QPushButton* OkBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;
  QPushButton* PrintSetupBtn = nullptr;
  // The printer the index goes to; an output file name makes it a PDF file.
  std::unique_ptr<QPrinter> Printer;
};

// Shows the index dialog for the symbol file (symbols) or the program-wide
// pattern library (patterns), owned by the active window.
void Print_Pattern_Index(const std::string& Filename, bool SymbolIndex);
