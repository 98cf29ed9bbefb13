/*
 * Lets the user choose how values turn into fill colours, as a frame of tabs for option pages and
 * as a dialog of its own. The frame holds each setting twice, in a public field and in a control:
 * Initialize fills the controls from the fields, and Read_Controls copies them back before the
 * fields are stored or returned. The scheme, the shading flag and the table name have no such
 * control and change as soon as a tab or the Edit button is used. Changes that affect the previews
 * end in update_form, which also decides which extra tabs apply. Initialize has to come before
 * Save or Save_OCL, since it picks the 2D or 3D section they use.
 */
#include "options/ui/color_scheme_frame.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "commands/menu_node.h"
#include "core/program_variables.h"
#include "core/ui/form_style.h"
#include "database/misc_table.h"
#include "database_tools/ui/table_list_dialog.h"
#include "graphics_tables/color_fill.h"
#include "graphics_tables/render/qpainter_canvas.h"
#include "graphics_tables/ui/color_button.h"
#include "graphics_tables/ui/dialog_services.h"
#include "options/ui/option_controls.h"
#include "options/ui/option_tabs.h"

namespace {

// The stored number of the Direct tab. The other scheme tabs use 0 to 3, so a tab's position can't
// stand for its scheme; Scheme_Of does the translation.
constexpr std::int32_t scheme_direct = 11;

// A ramp preview of scheme 0 or 1 over 0 .. width: each pixel column in
// the colour of its value.
QImage scheme_ramp_image(int width, int height, std::int32_t scheme, TColor min, TColor mid, TColor max,
                         std::int32_t cycles) {
  // A size of zero would give a null image that can't be painted on, so both sides are at least 1.
  // The white fill is needed because a new QImage starts with undefined pixels.
  QImage image(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
  image.fill(Qt::white);
  TColorFill fill;
  TColorfill_Array none;
  // The value range runs to the image width, so a pixel's x can be looked up as a value without
  // scaling. A cycle count of 0, as loaded when nothing is stored, is drawn as 1.
  fill.Create_Color_Table(scheme, 0, std::max(1, width), 1, false, 0, false, 0, 0, 0, min, max, min, mid, max,
                          std::max(1, cycles), "", none);
  // Without colours in the table the preview stays white.
  if (fill.Count() > 0) {
    QPainter painter(&image);
    for (int x = 0; x < width; ++x) {
      painter.setPen(To_QColor(fill.color(x)));
      painter.drawLine(x, 0, x, height - 1);
    }
  }
  return image;
}

// drawRect with a thin pen covers one pixel more than the width and height it is given, hence the
// -1: a 220 by 24 image gets a rectangle of 219 by 23 whose right edge falls on column 219, the
// last one. NoBrush leaves the ramp inside untouched.
void scheme_outline(QImage& image) {
  QPainter painter(&image);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(0, 0, image.width() - 1, image.height() - 1);
}

// The paint methods make their images from the label's own width and height, so the fixed size
// lets them draw before the layout has run.
QLabel* scheme_paint_box(QWidget* parent) {
  auto* box = new QLabel(parent);
  box->setFixedSize(220, 24);
  box->setCursor(Qt::PointingHandCursor);
  return box;
}

// Items are added in the order of the suggestions and must stay so: the activated handlers use the
// item's index to look up the colours in the same list.
QComboBox* scheme_pull_down(QWidget* parent, const std::vector<TColorSuggestion>& suggestions, std::int32_t scheme) {
  auto* list = new QComboBox(parent);
  list->setIconSize(QSize(100, 14));
  for (const TColorSuggestion& entry : suggestions) {
    QImage ramp = scheme_ramp_image(100, 14, scheme, entry.min, entry.mid, entry.max, 1);
    scheme_outline(ramp);
    list->addItem(QIcon(QPixmap::fromImage(ramp)), QString::fromUtf8(entry.name));
  }
  list->setMaxVisibleItems(static_cast<int>(suggestions.size()));
  // Starts hidden, because it shares its place on the tab with the paint box; eventFilter and the
  // activated handlers swap the two.
  list->setVisible(false);
  return list;
}

}  // namespace

// Colours hold blue in the high byte and red in the low one, so 0x0000FF is red and 0xFF0000 is
// blue. The middle value is 0 here, as a two-colour ramp has no middle. The list is built at the
// first call and lives on, so the returned reference stays valid.
const std::vector<TColorSuggestion>& Two_Color_Suggestions() {
  static const std::vector<TColorSuggestion> list = {
      {"Lt.Gray -> White", 0xC0C0C0, 0, 0xFFFFFF},       {"Dk.Gray -> White", 0x808080, 0, 0xFFFFFF},
      {"Black -> White", 0x000000, 0, 0xFFFFFF},         {"White -> Black", 0xFFFFFF, 0, 0x000000},
      {"Lt.Gray -> Black", 0xC0C0C0, 0, 0x000000},       {"Dk.Gray -> Black", 0x808080, 0, 0x000000},
      {"Cold -> Hot (Faint)", 0xFFC0FF, 0, 0xC0C0FF},    {"Cold -> Hot (Light)", 0xFF80FF, 0, 0x8080FF},
      {"Cold -> Hot (Medium)", 0xFF00FF, 0, 0x0000FF},   {"Cold -> Hot (Dark)", 0xFF00FF, 0, 0x0000C0},
      {"Cold -> Hot (Goth)", 0x800080, 0, 0x000080},     {"Hot -> Cold (Faint)", 0xC0C0FF, 0, 0xFFC0FF},
      {"Hot -> Cold (Light)", 0x8080FF, 0, 0xFF80FF},    {"Hot -> Cold (Medium)", 0x0000FF, 0, 0xFF00FF},
      {"Hot -> Cold (Dark)", 0x0000C0, 0, 0xFF00FF},     {"Hot -> Cold (Goth)", 0x000080, 0, 0x800080},
      {"Teal -> Aqua", 0x808000, 0, 0xFFFF00},           {"Aqua -> Teal", 0xFFFF00, 0, 0x808000},
      {"Blue -> Teal", 0xFF0000, 0, 0x808000},           {"Teal -> Blue", 0x808000, 0, 0xFF0000},
      {"Navy -> Aqua", 0x800000, 0, 0xFFFF00},           {"Aqua -> Navy", 0xFFFF00, 0, 0x800000},
      {"Green -> Lime", 0x008000, 0, 0x00FF00},          {"Lime -> Green", 0x00FF00, 0, 0x008000},
      {"Green -> Olive", 0x008000, 0, 0x008080},         {"Olive -> Green", 0x008080, 0, 0x008000},
      {"Maroon -> Red", 0x000080, 0, 0x0000FF},          {"Red -> Maroon", 0x0000FF, 0, 0x000080},
      {"Purple -> Fuchsia", 0x800080, 0, 0xFF00FF},      {"Fuchsia -> Purple", 0xFF00FF, 0, 0x800080},
      {"Yellow -> Red", 0x00FFFF, 0, 0x0000FF},          {"Red -> Yellow", 0x0000FF, 0, 0x00FFFF},
      {"Yellow -> Green", 0x00FFFF, 0, 0x008000},        {"Green -> Yellow", 0x008000, 0, 0x00FFFF},
      {"Yellow -> Olive", 0x00FFFF, 0, 0x008080},        {"Olive -> Yellow", 0x008080, 0, 0x00FFFF},
  };
  return list;
}

// Here the second value is the colour halfway up the ramp: "Yellow -> Orange -> Red" goes from
// 0x00FFFF through 0x0080FF to 0x0000FF.
const std::vector<TColorSuggestion>& Three_Color_Suggestions() {
  // "Purple -> Blue -> Aqua" ends in a pale aqua: the colour bytes of the
  // value that older files hold for it, without its stray fourth byte.
  static const std::vector<TColorSuggestion> list = {
      {"Blue -> Teal -> Aqua", 0x800000, 0x808000, 0xFFFF00},
      {"Gray -> Tan -> Brown", 0x808080, 0x008080, 0xC0C0C0},
      {"Green -> Brown -> White", 0x008000, 0x008080, 0xF0FBFF},
      {"Green -> Yellow -> Red", 0x00FF00, 0x00FFFF, 0x0000FF},
      {"Purple -> Blue -> Aqua", 0xFF00FF, 0xFF0000, 0xFFF5D8},
      {"Red -> Brown -> Yellow", 0x000080, 0x008080, 0x00FFFF},
      {"Red -> Purple -> Blue", 0x2001CD, 0xD7287B, 0x800000},
      {"Dk.Red -> Red -> Yellow", 0x000080, 0x0000FF, 0x00FFFF},
      {"Yellow -> Orange -> Red", 0x00FFFF, 0x0080FF, 0x0000FF},
      {"Yellow -> Red -> Orange", 0x00FFFF, 0x0000FF, 0x0080FF},
      {"Yellow -> Lt.Yellow -> Orange", 0x00FFFF, 0x0CE665, 0x0080FF},
      {"Tan (Light -> Dark -> Light)", 0xDCF3F5, 0x0E3F5F, 0xDCF3F5},
      {"Tan (Dark -> Light -> Dark)", 0x0E3F5F, 0xDCF3F5, 0x0E3F5F},
  };
  return list;
}

// Creates the tabs and controls and then connects them; no stored setting is read and no preview
// painted until Initialize. The first five tabs act as radio buttons for the scheme, while Shaded
// Relief is a check box of its own.
TColor_Scheme_Frame::TColor_Scheme_Frame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Color_Scheme_Frame"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  PC1 = new TPageControl(this);
  PC1->setObjectName(QStringLiteral("PC1"));
  layout->addWidget(PC1);
  Two_Colors_Sheet = PC1->Add_Sheet(QStringLiteral("2 Colors"), Radio_Tab_Off_Image);
  Three_Colors_Sheet = PC1->Add_Sheet(QStringLiteral("3 Colors"), Radio_Tab_Off_Image);
  Logical_Sheet = PC1->Add_Sheet(QStringLiteral("Logical"), Radio_Tab_Off_Image);
  Custom_Sheet = PC1->Add_Sheet(QStringLiteral("Custom"), Radio_Tab_Off_Image);
  Direct_Sheet = PC1->Add_Sheet(QStringLiteral("Direct"), Radio_Tab_Off_Image);
  Cycles_Sheet = PC1->Add_Sheet(QStringLiteral("       Cycles"));
  Shaded_Sheet = PC1->Add_Sheet(QStringLiteral("Shaded Relief"), Check_Tab_Off_Image);

