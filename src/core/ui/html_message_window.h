#pragma once

#include <QDialog>

#include "core/html_message.h"

class QLabel;
class QTextBrowser;
class QWidget;

// The HTML message box: an icon panel on the left, the HTML view, and the
// buttons of the box's type along the bottom. Ctrl+C copies the text without
// tags.
class TZardoz2 : public QDialog {
  Q_OBJECT

 public:
  explicit TZardoz2(QWidget* owner = nullptr);

  // Caption, icon and buttons of the type: warning OK; error OK and Cancel
  // (Cancel also sets Zardoz_Cancelled); information OK; confirmation Yes, No.
  void Set_DlgType(TMsgDlgType type);
  void Set_View_Html(const QString& html);

  QWidget* IconPanel = nullptr;
  QLabel* error_icon = nullptr;
  QLabel* information_icon = nullptr;
  QLabel* warning_icon = nullptr;
  QLabel* check_icon = nullptr;
  QWidget* FlowPanel = nullptr;
  QTextBrowser* View = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void reject() override;

 private:
  void Add_Button(const QString& name, const QString& caption, int modal_result);
  TMsgDlgType fMsgDlgType = mtInformation;
  QString m_html;
};

// The window face of the HTML message boxes; installed by the program at
// start-up with Set_Html_Message_Face. Calls from worker threads wait for the
// box on the user-interface thread.
class THtmlMessageWindowFace : public IHtmlMessageFace {
 public:
  int Show(TMsgDlgType type, const std::string& view_html) override;
};
