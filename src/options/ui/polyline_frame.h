#pragma once

#include <QGroupBox>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QWidget;
class TClickPicture;
class TLineSample;
class TOptionRealEdit;
class TovColorButton;

// "Polyline Attributes": the look of a profiled line (a surface profile
// along a section): its line type and smoothing, symbols along it
// (hatchures, triangles or any symbol of the symbol file) and a repeated
// label. The frame loads from and saves to whichever section its caller
// names.
class TPolyline_Frame : public QGroupBox {
  Q_OBJECT
 public:
  explicit TPolyline_Frame(QWidget* parent);

  void Initialize();
  void Load(const std::string& section);
  void Save(const std::string& section) const;
  // The frame's script lines, decided by what the section stores (the
  // frame need not exist to write them).
  static void Save_OCL(const std::string& section, std::vector<std::string>& list, bool include_all);

  // A click on the line sample, the symbol picture, a family or a position
  // button: updates the symbol type and the panels.
  void Click_Bang(QWidget* sender);
  void Refresh();

  // 1-3 hatchures left, right, centered; 4-7 triangles left, right,
  // forward, reverse; 8 the symbol Sym; anything else none.
  int Symbol_Type = 0;
  LType Line_Style;
  symbol_rec Sym{14, 0};

  TLineSample* Line_Sample;
  QSpinBox* Smoothing;
  QGroupBox* Add_Symbols;
  QRadioButton *Hatchures, *Triangles, *Other;
  QWidget *Hatchure_Panel, *Triangle_Panel, *Other_Panel;
  QRadioButton *Hatchure_Left, *Hatchure_Centered, *Hatchure_Right;
  QRadioButton *Triangle_Left, *Triangle_Right, *Triangle_Forward, *Triangle_Reverse;
  TClickPicture* Symbol_Picture;
  TOptionRealEdit *Symbol_Size, *Symbol_Spacing;
  QGroupBox* Add_Labels;
  QLineEdit* Label_Caption;
  TovColorButton* Label_Color;
  TOptionRealEdit *Label_Size, *Label_Spacing;
  QGroupBox* Opaque_Background;
  TovColorButton* Label_Background;
};
