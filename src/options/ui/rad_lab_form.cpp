/*
 * Builds the dialog for the labels around a map's points and moves its settings between the
 * controls and the RADLAB section. The constructor creates and connects the controls; FormShow
 * then pairs them with their keys, loads the values and ends with update_form, which enables or
 * hides controls to match. Clicks lead back to update_form, so the enabling rules work from the
 * state of the controls and not from stored values. The table perimeter_styles ties the five style
 * buttons to three stored flags, and loading, storing, the rules and the command listing all index
 * it in the order of the buttons.
 */
#include "options/ui/rad_lab_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/program_variables.h"
#include "graphics_tables/ui/color_button.h"
#include "options/ui/option_controls.h"

namespace {

const char* const radlab_section = "RADLAB";

// The order is tied to the stored keys: index 0 is kept as PLOT_1, COLUMN_1 and so on, so moving a
// caption would attach existing settings to another direction.
const char* const position_captions[] = {"Northeast", "East",      "Southeast", "South",
                                         "Southwest", "West",      "Northwest", "North"};

struct TPerimeterStyle {
  const char* name;
  bool frame, pointer, leader;
};

// Three of the eight flag combinations have no row: pointer alone, pointer with leader, and all
// three together. Perimeter_Styles uses the same indexes and default_style points at the last row,
// so a new or moved row also touches those and the loops that count to 5.
constexpr TPerimeterStyle perimeter_styles[] = {
    {"NoFrameNoPointerNoLeader", false, false, false}, {"FrameNoPointerNoLeader", true, false, false},
    {"FramePointerNoLeader", true, true, false},       {"NoFrameNoPointerLeader", false, false, true},
    {"FrameNoPointerLeader", true, false, true},
};
// What OK stores when no style is chosen.
constexpr int default_style = 4;

// A point, a label beside it and the style's outline, pointer and leader.
QIcon style_icon(const TPerimeterStyle& style) {
  QPixmap picture(60, 24);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.setBrush(Qt::black);
  painter.drawEllipse(QPoint(6, 18), 3, 3);
  painter.setBrush(Qt::NoBrush);
  // The outline's lower edge falls at y = 3 + 14 = 17, the height at which the pointer runs, so
  // the pointer appears to grow out of the frame towards the dot centred on (6, 18).
  const QRect label(26, 3, 30, 14);
  painter.drawText(label, Qt::AlignCenter, QStringLiteral("Abc"));
  if (style.frame) painter.drawRect(label);
  if (style.pointer) painter.drawPolyline(QPolygon({QPoint(30, 17), QPoint(8, 17), QPoint(36, 17)}));
  if (style.leader) painter.drawLine(8, 16, 26, 10);
  // The painter has to let go of the pixmap before the icon takes its copy.
  painter.end();
  return QIcon(picture);
}

}  // namespace