  // Puts the heading on a sheet and returns its layout, to which the caller adds the rest from top
  // to bottom.
  auto page = [](TTabSheet* sheet, const char* title) {
    auto* box = new QVBoxLayout(sheet);
    box->addWidget(new QLabel(QString::fromUtf8(title), sheet));
    return box;
  };
  auto buttons_row = [](QVBoxLayout* box, std::initializer_list<QWidget*> widgets) {
    auto* row = new QHBoxLayout;
    for (QWidget* widget : widgets) row->addWidget(widget);
    row->addStretch(1);
    box->addLayout(row);
  };

  QVBoxLayout* two = page(Two_Colors_Sheet, "2 Colors ( Min → Max )");
  Min_Button = new TovColorButton(Two_Colors_Sheet);
  Max_Button = new TovColorButton(Two_Colors_Sheet);
  buttons_row(two, {Min_Button, Max_Button});
  Min_Max_PaintBox = scheme_paint_box(Two_Colors_Sheet);
  Min_Max_PullDown = scheme_pull_down(Two_Colors_Sheet, Two_Color_Suggestions(), 0);
  // The list and the ramp are neighbours in the layout and just one of them is meant to be
  // visible, so the list opens where the ramp was.
  two->addWidget(Min_Max_PullDown);
  two->addWidget(Min_Max_PaintBox);
  two->addStretch(1);

