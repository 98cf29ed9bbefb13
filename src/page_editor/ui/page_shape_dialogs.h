#pragma once

#include <QDialog>
#include <QWidget>

#include "core/drawing_attributes.h"
#include "graphics_tables/canvas.h"
#include "page_editor/page_object.h"
#include "page_editor/page_shapes.h"

class QComboBox;
class QFontComboBox;
class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TovColorButton;

namespace page_editor {

// The outline frame: colour, style and width of a pen.
class TPenOptions : public QWidget {
  Q_OBJECT
 public:
  explicit TPenOptions(QWidget* owner);
  TovColorButton* LineColorBtn = nullptr;
  QComboBox* LineStyleCmb = nullptr;
  QSpinBox* LineWidthEd = nullptr;

  void SetLine(TColor color, std::int32_t style, std::int32_t width);
  TOvPen GetLine() const;
};

// The fill frame: a stock brush or a pattern of the pattern table, with a
// preview of the pattern.
class TBrushOptions : public QWidget {
  Q_OBJECT
 public:
  explicit TBrushOptions(QWidget* owner);
  QRadioButton* StockFillRb = nullptr;
  QRadioButton* OVPatternRb = nullptr;
  QLabel* ColorLbl = nullptr;
  TovColorButton* BrushColorBtn = nullptr;
  QComboBox* BrushStyleCmb = nullptr;
  QPushButton* SelectOVPatBtn = nullptr;
  QLabel* PatViewImg = nullptr;

  std::int32_t PatIndex = 1;
  TColor PatFore = clBlack;
  TColor PatBack = clWhite;
  double PatDensity = 3.0;
  std::int32_t PatLineWidth = 0;

  // A pattern number outside 1 to 1000 becomes 1.
  void SetBrush(TOVFillType fill, TColor color, TColor pattern_back, TColor pattern_fore, std::int32_t pattern_width,
                double pattern_density, std::int32_t pattern_index, std::int32_t brush_style);
  void GetBrush(TOVFillType& fill, TColor& color, TColor& pattern_back, TColor& pattern_fore,
                std::int32_t& pattern_width, double& pattern_density, std::int32_t& pattern_index,
                std::int32_t& brush_style) const;
  // The pattern picker on the held pattern; on OK its choice is held.
  void SelectOVPatBtnClick();

 private:
  void BrushStyleCmbChange();
  void Draw_Preview();
};

// The font group of the scale bar's and the legends' dialogs: face, style
// ("Regular", "Italic", "Bold", "Bold Italic"), size (8 to 72, typed or
// picked), colour and the underline and strike-out effects.
class TPageFontFrame : public QWidget {
  Q_OBJECT
 public:
  explicit TPageFontFrame(QWidget* owner);
  QFontComboBox* FontCmb = nullptr;
  QComboBox* StyleCmb = nullptr;
  QComboBox* SizeCmb = nullptr;
  TovColorButton* FontColorBtn = nullptr;
  QCheckBox* UnderlineCb = nullptr;
  QCheckBox* StrikeoutCb = nullptr;

  void SetFont(const TOVFont& font);
  // The font chosen; false, with the font untouched, when the size typed is
  // no whole number.
  bool GetFont(TOVFont& font) const;
};

// The common frame of the three dialogs: the page object, the layer list
// and "Apply", "Close" and Help. "Apply" writes the controls into the
// object and repaints the page; "Close" ends with the OK result, closing
// the window otherwise with Cancel.
class TShapeOptionsDialog : public QDialog {
  Q_OBJECT
 public:
  TShapeOptionsDialog(QWidget* owner, TOVGObject& object, int help_context);
  QTabWidget* Tabs = nullptr;
  QComboBox* LayerCmb = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* BitBtn1 = nullptr;

 protected:
  // The layer group for a tab.
  QGroupBox* Layer_Group(QWidget* parent);
  // The layer chosen in the list, or -1 when none is.
  std::int32_t Chosen_Layer() const;
  void Repaint_Page() const;
  virtual void Apply() = 0;
  // "Close" ends with the OK result while this holds, else with Cancel.
  virtual bool Closes_With_Success() const { return true; }
  void Finish_Layout();
  TOVGObject& m_object;
};

class TRectOptnsDlg : public TShapeOptionsDialog {
  Q_OBJECT
 public:
  TRectOptnsDlg(QWidget* owner, TOVGObject& object);
  TBrushOptions* BrushOptions1 = nullptr;
  TPenOptions* PenOptions1 = nullptr;
  TOVGObject* ORect;

 protected:
  void Apply() override;
};

class TPenOptnsFrm : public TShapeOptionsDialog {
  Q_OBJECT
 public:
  TPenOptnsFrm(QWidget* owner, TOVLine& line);
  TPenOptions* PenOptions1 = nullptr;
  TOVLine* OLine;

 protected:
  void Apply() override;
};

class TArrowOptnsFrm : public TShapeOptionsDialog {
  Q_OBJECT
 public:
  TArrowOptnsFrm(QWidget* owner, TOVArrow& arrow);
  TPenOptions* PenOptions1 = nullptr;
  QDoubleSpinBox* SizeEd = nullptr;
  QSpinBox* AngleEd = nullptr;
  QCheckBox* BiDirCb = nullptr;
  QRadioButton* StickRb = nullptr;
  QRadioButton* FilledRb = nullptr;
  TovColorButton* FillColorBtn = nullptr;
  TOVArrow* OArrow;

 protected:
  void Apply() override;
};

// Show the dialog on the object at the screen position (kept on the screen's
// work area), modal; true when it closed with the OK result.
bool Show_Rect_Options(const std::string& title, TPoint position, TOVGObject& object);
bool Show_Line_Options(const std::string& title, TPoint position, TOVLine& line);
bool Show_Arrow_Options(TPoint position, TOVArrow& arrow);

// A real edit of the page objects' dialogs with the decimals and the least
// value allowed.
QDoubleSpinBox* Real_Edit(QWidget* parent, const char* name, int decimals, double minimum);
// A failed check of a dialog: its first page shown, the field focused and
// selected, then the warning.
void Warn_On_Field(QTabWidget* tabs, QWidget* field, const std::string& text);

// Shows the dialog modally at the screen position, kept on the screen's work
// area; true when it closed with the OK result.
bool Run_At(QDialog& dialog, TPoint position);

// The basic shapes' dialogs, for the page of an editor window.
const TPageDialogs& Page_Object_Dialogs();

// Inches shown in the page's unit: 1 for inches, 2.54 for centimetres.
double Unit_Factor(const TOVGObject& object);

}  // namespace page_editor
