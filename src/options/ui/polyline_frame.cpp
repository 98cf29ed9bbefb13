/*
 * Edits one polyline's line style, smoothing, symbols and labels, and moves them between the
 * controls and a named section of stored variables. The line style, the symbol code and the picked
 * symbol live in members, while the other values live in their controls. Load fills both and ends
 * in Refresh, clicks change the members through Click_Bang and also end in Refresh, and Save
 * writes everything back. Save_OCL reads the stored variables and not the controls, so edits
 * appear in its lines only after Save has run for the same section.
 */
#include "options/ui/polyline_frame.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/composite_options.h"
#include "core/program_variables.h"
#include "core/ui/form_style.h"
#include "graphics_tables/render/preview_images.h"
#include "graphics_tables/ui/color_button.h"
#include "graphics_tables/ui/symbol_picker.h"
#include "options/ui/option_bindings.h"
#include "options/ui/option_controls.h"
#include "plot2d/ui/plot_item_form.h"

namespace {

// These codes are what SYMBOL_TYPE stores, so renumbering them would change the meaning of
// settings already saved. Each family must also stay one unbroken run, 1 to 3 and 4 to 7, because
// Refresh recognises a family by its lowest and highest code.
constexpr int hatchures_left = 1, hatchures_right = 2, hatchures_centered = 3;
constexpr int triangles_left = 4, triangles_right = 5, triangles_forward = 6, triangles_reverse = 7;
constexpr int other_symbol = 8;

// Takes the QBoxLayout base so that the same helper serves the vertical family column and the
// horizontal position rows.
QRadioButton* radio(QWidget* parent, QBoxLayout* layout, const char* caption) {
  auto* button = new QRadioButton(QString::fromLatin1(caption), parent);
  layout->addWidget(button);
  return button;
}

}  // namespace

