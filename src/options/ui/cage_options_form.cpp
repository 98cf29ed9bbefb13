/*
 * Builds the dialog for the CAGE section and keeps a pixel sketch of the cage in step with its
 * controls. The constructor creates the controls tab by tab, binds them to their keys, connects
 * the signals and ends with update_diagram, which sets what is enabled or visible and has
 * draw_preview repaint the sketch. Controls, keys, captions and sketch geometry are tied together
 * by array index alone, so their orders must agree. The grid line style and the font are held in
 * grid_ltype and font_string until they are stored.
 */
#include "options/ui/cage_options_form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "commands/option_node_dialogs.h"
#include "core/program_variables.h"
#include "core/text_conversions.h"
#include "graphics_tables/ui/color_button.h"
#include "options/ui/option_controls.h"
#include "options/ui/project_dimensions_form.h"
#include "plot2d/ui/plot_item_form.h"

namespace {

const char* const cage_section = "CAGE";
// The index of a side here is also its index in side_captions, Panels, Panel_Colors, Grids and the
// faces of draw_preview. A reordering in one place would store or draw one side's choice under
// another.
const char* const side_keys[] = {"WEST", "EAST", "SOUTH", "NORTH", "BASE", "TOP"};
const char* const side_captions[] = {"West", "East", "South", "North", "Base", "Top"};
// Three runs of four: uprights, base edges, top edges. draw_preview works out the sample texts and
// their placing from the index, so a new or moved entry changes more than the key it is stored
// under.
const char* const label_keys[] = {"SW_LABELS",        "NW_LABELS",         "NE_LABELS",        "SE_LABELS",
                                  "BASE_WEST_LABELS", "BASE_NORTH_LABELS", "BASE_EAST_LABELS", "BASE_SOUTH_LABELS",
                                  "TOP_WEST_LABELS",  "TOP_NORTH_LABELS",  "TOP_EAST_LABELS",  "TOP_SOUTH_LABELS"};
const char* const label_captions[] = {"Southwest",    "Northwest",    "Northeast",   "Southeast",
                                      "Base / West",  "Base / North", "Base / East", "Base / South",
                                      "Top / West",   "Top / North",  "Top / East",  "Top / South"};
// Minimum before maximum for each axis, matching the index axis * 2 + end by which the constructor
// fills Extents.
const char* const extent_keys[] = {"X_MIN", "X_MAX", "Y_MIN", "Y_MAX", "Z_MIN", "Z_MAX"};

// The sketch's box in pixels: base corners SW, SE, NE, NW, then the top
// corners 150 pixels higher.
const QPointF base_sw(43, 274), base_se(193, 274), base_ne(293, 174), base_nw(143, 174);
const QPointF top_sw(43, 124), top_se(193, 124), top_ne(293, 24), top_nw(143, 24);

// Takes red from the lowest byte and blue from the third, the reverse of the usual RGB hex
// notation: 0xFF8000 gives red 0, green 128, blue 255.
QColor cage_qt_color(TColor color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

// The ends, the middle and the quarter points of an edge.
std::array<QPointF, 5> quarter_points(QPointF from, QPointF to) {
  // Halving twice gives the quarters: from (43, 274) to (43, 124) the middle is y 199 and the
  // quarters are y 236.5 and 161.5. The points run from the first argument to the second, which
  // the labels and the grid lines both rely on.
  const QPointF middle = (from + to) / 2;
  return {from, (from + middle) / 2, middle, (middle + to) / 2, to};
}

// Fills one grid row with a caption and two buttons. The On button is the return value and the Off
// button comes back through the reference; neither does anything until the constructor connects
// it.
QPushButton* on_off_row(QWidget* page, QGridLayout* grid, int row, const QString& caption, QPushButton*& off) {
  grid->addWidget(new QLabel(caption, page), row, 0);
  auto* on = new QPushButton(QStringLiteral("On"), page);
  off = new QPushButton(QStringLiteral("Off"), page);
  grid->addWidget(on, row, 1);
  grid->addWidget(off, row, 2);
  return on;
}

}  // namespace

TCageOptionsForm::TCageOptionsForm(QWidget* owner)
    : TOptionDialog(owner, QStringLiteral("Cage Options"), QStringLiteral("CageOptionsForm"), 0) {
  auto* layout = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  Pages = new QTabWidget(this);
  body->addWidget(Pages);
  Image = new QLabel(this);
  // The sketch is drawn in fixed pixel coordinates reaching x 293 and y 274, so the label must
  // stay at least this large. A fixed size also lets draw_preview use Image->size() before the
  // dialog has been shown.
  Image->setFixedSize(310, 290);
  body->addWidget(Image);
  layout->addLayout(body);

  // Dimensions.
  auto* dimensions = new QWidget(Pages);
  auto* dim_layout = new QGridLayout(dimensions);
  Output_Dimensions = new QRadioButton(QStringLiteral("Output Dimensions"), dimensions);
  Output_Dimensions->setToolTip(QStringLiteral("Based on project dimensions."));
  Automatic_Dimensions = new QRadioButton(QStringLiteral("Automatic"), dimensions);
  Automatic_Dimensions->setToolTip(QStringLiteral("Based on map extents."));
  Manual_Dimensions = new QRadioButton(QStringLiteral("Manual"), dimensions);
  Adjust_Dimensions = new QPushButton(QStringLiteral("Adjust/Examine Output Dimensions"), dimensions);
  dim_layout->addWidget(Output_Dimensions, 0, 0);
  dim_layout->addWidget(Adjust_Dimensions, 0, 1);
  dim_layout->addWidget(Automatic_Dimensions, 1, 0);
  dim_layout->addWidget(Manual_Dimensions, 2, 0);
  // The extent fields sit in a widget of their own so that update_diagram can enable or disable
  // all six with one call.
  Manual_Panel = new QWidget(dimensions);
  auto* manual = new QGridLayout(Manual_Panel);
  manual->addWidget(new QLabel(QStringLiteral("Minimum"), Manual_Panel), 0, 1);
  manual->addWidget(new QLabel(QStringLiteral("Maximum"), Manual_Panel), 0, 2);
  // Row is the axis, column the end: Y maximum is axis 1, end 1, hence Extents[3] in grid row 2,
  // column 2, and it is stored as Y_MAX.
  for (int axis = 0; axis < 3; ++axis) {
    manual->addWidget(new QLabel(QString(QChar("XYZ"[axis])), Manual_Panel), axis + 1, 0);
    for (int end = 0; end < 2; ++end) {
      Extents[axis * 2 + end] = new QLineEdit(Manual_Panel);
      manual->addWidget(Extents[axis * 2 + end], axis + 1, end + 1);
    }
  }
  dim_layout->addWidget(Manual_Panel, 3, 0, 1, 2);
  // Each pair of radio buttons gets its own group box as parent. Qt makes radio buttons with the
  // same parent exclude each other, so without the box a click on an interval button would also
  // clear the choice of dimension method.
  auto interval_group = [dimensions](const QString& caption, QRadioButton*& automatic, QRadioButton*& manual_button,
                                     TOptionRealEdit*& edit) {
    auto* group = new QGroupBox(caption, dimensions);
    auto* row = new QHBoxLayout(group);
    automatic = new QRadioButton(QStringLiteral("Automatic"), group);
    manual_button = new QRadioButton(QStringLiteral("Manual"), group);
    edit = new TOptionRealEdit(6, true, group);
    row->addWidget(automatic);
    row->addWidget(manual_button);
    row->addWidget(edit);
    return group;
  };
  dim_layout->addWidget(interval_group(QStringLiteral("Horizontal (XY) Intervals"), Automatic_XY_Interval,
                                       Manual_XY_Interval, XY_Interval),
                        4, 0, 1, 2);
  dim_layout->addWidget(interval_group(QStringLiteral("Vertical (Z) Invervals"), Automatic_Z_Interval,
                                       Manual_Z_Interval, Z_Interval),
                        5, 0, 1, 2);
  Pages->addTab(dimensions, QStringLiteral("Dimensions"));

  // Panels and grids.
  auto* panels = new QWidget(Pages);
  auto* panel_layout = new QGridLayout(panels);
  auto* grids = new QWidget(Pages);
  auto* grid_layout = new QGridLayout(grids);
  for (int side = 0; side < 6; ++side) {
    Panels[side] = new QCheckBox(QString::fromLatin1(side_captions[side]), panels);
    Panel_Colors[side] = new TovColorButton(panels);
    panel_layout->addWidget(Panels[side], side, 0);
    panel_layout->addWidget(Panel_Colors[side], side, 1);
    Grids[side] = new QCheckBox(QString::fromLatin1(side_captions[side]), grids);
    grid_layout->addWidget(Grids[side], side, 0);
  }
  Panels_On = on_off_row(panels, panel_layout, 6, QStringLiteral("All Panels:"), Panels_Off);
  grid_layout->addWidget(new QLabel(QStringLiteral("Line Style/Color:"), grids), 6, 0);
  Grid_Line = new TLineSample(grid_ltype, grids);
  Grid_Line->setToolTip(QStringLiteral("Grid Line Style / Color"));
  // The line sample is neither a check box nor a radio button, so the connections made at the end
  // of the constructor don't reach it; this callback is how a new grid colour gets into the
  // sketch.
  Grid_Line->OnChanged = [this] { update_diagram(); };
  grid_layout->addWidget(Grid_Line, 6, 1, 1, 2);
  Grids_On = on_off_row(grids, grid_layout, 7, QStringLiteral("All Grids:"), Grids_Off);
  Pages->addTab(panels, QStringLiteral("Panels"));
  Pages->addTab(grids, QStringLiteral("Grids"));

  // Axis labels.
  auto* labels = new QWidget(Pages);
  auto* label_layout = new QGridLayout(labels);
  // Fills column by column, four labels each: i = 6, "Base / East", lands in row 2, column 1. The
  // three columns are thus the uprights, the base and the top.
  for (int i = 0; i < 12; ++i) {
    Labels[i] = new QCheckBox(QString::fromLatin1(label_captions[i]), labels);
    label_layout->addWidget(Labels[i], i % 4, i / 4);
  }
  Labels_On = on_off_row(labels, label_layout, 4, QStringLiteral("All Labels:"), Labels_Off);
  Font_Button = new QPushButton(QStringLiteral("Font"), labels);
  label_layout->addWidget(Font_Button, 5, 0);
  label_layout->addWidget(new QLabel(QStringLiteral("Offset:"), labels), 6, 0);
  Label_Offset = new TOptionRealEdit(6, false, labels);
  label_layout->addWidget(Label_Offset, 6, 1);
  Leader_Lines = new QCheckBox(QStringLiteral("Leader Lines"), labels);
  label_layout->addWidget(Leader_Lines, 6, 2);
  auto decimals_group = [labels](const QString& caption, QRadioButton*& automatic, QRadioButton*& manual_button,
                                 QSpinBox*& spin) {
    auto* group = new QGroupBox(caption, labels);
    auto* row = new QHBoxLayout(group);
    automatic = new QRadioButton(QStringLiteral("Automatic"), group);
    manual_button = new QRadioButton(QStringLiteral("Manual"), group);
    spin = Make_Spin_Edit(group, 0, 12);
    row->addWidget(automatic);
    row->addWidget(manual_button);
    row->addWidget(spin);
    return group;
  };
  label_layout->addWidget(
      decimals_group(QStringLiteral("Horizontal (XY) Decimals"), Automatic_XY_Decimals, Manual_XY_Decimals, XY_Decimals),
      7, 0, 1, 3);
  label_layout->addWidget(
      decimals_group(QStringLiteral("Vertical (Z) Decimals"), Automatic_Z_Decimals, Manual_Z_Decimals, Z_Decimals), 8,
      0, 1, 3);
  Pages->addTab(labels, QStringLiteral("Axis Labels"));
  Pages->setCurrentIndex(0);
  Finish_Layout();

  // Settings.
  for (int side = 0; side < 6; ++side) {
    // Three keys are derived from each side name, for example WEST_PANEL, WEST_PANEL_COLOR and
    // WEST_GRID. save_ocl_commands builds the same names and has to follow a change here.
    const std::string key = side_keys[side];
    Bindings.Check(Panels[side], cage_section, key + "_PANEL");
    Bindings.Color(Panel_Colors[side], cage_section, key + "_PANEL_COLOR");
    Bindings.Check(Grids[side], cage_section, key + "_GRID");
  }
  Bind_Line_Type(Bindings, grid_ltype, cage_section, "GRID_LTYPE");
  for (int i = 0; i < 12; ++i) Bindings.Check(Labels[i], cage_section, label_keys[i]);
  // The font has no control that holds its value, so the binding moves it between the FONT key and
  // font_string. The Font button works on that member, and the key is written only when the
  // binding stores.
  Bindings.Custom([this] { font_string = GetVarString(cage_section, "FONT", ""); },
                  [this] { SetVarString(cage_section, "FONT", font_string); });
  Bindings.Real(Label_Offset, cage_section, "LABEL_OFFSET");
  Bindings.Check(Leader_Lines, cage_section, "PLOT_LEADERS");
  // The first button of a pair is the one the key is worded for: Manual for the two intervals,
  // Automatic for the two decimals below. Swapping the arguments would turn the stored meaning
  // around.
  Bindings.Radio_Pair(Manual_XY_Interval, Automatic_XY_Interval, cage_section, "MANUAL_XY_INTERVAL");
  Bindings.Real(XY_Interval, cage_section, "XY_INTERVAL");
  Bindings.Radio_Pair(Manual_Z_Interval, Automatic_Z_Interval, cage_section, "MANUAL_Z_INTERVAL");
  Bindings.Real(Z_Interval, cage_section, "Z_INTERVAL");
  Bindings.Radio_Pair(Automatic_XY_Decimals, Manual_XY_Decimals, cage_section, "AUTOMATIC_HORIZONTAL_DECIMALS");
  Bindings.Spin(XY_Decimals, cage_section, "HORIZONTAL_DECIMALS");
  Bindings.Radio_Pair(Automatic_Z_Decimals, Manual_Z_Decimals, cage_section, "AUTOMATIC_VERTICAL_DECIMALS");
  Bindings.Spin(Z_Decimals, cage_section, "VERTICAL_DECIMALS");
  // The numbers are the stored codes of DIMENSION_METHOD, so they must stay with their buttons
  // even if the buttons are rearranged on the page.
  Bindings.Choice({{Output_Dimensions, 0}, {Automatic_Dimensions, 1}, {Manual_Dimensions, 2}}, cage_section,
                  "DIMENSION_METHOD");
  for (int i = 0; i < 6; ++i) {
    const std::string key = extent_keys[i];
    // The pointer and the key are copied into both functions, because the loop's own variables are
    // gone by the time the binding stores.
    QLineEdit* edit = Extents[i];
    // Extents are typed in the user's number format; a text that is no
    // number is kept as the failure value, as the cage then ignores it.
    Bindings.Custom(
        [edit, key] { edit->setText(QString::fromStdString(Real_To_Text(6, GetVarFloat(cage_section, key, 0)))); },
        [edit, key] {
          double value = 0;
          if (!Try_Text_To_Real(edit->text().toStdString(), value)) value = Failed_Conversion_Value;
          SetVarFloat(cage_section, key, value);
        });
  }

  // setChecked does not emit clicked, so the boxes changed here would leave the sketch and the
  // colour buttons as they were; one update after the loop covers them all. The parameter is
  // generic because the arrays hold 6 or 12 boxes. The click handlers below copy this function, as
  // a reference to it would dangle once the constructor returns.
  auto set_all = [this](auto& boxes, bool on) {
    for (QCheckBox* box : boxes) box->setChecked(on);
    update_diagram();
  };
  connect(Panels_On, &QPushButton::clicked, this, [this, set_all] { set_all(Panels, true); });
  connect(Panels_Off, &QPushButton::clicked, this, [this, set_all] { set_all(Panels, false); });
  connect(Grids_On, &QPushButton::clicked, this, [this, set_all] { set_all(Grids, true); });
  connect(Grids_Off, &QPushButton::clicked, this, [this, set_all] { set_all(Grids, false); });
  connect(Labels_On, &QPushButton::clicked, this, [this, set_all] { set_all(Labels, true); });
  connect(Labels_Off, &QPushButton::clicked, this, [this, set_all] { set_all(Labels, false); });
  // The 3D font editor is a hook that may be unset; then the user gets a message and font_string
  // stays as it is. The sketch shows no font, so no redraw follows.
  connect(Font_Button, &QPushButton::clicked, this, [this] {
    const auto& edit = Option_Node_Dialogs().Edit_Font_3D;
    if (!edit) return Report_Dialog_Not_Available("The 3D font dialog");
    edit(font_string);
  });
  connect(Adjust_Dimensions, &QPushButton::clicked, this, [] { Show_Output_Dimensions_Dialog(); });
  // findChildren searches all levels below the form, so boxes inside tabs and groups are included,
  // but only those that exist by now: a control created after this point would not refresh the
  // sketch. clicked answers to the user alone, not to setChecked.
  for (QCheckBox* box : findChildren<QCheckBox*>()) connect(box, &QCheckBox::clicked, this, &TCageOptionsForm::update_diagram);
  for (QRadioButton* button : findChildren<QRadioButton*>())
    connect(button, &QRadioButton::clicked, this, &TCageOptionsForm::update_diagram);
  // Needed because the values set by code so far have triggered no update; it gives the controls
  // their first enabled state and draws the first sketch.
  update_diagram();
}

// Derives every state from the buttons as they are now, so it can be called at any time and in any
// number. A switched-off panel hides its colour button, while the numeric fields are only greyed
// and keep their values.
void TCageOptionsForm::update_diagram() {
  for (int side = 0; side < 6; ++side) Panel_Colors[side]->setVisible(Panels[side]->isChecked());
  XY_Interval->setEnabled(Manual_XY_Interval->isChecked());
  Z_Interval->setEnabled(Manual_Z_Interval->isChecked());
  XY_Decimals->setEnabled(Manual_XY_Decimals->isChecked());
  Z_Decimals->setEnabled(Manual_Z_Decimals->isChecked());
  Adjust_Dimensions->setEnabled(Output_Dimensions->isChecked());
  Manual_Panel->setEnabled(Manual_Dimensions->isChecked());
  Grid_Line->Redraw();
  draw_preview();
}

void TCageOptionsForm::draw_preview() {
  // A new QImage holds undefined pixels, so it is filled before anything is drawn. Starting afresh
  // each time also removes panels and labels that have since been switched off.
  Preview = QImage(Image->size(), QImage::Format_RGB32);
  Preview.fill(Qt::white);
  QPainter painter(&Preview);
  painter.setRenderHint(QPainter::Antialiasing, false);
  // North arrow.
  painter.setPen(QPen(Qt::black, 1));
  painter.drawLine(QPointF(15, 63), QPointF(63, 20));
  painter.drawLine(QPointF(63, 20), QPointF(53, 23));
  painter.drawLine(QPointF(63, 20), QPointF(60, 30));
  QFont font = painter.font();
  font.setPointSize(10);
  painter.setFont(font);
  // drawText takes the baseline, not the top of the text. Adding the ascent puts the top near y
  // 10, and it is measured after the font is set because it depends on the size.
  painter.drawText(QPointF(65, 10 + painter.fontMetrics().ascent()), QStringLiteral("North"));

  // The twelve edges.
  painter.setPen(QColor(192, 192, 192));
  const QPointF base[] = {base_sw, base_se, base_ne, base_nw};
  const QPointF top[] = {top_sw, top_se, top_ne, top_nw};
  // Each pass draws one base edge, one top edge and one upright. The modulo closes the loops: for
  // i = 3 the edge runs from NW back to SW.
  for (int i = 0; i < 4; ++i) {
    painter.drawLine(base[i], base[(i + 1) % 4]);
    painter.drawLine(top[i], top[(i + 1) % 4]);
    painter.drawLine(base[i], top[i]);
  }

  // Labels at the five points of their edge.
  font.setPointSize(6);
  painter.setFont(font);
  painter.setPen(Qt::black);
  const bool leaders = Leader_Lines->isChecked();
  // The leader covers half the offset and the text starts at its full length: with (-30, 3) the
  // line ends 15 pixels to the left and 1.5 down. Each text list needs five entries, one per
  // quarter point.
  auto label_edge = [&](QPointF from, QPointF to, const QStringList& texts, QPointF offset) {
    const std::array<QPointF, 5> points = quarter_points(from, to);
    for (int i = 0; i < 5; ++i) {
      if (leaders) painter.drawLine(points[i], points[i] + offset * 0.5);
      painter.drawText(points[i] + offset, texts[i]);
    }
  };
  const QStringList z_texts = {QStringLiteral("1,000"), QStringLiteral("1,100"), QStringLiteral("1,200"),
                               QStringLiteral("1,300"), QStringLiteral("1,400")};
  const QStringList y_texts = {QStringLiteral("1,100,000"), QStringLiteral("1,200,000"), QStringLiteral("1,300,000"),
                               QStringLiteral("1,400,000"), QStringLiteral("1,500,000")};
  const QStringList x_texts = {QStringLiteral("2,300,000"), QStringLiteral("2,400,000"), QStringLiteral("2,500,000"),
                               QStringLiteral("2,600,000"), QStringLiteral("2,700,000")};
  // Offsets in pixels to the left end of the text's baseline, which is why text on the left needs
  // a shift of 30 but text on the right only 6.
  const QPointF left(-30, 3), right(6, 3), below(-14, 10), above(-14, -4);
  // In the order of Labels. Each edge starts at its lower, southern or western end, so that the
  // rising sample values increase upwards, northwards or eastwards.
  const std::array<std::array<QPointF, 2>, 12> edges = {{{base_sw, top_sw},
                                                         {base_nw, top_nw},
                                                         {base_ne, top_ne},
                                                         {base_se, top_se},
                                                         {base_sw, base_nw},
                                                         {base_nw, base_ne},
                                                         {base_se, base_ne},
                                                         {base_sw, base_se},
                                                         {top_sw, top_nw},
                                                         {top_nw, top_ne},
                                                         {top_se, top_ne},
                                                         {top_sw, top_se}}};
  for (int i = 0; i < 12; ++i) {
    if (!Labels[i]->isChecked()) continue;
    // For the level edges the remainder tells the direction: 0 and 2 are the west and east edges,
    // which run north and take Y values. i = 9, "Top / North", has remainder 1 and takes X values,
    // placed above its edge because it is not below 8.
    const bool vertical = i < 4, west_east = i % 4 == 0 || i % 4 == 2;
    const QStringList& texts = vertical ? z_texts : west_east ? y_texts : x_texts;
    const QPointF offset = vertical ? (i == 0 || i == 1 ? left : right) : (i < 8 ? below : above);
    label_edge(edges[i][0], edges[i][1], texts, offset);
  }

  // Panels: base, west, north, east, south, top.
  const std::array<QPolygonF, 6> faces = {
      QPolygonF({base_sw, base_nw, top_nw, top_sw}),   // west
      QPolygonF({base_se, base_ne, top_ne, top_se}),   // east
      QPolygonF({base_sw, base_se, top_se, top_sw}),   // south
      QPolygonF({base_nw, base_ne, top_ne, top_nw}),   // north
      QPolygonF({base_sw, base_se, base_ne, base_nw}), // base
      QPolygonF({top_sw, top_se, top_ne, top_nw}),     // top
  };
  painter.setPen(Qt::black);
  // Painted from back to front, since the fills are opaque: base, west and north lie behind, and
  // east, south and top cover them where they overlap. The labels are already drawn, so a panel
  // can hide them too.
  for (int side : {4, 0, 3, 1, 2, 5}) {
    if (!Panels[side]->isChecked()) continue;
    painter.setBrush(cage_qt_color(Panel_Colors[side]->Color()));
    painter.drawPolygon(faces[side]);
  }
  // Without this the grid outlines below would be filled with the last panel's colour and hide
  // what is under them.
  painter.setBrush(Qt::NoBrush);

  // Grids: each face's outline and its three interior quarter lines both ways.
  painter.setPen(cage_qt_color(grid_ltype.color));
  for (int side = 0; side < 6; ++side) {
    if (!Grids[side]->isChecked()) continue;
    const QPolygonF& face = faces[side];
    painter.drawPolygon(face);
    // Both edges of each pair run the same way, so points of equal index face each other. On the
    // west face a[2] is (93, 224) and b[2] is (93, 74), joined by an upright; with one edge
    // reversed the lines would cross.
    const std::array<QPointF, 5> a = quarter_points(face[0], face[1]), b = quarter_points(face[3], face[2]);
    const std::array<QPointF, 5> c = quarter_points(face[0], face[3]), d = quarter_points(face[1], face[2]);
    // Indexes 0 and 4 are the corners, whose lines the outline has already drawn.
    for (int i = 1; i < 4; ++i) {
      painter.drawLine(a[i], b[i]);
      painter.drawLine(c[i], d[i]);
    }
  }
  painter.end();
  Image->setPixmap(QPixmap::fromImage(Preview));
}

// Hands over key names and conditions, not values. The conditions come from this form's controls,
// so the form has to exist, with its settings loaded, even when it is only used to write commands.
void TCageOptionsForm::save_ocl_commands(std::vector<std::string>& list, bool include_all) {
  TDefineLines line(list, cage_section, include_all);
  for (int side = 0; side < 6; ++side) {
    const std::string key = side_keys[side];
    line(key + "_PANEL");
    // A side's grid goes with its panel.
    line(key + "_PANEL_COLOR", Panels[side]->isChecked());
    line(key + "_GRID", Panels[side]->isChecked());
  }
  line.Keys({"MANUAL_XY_INTERVAL", "XY_INTERVAL", "MANUAL_Z_INTERVAL", "Z_INTERVAL", "GRID_LTYPE"});
  for (const char* key : label_keys) line(key);
  line.Keys({"FONT", "LABEL_OFFSET", "PLOT_LEADERS", "AUTOMATIC_HORIZONTAL_DECIMALS", "HORIZONTAL_DECIMALS",
             "AUTOMATIC_VERTICAL_DECIMALS", "VERTICAL_DECIMALS", "DIMENSION_METHOD"});
  line.Keys({"X_MIN", "X_MAX", "Y_MIN", "Y_MAX", "XY_INTERVAL", "Z_MIN", "Z_MAX", "Z_INTERVAL"},
            Manual_Dimensions->isChecked());
}

// The factory ignores the request and the flag and makes a form without a parent, so the returned
// unique_ptr is its only owner.
void Install_Cage_Options_Dialog() {
  Register_Option_Dialog<TCageOptionsForm>("CAGE_OPTIONS", [](const TSpecialFormRequest&, bool) {
    return std::make_unique<TCageOptionsForm>(nullptr);
  });
}