  QVBoxLayout* three = page(Three_Colors_Sheet, "3 Colors ( Min → Mid → Max )");
  Mmm_Min_Button = new TovColorButton(Three_Colors_Sheet);
  Mmm_Mid_Button = new TovColorButton(Three_Colors_Sheet);
  Mmm_Max_Button = new TovColorButton(Three_Colors_Sheet);
  buttons_row(three, {Mmm_Min_Button, Mmm_Mid_Button, Mmm_Max_Button});
  C3PaintBox = scheme_paint_box(Three_Colors_Sheet);
  C3PullDown = scheme_pull_down(Three_Colors_Sheet, Three_Color_Suggestions(), 1);
  three->addWidget(C3PullDown);
  three->addWidget(C3PaintBox);
  three->addStretch(1);

  QVBoxLayout* logical = page(Logical_Sheet, "2 Logical Colors ( False / True )");
  False_Button = new TovColorButton(Logical_Sheet);
  True_Button = new TovColorButton(Logical_Sheet);
  buttons_row(logical, {new QLabel(QStringLiteral(" False (0)"), Logical_Sheet), False_Button,
                        new QLabel(QStringLiteral(" True (1) "), Logical_Sheet), True_Button});
  C4PaintBox = scheme_paint_box(Logical_Sheet);
  logical->addWidget(C4PaintBox);
  logical->addStretch(1);

  QVBoxLayout* custom = page(Custom_Sheet, "Custom ( Table-Based )");
  Table_Label = new QLabel(Custom_Sheet);
  Edit_Button = new QPushButton(QStringLiteral("&Edit"), Custom_Sheet);
  buttons_row(custom, {Table_Label, Edit_Button});
  C5PaintBox = scheme_paint_box(Custom_Sheet);
  custom->addWidget(C5PaintBox);
  custom->addStretch(1);

  // This scheme has nothing to set, since the node's value is the colour itself.
  page(Direct_Sheet, "Direct ( Node Value = Color )")->addStretch(1);