TPolyline_Frame::TPolyline_Frame(QWidget* parent) : QGroupBox(QStringLiteral("Polyline Attributes"), parent) {
  auto* layout = new QVBoxLayout(this);
  auto* line_row = new QGridLayout;
  line_row->addWidget(new QLabel(QStringLiteral("Line Style && Color:"), this), 0, 0);
  Line_Sample = new TLineSample(Line_Style, this);
  Line_Sample->setMinimumSize(80, 20);
  // Click_Bang has no branch for the sample: the call matches no button, leaves the symbol code
  // alone and simply reaches the Refresh at its end.
  Line_Sample->OnChanged = [this] { Click_Bang(Line_Sample); };
  line_row->addWidget(Line_Sample, 0, 1);
  line_row->addWidget(new QLabel(QStringLiteral("Smoothing Factor:"), this), 1, 0);
  Smoothing = Make_Spin_Edit(this, 0, 20);
  line_row->addWidget(Smoothing, 1, 1);
  layout->addLayout(line_row);

  Add_Symbols = new QGroupBox(QStringLiteral("Add Symbols"), this);
  Add_Symbols->setCheckable(true);
  auto* symbols = new QGridLayout(Add_Symbols);
  auto* families = new QVBoxLayout;
  Hatchures = radio(Add_Symbols, families, "Hatchures");
  Triangles = radio(Add_Symbols, families, "Triangles");
  Other = radio(Add_Symbols, families, "Other");
  // Spans three rows so that the family buttons stand beside the three panels, which take rows 0,
  // 1 and 2 of the next column.
  symbols->addLayout(families, 0, 0, 3, 1);
  Hatchure_Panel = new QWidget(Add_Symbols);
  auto* hatchure_row = new QHBoxLayout(Hatchure_Panel);
  Hatchure_Left = radio(Hatchure_Panel, hatchure_row, "Left");
  Hatchure_Centered = radio(Hatchure_Panel, hatchure_row, "Centered");
  Hatchure_Right = radio(Hatchure_Panel, hatchure_row, "Right");
  symbols->addWidget(Hatchure_Panel, 0, 1);
  Triangle_Panel = new QWidget(Add_Symbols);
  auto* triangle_row = new QHBoxLayout(Triangle_Panel);
  Triangle_Left = radio(Triangle_Panel, triangle_row, "Left");
  Triangle_Right = radio(Triangle_Panel, triangle_row, "Right");
  Triangle_Forward = radio(Triangle_Panel, triangle_row, "Forward");
  Triangle_Reverse = radio(Triangle_Panel, triangle_row, "Reverse");
  symbols->addWidget(Triangle_Panel, 1, 1);
  Other_Panel = new QWidget(Add_Symbols);
  auto* other_row = new QHBoxLayout(Other_Panel);
  other_row->addWidget(new QLabel(QStringLiteral("Symbol:"), Other_Panel));
  // The lambda captures this and reads Symbol_Picture when it is clicked, by which time the
  // assignment has been made. Capturing the pointer itself here would copy it before it has a
  // value.
  Symbol_Picture = new TClickPicture(Other_Panel, [this] { Click_Bang(Symbol_Picture); }, 32, 32);
  other_row->addWidget(Symbol_Picture);
  other_row->addStretch();
  symbols->addWidget(Other_Panel, 2, 1);
  symbols->addWidget(new QLabel(QStringLiteral("Symbol Size:"), Add_Symbols), 3, 0);
  Symbol_Size = new TOptionRealEdit(2, true, Add_Symbols);
  symbols->addWidget(Symbol_Size, 3, 1);
  symbols->addWidget(new QLabel(QStringLiteral("Symbol Spacing:"), Add_Symbols), 4, 0);
  Symbol_Spacing = new TOptionRealEdit(2, true, Add_Symbols);
  symbols->addWidget(Symbol_Spacing, 4, 1);
  layout->addWidget(Add_Symbols);

  Add_Labels = new QGroupBox(QStringLiteral("Add Labels"), this);
  Add_Labels->setCheckable(true);
  auto* labels = new QGridLayout(Add_Labels);
  labels->addWidget(new QLabel(QStringLiteral("Label:"), Add_Labels), 0, 0);
  Label_Caption = new QLineEdit(Add_Labels);
  labels->addWidget(Label_Caption, 0, 1);
  labels->addWidget(new QLabel(QStringLiteral("Color:"), Add_Labels), 1, 0);
  Label_Color = new TovColorButton(Add_Labels);
  labels->addWidget(Label_Color, 1, 1);
  labels->addWidget(new QLabel(QStringLiteral("Font Size:"), Add_Labels), 2, 0);
  Label_Size = new TOptionRealEdit(2, true, Add_Labels);
  labels->addWidget(Label_Size, 2, 1);
  labels->addWidget(new QLabel(QStringLiteral("Spacing:"), Add_Labels), 3, 0);
  Label_Spacing = new TOptionRealEdit(2, true, Add_Labels);
  labels->addWidget(Label_Spacing, 3, 1);
  Opaque_Background = new QGroupBox(QStringLiteral("Opaque Background"), Add_Labels);
  Opaque_Background->setCheckable(true);
  auto* background = new QHBoxLayout(Opaque_Background);
  background->addWidget(new QLabel(QStringLiteral("Background Color:"), Opaque_Background));
  Label_Background = new TovColorButton(Opaque_Background);
  background->addWidget(Label_Background);
  labels->addWidget(Opaque_Background, 4, 0, 1, 2);
  layout->addWidget(Add_Labels);

  // The family and position buttons are one row each, but a family button
  // must not switch off the position buttons of its panel.
  Group_Radio_Buttons({Hatchures, Triangles, Other});
  Group_Radio_Buttons({Hatchure_Left, Hatchure_Centered, Hatchure_Right});
  Group_Radio_Buttons({Triangle_Left, Triangle_Right, Triangle_Forward, Triangle_Reverse});
  // Connected to clicked and not to toggled: clicked is not emitted by setChecked, so Refresh can
  // set the buttons without calling Click_Bang again. Connecting toggled would make the two call
  // each other. The lambda copies the button pointer, so every connection passes its own sender.
  for (QRadioButton* button : {Hatchures, Triangles, Other, Hatchure_Left, Hatchure_Centered, Hatchure_Right,
                               Triangle_Left, Triangle_Right, Triangle_Forward, Triangle_Reverse})
    connect(button, &QRadioButton::clicked, this, [this, button] { Click_Bang(button); });
}

// Applies the style alone; the values arrive with Load.
void TPolyline_Frame::Initialize() { Apply_Frame_Style(this); }

