#pragma once

#include <QImage>
#include <QWidget>

#include "core/drawing_attributes.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QSlider;
class QSplitter;
class TDrawGrid;
class TovColorButton;

// The page on which one of the 30 interval symbols is chosen with its
// foreground and background colours and border, with an enlarged preview
// whose aspect the slider stretches.
class TInterval_Symbol_Selector_Frame : public QWidget {
  Q_OBJECT
 public:
  explicit TInterval_Symbol_Selector_Frame(QWidget* parent = nullptr);

  int Margin = 3;
  int Active_Symbol = 1;

  // Takes the symbol number from Index, the colours and the border.
  void SetSymbol(const TSymbolRec& symbol);
  // Fills Index, Foreground, Background and Border (the picker sets Bitmapped).
  void GetSymbol(TSymbolRec& symbol) const;
  // Selects the cell of Active_Symbol and repaints.
  void Redraw();
  void Preview_Symbol();
  // Column count from the left side's width: (width - 20) div 52.
  void Layout_Grid();

  TDrawGrid* Grid = nullptr;
  QLabel* Status_Label = nullptr;
  TovColorButton* Foreground = nullptr;
  TovColorButton* Background = nullptr;
  QCheckBox* Border = nullptr;
  QGroupBox* PreviewGroup = nullptr;
  QLabel* Preview_Image = nullptr;
  QSlider* Aspect_Slider = nullptr;
  QSplitter* Splitter1 = nullptr;
  QWidget* LeftPanel = nullptr;
  // The last preview drawn.
  QImage Preview;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  int number_at(int col, int row) const;
  void draw_cell(QPainter& painter, int col, int row, const QRect& rect);
  void colours_changed();
};