  auto* cycles = new QFormLayout(Cycles_Sheet);
  // With a lower bound of 1, a loaded cycle count of 0 shows as 1, and Read_Controls then takes
  // over the 1.
  Cycles_Edit = Make_Spin_Edit(Cycles_Sheet, 1, 10);
  cycles->addRow(QStringLiteral("Cycles"), Cycles_Edit);
  auto* shaded = new QFormLayout(Shaded_Sheet);
  Angle_Edit = Make_Spin_Edit(Shaded_Sheet, 0, 360);
  Intensity_Edit = Make_Spin_Edit(Shaded_Sheet, 0, 100);
  shaded->addRow(QStringLiteral("Illumination Angle (0-360°)"), Angle_Edit);
  shaded->addRow(QStringLiteral("Intensity (0-100%)"), Intensity_Edit);

  // A user's change of any colour refreshes all the fields and previews. While Initialize is
  // loading, the callback must do nothing, for Read_Controls would copy buttons not yet set over
  // fields just loaded.
  for (TovColorButton* button :
       {Min_Button, Max_Button, Mmm_Min_Button, Mmm_Mid_Button, Mmm_Max_Button, False_Button, True_Button})
    button->OnChange = [this] {
      if (m_loading) return;
      Read_Controls();
      update_form();
    };
  connect(Cycles_Edit, &QSpinBox::valueChanged, this, [this] {
    Cycles = Cycles_Edit->value();
    update_form();
  });
  // The angle is not copied to its field here, and the intensity has no handler at all;
  // Read_Controls fetches both when they are needed.
  connect(Angle_Edit, &QSpinBox::valueChanged, this, [this] { update_form(); });
  connect(PC1, &TPageControl::MouseDown, this, &TColor_Scheme_Frame::PC1MouseDown);
  connect(Edit_Button, &QPushButton::clicked, this, &TColor_Scheme_Frame::edit_buttonClick);
  // Only these two ramps have a list of suggestions to offer; the logical and custom boxes have
  // none.
  for (QLabel* box : {Min_Max_PaintBox, C3PaintBox}) box->installEventFilter(this);
  // activated reports a choice by the user, even of the item already current, so the same
  // suggestion can be applied again after the colours were edited by hand.
  connect(Min_Max_PullDown, &QComboBox::activated, this, [this](int index) {
    const TColorSuggestion& entry = Two_Color_Suggestions()[static_cast<std::size_t>(index)];
    // Only the buttons are set. The fields get the new colours through Read_Controls, which Save
    // also calls before it stores anything.
    Min_Button->Set_Color(entry.min);
    Max_Button->Set_Color(entry.max);
    Min_Max_PullDown->setVisible(false);
    Min_Max_PaintBox->setVisible(true);
  });
  connect(C3PullDown, &QComboBox::activated, this, [this](int index) {
    const TColorSuggestion& entry = Three_Color_Suggestions()[static_cast<std::size_t>(index)];
    Mmm_Min_Button->Set_Color(entry.min);
    Mmm_Mid_Button->Set_Color(entry.mid);
    Mmm_Max_Button->Set_Color(entry.max);
    C3PullDown->setVisible(false);
    C3PaintBox->setVisible(true);
  });
}

