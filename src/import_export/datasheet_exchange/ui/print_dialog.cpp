#include "import_export/datasheet_exchange/ui/print_dialog.h"

#include <QFontDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/errors/ov_error.h"
#include "core/ui/help_window.h"
#include "core/ui/form_style.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"

TSprintDialog::TSprintDialog(TSuperGrid& sheet, QWidget* parent)
    : QDialog(parent), SuperGrid(sheet), m_items(Default_Print_Items(sheet)),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)), m_font(Datasheet_Print_Font()) {
  setObjectName("SprintDialog");
  setWindowTitle("DataSheet Printing Options");
  auto* layout = new QHBoxLayout(this);
  Grid = new QTableWidget(static_cast<int>(m_items.size()), 2, this);
  Grid->setHorizontalHeaderLabels({"Column", "Print?"});
  Grid->verticalHeader()->hide();
  Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->setFont(m_font);
  for (int k = 0; k < static_cast<int>(m_items.size()); ++k) {
    Grid->setItem(k, 0, new QTableWidgetItem(QString::fromStdString(m_items[static_cast<std::size_t>(k)].Title)));
    Grid->setItem(k, 1, new QTableWidgetItem);
    Set_Flag(k, m_items[static_cast<std::size_t>(k)].Print);
  }
  Grid->installEventFilter(this);
  connect(Grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
    if (column == 1) Set_Flag(row, !m_items[static_cast<std::size_t>(row)].Print);
  });
  layout->addWidget(Grid, 1);
  auto* buttons = new QVBoxLayout;
  OkButton = new QPushButton("&OK", this);
  CancelButton = new QPushButton("&Cancel", this);
  PrinterSetupButton = new QPushButton("&Printer Setup", this);
  FontBtn = new QPushButton("&Font", this);
  auto* help = new QPushButton("Help", this);
  for (QPushButton* button : {OkButton, CancelButton, PrinterSetupButton, FontBtn, help}) buttons->addWidget(button);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  Show_Font_Hint(m_font);
  connect(help, &QPushButton::clicked, this, [] { Show_Help_Topic("datasheet_export.htm"); });
  connect(OkButton, &QPushButton::clicked, this, [this] {
    if (PrintDataSheet()) accept();
  });
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(PrinterSetupButton, &QPushButton::clicked, this, [this] {
    QPageSetupDialog setup(m_printer.get(), this);
    setup.exec();
  });
  connect(FontBtn, &QPushButton::clicked, this, [this] {
    bool ok = false;
    // Scalable fonts only: they print at any size.
    const QFont font = QFontDialog::getFont(&ok, m_font, this, "Font", QFontDialog::ScalableFonts);
    if (ok) m_font = font;
    Show_Font_Hint(ok ? font : m_font);
  });
  resize(380, 360);
  Apply_Form_Style(this);
}

TSprintDialog::~TSprintDialog() = default;

void TSprintDialog::Show_Font_Hint(const QFont& font) {
  FontBtn->setToolTip(QString("'%1', %2").arg(font.family()).arg(font.pointSize()));
}

void TSprintDialog::Set_Flag(int item, bool print) {
  if (item < 0 || item >= static_cast<int>(m_items.size())) return;
  m_items[static_cast<std::size_t>(item)].Print = print;
  Grid->item(item, 1)->setText(print ? "YES" : "NO");
}

std::vector<TPrintItem> TSprintDialog::Items() const { return m_items; }

bool TSprintDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Grid && event->type() == QEvent::KeyPress && Grid->currentColumn() == 1 && Grid->currentRow() >= 0) {
    auto* key = static_cast<QKeyEvent*>(event);
    const int row = Grid->currentRow();
    const QString text = key->text();
    if (text.compare("y", Qt::CaseInsensitive) == 0) {
      Set_Flag(row, true);
    } else if (text.compare("n", Qt::CaseInsensitive) == 0) {
      Set_Flag(row, false);
    } else if (text == "q") {
      // This item and every one below it off.
      for (int k = row; k < static_cast<int>(m_items.size()); ++k) Set_Flag(k, false);
    }
    // Every key is the flag's own while a flag is current.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

bool TSprintDialog::PrintDataSheet() {
  QPrintDialog dialog(m_printer.get(), this);
  if (dialog.exec() != QDialog::Accepted) return false;
  Zardoz_Clear();
  m_printer->setDocName("Orvane Data Sheet");
  // The copies are printed here one after the other, each from a new page;
  // the print system is given one, or it would print every copy as often.
  const int copies = std::max(1, m_printer->copyCount());
  m_printer->setCopyCount(1);
  try {
    Print_Datasheet(*m_printer, SuperGrid, m_items, copies, m_font);
  } catch (const EOvError& error) {
    Zardoz_Error(error.what());
    return false;
  }
  Zardoz_Close();
  return true;
}
