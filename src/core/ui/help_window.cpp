#include "core/ui/help_window.h"

#include <QApplication>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include "core/program_environment.h"
#include "core/ui/assist_frame.h"
#include "core/ui/interface_conveniences.h"

void Show_Help_Topic(const std::string& page) {
  static QPointer<QWidget> window;
  static QPointer<TAssistFrame> pane;
  // Asked from a modal dialog, the window belongs to that dialog: a window
  // of the main window's would take no clicks while the dialog is open.
  QWidget* owner = QApplication::activeModalWidget();
  if (owner == nullptr) owner = Main_Window();
  if (window && window->parentWidget() != owner) {
    window->close();
    window = nullptr;
  }
  if (!window) {
    window = new QWidget(owner, Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Orvane16 Help"));
    window->resize(760, 600);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    pane = new TAssistFrame(window);
    layout->addWidget(pane);
    if (DNA) DNA->SetAssist(pane->Batch_Mode, pane->Tables_Folder, pane->Help_File_Path, pane->Help_URL);
    pane->Init_Assist("index.htm", true);
  }
  pane->Nav(pane->Help_File_Path, page);
  window->show();
  window->raise();
}
