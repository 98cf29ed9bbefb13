#pragma once

#include <QDialog>

#include "core/records.h"

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;
class QGroupBox;
class QVBoxLayout;
class QWidget;

// The tablet forms: large-type, touch-friendly windows for entering data in
// the field. A tablet is borderless with a dark title bar (logo, title,
// footer, Configure and Close); it takes its font and window size from the
// user's tablet settings and is dragged and maximised by its title bar.
//
// Hooks run in a fixed order: Form_Show, then Form_Activate once the window
// shows (the descendant configures and fills itself and ends with
// Show_Configured), Form_Resize on every resize (which redraws), Form_Close.
// While Form_Activate runs the window does not paint, so the user never sees
// it half configured; hiding it instead would end a modal run.

// The tablet settings (SYS section).
// 0: tablets open maximised; 1: 800 x 800 pixels, centred.
int Tablet_Dialog_Size();
// The tablets' font size in pixels, kept within 12 .. 28 (a missing setting
// reads as 0, which would make every tablet unreadable).
int Tablet_Font_Size();
// 0 automatic rotation, 1 fixed portrait, 2 fixed landscape.
int Tablet_Orientation_Setting();

class TTabletBase : public QDialog {
  Q_OBJECT

 public:
  explicit TTabletBase(QWidget* parent = nullptr);

  QFrame* Title_Panel = nullptr;
  QToolButton* Logo_Button = nullptr;
  QFrame* Title_Text_Panel = nullptr;
  QLabel* Application_Title = nullptr;
  QLabel* Footer_Label = nullptr;
  QToolButton* Main_Setup_Button = nullptr;
  QToolButton* Cancel_Button = nullptr;
  // A running maximum of measured text widths, for label columns.
  int Max_Width = 0;

  // The area below the title bar where a tablet puts its controls.
  QVBoxLayout* Client_Layout() const { return m_client; }

  // Colours, title and font of the whole form (sizes in pixels).
  void Configure(const QString& title, TColor background, TColor title_colour, int font_size);
  void Check_Width(QWidget* labelled);
  void AutoSize_TListBox(QListWidget* list);
  // The display's rotation from its natural orientation: 0, 90, 180 or 270.
  static int Tablet_Orientation();
  void Toggle_Dialog_Size();
  void Drag_Dialog();

  // Hooks; each descendant calls the base first.
  virtual void Button_Click(QObject* sender);
  virtual void Form_Activate();
  virtual void Form_Close() {}
  virtual void Form_Create() {}
  virtual void Form_Show() {}
  virtual void Form_Paint() {}
  virtual void Form_Redraw() {}
  virtual void Form_Resize();

  // A close asked for while the first showing sets the window up is carried
  // out once the window's own event loop runs (see showEvent).
  void done(int result) override;

 protected:
  // Ends Form_Activate: the window takes the size of the tablet settings
  // and paints again.
  void Show_Configured();
  // Sends the control's clicks to Button_Click.
  void Route_Click(QWidget* control);
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QVBoxLayout* m_client = nullptr;
  bool m_shown_once = false;
  bool m_setting_up = false;
  int m_pending_size = -1;
};

// The tablet that edits the tablet settings.
class TTabletOptions : public TTabletBase {
  Q_OBJECT

 public:
  explicit TTabletOptions(QWidget* parent = nullptr);

  QGroupBox* Font_Size_Group = nullptr;
  QToolButton* Reduce_Font_Button = nullptr;
  QLabel* Example_Text = nullptr;
  QToolButton* Enlarge_Font_Button = nullptr;
  QGroupBox* Menu_Size_Group = nullptr;
  QToolButton* Small_Dialog_Button = nullptr;
  QToolButton* Large_Dialog_Button = nullptr;
  QGroupBox* Rotation_Group = nullptr;
  QRadioButton* Fixed_Landscape = nullptr;
  QRadioButton* Fixed_Portrait = nullptr;
  QRadioButton* Automatic_Rotation = nullptr;

  void Button_Click(QObject* sender) override;
  void Form_Activate() override;
  void Form_Redraw() override;

 private:
  int m_font_size = 12;
};

// Shows the tablet options modally.
void Show_Tablet_Options(QWidget* parent = nullptr);
