/*
 * Shows and stores the BORDER settings of a map, with a live preview of the border. The
 * constructor builds the controls, loads them from the settings and connects them to draw_cartoon,
 * which repaints the preview and also decides which dimension page and optional panels are
 * visible. Edits stay in the controls and in the line type fields until accept writes them all;
 * cancelling writes none of them. The same form, built but not shown, produces the OCL lines.
 * Install_Map_Border_Dialog makes both uses reachable through the special options registry.
 */
#include "options/ui/map_border_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "commands/special_menu_node.h"
#include "core/composite_options.h"
#include "core/program_variables.h"
#include "core/ui/form_style.h"
#include "graphics_tables/ui/color_button.h"
#include "graphics_tables/ui/dialog_services.h"
#include "options/ui/option_controls.h"
#include "options/ui/option_tabs.h"
#include "options/ui/project_dimensions_form.h"
#include "plot2d/ui/plot_item_form.h"

namespace {

const char* const border_section = "BORDER";
// Marks a title that is switched off in the preview. Its three bytes are equal, so the order of
// the colour channels doesn't matter.
constexpr TColor border_silver = 0xC0C0C0;

// Adapter between the registry's interface and the two free functions below. It holds no state:
// each call builds a form of its own, so the commands come from the stored settings and not from
// an earlier dialog. Show_Modal drops the result that tells Ok from Cancel.
class TMapBorderNodeForm : public ISpecialOptionsForm {
 public:
  void Show_Modal() override { Show_Border_Options(); }
  void save_ocl_commands(std::vector<std::string>& list, bool include_all) override {
    Border_Options_OCL_Commands(list, include_all);
  }
};

// The box is a child of the preview label and belongs to no layout, so it stays on top of the
// pixmap and place_box is free to move it. The fixed size lets place_box centre it on a point
// without waiting for a layout pass.
QCheckBox* border_preview_box(QWidget* image, const char* hint) {
  auto* box = new QCheckBox(image);
  box->setToolTip(QString::fromLatin1(hint));
  box->setFixedSize(12, 17);
  return box;
}

}  // namespace

