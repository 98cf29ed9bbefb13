#include "page_editor/ui/page_config_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/ui/form_style.h"
#include "graphics_tables/ui/dialog_services.h"

namespace page_editor {

TConfigFrm::TConfigFrm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("ConfigFrm"));
  setWindowTitle(QStringLiteral("Configuration"));
  auto* layout = new QVBoxLayout(this);

  auto* undo = new QGroupBox(QStringLiteral("Undo"), this);
  auto* undo_layout = new QVBoxLayout(undo);
  UndoCb = new QCheckBox(QStringLiteral("&Undo Enabled"), undo);
  UndoCb->setObjectName(QStringLiteral("UndoCb"));
  UndoLevelsEd = new QSpinBox(undo);
  UndoLevelsEd->setObjectName(QStringLiteral("UndoLevelsEd"));
  UndoLevelsEd->setRange(1, 100);
  UndoLevelsEd->setToolTip(QStringLiteral("Increasing the number of levels uses more disk space."));
  auto* levels = new QHBoxLayout;
  levels->addWidget(new QLabel(QStringLiteral("Number of Levels:"), undo));
  levels->addWidget(UndoLevelsEd);
  undo_layout->addWidget(UndoCb);
  undo_layout->addLayout(levels);
  layout->addWidget(undo);
  connect(UndoCb, &QCheckBox::toggled, UndoLevelsEd, &QWidget::setEnabled);

  auto* grid = new QGroupBox(QStringLiteral("Background Grid"), this);
  auto* grid_layout = new QVBoxLayout(grid);
  ShowGridCb = new QCheckBox(QStringLiteral("&Enabled"), grid);
  ShowGridCb->setObjectName(QStringLiteral("ShowGridCb"));
  grid_layout->addWidget(ShowGridCb);
  layout->addWidget(grid);

  auto* font = new QGroupBox(QStringLiteral("Program Font"), this);
  auto* font_layout = new QVBoxLayout(font);
  FontCmb = new QFontComboBox(font);
  FontCmb->setObjectName(QStringLiteral("FontCmb"));
  font_layout->addWidget(FontCmb);
  layout->addWidget(font);

  auto* buttons = new QHBoxLayout;
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  HelpBtn = new QPushButton(QStringLiteral("Help"), this);
  HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  buttons->addWidget(HelpBtn);
  layout->addLayout(buttons);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [] { Show_Form_Help(0, "rep_dialogs.htm#configuration"); });
  Apply_Form_Style(this);
}

void TConfigFrm::Show_Settings(const TEditorSettings& settings) {
  UndoCb->setChecked(settings.UndoEnabled);
  UndoLevelsEd->setValue(settings.UndoLevels);
  UndoLevelsEd->setEnabled(settings.UndoEnabled);
  ShowGridCb->setChecked(settings.Draw.ShowGrid);
  FontCmb->setCurrentFont(QFont(QString::fromStdString(settings.Draw.ProgramFont)));
}

void TConfigFrm::Store_Settings(TEditorSettings& settings) const {
  settings.UndoEnabled = UndoCb->isChecked();
  settings.UndoLevels = UndoLevelsEd->value();
  settings.Draw.ShowGrid = ShowGridCb->isChecked();
  settings.Draw.ProgramFont = FontCmb->currentFont().family().toStdString();
}

bool Show_Configuration(QWidget* owner, TEditorSettings& settings) {
  TConfigFrm dialog(owner);
  dialog.Show_Settings(settings);
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.Store_Settings(settings);
  return true;
}

void Place_Editor_Window(QWidget* window, const TEditorSettings& settings) {
  window->setGeometry(settings.Left, settings.Top, std::max(settings.Width, 1), std::max(settings.Height, 1));
  window->setWindowState(settings.FullScreen ? (window->windowState() | Qt::WindowMaximized)
                                             : (window->windowState() & ~Qt::WindowMaximized));
}

void Store_Editor_Window(const QWidget* window, TEditorSettings& settings) {
  // The place the window returns to when it is no longer maximised.
  const QRect place = window->isMaximized() ? window->normalGeometry() : window->geometry();
  settings.Left = place.left();
  settings.Top = place.top();
  settings.Width = place.width();
  settings.Height = place.height();
  settings.FullScreen = window->isMaximized();
}

TEditorEnvironment Current_Editor_Environment() {
  TEditorEnvironment environment;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    environment.Monitor = {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
  }
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (!info.isNull()) {
    QPrinter printer(info, QPrinter::HighResolution);
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    const QRect page = printer.pageRect(QPrinter::DevicePixel).toRect();
    TPrinterPage p;
    p.XDPI = printer.resolution();
    p.YDPI = printer.resolution();
    p.PageWidth = paper.width();
    p.PageHeight = paper.height();
    p.OffsetX = page.left() - paper.left();
    p.OffsetY = page.top() - paper.top();
    p.PrintableWidth = page.width();
    p.PrintableHeight = page.height();
    if (p.XDPI > 0 && p.PageWidth > 0 && p.PageHeight > 0) environment.DefaultPrinter = p;
  }
  if (const QWidget* active = QApplication::activeWindow())
    environment.ActiveWindowFont = active->font().family().toStdString();
  return environment;
}

}  // namespace page_editor
