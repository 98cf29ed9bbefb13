/*
 * Edits the settings of four 2D legends, with one frame class reused for each kind and a tabbed
 * parent that holds the on/off flags. A legend kind is mapped to its own section, and the key
 * names are the same in all four, so one set of load and save code serves them. Initialize of the
 * parent creates the inner frames and has to run before its Save or Save_OCL, which use them
 * without a null check. Save stores the controls, after which Save_OCL can list the stored values.
 */
#include "options/ui/legend_2d_frames.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/composite_options.h"
#include "core/program_variables.h"
#include "core/ui/form_style.h"
#include "options/ui/option_controls.h"
#include "options/ui/option_tabs.h"
#include "plot2d/ui/plot_item_form.h"

// The switch has no default label, so a compiler can warn when a new legend kind is added without
// a section. The parent frame spells out the same names for the ACTIVE keys, and they must stay
// equal.
const char* Legend_2D_Section(TLegend_Type type) {
  switch (type) {
    case Aquifer_Legend: return "2D_LEGEND_AQUIFERS";
    case Construction_Legend: return "2D_LEGEND_CONSTRUCTION";
    case Lithology_Legend: return "2D_LEGEND_LITHOLOGY";
    case Stratigraphy_Legend: return "2D_LEGEND_STRATIGRAPHY";
  }
  return "";
}

namespace {

// A page of two or three labelled size edits.
TTabSheet* size_page(TPageControl* control, const QString& caption,
                     std::initializer_list<std::pair<const char*, TOptionRealEdit**>> edits, bool signed_values = false) {
  TTabSheet* sheet = control->Add_Sheet(caption);
  auto* form = new QFormLayout(sheet);
  // Each entry pairs a label with the address of a frame member, so creating the edit also fills
  // that member. The object name joins caption and label because labels repeat: "Legend Size
  // Width" and "Title Size Width" remain distinct.
  for (const auto& [label, edit] : edits) {
    *edit = new TOptionRealEdit(2, !signed_values, sheet);
    (*edit)->setObjectName(caption + " " + QString::fromLatin1(label));
    form->addRow(QString::fromLatin1(label), *edit);
  }
  return sheet;
}

}  // namespace

// --- One legend ----------------------------------------------------------------------------

TLegend_2D_Frame::TLegend_2D_Frame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Legend_2D_Frame"));
  auto* layout = new QVBoxLayout(this);
  Title_Group = new QGroupBox(QStringLiteral("Title"), this);
  // The group's own check box serves as the PLOT_TITLE switch. Qt disables the contents of an
  // unchecked group, so the title can be edited only while it is to be plotted.
  Title_Group->setCheckable(true);
  Legend_Title = new QLineEdit(Title_Group);
  (new QVBoxLayout(Title_Group))->addWidget(Legend_Title);
  layout->addWidget(Title_Group);

  auto* boxes = new QHBoxLayout;
  Plot_Colors = new QCheckBox(QStringLiteral("Background Colors"), this);
  Plot_Patterns = new QCheckBox(QStringLiteral("Patterns"), this);
  Plot_Border = new QCheckBox(QStringLiteral("Border"), this);
  Plot_Dividers = new QCheckBox(QStringLiteral("Dividers"), this);
  Border_Ltype_Image = new TLineSample(Border_Ltype, this);
  Border_Ltype_Image->setObjectName(QStringLiteral("Border_Ltype_Image"));
  Border_Ltype_Image->setMinimumSize(60, 20);
  for (QWidget* widget : std::initializer_list<QWidget*>{Plot_Colors, Plot_Patterns, Plot_Border, Border_Ltype_Image,
                                                         Plot_Dividers})
    boxes->addWidget(widget);
  layout->addLayout(boxes);

  PC1 = new TPageControl(this);
  PC1->setObjectName(QStringLiteral("PC1"));
  Size_Sheet = size_page(PC1, QStringLiteral("Legend Size"), {{"Width", &Width}, {"Height", &Height}});
  // The offsets are the one page that passes true for signed values, since an offset may point
  // either way while the other pages hold sizes, spacings and margins.
  Position_Sheet = size_page(PC1, QStringLiteral("Legend Position"),
                             {{"X (Hor.) Offset:", &X_Offset}, {"Y (Vert.) Offset:", &Y_Offset}}, true);
  Title_Size_Sheet = size_page(PC1, QStringLiteral("Title Size"), {{"Width", &Title_Width}, {"Height", &Title_Height}});
  Cells_Sheet = size_page(PC1, QStringLiteral("Cells"), {{"Width", &Cell_Width}, {"Spacing", &Cell_Spacing}});
  Margins_Sheet = size_page(PC1, QStringLiteral("Margins"),
                            {{"Left", &Left_Margin}, {"Right", &Right_Margin}, {"Center", &Center_Margin}});
  // Built for each legend kind but of use only for lithology. The kind is not known until
  // Initialize, which hides the tab for the other three.
  Sorting_Sheet = PC1->Add_Sheet(QStringLiteral("Sorting Order"));
  {
    auto* page = new QVBoxLayout(Sorting_Sheet);
    Sort_By_G_Value = new QRadioButton(QStringLiteral("Lithology G-Value"), Sorting_Sheet);
    Sort_By_Keyword = new QRadioButton(QStringLiteral("Lithology Keyword"), Sorting_Sheet);
    page->addWidget(Sort_By_G_Value);
    page->addWidget(Sort_By_Keyword);
    page->addStretch(1);
  }
  layout->addWidget(PC1, 1);
}