// The order matters: controls first, then the stored values, then the connections, and the first
// drawing last. draw_cartoon reads nearly every control and line type field, so calling it before
// the load would use pointers or values that aren't set yet.
TMapBorderForm::TMapBorderForm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("MapBorderForm"));
  setWindowTitle(QStringLiteral("Border Options"));
  auto* layout = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  layout->addLayout(body, 1);

  auto* left = new QVBoxLayout;
  Image = new QLabel(this);
  // draw_cartoon makes its pixmap exactly this large, and the size stays the same when the dialog
  // is resized. The coordinates of the drawing are mapped to this size.
  Image->setFixedSize(411, 452);
  left->addWidget(Image);
  West_Axis = border_preview_box(Image, "Plot Western Axis");
  East_Axis = border_preview_box(Image, "Plot Eastern Axis");
  South_Axis = border_preview_box(Image, "Plot Southern Axis");
  North_Axis = border_preview_box(Image, "Plot Northern Axis");
  West_Labels = border_preview_box(Image, "Label Western Tick Marks");
  East_Labels = border_preview_box(Image, "Label Eastern Tick Marks");
  South_Labels = border_preview_box(Image, "Label Southern Tick Marks");
  North_Labels = border_preview_box(Image, "Label Northern Tick Marks");
  West_Title_Cb = border_preview_box(Image, "Plot Western Title");
  East_Title_Cb = border_preview_box(Image, "Plot Eastern Title");
  South_Title_Cb = border_preview_box(Image, "Plot Southern Title");
  North_Title_Cb = border_preview_box(Image, "Plot Northern Title");
  Horizontal_Dividers = border_preview_box(Image, "Plot Horizontal Dividers");
  Vertical_Dividers = border_preview_box(Image, "Plot Vertical Dividers");
  Perimeter = border_preview_box(Image, "Plot Outer Perimeter");

  auto* dimensions = new QGroupBox(QStringLiteral("Border Dimensions"), this);
  auto* dimension_layout = new QHBoxLayout(dimensions);
  auto* choice = new QVBoxLayout;
  Output_Dimensions = new QRadioButton(QStringLiteral("Output Dimensions"), dimensions);
  Output_Dimensions->setToolTip(QStringLiteral("Based on project dimensions."));
  Automatic_Dimensions = new QRadioButton(QStringLiteral("Automatic"), dimensions);
  Automatic_Dimensions->setToolTip(QStringLiteral("Based on map extents."));
  Manual_Dimensions = new QRadioButton(QStringLiteral("Manual"), dimensions);
  Group_Radio_Buttons({Output_Dimensions, Automatic_Dimensions, Manual_Dimensions});
  for (QRadioButton* button : {Output_Dimensions, Automatic_Dimensions, Manual_Dimensions}) choice->addWidget(button);
  dimension_layout->addLayout(choice);
  Dimension_Pages = new QStackedWidget(dimensions);
  auto* output_page = new QWidget(Dimension_Pages);
  Dimensions_Button = new QPushButton(QStringLiteral("Adjust/Examine Output Dimensions"), output_page);
  (new QVBoxLayout(output_page))->addWidget(Dimensions_Button);
  Dimension_Pages->addWidget(output_page);
  // An empty page for automatic dimensions, which have nothing to enter. It keeps the page numbers
  // in step with the buttons: 0 output, 1 automatic, 2 manual, as draw_cartoon selects them.
  Dimension_Pages->addWidget(new QWidget(Dimension_Pages));
  auto* manual_page = new QWidget(Dimension_Pages);
  auto* manual = new QGridLayout(manual_page);
  X_Min = new TOptionRealEdit(6, false, manual_page);
  X_Max = new TOptionRealEdit(6, false, manual_page);
  Y_Min = new TOptionRealEdit(6, false, manual_page);
  Y_Max = new TOptionRealEdit(6, false, manual_page);
  manual->addWidget(new QLabel(QStringLiteral("X-Min:"), manual_page), 0, 0);
  manual->addWidget(X_Min, 0, 1);
  manual->addWidget(new QLabel(QStringLiteral("X-Max:"), manual_page), 0, 2);
  manual->addWidget(X_Max, 0, 3);
  manual->addWidget(new QLabel(QStringLiteral("Y-Min:"), manual_page), 1, 0);
  manual->addWidget(Y_Min, 1, 1);
  manual->addWidget(new QLabel(QStringLiteral("Y-Max:"), manual_page), 1, 2);
  manual->addWidget(Y_Max, 1, 3);
  Dimension_Pages->addWidget(manual_page);
  dimension_layout->addWidget(Dimension_Pages, 1);
  left->addWidget(dimensions);
  body->addLayout(left);

  auto* right = new QVBoxLayout;
  auto* titles = new QGroupBox(QStringLiteral("Axis Titles"), this);
  auto* title_form = new QFormLayout(titles);
  West_Title = new QLineEdit(titles);
  East_Title = new QLineEdit(titles);
  South_Title = new QLineEdit(titles);
  North_Title = new QLineEdit(titles);
  title_form->addRow(QStringLiteral("West:"), West_Title);
  title_form->addRow(QStringLiteral("East:"), East_Title);
  title_form->addRow(QStringLiteral("South:"), South_Title);
  title_form->addRow(QStringLiteral("North:"), North_Title);
  right->addWidget(titles);

  auto* colors = new QGroupBox(QStringLiteral("Colors && Dimensions"), this);
  auto* color_grid = new QGridLayout(colors);
  Title_Size = new TOptionRealEdit(2, true, colors);
  Title_Color = new TovColorButton(colors);
  Tick_Label_Size = new TOptionRealEdit(2, true, colors);
  Label_Color = new TovColorButton(colors);
  color_grid->addWidget(new QLabel(QStringLiteral("Axis Titles:"), colors), 0, 0);
  color_grid->addWidget(Title_Size, 0, 1);
  color_grid->addWidget(Title_Color, 0, 2);
  color_grid->addWidget(new QLabel(QStringLiteral("Tick-Mark Labels:"), colors), 1, 0);
  color_grid->addWidget(Tick_Label_Size, 1, 1);
  color_grid->addWidget(Label_Color, 1, 2);
  color_grid->addWidget(new QLabel(QStringLiteral("Axes:"), colors), 2, 0);
  // This sample and the five below are built on line type fields that the load further down fills
  // later. What they show is brought up to date by the Redraw calls in draw_cartoon.
  Axis_Sample = new TLineSample(axis_ltype, colors);
  color_grid->addWidget(Axis_Sample, 2, 1, 1, 2);
  color_grid->addWidget(new QLabel(QStringLiteral("Horizontal Dividers:"), colors), 3, 0);
  Horizontal_Major_Sample = new TLineSample(horizontal_major_ltype, colors);
  Horizontal_Minor_Sample = new TLineSample(horizontal_minor_ltype, colors);
  Horizontal_Major_Sample->setToolTip(QStringLiteral("Major Horizontal Intervals"));
  Horizontal_Minor_Sample->setToolTip(QStringLiteral("Minor Horizontal Intervals"));
  color_grid->addWidget(Horizontal_Major_Sample, 3, 1);
  color_grid->addWidget(Horizontal_Minor_Sample, 3, 2);
  color_grid->addWidget(new QLabel(QStringLiteral("Vertical Dividers:"), colors), 4, 0);
  Vertical_Major_Sample = new TLineSample(vertical_major_ltype, colors);
  Vertical_Minor_Sample = new TLineSample(vertical_minor_ltype, colors);
  Vertical_Major_Sample->setToolTip(QStringLiteral("Major Vertical Intervals"));
  Vertical_Minor_Sample->setToolTip(QStringLiteral("Minor Vertical Intervals"));
  color_grid->addWidget(Vertical_Major_Sample, 4, 1);
  color_grid->addWidget(Vertical_Minor_Sample, 4, 2);
  color_grid->addWidget(new QLabel(QStringLiteral("Outer Perimeter:"), colors), 5, 0);
  Perimeter_Sample = new TLineSample(perimeter_ltype, colors);
  color_grid->addWidget(Perimeter_Sample, 5, 1, 1, 2);
  right->addWidget(colors);

  Manual_Decimals = new QCheckBox(QStringLiteral("Manually Specify Decimals"), this);
  right->addWidget(Manual_Decimals);
  Decimals_Panel = new QWidget(this);
  auto* decimals = new QHBoxLayout(Decimals_Panel);
  decimals->setContentsMargins(0, 0, 0, 0);
  decimals->addWidget(new QLabel(QStringLiteral("Decimal Places: "), Decimals_Panel));
  Decimal_Places = Make_Spin_Edit(Decimals_Panel, 0, 15);
  decimals->addWidget(Decimal_Places);
  decimals->addStretch(1);
  right->addWidget(Decimals_Panel);

  auto* ticks = new QGroupBox(QStringLiteral("Tick Style"), this);
  auto* tick_grid = new QGridLayout(ticks);
  Tick_None = new QRadioButton(QStringLiteral("None"), ticks);
  Tick_Inside = new QRadioButton(QStringLiteral("Inside"), ticks);
  Tick_Outside = new QRadioButton(QStringLiteral("Outside"), ticks);
  Tick_Both = new QRadioButton(QStringLiteral("Outside / Inside"), ticks);
  Group_Radio_Buttons({Tick_None, Tick_Inside, Tick_Outside, Tick_Both});
  tick_grid->addWidget(Tick_None, 0, 0);
  tick_grid->addWidget(Tick_Inside, 0, 1);
  tick_grid->addWidget(Tick_Outside, 1, 0);
  tick_grid->addWidget(Tick_Both, 1, 1);
  Tick_Size = new TOptionRealEdit(2, true, ticks);
  tick_grid->addWidget(new QLabel(QStringLiteral("Tick Mark Size"), ticks), 2, 0);
  tick_grid->addWidget(Tick_Size, 2, 1);
  right->addWidget(ticks);

  Manual_Intervals = new QCheckBox(QStringLiteral("Manual Intervals"), this);
  right->addWidget(Manual_Intervals);
  Intervals_Panel = new QWidget(this);
  auto* intervals = new QGridLayout(Intervals_Panel);
  intervals->setContentsMargins(0, 0, 0, 0);
  X_Minor = new TOptionRealEdit(6, true, Intervals_Panel);
  X_Major = new TOptionRealEdit(6, true, Intervals_Panel);
  Y_Minor = new TOptionRealEdit(6, true, Intervals_Panel);
  Y_Major = new TOptionRealEdit(6, true, Intervals_Panel);
  intervals->addWidget(new QLabel(QStringLiteral("X Minor:"), Intervals_Panel), 0, 0);
  intervals->addWidget(X_Minor, 0, 1);
  intervals->addWidget(new QLabel(QStringLiteral("X Major:"), Intervals_Panel), 0, 2);
  intervals->addWidget(X_Major, 0, 3);
  intervals->addWidget(new QLabel(QStringLiteral("Y Minor:"), Intervals_Panel), 1, 0);
  intervals->addWidget(Y_Minor, 1, 1);
  intervals->addWidget(new QLabel(QStringLiteral("Y Major:"), Intervals_Panel), 1, 2);
  intervals->addWidget(Y_Major, 1, 3);
  right->addWidget(Intervals_Panel);

  auto* margins = new QHBoxLayout;
  auto* horizontal = new QGroupBox(QStringLiteral("Hor.Margin"), this);
  Horz_Margin = new TOptionRealEdit(2, true, horizontal);
  (new QHBoxLayout(horizontal))->addWidget(Horz_Margin);
  auto* vertical = new QGroupBox(QStringLiteral("Vert.Margin"), this);
  Vert_Margin = new TOptionRealEdit(2, true, vertical);
  (new QHBoxLayout(vertical))->addWidget(Vert_Margin);
  margins->addWidget(horizontal);
  margins->addWidget(vertical);
  right->addLayout(margins);
  right->addStretch(1);
  body->addLayout(right, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  OkButton = new QPushButton(QStringLiteral("&Ok"), this);
  CancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
  HelpButton = new QPushButton(QStringLiteral("&Help"), this);
  OkButton->setDefault(true);
  for (QPushButton* button : {OkButton, CancelButton, HelpButton}) buttons->addWidget(button);
  layout->addLayout(buttons);
  // QDialog::accept is virtual, so this reaches the accept of this class, which stores the
  // settings before closing. Cancel goes to QDialog::reject and stores nothing.
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpButton, &QPushButton::clicked, this, [] { Show_Form_Help(1028); });
  connect(Dimensions_Button, &QPushButton::clicked, this, [] { Show_Output_Dimensions_Dialog(); });

  // Load.
  const int dimensioning = GetVarInt(border_section, "DIMENSIONING", 0);
  // The stored codes start at 1, unlike the page numbers, which start at 0. A code outside 1 to 3,
  // including the fallback 0, selects no button here; draw_cartoon then leaves the current page as
  // it is.
  Check_Only({Output_Dimensions, Automatic_Dimensions, Manual_Dimensions},
             dimensioning == 1   ? Output_Dimensions
             : dimensioning == 2 ? Automatic_Dimensions
             : dimensioning == 3 ? Manual_Dimensions
                                 : nullptr);
  // The limits are loaded whatever the dimensioning is, and so are the intervals and the decimal
  // places below. accept writes the hidden ones too, so they need their stored values here or
  // pressing Ok would overwrite them.
  X_Min->Set_Value(GetVarFloat(border_section, "X_MIN", 0));
  X_Max->Set_Value(GetVarFloat(border_section, "X_MAX", 0));
  Y_Min->Set_Value(GetVarFloat(border_section, "Y_MIN", 0));
  Y_Max->Set_Value(GetVarFloat(border_section, "Y_MAX", 0));
  Horz_Margin->Set_Value(GetVarFloat(border_section, "HORZ_MARGIN", 0));
  Vert_Margin->Set_Value(GetVarFloat(border_section, "VERT_MARGIN", 0));
  Manual_Intervals->setChecked(GetVarBool(border_section, "MANUAL_INTERVALS", false));
  X_Minor->Set_Value(GetVarFloat(border_section, "X_MINOR", 0));
  X_Major->Set_Value(GetVarFloat(border_section, "X_MAJOR", 0));
  Y_Minor->Set_Value(GetVarFloat(border_section, "Y_MINOR", 0));
  Y_Major->Set_Value(GetVarFloat(border_section, "Y_MAJOR", 0));
  West_Title_Cb->setChecked(GetVarBool(border_section, "PLOT_WESTERN_TITLE", false));
  East_Title_Cb->setChecked(GetVarBool(border_section, "PLOT_EASTERN_TITLE", false));
  South_Title_Cb->setChecked(GetVarBool(border_section, "PLOT_SOUTHERN_TITLE", false));
  North_Title_Cb->setChecked(GetVarBool(border_section, "PLOT_NORTHERN_TITLE", false));
  West_Title->setText(QString::fromStdString(GetVarString(border_section, "WESTERN_TITLE", "")));
  East_Title->setText(QString::fromStdString(GetVarString(border_section, "EASTERN_TITLE", "")));
  South_Title->setText(QString::fromStdString(GetVarString(border_section, "SOUTHERN_TITLE", "")));
  North_Title->setText(QString::fromStdString(GetVarString(border_section, "NORTHERN_TITLE", "")));
  Title_Size->Set_Value(GetVarFloat(border_section, "TITLE_SIZE", 0));
  Title_Color->Set_Color(GetVarInt(border_section, "TITLE_COLOR", 0));
  West_Labels->setChecked(GetVarBool(border_section, "PLOT_WESTERN_LABELS", false));
  East_Labels->setChecked(GetVarBool(border_section, "PLOT_EASTERN_LABELS", false));
  South_Labels->setChecked(GetVarBool(border_section, "PLOT_SOUTHERN_LABELS", false));
  North_Labels->setChecked(GetVarBool(border_section, "PLOT_NORTHERN_LABELS", false));
  Tick_Label_Size->Set_Value(GetVarFloat(border_section, "TICK_LABEL_SIZE", 0));
  Label_Color->Set_Color(GetVarInt(border_section, "LABEL_COLOR", 0));
  // The setting has the opposite sense to the check box: AUTOMATIC_DECIMALS true leaves the box
  // clear. With the fallback false the box comes up checked and the decimals panel is shown.
  // accept turns the value round again.
  Manual_Decimals->setChecked(!GetVarBool(border_section, "AUTOMATIC_DECIMALS", false));
  Decimal_Places->setValue(GetVarInt(border_section, "DECIMAL_PLACES", 0));
  West_Axis->setChecked(GetVarBool(border_section, "PLOT_WEST_AXIS", false));
  East_Axis->setChecked(GetVarBool(border_section, "PLOT_EAST_AXIS", false));
  South_Axis->setChecked(GetVarBool(border_section, "PLOT_SOUTH_AXIS", false));
  North_Axis->setChecked(GetVarBool(border_section, "PLOT_NORTH_AXIS", false));
  // Line types are kept in fields of the form, not in a control. The preview draws with these
  // fields and accept stores them.
  axis_ltype = GetVarLineType(border_section, "BORDER_LTYPE");
  const int style = GetVarInt(border_section, "TICK_STYLE", 0);
  // The codes are 0 none, 1 inside, 2 outside and 3 both. Tick_Style, accept and this choice must
  // agree on them, and draw_cartoon casts the same number to the canvas enumeration, so a new
  // order would have to be made in all these places.
  Check_Only({Tick_None, Tick_Inside, Tick_Outside, Tick_Both}, style == 0   ? Tick_None
                                                                : style == 1 ? Tick_Inside
                                                                : style == 2 ? Tick_Outside
                                                                : style == 3 ? Tick_Both
                                                                             : nullptr);
  Tick_Size->Set_Value(GetVarFloat(border_section, "TICK_SIZE", 0));
  Horizontal_Dividers->setChecked(GetVarBool(border_section, "HORIZONTAL_DIVIDERS", false));
  Vertical_Dividers->setChecked(GetVarBool(border_section, "VERTICAL_DIVIDERS", false));
  horizontal_major_ltype = GetVarLineType(border_section, "HORIZONTAL_MAJOR_LTYPE");
  horizontal_minor_ltype = GetVarLineType(border_section, "HORIZONTAL_MINOR_LTYPE");
  vertical_major_ltype = GetVarLineType(border_section, "VERTICAL_MAJOR_LTYPE");
  vertical_minor_ltype = GetVarLineType(border_section, "VERTICAL_MINOR_LTYPE");
  Perimeter->setChecked(GetVarBool(border_section, "PLOT_PERIMETER", false));
  perimeter_ltype = GetVarLineType(border_section, "PERIMETER_LTYPE");

  // Every switch of the preview redraws it.
  for (QCheckBox* box : {West_Axis, East_Axis, South_Axis, North_Axis, West_Labels, East_Labels, South_Labels,
                         North_Labels, West_Title_Cb, East_Title_Cb, South_Title_Cb, North_Title_Cb,
                         Horizontal_Dividers, Vertical_Dividers, Perimeter, Manual_Intervals, Manual_Decimals})
    connect(box, &QCheckBox::clicked, this, &TMapBorderForm::draw_cartoon);
  // clicked comes from the user and not from setChecked, so only real choices redraw. The
  // dimension buttons don't change the picture, but they are connected as well because
  // draw_cartoon turns the page that belongs to them.
  for (QRadioButton* button : {Tick_None, Tick_Inside, Tick_Outside, Tick_Both, Output_Dimensions,
                               Automatic_Dimensions, Manual_Dimensions})
    connect(button, &QRadioButton::clicked, this, &TMapBorderForm::draw_cartoon);
  // The callbacks hold a bare pointer to the form. That is enough because the samples are children
  // of the form's widgets and are destroyed along with it.
  for (TLineSample* sample : {Axis_Sample, Horizontal_Major_Sample, Horizontal_Minor_Sample, Vertical_Major_Sample,
                              Vertical_Minor_Sample, Perimeter_Sample})
    sample->OnChanged = [this] { draw_cartoon(); };
  Title_Color->OnChange = [this] { draw_cartoon(); };
  Label_Color->OnChange = [this] { draw_cartoon(); };

  Apply_Form_Style(this);
  // Beyond the picture, this first call picks the dimension page and hides the interval and
  // decimals panels if their boxes are clear, so the form is right before it is shown.
  draw_cartoon();
}