bool TColor_Scheme_Frame::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    // A click on a ramp offers the suggestions in its place.
    QComboBox* list = watched == Min_Max_PaintBox ? Min_Max_PullDown : watched == C3PaintBox ? C3PullDown : nullptr;
    // Only the two watched ramps lead to a list, so the cast to QWidget holds. Returning true ends
    // the handling of the click here, and other events go on to the base class.
    if (list) {
      static_cast<QWidget*>(watched)->setVisible(false);
      list->setVisible(true);
      list->showPopup();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// With ini_based the fields are first read from storage; without it they keep what the caller has
// put in them, as Edit_Color_Scheme does. Either way the section names are set and all controls,
// tab marks and previews are brought in line with the fields.
void TColor_Scheme_Frame::Initialize(bool User_S3D, bool ini_based) {
  Apply_Frame_Style(this);
  S3D = User_S3D;
  Primary = S3D ? "COLORFILL_3D" : "COLORFILL";
  ctable = S3D ? "COLORFILL_TABLE_3D" : "COLORFILL_TABLE";
  if (ini_based) {
    Scheme = GetVarInt(Primary, "COLOR_SCHEME", 0);
    False_Color = GetVarInt(Primary, "FALSE_COLOR", 0);
    True_Color = GetVarInt(Primary, "TRUE_COLOR", 0);
    Min_Color = GetVarInt(Primary, "MIN_COLOR", 0);
    Max_Color = GetVarInt(Primary, "MAX_COLOR", 0);
    Mmm_Min_Color = GetVarInt(Primary, "MMM_MIN_COLOR", 0);
    Mmm_Mid_Color = GetVarInt(Primary, "MMM_MID_COLOR", 0);
    Mmm_Max_Color = GetVarInt(Primary, "MMM_MAX_COLOR", 0);
    Cycles = GetVarInt(Primary, "CYCLES", 0);
    Shaded_Relief = GetVarBool(Primary, "SHADED_RELIEF", false);
    Illumination_Angle = GetVarInt(Primary, "ILLUMINATION_ANGLE", 0);
    Illumination_Intensity = GetVarInt(Primary, "ILLUMINATION_INTENSITY", 0);
    // The table's name is kept in the TABLES section, apart from the other settings, under a key
    // that differs for 2D and 3D.
    table_name = GetVarString("TABLES", ctable, "");
  }
  // Both blockers last to the end of the method. Without them setValue would call update_form
  // while other controls still hold old values; the call at the end does that work once.
  const QSignalBlocker cycles_blocker(Cycles_Edit);
  const QSignalBlocker angle_blocker(Angle_Edit);
  // Guards the colour buttons in the same way, as their callback is not a Qt signal that a blocker
  // could hold back.
  m_loading = true;
  Min_Button->Set_Color(Min_Color);
  Max_Button->Set_Color(Max_Color);
  Mmm_Min_Button->Set_Color(Mmm_Min_Color);
  Mmm_Mid_Button->Set_Color(Mmm_Mid_Color);
  Mmm_Max_Button->Set_Color(Mmm_Max_Color);
  False_Button->Set_Color(False_Color);
  True_Button->Set_Color(True_Color);
  m_loading = false;
  Cycles_Edit->setValue(Cycles);
  Angle_Edit->setValue(Illumination_Angle);
  Intensity_Edit->setValue(Illumination_Intensity);
  Table_Label->setText(QString::fromStdString(table_name));

  // Marks the one tab whose number equals Scheme. A stored number that no tab stands for leaves
  // all five unmarked, and the loop further down then activates none.
  for (TTabSheet* sheet : {Two_Colors_Sheet, Three_Colors_Sheet, Logical_Sheet, Custom_Sheet, Direct_Sheet})
    Set_Tab_Check_Image(sheet, Scheme_Of(sheet) == Scheme);
  Set_Check_Tab_Image(Shaded_Sheet, Shaded_Relief);
  // Shading is offered only by hosts that draw it, and never in 3D.
  Shaded_Sheet->SetTabVisible(Show_Shaded && !S3D);
  // Has to come before update_form, whose custom preview is drawn from the loaded colours.
  load_colors();
  Min_Max_PullDown->setVisible(false);
  C3PullDown->setVisible(false);
  for (TTabSheet* sheet : {Two_Colors_Sheet, Three_Colors_Sheet, Logical_Sheet, Custom_Sheet, Direct_Sheet})
    if (Scheme_Of(sheet) == Scheme) Activate_Radio_Tab(PC1, sheet);
  update_form();
}

// Gives the number stored as COLOR_SCHEME for a tab. The cycles and shading tabs, and a null
// pointer, give -1, which PC1MouseDown takes to mean that the scheme stays.
std::int32_t TColor_Scheme_Frame::Scheme_Of(const TTabSheet* sheet) const {
  if (sheet == Two_Colors_Sheet) return 0;
  if (sheet == Three_Colors_Sheet) return 1;
  if (sheet == Logical_Sheet) return 2;
  if (sheet == Custom_Sheet) return 3;
  if (sheet == Direct_Sheet) return scheme_direct;
  return -1;
}

// Leaves out Scheme, Shaded_Relief and table_name: no edit control holds them, and the tab and
// Edit button handlers keep them up to date.
void TColor_Scheme_Frame::Read_Controls() {
  Min_Color = Min_Button->Color();
  Max_Color = Max_Button->Color();
  Mmm_Min_Color = Mmm_Min_Button->Color();
  Mmm_Mid_Color = Mmm_Mid_Button->Color();
  Mmm_Max_Color = Mmm_Max_Button->Color();
  False_Color = False_Button->Color();
  True_Color = True_Button->Color();
  Cycles = Cycles_Edit->value();
  Illumination_Angle = Angle_Edit->value();
  Illumination_Intensity = Intensity_Edit->value();
}

// Clears first, so that after a change to an empty name the preview does not go on showing the
// former table.
void TColor_Scheme_Frame::load_colors() {
  colors.clear();
  // Without a name there is no table to read.
  if (!table_name.empty()) Load_MinMaxColor_Array(table_name, false, colors);
}

// Cycles apply to the two ramp schemes only, and shading to every scheme but Direct, provided the
// host offers it and the frame is not in 3D. An unknown scheme leaves the tabs as they are. All
// four previews are repainted whichever tab is in front, so none is out of date when its tab is
// opened.
void TColor_Scheme_Frame::update_form() {
  const bool shaded_offered = Show_Shaded && !S3D;
  switch (Scheme) {
    case 0:
    case 1:
      if (Scheme == 1) {
        // The number is shown in decimal: 0x0080FF reads 33023.
        Mmm_Mid_Button->setToolTip(QStringLiteral("Windows Color = %1").arg(Mmm_Mid_Button->Color()));
        Mmm_Max_Button->setToolTip(QStringLiteral("Windows Color = %1").arg(Mmm_Max_Button->Color()));
      }
      Cycles_Sheet->SetTabVisible(true);
      Shaded_Sheet->SetTabVisible(shaded_offered);
      break;
    case 2:
    case 3:
      Cycles_Sheet->SetTabVisible(false);
      Shaded_Sheet->SetTabVisible(shaded_offered);
      break;
    case scheme_direct:
      Cycles_Sheet->SetTabVisible(false);
      Shaded_Sheet->SetTabVisible(false);
      break;
    default: break;
  }
  paint_ramp(Min_Max_PaintBox, 0);
  paint_ramp(C3PaintBox, 1);
  paint_logical();
  paint_custom();
}

// Takes colours and cycles from the controls, not the fields, so the preview is right even before
// Read_Controls has run. The 0 in the two-colour call fills the place of the middle colour.
void TColor_Scheme_Frame::paint_ramp(QLabel* box, std::int32_t scheme) {
  QImage image = scheme == 0 ? scheme_ramp_image(box->width(), box->height(), 0, Min_Button->Color(), 0,
                                                 Max_Button->Color(), Cycles_Edit->value())
                             : scheme_ramp_image(box->width(), box->height(), 1, Mmm_Min_Button->Color(),
                                                 Mmm_Mid_Button->Color(), Mmm_Max_Button->Color(),
                                                 Cycles_Edit->value());
  scheme_outline(image);
  box->setPixmap(QPixmap::fromImage(image));
}

// The two rectangles together cover the whole image, so it needs no fill beforehand. At a width of
// 220, half is 110: False takes columns 0 to 109 and True 110 to 219. For an odd width the True
// side gets the extra column.
void TColor_Scheme_Frame::paint_logical() {
  QImage image(C4PaintBox->width(), C4PaintBox->height(), QImage::Format_RGB32);
  QPainter painter(&image);
  const int half = image.width() / 2;
  painter.setPen(Qt::black);
  painter.setBrush(To_QColor(False_Button->Color()));
  painter.drawRect(0, 0, half - 1, image.height() - 1);
  painter.setBrush(To_QColor(True_Button->Color()));
  painter.drawRect(half, 0, image.width() - half - 1, image.height() - 1);
  painter.end();
  C4PaintBox->setPixmap(QPixmap::fromImage(image));
}

// Gives each interval a block of equal width, whatever range of values it spans. With 6 colours on
// 220 pixels a block is 36 wide, of which 35 are filled and 1 stays white as a gap; the 4 pixels
// left over at the right stay white too.
void TColor_Scheme_Frame::paint_custom() {
  QImage image(C5PaintBox->width(), C5PaintBox->height(), QImage::Format_RGB32);
  image.fill(Qt::white);
  // The test keeps an empty table from dividing by zero. The block also ends the painter before
  // scheme_outline opens its own, since an image can have only one active painter at a time.
  if (!colors.empty()) {
    QPainter painter(&image);
    const int block = image.width() / static_cast<int>(colors.size());
    int left = 0;
    for (const TColorfill_interval& interval : colors) {
      // A block of 1 pixel would lose its only column to the gap, so at least 1 is filled.
      painter.fillRect(left, 0, std::max(1, block - 1), image.height(), To_QColor(interval.color));
      left += block;
    }
  }
  scheme_outline(image);
  C5PaintBox->setPixmap(QPixmap::fromImage(image));
}

// Only a press within the image strip changes a setting; one further right just refreshes the
// form. A press there on "Logical" moves the mark to that tab and sets Scheme to 2, after which
// update_form hides the cycles tab.
void TColor_Scheme_Frame::PC1MouseDown(int x, int y) {
  if (x <= Tab_Image_Strip) {
    TTabSheet* pressed = PC1->Tab_At(x, y);
    // Only a scheme tab changes the scheme: a press on the shading or
    // cycles tab keeps the chosen scheme's mark.
    if (Scheme_Of(pressed) >= 0)
      for (TTabSheet* sheet : {Two_Colors_Sheet, Three_Colors_Sheet, Logical_Sheet, Custom_Sheet, Direct_Sheet}) {
        Set_Tab_Check_Image(sheet, sheet == pressed);
        if (sheet == pressed) Scheme = Scheme_Of(sheet);
      }
    if (pressed == Shaded_Sheet) Toggle_Check_Tab(x, y, Shaded_Relief, Shaded_Sheet);
  }
  update_form();
}

// Works on a copy of the name, so a cancelled list leaves the frame as it was. An accepted name is
// stored at once, because Save does not write it; the colours are then reloaded before the preview
// is painted.
void TColor_Scheme_Frame::edit_buttonClick() {
  std::string name = table_name;
  if (!Table_List_Dialog(ctable, name, mttMinMaxColor)) return;
  table_name = name;
  SetVarString("TABLES", ctable, table_name);
  Table_Label->setText(QString::fromStdString(table_name));
  load_colors();
  update_form();
}

// Read_Controls comes first, as the angle and intensity may so far exist only in their spin boxes.
// The colours of all schemes are stored, not just those of the chosen one, so switching back later
// finds them again.
void TColor_Scheme_Frame::Save() {
  Read_Controls();
  SetVarInt(Primary, "COLOR_SCHEME", Scheme);
  SetVarInt(Primary, "MIN_COLOR", Min_Color);
  SetVarInt(Primary, "MAX_COLOR", Max_Color);
  SetVarInt(Primary, "MMM_MIN_COLOR", Mmm_Min_Color);
  SetVarInt(Primary, "MMM_MID_COLOR", Mmm_Mid_Color);
  SetVarInt(Primary, "MMM_MAX_COLOR", Mmm_Max_Color);
  SetVarInt(Primary, "FALSE_COLOR", False_Color);
  SetVarInt(Primary, "TRUE_COLOR", True_Color);
  SetVarInt(Primary, "CYCLES", Cycles);
  SetVarBool(Primary, "SHADED_RELIEF", Shaded_Relief);
  SetVarInt(Primary, "ILLUMINATION_ANGLE", Illumination_Angle);
  SetVarInt(Primary, "ILLUMINATION_INTENSITY", Illumination_Intensity);
}

// Lists stored values, so it belongs after Save. Without Include_All only the settings of the
// current scheme are written: with scheme 1 and shading off these are COLOR_SCHEME, the three MMM
// colours, SHADED_RELIEF and CYCLES.
void TColor_Scheme_Frame::Save_OCL(std::vector<std::string>& list, bool Include_All) {
  auto line = [this, &list](const char* key) { list.push_back(Stored_Define_Line(Primary, key)); };
  line("COLOR_SCHEME");
  // Reads the scheme back from storage, so the lines chosen below match the COLOR_SCHEME line just
  // written. This replaces the field's value.
  Scheme = GetVarInt(Primary, "COLOR_SCHEME", 0);
  if (Include_All || Scheme == 0) {
    line("MIN_COLOR");
    line("MAX_COLOR");
  }
  if (Include_All || Scheme == 1)
    for (const char* key : {"MMM_MIN_COLOR", "MMM_MID_COLOR", "MMM_MAX_COLOR"}) line(key);
  if (Include_All || Scheme == 2) {
    line("FALSE_COLOR");
    line("TRUE_COLOR");
  }
  // The table name is not in the Primary section, so the helper above can't write it. An empty
  // name is written as "undefined".
  if (Include_All || Scheme == 3) {
    const std::string stored = GetVarString("TABLES", ctable, "");
    list.push_back(Define_Line("TABLES", ctable, stored.empty() ? "undefined" : stored));
  }
  // Direct colours take no shading. The angle and intensity follow only if shading is on, judged
  // by the field and not by storage.
  if (Include_All || Scheme != scheme_direct) {
    line("SHADED_RELIEF");
    if (Include_All || Shaded_Relief) {
      line("ILLUMINATION_ANGLE");
      line("ILLUMINATION_INTENSITY");
    }
  }
  // The numbers below 2 are the two ramp schemes, the same ones for which update_form shows the
  // cycles tab.
  if (Include_All || Scheme < 2) line("CYCLES");
}

// Ok and Cancel only close the dialog with a result; storing or fetching the settings is left to
// the caller. Without load_from_ini the caller also has to fill the frame's fields and call
// Initialize before showing it.
TCopsForm::TCopsForm(QWidget* owner, bool load_from_ini, bool show_shaded) : QDialog(owner) {
  setObjectName(QStringLiteral("CopsForm"));
  setWindowTitle(QStringLiteral("Color Scheme"));
  auto* layout = new QVBoxLayout(this);
  Frame = new TColor_Scheme_Frame(this);
  // Must be set before Initialize, which reads it to decide whether the shading tab appears.
  Frame->Show_Shaded = show_shaded;
  if (load_from_ini) Frame->Initialize(false, true);
  layout->addWidget(Frame, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  OkButton = new QPushButton(QStringLiteral("&Ok"), this);
  CancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
  auto* help = new QPushButton(QStringLiteral("&Help"), this);
  OkButton->setDefault(true);
  for (QPushButton* button : {OkButton, CancelButton, help}) buttons->addWidget(button);
  layout->addLayout(buttons);
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [] { Show_Form_Help(0, "option_dialogs.htm#color_scheme"); });
  Apply_Form_Style(this);
}

// The arguments are both input and result: they go into the frame's fields, and are overwritten
// only if the user accepts. On Cancel the function returns false and leaves them all as they were.
bool Edit_Color_Scheme(std::int32_t& scheme, TColor& min_color, TColor& max_color, TColor& mmm_min_color,
                       TColor& mmm_mid_color, TColor& mmm_max_color, TColor& true_color, TColor& false_color,
                       std::int32_t& cycles, std::string& table_name, bool& shaded_relief,
                       std::int32_t& illumination_angle, std::int32_t& intensity, bool withhold_shading) {
  TCopsForm dialog(QApplication::activeWindow(), false, !withhold_shading);
  TColor_Scheme_Frame& frame = *dialog.Frame;
  frame.Scheme = scheme;
  frame.Min_Color = min_color;
  frame.Max_Color = max_color;
  frame.Mmm_Min_Color = mmm_min_color;
  frame.Mmm_Mid_Color = mmm_mid_color;
  frame.Mmm_Max_Color = mmm_max_color;
  frame.True_Color = true_color;
  frame.False_Color = false_color;
  frame.Cycles = cycles;
  frame.table_name = table_name;
  frame.Shaded_Relief = shaded_relief;
  frame.Illumination_Angle = illumination_angle;
  frame.Illumination_Intensity = intensity;
  // The second false keeps the fields just set from being replaced by stored options. The first
  // selects the 2D names, so the Edit button works with COLORFILL_TABLE.
  frame.Initialize(false, false);
  if (dialog.exec() != QDialog::Accepted) return false;
  // Needed before the fields are copied out, since changes to the angle and intensity are not
  // tracked as they happen. A cycle count passed in as 0 comes back as 1, the lowest the spin box
  // allows.
  frame.Read_Controls();
  scheme = frame.Scheme;
  min_color = frame.Min_Color;
  max_color = frame.Max_Color;
  mmm_min_color = frame.Mmm_Min_Color;
  mmm_mid_color = frame.Mmm_Mid_Color;
  mmm_max_color = frame.Mmm_Max_Color;
  true_color = frame.True_Color;
  false_color = frame.False_Color;
  cycles = frame.Cycles;
  table_name = frame.table_name;
  shaded_relief = frame.Shaded_Relief;
  illumination_angle = frame.Illumination_Angle;
  intensity = frame.Illumination_Intensity;
  return true;
}

// Reads the stored scheme without any frame, using the same keys and defaults as Initialize, so a
// renamed key has to change in both. The shading settings are not among the results. Values come
// as stored: a missing CYCLES gives 0, not the 1 that the spin box would show.
void Read_Colorfill_Options(bool three_dimensional, std::int32_t& scheme, TColor& min_color, TColor& max_color,
                            TColor& mmm_min_color, TColor& mmm_mid_color, TColor& mmm_max_color, TColor& true_color,
                            TColor& false_color, std::int32_t& cycles, std::string& table_name) {
  const std::string section = three_dimensional ? "COLORFILL_3D" : "COLORFILL";
  scheme = GetVarInt(section, "COLOR_SCHEME", 0);
  min_color = GetVarInt(section, "MIN_COLOR", 0);
  max_color = GetVarInt(section, "MAX_COLOR", 0);
  mmm_min_color = GetVarInt(section, "MMM_MIN_COLOR", 0);
  mmm_mid_color = GetVarInt(section, "MMM_MID_COLOR", 0);
  mmm_max_color = GetVarInt(section, "MMM_MAX_COLOR", 0);
  true_color = GetVarInt(section, "TRUE_COLOR", 0);
  false_color = GetVarInt(section, "FALSE_COLOR", 0);
  cycles = GetVarInt(section, "CYCLES", 0);
  table_name = GetVarString("TABLES", three_dimensional ? "COLORFILL_TABLE_3D" : "COLORFILL_TABLE", "");
}