void TLegend_2D_Frame::Initialize(TLegend_Type User_Legend_Type) {
  Apply_Frame_Style(this);
  // Set before section() is asked, which takes no argument, and used again by Save and Save_OCL to
  // decide about the sorting order.
  Legend_Type = User_Legend_Type;
  const char* s = section();
  Title_Group->setChecked(GetVarBool(s, "PLOT_TITLE", false));
  Legend_Title->setText(QString::fromStdString(GetVarString(s, "TITLE", "")));
  Width->Set_Value(GetVarFloat(s, "WIDTH", 0));
  Height->Set_Value(GetVarFloat(s, "HEIGHT", 0));
  X_Offset->Set_Value(GetVarFloat(s, "X_OFFSET", 0));
  Y_Offset->Set_Value(GetVarFloat(s, "Y_OFFSET", 0));
  Plot_Colors->setChecked(GetVarBool(s, "FILL_BACKGROUND", false));
  Plot_Patterns->setChecked(GetVarBool(s, "PLOT_PATTERNS", false));
  Plot_Border->setChecked(GetVarBool(s, "PLOT_BORDER", false));
  Border_Ltype = GetVarLineType(s, "BORDER_LTYPE");
  Plot_Dividers->setChecked(GetVarBool(s, "PLOT_DIVIDERS", false));
  Title_Width->Set_Value(GetVarFloat(s, "TITLE_WIDTH", 0));
  Title_Height->Set_Value(GetVarFloat(s, "TITLE_HEIGHT", 0));
  Cell_Width->Set_Value(GetVarFloat(s, "CELL_WIDTH", 0));
  Cell_Spacing->Set_Value(GetVarFloat(s, "CELL_SPACING", 0));
  Left_Margin->Set_Value(GetVarFloat(s, "LEFT_MARGIN", 0));
  Center_Margin->Set_Value(GetVarFloat(s, "CENTER_MARGIN", 0));
  Right_Margin->Set_Value(GetVarFloat(s, "RIGHT_MARGIN", 0));
  // The line type was assigned directly to the member, so the sample has to be told to paint
  // again.
  Border_Ltype_Image->Redraw();
  if (Legend_Type == Lithology_Legend) {
    const bool keyword = GetVarBool(s, "SORTORDER", false);
    // The stored boolean is true for sorting by keyword and false for the G-value. Both buttons
    // have the same parent, so Qt keeps them exclusive, and the one that receives true clears the
    // other whichever was checked before.
    Sort_By_Keyword->setChecked(keyword);
    Sort_By_G_Value->setChecked(!keyword);
  } else {
    Sorting_Sheet->SetTabVisible(false);
  }
  PC1->SetActivePage(Size_Sheet);
}