// Gives the tick code of the checked button. None isn't tested: it shares the result 0 with the
// case that no button is checked.
int TMapBorderForm::Tick_Style() const {
  if (Tick_Outside->isChecked()) return 2;
  if (Tick_Inside->isChecked()) return 1;
  if (Tick_Both->isChecked()) return 3;
  return 0;
}

// The picture itself keeps its size, since the label is fixed. The call repeats the whole drawing,
// including the places of the check boxes and the visibility of the panels.
void TMapBorderForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  draw_cartoon();
}

// Centres a check box on a point given in drawing coordinates. It needs the mapping set by
// C.Initialize, so it may be called only after that step of draw_cartoon. With a box of 12 by 17
// pixels the top left corner lies 6 pixels left of the point and 8 above it, as the division drops
// the half. raise puts it over boxes placed earlier.
void TMapBorderForm::place_box(QCheckBox* box, double x, double y) {
  box->move(C.x_local(x) - box->width() / 2, C.y_local(y) - box->height() / 2);
  box->raise();
}

// Rebuilds the entire preview from the current controls; nothing is kept from the previous
// picture. The map area runs from 100 to 400 in x and from 200 to 500 in y, with south at 200 and
// north at 500. The other coordinates are offsets from these four edges, so moving an edge means
// changing the dividers, axes, titles, boxes and perimeter together.
void TMapBorderForm::draw_cartoon() {
  // With no button checked the last branch passes the current index back, so the page doesn't
  // change.
  Dimension_Pages->setCurrentIndex(Output_Dimensions->isChecked()   ? 0
                                   : Automatic_Dimensions->isChecked() ? 1
                                   : Manual_Dimensions->isChecked()    ? 2
                                                                       : Dimension_Pages->currentIndex());
  const int style = Tick_Style();
  const auto ticks = static_cast<TOvCanvasTools::ticks>(style);
  // True for the codes 2 and 3. Ticks that point outwards need room, so labels, titles and
  // perimeter all move further out below.
  const bool outside = style == 2 || style == 3;
  Intervals_Panel->setVisible(Manual_Intervals->isChecked());
  Decimals_Panel->setVisible(Manual_Decimals->isChecked());

  // Painting goes to a fresh pixmap instead of the label, so this function can run from any click
  // or callback and not just inside a paint event.
  QPixmap picture(Image->size());
  picture.fill(Qt::white);
  QPainter painter(&picture);
  QFont font = painter.font();
  font.setPointSize(12);
  painter.setFont(font);
  // C borrows the painter, which is local to this call. The pointer has to be cleared before the
  // function returns, or C would keep the address of a destroyed object.
  C.Canvas = &painter;
  C.Initialize(picture.width(), picture.height(), 25, 475, 125, 525);
  C.Clear(clWhite, clWhite);
  // Redraw must not raise OnChanged: that callback leads back to draw_cartoon and the two would
  // call each other without end.
  for (TLineSample* sample : {Axis_Sample, Horizontal_Major_Sample, Horizontal_Minor_Sample, Vertical_Major_Sample,
                              Vertical_Minor_Sample, Perimeter_Sample})
    sample->Redraw();

  // Switched-off dividers are still drawn, in the disabled line type, so the user can see what the
  // check box would turn on.
  const bool horizontal = Horizontal_Dividers->isChecked(), vertical = Vertical_Dividers->isChecked();
  for (int y = 210; y <= 490; y += 10)
    C.Line(horizontal ? horizontal_minor_ltype : C.disabled_ltype, 100, y, 400, y);
  // Major lines lie 60 apart, counted from the edge at 200: 260, 320, 380 and 440. The minor loop
  // above, in steps of 10, passes the same positions, so the major lines come second to lie on
  // top. Neither draws at 200 or 500, where the axes go.
  for (int y : {260, 320, 380, 440}) C.Line(horizontal ? horizontal_major_ltype : C.disabled_ltype, 100, y, 400, y);
  // The same pattern across: minor lines from 110 to 390, then major lines at 100 plus multiples
  // of 60, up to 340.
  for (int x = 110; x <= 390; x += 10) C.Line(vertical ? vertical_minor_ltype : C.disabled_ltype, x, 200, x, 500);
  for (int x : {160, 220, 280, 340}) C.Line(vertical ? vertical_major_ltype : C.disabled_ltype, x, 200, x, 500);

  const TColor label_color = Label_Color->Color();
  // West and east stand at x 100 and 400 and run over y 200 to 500; south and north below lie at y
  // 200 and 500 and run over x 100 to 400. They follow the dividers so that the axes cover the
  // divider ends. The state of each check box is passed on, so the call is made for an axis that
  // is switched off as well.
  C.West_Axis(West_Axis->isChecked(), axis_ltype, 5, 10, 100, 200, 500, 6, 60, ticks, West_Labels->isChecked(),
              label_color);
  C.East_Axis(East_Axis->isChecked(), axis_ltype, 5, 10, 400, 200, 500, 6, 60, ticks, East_Labels->isChecked(),
              label_color);
  C.South_Axis(South_Axis->isChecked(), axis_ltype, 5, 10, 200, 100, 400, 6, 60, ticks, South_Labels->isChecked(),
               label_color);
  C.North_Axis(North_Axis->isChecked(), axis_ltype, 5, 10, 500, 100, 400, 6, 60, ticks, North_Labels->isChecked(),
               label_color);
  // The boxes sit at the middle of their axes: 350 is halfway between 200 and 500, and 250 halfway
  // between 100 and 400.
  place_box(West_Axis, 100, 350);
  place_box(East_Axis, 400, 350);
  place_box(South_Axis, 250, 200);
  place_box(North_Axis, 250, 500);

  // The titles beyond the axes, centred along them.
  const double gap = outside ? 35 : 30;
  // Measures with the same font that was set on the painter; with another one the titles would be
  // off centre.
  const QFontMetrics metrics(font);
  const TColor title_color = Title_Color->Color();
  // A title that is off is drawn in silver rather than left out, which keeps its check box next to
  // something visible.
  auto title = [&](QCheckBox* box, const char* text, double x, double y, double angle) {
    C.Text(box->isChecked() ? title_color : border_silver, x, y, angle, text);
  };
  // Text starts at its given point, so half its width is taken off the middle to centre it. A
  // southern title 120 wide would start at 250 - 60 = 190.
  const double half_west = metrics.horizontalAdvance(QStringLiteral("Western Axis Title")) / 2.0;
  const double half_east = metrics.horizontalAdvance(QStringLiteral("Eastern Axis Title")) / 2.0;
  const double half_south = metrics.horizontalAdvance(QStringLiteral("Southern Axis Title")) / 2.0;
  const double half_north = metrics.horizontalAdvance(QStringLiteral("Northern Axis Title")) / 2.0;
  // The western and eastern titles are turned opposite ways, so one starts below the middle and
  // the other above it, hence the minus here and the plus in the next line. With a gap of 30 this
  // title stands at x 100 - 30 - 12 = 58, and with outside ticks, where the gap is 35, at 53.
  title(West_Title_Cb, "Western Axis Title", 100 - gap - 12, 350 - half_west, -90);
  title(East_Title_Cb, "Eastern Axis Title", 400 + gap + 12, 350 + half_east, 90);
  title(South_Title_Cb, "Southern Axis Title", 250 - half_south, 200 - gap, 0);
  title(North_Title_Cb, "Northern Axis Title", 250 - half_north, 500 + gap + 14, 0);

  // Lies on the lower edge of the perimeter rectangle drawn at the end, so its y has to follow
  // that edge: 150, or 140 with outside ticks.
  place_box(Perimeter, 60, outside ? 140 : 150);
  // Placed on a major line of its own kind: y 320 for the horizontal dividers and x 220 for the
  // vertical ones.
  place_box(Horizontal_Dividers, 190, 320);
  place_box(Vertical_Dividers, 220, 350);
  const double label_gap = outside ? 30 : 20;
  // The label boxes stand near the low end of each axis, beside the tick labels: x 80 here, or 70
  // when the ticks point outwards.
  place_box(West_Labels, 100 - label_gap, 215);
  place_box(East_Labels, 400 + label_gap, 215);
  place_box(South_Labels, 115, 200 - label_gap);
  place_box(North_Labels, 115, 500 + label_gap);
  // The title boxes use the same gap as the titles and so move with them: x 64 for a gap of 30 and
  // 59 for 35. They stand towards the low end of the axis, away from the centred text.
  place_box(West_Title_Cb, 100 - gap - 6, 230 - 0);
  place_box(East_Title_Cb, 400 + gap + 6, 230);
  place_box(South_Title_Cb, 140, 200 - gap - 6);
  place_box(North_Title_Cb, 140, 500 + gap + 6);

  // Outside ticks push the rectangle out by 10 on all four sides, from 45..455 by 150..550 to
  // 35..465 by 140..560. The check boxes are widgets and stay above it although it is drawn last.
  if (outside)
    C.Rectangle(Perimeter->isChecked() ? perimeter_ltype : C.disabled_ltype, 35, 140, 465, 560);
  else
    C.Rectangle(Perimeter->isChecked() ? perimeter_ltype : C.disabled_ltype, 45, 150, 455, 550);
  // C lets go of the painter first, then the painter is ended, and only then is the pixmap handed
  // to the label. A pixmap shouldn't be passed on while a painter is still active on it.
  C.Canvas = nullptr;
  painter.end();
  Image->setPixmap(picture);
}

