#pragma once

#include <QDialog>
#include <QImage>

#include <memory>
#include <string>

#include "core/drawing_attributes.h"
#include "graphics_tables/ui/dialog_services.h"

class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;
class Symbol_Object;
class TDrawGrid;
class TInterval_Symbol_Selector_Frame;

// "Move Symbols" / "Import Symbols": a range of symbols (of another file
// when importing) and the number it goes to.
class TMoveRangeFrm : public QDialog {
  Q_OBJECT
 public:
  explicit TMoveRangeFrm(QWidget* parent = nullptr);

  TFileDialogFace File_Dialog = Run_File_Dialog;

  QWidget* SourceFile = nullptr;
  QLineEdit* SrcNameEd = nullptr;
  QSpinBox* FromStartEd = nullptr;
  QSpinBox* FromEndEd = nullptr;
  QSpinBox* ToStartEd = nullptr;
  QPushButton* OkBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;
};

// Mode 0 moves within the file ("Move Symbols", no file edit), mode 1
// imports from another symbol file ("Import Symbols"). On OK returns the
// three numbers and the file name.
bool Move_Range_Dialog(int mode, std::string& file_name, int& start, int& end, int& destination);

// "Select Symbol": the 1000 vector symbols of a symbol file in a grid, the
// symbol's colour and preview, the file's operations (open, save as, move
// and import ranges, printable index) and the symbol editor; optionally the
// page of interval symbols.
class TSymbolDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TSymbolDialog(QWidget* parent = nullptr);
  ~TSymbolDialog() override;

  std::string SymFile;
  std::string RsfFile;
  bool ShowRaster = false;
  int CurrVectorSym = 1;

  TFileDialogFace File_Dialog = Run_File_Dialog;
  std::function<bool(int mode, std::string& file_name, int& start, int& end, int& destination)> Range_Dialog =
      Move_Range_Dialog;

  // Opens SymFile; "Vantorel symbol file [%s] doesn't exist." when it is
  // not there.
  void LoadSymbolFile();
  void SetSymbol(const TSymbolRec& symbol);
  TSymbolRec GetSymbol() const;
  // The symbol centred in the rectangle, -10 to 10 over the inscribed square.
  void Draw_Symbol_Cell(QPainter& painter, const QRect& rect, int number, TColor color);
  void Show_Current_Symbol();
  void Update_Title();
  // Column count from the page width ((width - 20) div 36, one less when the
  // form is narrower than the columns and 10 pixels) and enough rows for 1000.
  void Layout_Grid(int page_width);
  TColor Symbol_Color() const { return m_color; }
  void Set_Symbol_Color(TColor color);
  bool Has_Symbol_File() const { return static_cast<bool>(Sym); }

  void Pick_Color();
  void Open_File();
  void Save_File();
  void Save_File_As();
  void Import_Symbols();
  void Move_Symbols();
  void Edit_Symbol();
  void Print_Index();

  QTabWidget* pcSymbols = nullptr;
  QWidget* tsVecSym = nullptr;
  QWidget* tsBmpSym = nullptr;
  TInterval_Symbol_Selector_Frame* Interval_Symbols = nullptr;
  QPushButton* btnEdit = nullptr;
  QFrame* pnlColor = nullptr;
  QFrame* pnlSymColor = nullptr;
  QLabel* imgVectorPreview = nullptr;
  QPushButton* btnMove = nullptr;
  QPushButton* btnFile = nullptr;
  QMenu* VsfPopup = nullptr;
  TDrawGrid* grdVectorSym = nullptr;
  QPushButton* HelpBtn = nullptr;
  QPushButton* OkBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* btnPrintIndex = nullptr;
  QLabel* pnlSymbolNumber = nullptr;
  QLabel* pnlDefaultSymbol = nullptr;
  QImage PreviewBitmap;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void page_changed();
  void select_current();
  void reopen();
  std::unique_ptr<Symbol_Object> Sym;
  TColor m_color = 0;
};

// The picker on a vector symbol (number and colour); on OK the symbol file
// (changed by Open or Save As), the number and the colour come back. The
// colour panel shows only with show_colour. True on OK.
bool Select_Symbol_Dialog(std::string& symbol_file, int& number, TColor& colour, bool show_colour);
// The same for a symbol text ("14/255", or "B/..." for an interval symbol);
// close_only hides Cancel and names OK "Close"; show_raster offers the
// interval symbols.
bool Select_Symbol_Text_Dialog(std::string& symbol_file, std::string& symbol_text, bool show_colour, bool close_only,
                               bool show_raster);
// Browsing and managing the symbol file.
bool Browse_Symbols(std::string& symbol_file);
