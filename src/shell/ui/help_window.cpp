/*
 * Shows a help topic in one window that is built on first use and reused by later calls. Closing
 * the window deletes it; both guarded pointers then read null, so the next call builds a new
 * window and pane before it opens the page.
 */
#include "shell/ui/help_window.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include "core/program_environment.h"
#include "core/ui/assist_frame.h"
#include "core/ui/interface_conveniences.h"

void Show_Help_Topic(const std::string& page) {
  static QPointer<QWidget> window;
  static QPointer<TAssistFrame> pane;
  if (!window) {
    window = new QWidget(Main_Window(), Qt::Window);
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