// Fills the frame from one section, so the same frame can serve several polylines in turn. The
// keys and value types must match those in Save, or a value would not survive a save and reload.
void TPolyline_Frame::Load(const std::string& section) {
  Line_Style = GetVarLineType(section, "LINE_STYLE");
  Smoothing->setValue(GetVarInt(section, "SMOOTHING", 0));
  Add_Labels->setChecked(GetVarBool(section, "ADD_LABELS", false));
  Label_Caption->setText(QString::fromStdString(GetVarString(section, "LABEL_CAPTION", "")));
  Label_Color->Set_Color(static_cast<TColor>(GetVarInt(section, "LABEL_COLOR", 0)));
  Label_Size->Set_Value(GetVarFloat(section, "LABEL_SIZE", 0));
  Label_Spacing->Set_Value(GetVarFloat(section, "LABEL_SPACING", 0));
  Opaque_Background->setChecked(GetVarBool(section, "LABEL_OPAQUE", false));
  Label_Background->Set_Color(static_cast<TColor>(GetVarInt(section, "LABEL_BACKGROUND", 0)));
  Add_Symbols->setChecked(GetVarBool(section, "ADD_SYMBOLS", false));
  // A code outside 1 to 8, such as the default 0, belongs to no family. Refresh then disables all
  // three panels, and Save writes the code back as it is until a family or position button is
  // clicked.
  Symbol_Type = GetVarInt(section, "SYMBOL_TYPE", 0);
  // The size field of this pair carries the symbol's number, not its size: it goes into
  // Sym.Number. The drawn size is the separate SYMBOL_SIZE value below.
  const TSizeColor symbol = GetVarSizeColor(section, "SYM");
  Sym = {symbol.size, symbol.color};
  Symbol_Size->Set_Value(GetVarFloat(section, "SYMBOL_SIZE", 0));
  Symbol_Spacing->Set_Value(GetVarFloat(section, "SYMBOL_SPACING", 0));
  // Has to come last, since it draws from Line_Style, Symbol_Type and Sym, which are set above.
  Refresh();
}

// Writes the label and symbol values even when their boxes are unchecked, so a caption or size is
// still there when the box is checked again later.
void TPolyline_Frame::Save(const std::string& section) const {
  SetVarLineType(section, "LINE_STYLE", Line_Style);
  SetVarInt(section, "SMOOTHING", Smoothing->value());
  SetVarBool(section, "ADD_LABELS", Add_Labels->isChecked());
  SetVarString(section, "LABEL_CAPTION", Label_Caption->text().toStdString());
  SetVarInt(section, "LABEL_COLOR", static_cast<int>(Label_Color->Color()));
  SetVarFloat(section, "LABEL_SIZE", Label_Size->Value());
  SetVarFloat(section, "LABEL_SPACING", Label_Spacing->Value());
  SetVarBool(section, "LABEL_OPAQUE", Opaque_Background->isChecked());
  SetVarInt(section, "LABEL_BACKGROUND", static_cast<int>(Label_Background->Color()));
  SetVarBool(section, "ADD_SYMBOLS", Add_Symbols->isChecked());
  // Taken from the member and not worked out from the radio buttons, as each family keeps a
  // checked position of its own and several can be checked at once.
  SetVarInt(section, "SYMBOL_TYPE", Symbol_Type);
  // Load reads this key through GetVarSizeColor, so both helpers have to agree on its stored form.
  SetVarSymbol(section, "SYM", Sym);
  SetVarFloat(section, "SYMBOL_SIZE", Symbol_Size->Value());
  SetVarFloat(section, "SYMBOL_SPACING", Symbol_Spacing->Value());
}

// Appends the section's settings to the list, leaving out groups that are switched off. With
// include_all set and both switches stored as false, the list is offered the first three keys and
// the symbol keys but none of the label details.
void TPolyline_Frame::Save_OCL(const std::string& section, std::vector<std::string>& list, bool include_all) {
  TDefineLines line(list, section, include_all);
  line.Keys({"LINE_STYLE", "SMOOTHING", "ADD_LABELS"});
  // The label lines follow the stored switch alone: listing everything
  // does not add them.
  if (GetVarBool(section, "ADD_LABELS", false)) {
    line.Keys({"LABEL_CAPTION", "LABEL_COLOR", "LABEL_SIZE", "LABEL_SPACING", "LABEL_OPAQUE"});
    // The background colour is made conditional on the stored opaque switch, since it has a use
    // only when the background is drawn.
    line("LABEL_BACKGROUND", GetVarBool(section, "LABEL_OPAQUE", false));
  }
  // Unlike the labels, include_all is enough to bring in this group. ADD_SYMBOLS is itself listed
  // inside the block, so with the switch off and include_all false not even the switch gets a
  // line.
  if (include_all || GetVarBool(section, "ADD_SYMBOLS", false)) {
    line.Keys({"ADD_SYMBOLS", "SYMBOL_TYPE"});
    // The picked symbol matters for code 8 alone, so its line depends on the stored type;
    // hatchures and triangles are described fully by their code.
    line("SYM", GetVarInt(section, "SYMBOL_TYPE", 0) == other_symbol);
    line.Keys({"SYMBOL_SIZE", "SYMBOL_SPACING"});
  }
}

