#pragma once

#include <QDialog>
#include <QImage>

#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QMenuBar;
class QSpinBox;
class QToolBar;
class QToolButton;

// The picture drawn on a coloured panel: stretched to the panel (AutoFit),
// in proportion (X = Y), centred; with Transparent the colour of its
// bottom-left pixel is left out so that the panel shows through.
class TPicShowPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TPicShowPanel(QWidget* parent = nullptr);
  void Set_Picture(const QImage& picture);
  void Set_Display(bool stretch, bool proportional, bool transparent, const QColor& background);
  const QImage& Picture() const { return m_picture; }
  // Where the picture is drawn in the panel.
  QRect Picture_Rect() const;

 signals:
  void Clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QImage m_picture, m_shown;
  bool m_stretch = false, m_proportional = true, m_transparent = false;
  QColor m_background = Qt::white;
  void prepare();
};

// "PicShow": a list of pictures played forwards or backwards, once or in a
// loop, with a delay between them, and written as an AVI video or an
// animated GIF with a page that shows it. Its display choices are kept in
// PICSHOW between runs.
class TPicShowForm : public QDialog {
  Q_OBJECT
 public:
  explicit TPicShowForm(const std::vector<std::string>& files, QWidget* parent = nullptr);

  QMenuBar* Main_Menu = nullptr;
  QAction *Create_GIF_Action = nullptr, *Create_AVI_Action = nullptr, *Close_Action = nullptr;
  QToolBar* MenuBar = nullptr;
  QToolButton *Reset_Button = nullptr, *Back_Button = nullptr, *Reverse_Button = nullptr, *Stop_Button = nullptr,
              *Play_Button = nullptr, *Next_Button = nullptr, *End_Button = nullptr, *Hide_Button = nullptr;
  QCheckBox *Loop = nullptr, *AutoFit = nullptr, *X_Equals_Y = nullptr, *Transparent = nullptr;
  QComboBox* Background_Color = nullptr;
  QSpinBox* Delay = nullptr;
  TPicShowPanel* Image = nullptr;

  int Image_Number() const { return m_image_number; }
  bool Playing() const { return m_playing; }
  // Picture k of the list (clamped); a missing file is reported and the
  // picture shown stays.
  void Show_Picture(int k);
  // Plays the list forwards (or backwards) until its end, again and again
  // while Loop is checked; Stop ends it after the picture shown.
  void Play(bool reverse);
  void Stop() { m_stop = true; }
  // Hides the tool bar and the menu and the border; a click on the window
  // brings them back.
  void Hide_Controls();
  void Show_Controls();
  // "Create AVI File ..." and "Create Animated GIF File ...": the options of
  // the video or the GIF are asked first (their commands' option menus).
  void Create_AVI();
  void Create_GIF();

 protected:
  void done(int result) override;
  void closeEvent(QCloseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  std::vector<std::string> m_files;
  int m_image_number = 0;
  bool m_stop = false;
  bool m_playing = false;
  bool m_hidden = false;
  void apply_display();
  void wait_delay();
};

// Shows the window modally with the list (the picture show's window).
void Show_PicShow_Form(const std::vector<std::string>& files);
// Installs the window as the picture show's (the window face only: a script
// of the grid morph lists its frames in the run log instead).
void Install_PicShow_Window();
// picshow_command: the file column's pictures in the window.
void Register_PicShow_Command();