// Writes every setting of the form and then closes it. Fields on hidden pages or panels are stored
// too, so manual limits survive a change to automatic dimensions and are there again later. A new
// setting needs a line here, one in the constructor's load and one in save_ocl_commands.
void TMapBorderForm::accept() {
  // Back to the codes from 1 to 3 that the load expects; 3 is stored when neither of the first two
  // buttons is checked.
  SetVarInt(border_section, "DIMENSIONING", Output_Dimensions->isChecked() ? 1 : Automatic_Dimensions->isChecked() ? 2 : 3);
  SetVarVariant(border_section, "X_MIN", X_Min->Value());
  SetVarVariant(border_section, "X_MAX", X_Max->Value());
  SetVarVariant(border_section, "Y_MIN", Y_Min->Value());
  SetVarVariant(border_section, "Y_MAX", Y_Max->Value());
  SetVarVariant(border_section, "HORZ_MARGIN", Horz_Margin->Value());
  SetVarVariant(border_section, "VERT_MARGIN", Vert_Margin->Value());
  SetVarBool(border_section, "MANUAL_INTERVALS", Manual_Intervals->isChecked());
  SetVarVariant(border_section, "X_MINOR", X_Minor->Value());
  SetVarVariant(border_section, "X_MAJOR", X_Major->Value());
  SetVarVariant(border_section, "Y_MINOR", Y_Minor->Value());
  SetVarVariant(border_section, "Y_MAJOR", Y_Major->Value());
  SetVarBool(border_section, "PLOT_WESTERN_TITLE", West_Title_Cb->isChecked());
  SetVarString(border_section, "WESTERN_TITLE", West_Title->text().toStdString());
  SetVarBool(border_section, "PLOT_EASTERN_TITLE", East_Title_Cb->isChecked());
  SetVarString(border_section, "EASTERN_TITLE", East_Title->text().toStdString());
  SetVarBool(border_section, "PLOT_SOUTHERN_TITLE", South_Title_Cb->isChecked());
  SetVarString(border_section, "SOUTHERN_TITLE", South_Title->text().toStdString());
  SetVarBool(border_section, "PLOT_NORTHERN_TITLE", North_Title_Cb->isChecked());
  SetVarString(border_section, "NORTHERN_TITLE", North_Title->text().toStdString());
  SetVarVariant(border_section, "TITLE_SIZE", Title_Size->Value());
  SetVarInt(border_section, "TITLE_COLOR", Title_Color->Color());
  SetVarBool(border_section, "PLOT_WESTERN_LABELS", West_Labels->isChecked());
  SetVarBool(border_section, "PLOT_EASTERN_LABELS", East_Labels->isChecked());
  SetVarBool(border_section, "PLOT_SOUTHERN_LABELS", South_Labels->isChecked());
  SetVarBool(border_section, "PLOT_NORTHERN_LABELS", North_Labels->isChecked());
  SetVarVariant(border_section, "TICK_LABEL_SIZE", Tick_Label_Size->Value());
  SetVarInt(border_section, "LABEL_COLOR", Label_Color->Color());
  SetVarBool(border_section, "AUTOMATIC_DECIMALS", !Manual_Decimals->isChecked());
  SetVarInt(border_section, "DECIMAL_PLACES", Decimal_Places->value());
  SetVarBool(border_section, "PLOT_WEST_AXIS", West_Axis->isChecked());
  SetVarBool(border_section, "PLOT_EAST_AXIS", East_Axis->isChecked());
  SetVarBool(border_section, "PLOT_SOUTH_AXIS", South_Axis->isChecked());
  SetVarBool(border_section, "PLOT_NORTH_AXIS", North_Axis->isChecked());
  // Taken from the form's field, as are the other five line types below.
  SetVarLineType(border_section, "BORDER_LTYPE", axis_ltype);
  SetVarInt(border_section, "TICK_STYLE", Tick_None->isChecked()      ? 0
                                  : Tick_Inside->isChecked()  ? 1
                                  : Tick_Outside->isChecked() ? 2
                                                              : 3);
  SetVarVariant(border_section, "TICK_SIZE", Tick_Size->Value());
  SetVarBool(border_section, "HORIZONTAL_DIVIDERS", Horizontal_Dividers->isChecked());
  SetVarBool(border_section, "VERTICAL_DIVIDERS", Vertical_Dividers->isChecked());
  SetVarLineType(border_section, "HORIZONTAL_MAJOR_LTYPE", horizontal_major_ltype);
  SetVarLineType(border_section, "HORIZONTAL_MINOR_LTYPE", horizontal_minor_ltype);
  SetVarLineType(border_section, "VERTICAL_MAJOR_LTYPE", vertical_major_ltype);
  SetVarLineType(border_section, "VERTICAL_MINOR_LTYPE", vertical_minor_ltype);
  SetVarBool(border_section, "PLOT_PERIMETER", Perimeter->isChecked());
  SetVarLineType(border_section, "PERIMETER_LTYPE", perimeter_ltype);
  // Comes last, as it ends exec with Accepted, and callers of Show_Border_Options take that to
  // mean the settings are stored.
  QDialog::accept();
}

