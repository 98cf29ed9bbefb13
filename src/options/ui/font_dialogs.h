#pragma once

#include <QDialog>
#include <string>

#include "core/drawing_attributes.h"

class QComboBox;
class QFontComboBox;
class QLineEdit;
class QPushButton;
class TColorPanel;

// "Font" of 2D text: size, colour and angle (the name is kept as it is).
class TFont2DDialog : public QDialog {
  Q_OBJECT
 public:
  TFont2DDialog(QWidget* owner, const font2d& font);
  // The font of the controls: size (-1.7E308 when the text is no number),
  // colour, angle (0 when no number), the name given.
  font2d Font() const;

  QLineEdit *Size2d, *FontAngle;
  TColorPanel* Color_Panel;
  QPushButton *Small, *Medium, *Large, *Vertical, *Diagonal, *Horizontal, *OkButton, *CancelButton;

 private:
  std::string m_name;
};

// "Font" of 3D text: a TrueType name, a size of 4 to 36 and a colour.
class TFont3dDialog : public QDialog {
  Q_OBJECT
 public:
  TFont3dDialog(QWidget* owner, const font3d& font);
  font3d Font() const;

  QFontComboBox* Font_Name;
  QComboBox* Size;
  TColorPanel* Color_Panel;
  QPushButton *OkButton, *CancelButton;
};

// A panel that shows a colour; a click opens the colour dialog on it.
class TColorPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TColorPanel(QWidget* parent);
  TColor Color() const { return m_color; }
  void Set_Color(TColor color);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TColor m_color = 0;
};

// The text "name/size/colour/angle": the size with "." and as few decimals
// as it needs (at least one), colour and angle as integers.
std::string Font2D_Text(const font2d& font);
// "name/size/colour", all numbers as integers.
std::string Font3D_Text(const font3d& font);

// Edit the font text in its dialog. The text is always written back in the
// editor's own form, also when the dialog is cancelled.
void Edit_Font_2D(std::string& font_text);
void Edit_Font_3D(std::string& font_text);