// Writes the title and the border line type even when their boxes are off, so they are kept for
// the next time the box is checked. The sort key is written for lithology alone, as the other
// kinds never load those buttons.
void TLegend_2D_Frame::Save() {
  const char* s = section();
  SetVarBool(s, "PLOT_TITLE", Title_Group->isChecked());
  SetVarString(s, "TITLE", Legend_Title->text().toStdString());
  SetVarFloat(s, "WIDTH", Width->Value());
  SetVarFloat(s, "HEIGHT", Height->Value());
  SetVarFloat(s, "X_OFFSET", X_Offset->Value());
  SetVarFloat(s, "Y_OFFSET", Y_Offset->Value());
  SetVarBool(s, "FILL_BACKGROUND", Plot_Colors->isChecked());
  SetVarBool(s, "PLOT_PATTERNS", Plot_Patterns->isChecked());
  SetVarBool(s, "PLOT_BORDER", Plot_Border->isChecked());
  SetVarLineType(s, "BORDER_LTYPE", Border_Ltype);
  SetVarBool(s, "PLOT_DIVIDERS", Plot_Dividers->isChecked());
  SetVarFloat(s, "TITLE_WIDTH", Title_Width->Value());
  SetVarFloat(s, "TITLE_HEIGHT", Title_Height->Value());
  SetVarFloat(s, "CELL_WIDTH", Cell_Width->Value());
  SetVarFloat(s, "CELL_SPACING", Cell_Spacing->Value());
  SetVarFloat(s, "LEFT_MARGIN", Left_Margin->Value());
  SetVarFloat(s, "CENTER_MARGIN", Center_Margin->Value());
  SetVarFloat(s, "RIGHT_MARGIN", Right_Margin->Value());
  if (Legend_Type == Lithology_Legend) SetVarBool(s, "SORTORDER", Sort_By_Keyword->isChecked());
}

// The title text and the border line type are listed only when their box is checked or everything
// is wanted. A stratigraphy legend with neither gives 16 lines, and a lithology legend with both
// gives 19, including the sort key. The boxes are read from the controls but the values from the
// variables, so Save belongs before this call.
void TLegend_2D_Frame::Save_OCL(std::vector<std::string>& list, bool Include_All) {
  const char* s = section();
  auto line = [&](const char* key) { list.push_back(Stored_Define_Line(s, key)); };
  line("PLOT_TITLE");
  if (Title_Group->isChecked() || Include_All) line("TITLE");
  for (const char* key : {"WIDTH", "HEIGHT", "X_OFFSET", "Y_OFFSET", "FILL_BACKGROUND", "PLOT_PATTERNS", "PLOT_BORDER"})
    line(key);
  if (Plot_Border->isChecked() || Include_All) line("BORDER_LTYPE");
  for (const char* key : {"PLOT_DIVIDERS", "TITLE_WIDTH", "TITLE_HEIGHT", "CELL_WIDTH", "CELL_SPACING", "LEFT_MARGIN",
                          "CENTER_MARGIN", "RIGHT_MARGIN"})
    line(key);
  if (Legend_Type == Lithology_Legend) line("SORTORDER");
}

// --- The four legends ----------------------------------------------------------------------

TMultiple_Legend_2D_Frame::TMultiple_Legend_2D_Frame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Multiple_Legend_2D_Frame"));
  auto* layout = new QVBoxLayout(this);
  PC1 = new TPageControl(this);
  PC1->setObjectName(QStringLiteral("PC1"));
  // The sheets start with the unchecked image and no content. Initialize sets the image from the
  // stored flag and puts a frame on the sheet.
  Aquifers_Sheet = PC1->Add_Sheet(QStringLiteral("Aquifers"), Check_Tab_Off_Image);
  Lithology_Sheet = PC1->Add_Sheet(QStringLiteral("Lithology"), Check_Tab_Off_Image);
  Stratigraphy_Sheet = PC1->Add_Sheet(QStringLiteral("Stratigraphy"), Check_Tab_Off_Image);
  Construction_Sheet = PC1->Add_Sheet(QStringLiteral("Well Construction"), Check_Tab_Off_Image);
  layout->addWidget(PC1, 1);
  connect(PC1, &TPageControl::MouseDown, this, &TMultiple_Legend_2D_Frame::PC1MouseDown);
}

