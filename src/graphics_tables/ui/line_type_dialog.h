#pragma once

#include <QDialog>

#include <array>

#include "core/drawing_attributes.h"

class QFrame;
class QLabel;
class QPushButton;

// "Select Line Properties ...": 25 previews, one row per pen style (solid,
// dash, dot, dash-dot, dash-dot-dot) and one column per width (1 to 5
// pixels); a click chooses style and width, the colour panel opens the
// colour picker.
class TLineTypeDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TLineTypeDialog(QWidget* parent = nullptr);

  TPenStyle Line_Style = psSolid;
  std::int32_t Line_Width = 1;
  bool IncludeWidth = true;

  TColor Color() const { return m_color; }
  void Set_Color(TColor color);
  // Chooses the image of a style (0 to 4) and width (1 to 5), as a click on
  // it does; disabled images are ignored.
  void Click_Image(int style, int width);
  // Opens the colour picker for the line colour.
  void Click_Color();
  // Draws all 25 previews for the current state.
  void Redraw();

  QLabel* Image(int style, int width) const { return m_images[static_cast<std::size_t>(style * 5 + width - 1)]; }
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;
  QFrame* ColorButton = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::array<QLabel*, 25> m_images{};
  TColor m_color = 0;
};

// Shows the dialog for the line; on OK writes style, width and colour back
// and returns true; otherwise the line is unchanged. A width of 0, or any
// width other than 1 when IncludeWidth is false, opens as width 1; without
// IncludeWidth only the first column can be chosen.
bool Line_Type_Dialog(LType& Line, bool IncludeWidth);