// Handles every click in the frame: it turns the sender into a new member value, then lets Refresh
// bring the controls into line. Branches change members only, so a new control needs a branch here
// and its display in Refresh.
void TPolyline_Frame::Click_Bang(QWidget* sender) {
  if (sender == Symbol_Picture) {
    std::string table = GetVarString("SYS", "SYMBOL_TABLE", "");
    // The dialog works on local copies, and Sym is replaced only when it returns true, so
    // cancelling keeps the former symbol.
    int number = Sym.Number;
    TColor color = Sym.Color;
    if (Select_Symbol_Dialog(table, number, color, true)) Sym = {number, color};
  } else if (sender == Hatchures) {
    // Choosing a family returns to the position last checked in its panel, because a disabled
    // panel keeps its checks. With Centered checked the code becomes 3; with nothing checked yet
    // it falls back to left, code 1.
    Symbol_Type = Hatchure_Right->isChecked() ? hatchures_right
                  : Hatchure_Centered->isChecked() ? hatchures_centered
                                                   : hatchures_left;
  } else if (sender == Triangles) {
    // Same rule for triangles: with Forward checked the code becomes 6, and with no position
    // checked it becomes 4.
    Symbol_Type = Triangle_Right->isChecked()     ? triangles_right
                  : Triangle_Forward->isChecked() ? triangles_forward
                  : Triangle_Reverse->isChecked() ? triangles_reverse
                                                  : triangles_left;
  } else if (sender == Other) {
    Symbol_Type = other_symbol;
  } else {
    // Pairs each position button with its code. A sender that is not in the table leaves
    // Symbol_Type unchanged.
    const std::pair<QWidget*, int> positions[] = {
        {Hatchure_Left, hatchures_left},     {Hatchure_Right, hatchures_right},
        {Hatchure_Centered, hatchures_centered}, {Triangle_Left, triangles_left},
        {Triangle_Right, triangles_right},   {Triangle_Forward, triangles_forward},
        {Triangle_Reverse, triangles_reverse}};
    for (const auto& [button, code] : positions)
      if (sender == button) Symbol_Type = code;
  }
  Refresh();
}

// Derives the display from the members and changes none of them, so it can be run again at any
// time. Code 6, for example, checks Triangles, enables the triangle panel alone and checks
// Forward, while the hatchure position stays as it was.
void TPolyline_Frame::Refresh() {
  Line_Sample->Redraw();
  const bool hatchures = Symbol_Type >= hatchures_left && Symbol_Type <= hatchures_centered;
  const bool triangles = Symbol_Type >= triangles_left && Symbol_Type <= triangles_reverse;
  const bool other = Symbol_Type == other_symbol;
  Hatchures->setChecked(hatchures);
  Triangles->setChecked(triangles);
  Other->setChecked(other);
  Hatchure_Panel->setEnabled(hatchures);
  Triangle_Panel->setEnabled(triangles);
  Other_Panel->setEnabled(other);
  // The position of the chosen code; the other family keeps its own.
  if (hatchures)
    for (const auto& [button, code] : {std::pair{Hatchure_Left, hatchures_left}, std::pair{Hatchure_Right, hatchures_right},
                                       std::pair{Hatchure_Centered, hatchures_centered}})
      button->setChecked(code == Symbol_Type);
  // Skipped for other families: running it with a hatchure code would match no triangle button and
  // ask all four to uncheck, losing the position that Click_Bang returns to.
  if (triangles)
    for (const auto& [button, code] :
         {std::pair{Triangle_Left, triangles_left}, std::pair{Triangle_Right, triangles_right},
          std::pair{Triangle_Forward, triangles_forward}, std::pair{Triangle_Reverse, triangles_reverse}})
      button->setChecked(code == Symbol_Type);
  // A new QImage has undefined pixels, so it must be filled before anything is drawn. Its size
  // follows the picture widget's current size.
  QImage image(Symbol_Picture->size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  const std::string table = GetVarString("SYS", "SYMBOL_TABLE", "");
  // With no symbol table set there is nothing to draw from, and the picture stays white. The table
  // name is read afresh on every call, so a changed table shows at the next refresh.
  if (!table.empty()) Draw_Vector_Symbol_On_Image(table, Sym.Number, Sym.Color, 10, image);
  Symbol_Picture->setPixmap(QPixmap::fromImage(image));
}
