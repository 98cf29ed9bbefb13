/*
 * Asks how many patterns or symbols go in a row, then prints an index of the named library.
 * Print_Pattern_Index builds the form, passes the file name and kind through Set_Up, and runs it
 * modally. One QPrinter lives as long as the form, so choices made in page setup carry over to
 * Print. The form closes itself only after Print_Index returns normally.
 */
#include "graphics_tables/ui/pattern_index_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/errors/ov_error.h"
#include "core/file_utilities.h"
#include "core/message_boxes.h"
#include "core/ui/form_style.h"
#include "core/ui/interface_conveniences.h"
#include "core/zardoz.h"
#include "graphics_tables/render/pattern_index.h"
#include "graphics_tables/ui/dialog_services.h"

TPatIndexFrm::TPatIndexFrm(QWidget* parent) : QDialog(parent), Printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  setWindowTitle("Create a Pattern Index");
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout();
  PerRowLabel = new QLabel("Patterns Per Row:", this);
  PatsPerRow = new QSpinBox(this);
  PatsPerRow->setObjectName("PatsPerRow");
  // The lower bound of 1 means Print_Index is never given zero per row.
  PatsPerRow->setRange(1, 1000);
  PatsPerRow->setValue(10);
  row->addWidget(PerRowLabel);
  row->addWidget(PatsPerRow);
  row->addStretch();
  layout->addLayout(row);
  auto* buttons = new QHBoxLayout();
  PrintSetupBtn = new QPushButton("Printer &Setup", this);
  OkBtn = new QPushButton("Print", this);
  CancelBtn = new QPushButton("Cancel", this);
  HelpBtn = new QPushButton("Help", this);
  OkBtn->setDefault(true);
  buttons->addWidget(PrintSetupBtn);
  buttons->addStretch();
  buttons->addWidget(OkBtn);
  buttons->addWidget(CancelBtn);
  buttons->addWidget(HelpBtn);
  layout->addLayout(buttons);
  HelpBtn->setHidden(Is_Next_Version_Exe());
  connect(OkBtn, &QPushButton::clicked, this, &TPatIndexFrm::Print);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [this] { Show_Form_Help(Help_Context); });
  connect(PrintSetupBtn, &QPushButton::clicked, this, [this] {
    QPageSetupDialog setup(Printer.get(), this);
    setup.exec();
  });
  Apply_Form_Style(this);
}

TPatIndexFrm::~TPatIndexFrm() = default;

// Call before showing the form, since Print reads the file name and kind stored here. The pattern
// branch leaves the title and label as the constructor set them.
void TPatIndexFrm::Set_Up(const std::string& filename, bool symbol_index) {
  Filename = filename;
  SymbolIndex = symbol_index;
  if (symbol_index) {
    Help_Context = 1013;
    setWindowTitle("Create a Symbol Index");
    PerRowLabel->setText("Symbols per Row");
    PatsPerRow->setValue(20);
  } else {
    Help_Context = 2520;
    PatsPerRow->setValue(10);
  }
}

// An abort returns silently and an EOvError shows its message; both leave the dialog open, so the
// user can change settings and retry.
void TPatIndexFrm::Print() {
  // Printing to a file needs no installed printer.
  if (Printer->outputFileName().isEmpty() && QPrinterInfo::availablePrinters().isEmpty()) {
    Zardoz_Error_Number(1108);
    return;
  }
  Printer->setDocName(SymbolIndex ? "Tallyra Symbol Index" : "Tallyra Pattern Index");
  Show_Busy();
  try {
    Print_Index(*Printer, Filename, SymbolIndex, PatsPerRow->value());
  } catch (const EZardozAbort&) {
    Hide_Busy();
    return;
  } catch (const EOvError& error) {
    // The busy state ends before the message box opens.
    Hide_Busy();
    ShowError("Print", error.what());
    return;
  }
  Hide_Busy();
  accept();
}

// Returns once the dialog closes; the exec result is dropped, so callers cannot tell printing from
// cancelling.
void Print_Pattern_Index(const std::string& Filename, bool SymbolIndex) {
  TPatIndexFrm form(QApplication::activeWindow());
  form.Set_Up(Filename, SymbolIndex);
  form.exec();
}
