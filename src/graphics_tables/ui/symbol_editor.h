#pragma once

#include <QDialog>
#include <QImage>

#include <array>
#include <memory>
#include <string>

#include "graphics_tables/ui/dialog_services.h"

class QLabel;
class QPushButton;
class Symbol_Object;

// The symbol editor's 210 x 210 pixel template; its events go to the form.
class TSymbolTemplate : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;

 signals:
  void painted(QPainter& painter);
  void pressed(QMouseEvent* event);
  void moved(QMouseEvent* event);
  void released(QMouseEvent* event);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// "Symbol #n": one vector symbol drawn segment by segment on a 21 x 21 point
// grid (one point per symbol unit, -10 to 10 both ways), each press-drag-
// release a segment from grid point to grid point, with a preview at one
// pixel per unit. OK writes the symbol into its file.
class TSymbolEditorForm : public QDialog {
  Q_OBJECT
 public:
  explicit TSymbolEditorForm(QWidget* parent = nullptr);
  ~TSymbolEditorForm() override;

  std::string SymFile;
  int symbol_number = 0;
  int segment_counter = 0;
  // x1, y1, x2, y2 in tenths of a symbol unit (-100 to 100).
  std::array<std::array<int, 4>, 50> segment{};
  bool Drawing = false;
  QPoint Origin;
  QPoint MovePt;
  QImage Template;
  QImage Preview;

  TTextQuestion Ask_Text = Ask_Text_Input;

  // Opens the symbol file and copies the symbol's segments (times 10).
  void Load_Symbol();
  // The nearest grid point of a template pixel.
  static QPoint Snap_Point(QPoint pixel);
  void Draw_Template();
  void Draw_Preview();
  void Undo();
  void Clear();
  void Import();
  // Stores the segments (divided by 10, rounded) and writes the symbol.
  void Save_Symbol();

  TSymbolTemplate* UCell = nullptr;
  QLabel* SymbolPreviewImage = nullptr;
  QLabel* SegmentLbl = nullptr;
  QPushButton* UndoBtn = nullptr;
  QPushButton* ClearBtn = nullptr;
  QPushButton* ImportBtn = nullptr;
  QPushButton* HelpBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* OkBtn = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void mouse_down(QMouseEvent* event);
  void mouse_move(QMouseEvent* event);
  void mouse_up(QMouseEvent* event);
  void paint_template(QPainter& painter);
  void show_count();
  std::unique_ptr<Symbol_Object> sym;
};

// Opens the editor on the symbol of the file; "The file [name] doesn't
// exist." in the progress window's error box when there is no such file.
void Edit_Vector_Symbol(int number, const std::string& symbol_file);
