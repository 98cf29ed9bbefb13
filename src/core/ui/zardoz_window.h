#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>

#include "core/zardoz.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QWidget;

// The progress window and, created modally, the program's message box: a
// memo, an icon panel on the left, and along the bottom the gauge and the
// buttons Cancel, Continue, Halt, Yes, No and Yes to All. A new window shows the memo,
// the gauge and Cancel; Notify turns an instance into a warning, error,
// information or confirmation box.
class TZardoz : public QDialog {
  Q_OBJECT

 public:
  explicit TZardoz(QWidget* owner = nullptr);

  // Fills the window as the box describes; the gauge is hidden.
  void Notify(const TZardozBox& box);
  // Gauge 0, memo emptied.
  void Clear();
  // Shows a hidden window above the others; a shown one stays as it is.
  void Show_In_Front();
  // Adds the text to the memo, one memo line per line of the text.
  void Add_Line(const QString& text);
  // Shows the window and the gauge; a percent of 0 to 100 sets the gauge and
  // the caption, -1 leaves both.
  void Show_Progress(int percent, const QString& caption);
  // Clears the window, takes the hourglass away and hides the window; the
  // window is kept for the next operation.
  void FormClose();
  // The main window, above which the progress window stays.
  void Set_Popup_Parent(QWidget* main_window);

  QPlainTextEdit* Memo = nullptr;
  QWidget* IconPanel = nullptr;
  QLabel* error_icon = nullptr;
  QLabel* information_icon = nullptr;
  QLabel* warning_icon = nullptr;
  QLabel* check_icon = nullptr;
  QWidget* FlowPanel = nullptr;
  QProgressBar* Gauge = nullptr;
  QPushButton* CancelButton = nullptr;
  QPushButton* ContinueButton = nullptr;
  QPushButton* HaltButton = nullptr;
  QPushButton* YesButton = nullptr;
  QPushButton* NoButton = nullptr;
  QPushButton* YesToAllButton = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;

 private:
  void CancelButtonClick();
  QPointer<QWidget> m_popup_parent;
};

// The window face of the progress procedures: the one non-modal TZardoz for
// progress, a modal TZardoz for each box. Calls from worker threads are
// carried over to the user-interface thread: progress lines without
// waiting, boxes waiting for the answer. Installed by the program at start-up
// with Set_Zardoz_Face.
class TZardozWindowFace : public IZardozFace {
 public:
  TZardozWindowFace();
  ~TZardozWindowFace() override;

  TZardoz* Window() const { return m_window.get(); }

  void Show_Line(const std::string& text) override;
  void Progress(int percent, const std::string& caption) override;
  void Clear() override;
  void Close() override;
  int Show_Box(const TZardozBox& box) override;
  int Confirm_Halt(const std::string& text) override;
  void Show_Cancel_Button(bool visible) override;

 private:
  std::unique_ptr<TZardoz> m_window;
};
