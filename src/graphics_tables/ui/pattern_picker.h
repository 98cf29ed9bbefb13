#pragma once

#include <QDialog>
#include <QImage>

#include <string>

#include "core/drawing_attributes.h"
#include "graphics_tables/ui/dialog_services.h"

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class TDrawGrid;
class TOvCanvas;
class TPatternList;
class TovColorButton;

// "Import Patterns": a pattern file and the range of its patterns to copy
// into the library from a starting number on.
class TImportPatternsXFrm : public QDialog {
  Q_OBJECT
 public:
  explicit TImportPatternsXFrm(QWidget* parent = nullptr);

  TFileDialogFace File_Dialog = Run_File_Dialog;

  QLineEdit* ImportFileNameEd = nullptr;
  QSpinBox* ImportFromEd = nullptr;
  QSpinBox* ImportToEd = nullptr;
  QSpinBox* InsertToEd = nullptr;
  QPushButton* OkBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;

 private:
  void file_name_changed();
};

// "Select Pattern": the swatches of the program-wide pattern library, the
// pattern record being chosen (number, density, colours, line width) with
// its preview, and the library's file operations, import and editing.
class TPatPickerFrm : public QDialog {
  Q_OBJECT
 public:
  explicit TPatPickerFrm(QWidget* parent = nullptr);

  // Change events before the form is shown are ignored.
  bool Showing = false;
  int Pattern_number = 1;
  // The colour buttons' custom colours: the pattern file's name with the
  // extension ".CColors".
  std::string CustomColors;
  // One cell's swatch.
  QImage Pict;
  // The last preview drawn.
  QImage PreviewBitmap;

  TFileDialogFace File_Dialog = Run_File_Dialog;

  TPatternList& Library() const;
  // The pattern file in use, read from SYS PATTERN_TABLE the first time.
  std::string GetPatternTable();
  // Makes the file the pattern file of the whole program and names it in
  // the caption.
  void SetPatternTable(const std::string& file_name);
  // Raises EOvError "Pattern file [%s] is does not exist." for a missing file.
  bool OpenPatternFile(const std::string& file_name);
  void Update_Preview();
  // Column and row counts for a grid width (Trunc(width / 51), one less when
  // the form is narrower than the columns and 10 pixels).
  void Layout_Grid(int grid_width);
  void Select_Pattern(int number);
  void Import_Pattern_Range(int first, int last, const std::string& file_name, int destination);

  // The actions of the buttons and the File menu.
  void Edit_Pattern();
  void Open_File();
  void Save_File();
  bool Save_File_As();
  void Import_All();
  void Import_Selected();
  void Print_Index();

  pattern_rec Record() const;
  void Set_Record(const pattern_rec& pattern);

  QDoubleSpinBox* DensityEd = nullptr;
  QLabel* PreviewImage = nullptr;
  TovColorButton* ForegroundColor = nullptr;
  TovColorButton* BackgroundColor = nullptr;
  QLabel* PatternNumber = nullptr;
  QSpinBox* LineWidthEd = nullptr;
  QPushButton* EditButton = nullptr;
  QPushButton* FileBtn = nullptr;
  QMenu* FilePU = nullptr;
  QPushButton* HelpBtn = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;
  QPushButton* IndexButton = nullptr;
  QLabel* IndexLbl = nullptr;
  TDrawGrid* Grid = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void draw_cell(QPainter& painter, int col, int row, const QRect& rect);
  void scroll_to_current();
  void report(const std::function<void()>& action);
  bool ask_save_first(const std::string& question);
  void load_custom_colors(TovColorButton* button);
  void save_custom_colors(TovColorButton* button);
  std::string m_pattern_table;
  bool m_table_read = false;
};

// Shows the picker for the record; on OK writes back number, size (the
// density), thickness (the line width) and the colours and, when a canvas
// is given, draws the chosen pattern clipped into the rectangle. True on OK.
bool Select_Pattern_Dialog(pattern_rec& pattern, TOvCanvas* canvas, int left, int top, int right, int bottom);
bool Select_Pattern_Record(pattern_rec& pattern);
// The picker for browsing and managing the library; close_only hides Cancel
// and names OK "Close". True when closed with OK or Close.
bool Browse_Patterns(bool close_only);
// Shows the import form with the numbers; on OK returns them and the file.
bool Import_Patterns_Dialog(int& from, int& to, int& insert_at, std::string& file_name);