void TMultiple_Legend_2D_Frame::Initialize() {
  Apply_Frame_Style(this);
  Plot_Aquifers = GetVarBool("2D_LEGEND_AQUIFERS", "ACTIVE", false);
  Plot_Lithology = GetVarBool("2D_LEGEND_LITHOLOGY", "ACTIVE", false);
  Plot_Stratigraphy = GetVarBool("2D_LEGEND_STRATIGRAPHY", "ACTIVE", false);
  Plot_Construction = GetVarBool("2D_LEGEND_CONSTRUCTION", "ACTIVE", false);
  Set_Check_Tab_Image(Aquifers_Sheet, Plot_Aquifers);
  Set_Check_Tab_Image(Lithology_Sheet, Plot_Lithology);
  Set_Check_Tab_Image(Stratigraphy_Sheet, Plot_Stratigraphy);
  Set_Check_Tab_Image(Construction_Sheet, Plot_Construction);
  // The frame is passed as a reference to the member pointer, so the member itself is filled on
  // the first call. Later calls reuse the frame and only load its values again, because a second
  // frame would need a second layout, which Qt does not accept on the same widget.
  auto make = [](TTabSheet* sheet, TLegend_2D_Frame*& frame, TLegend_Type type) {
    if (!frame) {
      frame = new TLegend_2D_Frame(sheet);
      (new QVBoxLayout(sheet))->addWidget(frame);
    }
    frame->Initialize(type);
  };
  make(Aquifers_Sheet, Aquifer_Frame, Aquifer_Legend);
  make(Lithology_Sheet, Lithology_Frame, Lithology_Legend);
  make(Stratigraphy_Sheet, Stratigraphy_Frame, Stratigraphy_Legend);
  make(Construction_Sheet, Construction_Frame, Construction_Legend);
  PC1->SetActivePage(Aquifers_Sheet);
}

// The same click position is offered to all four sheets, each with its own flag. These flags are
// what Save stores as ACTIVE.
void TMultiple_Legend_2D_Frame::PC1MouseDown(int x, int y) {
  Toggle_Check_Tab(x, y, Plot_Aquifers, Aquifers_Sheet);
  Toggle_Check_Tab(x, y, Plot_Lithology, Lithology_Sheet);
  Toggle_Check_Tab(x, y, Plot_Stratigraphy, Stratigraphy_Sheet);
  Toggle_Check_Tab(x, y, Plot_Construction, Construction_Sheet);
}

void TMultiple_Legend_2D_Frame::Save() {
  SetVarBool("2D_LEGEND_AQUIFERS", "ACTIVE", Plot_Aquifers);
  SetVarBool("2D_LEGEND_LITHOLOGY", "ACTIVE", Plot_Lithology);
  SetVarBool("2D_LEGEND_STRATIGRAPHY", "ACTIVE", Plot_Stratigraphy);
  SetVarBool("2D_LEGEND_CONSTRUCTION", "ACTIVE", Plot_Construction);
  // Legends that are switched off are saved as well, so their settings are not lost while they are
  // inactive.
  for (TLegend_2D_Frame* frame : {Aquifer_Frame, Lithology_Frame, Stratigraphy_Frame, Construction_Frame}) frame->Save();
}

void TMultiple_Legend_2D_Frame::Save_OCL(std::vector<std::string>& list, bool Include_All) {
  const std::pair<bool, TLegend_2D_Frame*> legends[] = {{Plot_Aquifers, Aquifer_Frame},
                                                        {Plot_Lithology, Lithology_Frame},
                                                        {Plot_Stratigraphy, Stratigraphy_Frame},
                                                        {Plot_Construction, Construction_Frame}};
  // Each legend reports its ACTIVE line, but its settings follow only when it is on or everything
  // is asked for. With lithology alone switched on, without title and border, that makes 4 ACTIVE
  // lines plus 17 settings, 21 in all. The section comes from the type that Initialize stored in
  // the frame.
  for (const auto& [on, frame] : legends) {
    list.push_back(Stored_Define_Line(Legend_2D_Section(frame->Legend_Type), "ACTIVE"));
    if (Include_All || on) frame->Save_OCL(list, Include_All);
  }
}