// Sets the pointers in Positions for the first time, so update_form and the bindings can use them
// without a null test. No setting is read yet.
TRadLabForm::TRadLabForm(QWidget* owner)
    : TOptionDialog(owner, QStringLiteral("Labeling Options"), QStringLiteral("RadLabForm"), 0) {
  auto* layout = new QVBoxLayout(this);
  auto* content = new QGroupBox(QStringLiteral("Content"), this);
  auto* grid = new QGridLayout(content);
  int column = 0;
  for (const char* heading : {"Plot Label", "Color", "Opaque", "Background", "Data Column", "Prefix", "Suffix"})
    grid->addWidget(new QLabel(QString::fromLatin1(heading), content), 0, column++);
  for (int n = 0; n < 8; ++n) {
    TPosition& position = Positions[n];
    position.Plot = new QCheckBox(QString::fromLatin1(position_captions[n]), content);
    position.Foreground = new TovColorButton(content);
    position.Opaque = new QCheckBox(content);
    position.Background = new TovColorButton(content);
    position.Column = new QComboBox(content);
    position.Prefix = new QLineEdit(content);
    position.Suffix = new QLineEdit(content);
    column = 0;
    // The order must follow the headings in row 0: Column is the fifth control and lands under
    // "Data Column". Position n takes row n + 1.
    for (QWidget* control : std::initializer_list<QWidget*>{position.Plot, position.Foreground, position.Opaque,
                                                            position.Background, position.Column, position.Prefix,
                                                            position.Suffix})
      grid->addWidget(control, n + 1, column++);
    // Qt sends clicked for the user's clicks but not for setChecked, so loading a value does not
    // run the rules and FormShow has to call update_form itself.
    connect(position.Plot, &QCheckBox::clicked, this, &TRadLabForm::update_form);
    connect(position.Opaque, &QCheckBox::clicked, this, &TRadLabForm::update_form);
  }
  layout->addWidget(content);

  auto* lower = new QHBoxLayout;
  auto* orientation = new QGroupBox(QStringLiteral("Orientation"), this);
  auto* orientation_layout = new QVBoxLayout(orientation);
  Horizontal = new QRadioButton(QStringLiteral("Horizontal"), orientation);
  Radial = new QRadioButton(QStringLiteral("Radial"), orientation);
  Block = new QRadioButton(QStringLiteral("Block"), orientation);
  for (QRadioButton* button : {Horizontal, Radial, Block}) orientation_layout->addWidget(button);
  lower->addWidget(orientation);

  auto* dimensions = new QGroupBox(QStringLiteral("Dimensions"), this);
  auto* dimensions_layout = new QGridLayout(dimensions);
  Font_Size = new TOptionRealEdit(2, true, dimensions);
  Offset = new TOptionRealEdit(2, false, dimensions);
  Auto_Offset = new QCheckBox(QStringLiteral("Automatic Offset"), dimensions);
  dimensions_layout->addWidget(new QLabel(QStringLiteral("Font Size:"), dimensions), 0, 0);
  dimensions_layout->addWidget(Font_Size, 0, 1);
  dimensions_layout->addWidget(new QLabel(QStringLiteral("Initial Offset:"), dimensions), 1, 0);
  dimensions_layout->addWidget(Offset, 1, 1);
  dimensions_layout->addWidget(Auto_Offset, 2, 0, 1, 2);
  lower->addWidget(dimensions);

  auto* perimeter = new QGroupBox(QStringLiteral("Perimeter / Leader Lines"), this);
  auto* perimeter_layout = new QGridLayout(perimeter);
  for (int i = 0; i < 5; ++i) {
    Perimeter_Styles[i] = new QRadioButton(perimeter);
    // The buttons carry an icon and no text, so the object name is their only readable
    // identification.
    Perimeter_Styles[i]->setObjectName(QString::fromLatin1(perimeter_styles[i].name));
    Perimeter_Styles[i]->setIcon(style_icon(perimeter_styles[i]));
    Perimeter_Styles[i]->setIconSize(QSize(60, 24));
    perimeter_layout->addWidget(Perimeter_Styles[i], i, 0);
  }
  // A stored style that is none of the five shows none chosen. The rules
  // run after the group has switched the other styles off.
  Group_Radio_Buttons({Perimeter_Styles[0], Perimeter_Styles[1], Perimeter_Styles[2], Perimeter_Styles[3],
                       Perimeter_Styles[4]});
  for (QRadioButton* style : Perimeter_Styles) connect(style, &QRadioButton::clicked, this, &TRadLabForm::update_form);
  Outline_Label = new QLabel(QStringLiteral("Outline:"), perimeter);
  Frame_Color = new TovColorButton(perimeter);
  Frame_Thickness = Make_Spin_Edit(perimeter, 1, 10);
  Line_Label = new QLabel(QStringLiteral("Line:"), perimeter);
  Leader_Color = new TovColorButton(perimeter);
  Leader_Thickness = Make_Spin_Edit(perimeter, 1, 10);
  perimeter_layout->addWidget(Outline_Label, 0, 1);
  perimeter_layout->addWidget(Frame_Color, 0, 2);
  perimeter_layout->addWidget(Frame_Thickness, 0, 3);
  perimeter_layout->addWidget(Line_Label, 1, 1);
  perimeter_layout->addWidget(Leader_Color, 1, 2);
  perimeter_layout->addWidget(Leader_Thickness, 1, 3);
  lower->addWidget(perimeter);
  layout->addLayout(lower);
  Finish_Layout();
}

