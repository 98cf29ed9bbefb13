#pragma once

#include "page_editor/page_symbol.h"
#include "page_editor/ui/page_shape_dialogs.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class TovColorButton;

namespace page_editor {

// "Symbol Options": the symbol's kind, vector symbol or shape colours with a
// preview, and the fill and outline of its rectangle.
class TSymbolFrm : public TShapeOptionsDialog {
  Q_OBJECT
 public:
  TSymbolFrm(QWidget* owner, TOVSymbol& symbol);
  QLabel* PreviewImg = nullptr;
  QListWidget* TypeList = nullptr;
  QGroupBox* FillGroup = nullptr;
  TovColorButton* FillColorBtn = nullptr;
  QGroupBox* IndexGroup = nullptr;
  QPushButton* TableBtn = nullptr;
  QSpinBox* IndexEd = nullptr;
  QCheckBox* EqualScaleCb = nullptr;
  TovColorButton* LineColorBtn = nullptr;
  TBrushOptions* BrushOptions1 = nullptr;
  TPenOptions* PenOptions1 = nullptr;
  TOVSymbol* OSymbol;

  // The symbol picker on the symbol table; on OK its index and colour.
  void TableBtnClick();

 protected:
  void Apply() override;

 private:
  void Type_Changed();
  void Draw_Preview();
};

bool Show_Symbol_Options(TPoint position, TOVSymbol& symbol);

}  // namespace page_editor
