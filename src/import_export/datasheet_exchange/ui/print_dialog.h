#pragma once

#include <QDialog>
#include <QFont>

#include <vector>

#include "import_export/datasheet_exchange/render/datasheet_print.h"

class QPrinter;
class QPushButton;
class QTableWidget;
class TSuperGrid;

// "DataSheet Printing Options": which columns print (and whether the row
// numbers do), the printer, its setup and the font; OK asks for the printer
// and prints the table.
class TSprintDialog : public QDialog {
  Q_OBJECT
 public:
  TSprintDialog(TSuperGrid& sheet, QWidget* parent = nullptr);
  ~TSprintDialog() override;

  QTableWidget* Grid = nullptr;
  QPushButton* PrinterSetupButton = nullptr;
  QPushButton* FontBtn = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;

  // The items as the grid shows them.
  std::vector<TPrintItem> Items() const;
  void Set_Flag(int item, bool print);
  // Prints on the printer the print dialog returns; false when cancelled
  // or nothing was printed.
  bool PrintDataSheet();
  QPrinter& Printer() { return *m_printer; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Show_Font_Hint(const QFont& font);
  TSuperGrid& SuperGrid;
  std::vector<TPrintItem> m_items;
  std::unique_ptr<QPrinter> m_printer;
  QFont m_font;
};