// Qt sends a show event each time the dialog appears; the flag in FormShow limits the loading to
// the first one.
void TRadLabForm::showEvent(QShowEvent* event) {
  FormShow();
  TOptionDialog::showEvent(event);
}

// A second pass would pair the controls with their keys again and load stored values over the
// user's edits, so the flag is set before anything else.
void TRadLabForm::FormShow() {
  if (m_shown) return;
  m_shown = true;
  for (int n = 0; n < 8; ++n) {
    // Keys count from 1: n = 2 gives "3", so the Southeast row uses PLOT_3, COLUMN_3 and the like.
    const std::string number = std::to_string(n + 1);
    TPosition& position = Positions[n];
    Bindings.Column(position.Column, radlab_section, "COLUMN_" + number, 1);
    Bindings.Check(position.Plot, radlab_section, "PLOT_" + number);
    Bindings.Color(position.Foreground, radlab_section, "FOREGROUND_" + number);
    Bindings.Check(position.Opaque, radlab_section, "OPAQUE_" + number);
    Bindings.Color(position.Background, radlab_section, "BACKGROUND_" + number);
    Bindings.Text(position.Prefix, radlab_section, "PREFIX_" + number);
    Bindings.Text(position.Suffix, radlab_section, "SUFFIX_" + number);
  }
  Bindings.Real(Font_Size, radlab_section, "FONT_SIZE");
  Bindings.Real(Offset, radlab_section, "OFFSET");
  Bindings.Check(Auto_Offset, radlab_section, "AUTO_OFFSET");
  Bindings.Custom(
      [this] {
        const int orientation = GetVarInt(radlab_section, "ORIENTATION", 0);
        // A stored value outside 1 to 3, such as the default 0, matches no button. The storing
        // function below falls through to 3 in that case, so Block is stored when neither of the
        // other two is checked.
        Check_Only({Horizontal, Radial, Block},
                   orientation == 1 ? Horizontal : orientation == 2 ? Radial : orientation == 3 ? Block : nullptr);
        Group_Radio_Buttons({Horizontal, Radial, Block});
      },
      [this] { SetVarInt(radlab_section, "ORIENTATION", Horizontal->isChecked() ? 1 : Radial->isChecked() ? 2 : 3); });
  Bindings.Custom(
      [this] {
        const bool frame = GetVarBool(radlab_section, "PERIMETER_FRAME", false);
        const bool pointer = GetVarBool(radlab_section, "PERIMETER_POINTER", false);
        const bool leader = GetVarBool(radlab_section, "PERIMETER_LEADER", false);
        // All three flags must agree: frame and leader without pointer match index 4, while a
        // pointer without a frame matches no button.
        for (int i = 0; i < 5; ++i) {
          const TPerimeterStyle& style = perimeter_styles[i];
          Perimeter_Styles[i]->setChecked(style.frame == frame && style.pointer == pointer && style.leader == leader);
        }
      },
      [this] {
        // The result -1 cannot index the table, so no choice is stored as row 4: frame on, pointer
        // off, leader on. A combination that was loaded but has no row is replaced in this way.
        const int chosen = checked_style();
        const TPerimeterStyle& style = perimeter_styles[chosen < 0 ? default_style : chosen];
        SetVarBool(radlab_section, "PERIMETER_FRAME", style.frame);
        SetVarBool(radlab_section, "PERIMETER_POINTER", style.pointer);
        SetVarBool(radlab_section, "PERIMETER_LEADER", style.leader);
      });
  Bindings.Color(Frame_Color, radlab_section, "FRAME_COLOR");
  Bindings.Spin(Frame_Thickness, radlab_section, "FRAME_THICKNESS");
  Bindings.Color(Leader_Color, radlab_section, "LEADER_COLOR");
  Bindings.Spin(Leader_Thickness, radlab_section, "LEADER_THICKNESS");
  update_form();
}