// The check boxes decide which lines are written, but the values come from the stored settings and
// not from the controls. The two agree on a freshly loaded form, which is how
// Border_Options_OCL_Commands calls it; edits that haven't been accepted would change the choice
// of lines without changing their values.
void TMapBorderForm::save_ocl_commands(std::vector<std::string>& list, bool include_all) {
  auto line = [&list](const char* key) { list.push_back(Stored_Define_Line(border_section, key)); };
  line("DIMENSIONING");
  // Values that have no effect under the current choice are left out unless everything is asked
  // for. With automatic dimensions, intervals and decimals the list grows by 36 lines; with
  // include_all it grows by all 45.
  if (include_all || Manual_Dimensions->isChecked())
    for (const char* key : {"X_MIN", "X_MAX", "Y_MIN", "Y_MAX"}) line(key);
  for (const char* key : {"HORZ_MARGIN", "VERT_MARGIN", "MANUAL_INTERVALS"}) line(key);
  if (include_all || Manual_Intervals->isChecked())
    for (const char* key : {"X_MINOR", "X_MAJOR", "Y_MINOR", "Y_MAJOR"}) line(key);
  for (const char* key :
       {"PLOT_WESTERN_TITLE", "WESTERN_TITLE", "PLOT_EASTERN_TITLE", "EASTERN_TITLE", "PLOT_SOUTHERN_TITLE",
        "SOUTHERN_TITLE", "PLOT_NORTHERN_TITLE", "NORTHERN_TITLE", "TITLE_SIZE", "TITLE_COLOR", "PLOT_WESTERN_LABELS",
        "PLOT_EASTERN_LABELS", "PLOT_SOUTHERN_LABELS", "PLOT_NORTHERN_LABELS", "TICK_LABEL_SIZE", "LABEL_COLOR",
        "AUTOMATIC_DECIMALS"})
    line(key);
  // AUTOMATIC_DECIMALS, written just before, tells whether this number counts.
  if (include_all || Manual_Decimals->isChecked()) line("DECIMAL_PLACES");
  for (const char* key : {"PLOT_WEST_AXIS", "PLOT_EAST_AXIS", "PLOT_SOUTH_AXIS", "PLOT_NORTH_AXIS", "BORDER_LTYPE",
                          "TICK_STYLE", "TICK_SIZE", "HORIZONTAL_DIVIDERS", "VERTICAL_DIVIDERS",
                          "HORIZONTAL_MAJOR_LTYPE", "HORIZONTAL_MINOR_LTYPE", "VERTICAL_MAJOR_LTYPE",
                          "VERTICAL_MINOR_LTYPE", "PLOT_PERIMETER", "PERIMETER_LTYPE"})
    line(key);
}

// Runs the dialog over the active window, or without an owner if there is none. The form lives on
// the stack, so its widgets are gone on return and the result is true only after Ok.
bool Show_Border_Options() {
  TMapBorderForm form(QApplication::activeWindow());
  return form.exec() == QDialog::Accepted;
}

// Builds the form just to load the settings and never shows it. Nothing is stored, because accept
// isn't called. It still creates widgets, so the application object must exist. The lines are
// appended to what the list already holds, and the result is true in every case.
bool Border_Options_OCL_Commands(std::vector<std::string>& list, bool include_all) {
  TMapBorderForm form(nullptr);
  form.save_ocl_commands(list, include_all);
  return true;
}

// Has to run before MAP_BORDER is requested from the registry. The factory ignores the details of
// the request and returns a new node each time, which the caller owns.
void Install_Map_Border_Dialog() {
  Register_Special_Options_Form("MAP_BORDER", [](const TSpecialFormRequest&) {
    return std::unique_ptr<ISpecialOptionsForm>(new TMapBorderNodeForm);
  });
}
