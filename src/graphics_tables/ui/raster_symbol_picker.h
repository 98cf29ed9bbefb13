#pragma once

#include <QDialog>
#include <QImage>

#include <string>
#include <vector>

class QLabel;
class QPainter;
class QPushButton;
class QScrollArea;
class QWidget;

// One raster symbol: a bitmap file of the raster-symbol folder.
struct TSymbol {
  QImage Sym;
  // File name without extension.
  std::string Name;
  // File name with extension, without folder.
  std::string FileName;
};
using TSymbols = std::vector<TSymbol>;

// "Raster Symbols": every bitmap of a folder on one sheet in cells of 64 x
// 64 pixels; a click chooses the symbol under it and closes with OK. A
// symbol is known by its place (from 1) in the folder's bitmaps sorted by
// name without regard to case.
class TGoogleSymFrm : public QDialog {
  Q_OBJECT
 public:
  explicit TGoogleSymFrm(QWidget* parent = nullptr);

  // The folder, ending in the path separator.
  std::string FPath;
  // The selected symbol, from 1.
  int Index = 1;
  TSymbols Symbols;
  QImage bmp;
  int cols = 1;
  int rows = 0;
  int SymWidth = 64;
  int SymHeight = 64;

  void Set_Folder(const std::string& folder);
  // Lists "*.bmp" of the folder (any case) sorted by name and loads each; a
  // bitmap that cannot be read raises EZardozAbort after its error box.
  void Load_Symbols();
  // Rebuilds the sheet for the paint box's client width.
  void Build_Sheet();
  // The symbol (from 1) under a point of the sheet, capped at the count; 0
  // without symbols.
  int Symbol_At(int x, int y) const;
  // A click on the sheet: selects the symbol under the point and closes with OK.
  void Click_At(int x, int y);
  // The mouse over the sheet: caption and the number under the cursor.
  void Hover_At(int x, int y);

  // The bitmap file over dst (filled with the window colour first) in the
  // largest square centred in it.
  static void DrawSymbolToControl(const std::string& filename, QPainter& canvas, const QRect& dst);
  // The bitmap file stretched over the painter's clip rectangle (its whole
  // device without one).
  static void DrawSymbolToControl(const std::string& filename, QPainter& canvas);

  QScrollArea* ScrollBox = nullptr;
  QWidget* SymPb = nullptr;
  QLabel* SymbolNumber = nullptr;
  QLabel* DefaultSymbol = nullptr;
  QPushButton* HelpBtn = nullptr;
  QPushButton* OkBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void paint_sheet();
  bool m_sheet_built = false;
};

// Shows the picker on the folder starting at Index; on OK returns true with
// the chosen index and that symbol's file name; otherwise false and both
// unchanged (also when the folder holds no bitmap).
bool Select_Raster_Symbol_Dialog(const std::string& Folder, int& Index, std::string& FileName);