int TRadLabForm::checked_style() const {
  for (int i = 0; i < 5; ++i)
    if (Perimeter_Styles[i]->isChecked()) return i;
  return -1;
}

// Works out the whole state afresh from the controls, so it can be repeated at will once they
// exist. Fields that do not apply are disabled, while colour buttons are hidden.
void TRadLabForm::update_form() {
  for (TPosition& position : Positions) {
    const bool on = position.Plot->isChecked();
    for (QWidget* control :
         std::initializer_list<QWidget*>{position.Column, position.Opaque, position.Prefix, position.Suffix})
      control->setEnabled(on);
    position.Foreground->setVisible(on);
    // Opaque keeps its check mark while its position is off, so both boxes have to be tested.
    position.Background->setVisible(on && position.Opaque->isChecked());
  }
  const int style = checked_style();
  // The test for -1 must come before the table is indexed; with no style chosen both groups are
  // off. For index 2, a frame with a pointer, the outline controls are on and the line controls
  // off.
  const bool outline = style >= 0 && perimeter_styles[style].frame;
  const bool line = style >= 0 && perimeter_styles[style].leader;
  Outline_Label->setEnabled(outline);
  Frame_Color->setVisible(outline);
  Frame_Thickness->setEnabled(outline);
  Line_Label->setEnabled(line);
  Leader_Color->setVisible(line);
  Leader_Thickness->setEnabled(line);
}

void TRadLabForm::save_ocl_commands(std::vector<std::string>& list, bool include_all) {
  TDefineLines line(list, radlab_section, include_all);
  for (int n = 0; n < 8; ++n) {
    const std::string number = std::to_string(n + 1);
    const TPosition& position = Positions[n];
    line("PLOT_" + number);
    // PLOT_n has already been passed on, so a position that is off is still recorded as off; its
    // six details follow only when include_all is set.
    if (!include_all && !position.Plot->isChecked()) continue;
    line("COLUMN_" + number);
    line("FOREGROUND_" + number);
    line("OPAQUE_" + number);
    line("BACKGROUND_" + number, position.Opaque->isChecked());
    line("PREFIX_" + number);
    line("SUFFIX_" + number);
  }
  line.Keys({"FONT_SIZE", "OFFSET", "AUTO_OFFSET", "ORIENTATION"});
  const int style = checked_style();
  line.Keys({"PERIMETER_POINTER", "PERIMETER_FRAME"});
  // With no style chosen the details of both the frame and the leader are kept, which agrees with
  // default_style, where both flags are on.
  line.Keys({"FRAME_COLOR", "FRAME_THICKNESS"}, style < 0 || perimeter_styles[style].frame);
  line("PERIMETER_LEADER");
  line.Keys({"LEADER_COLOR", "LEADER_THICKNESS"}, style < 0 || perimeter_styles[style].leader);
}

void Install_Radial_Label_Options_Dialog() {
  Register_Option_Dialog<TRadLabForm>("RADLAB_OPTIONS", [](const TSpecialFormRequest&, bool shown) {
    auto dialog = std::make_unique<TRadLabForm>(nullptr);
    // A dialog that is not shown gets no show event, so the settings must be loaded here;
    // otherwise save_ocl_commands would judge by boxes that were never filled.
    if (!shown) dialog->FormShow();
    return dialog;
  });
}
