/*
 * Builds the dialog for the CALLOUT section and moves its values by hand instead of through
 * Bindings: the constructor reads each key into a control and accept writes them all back before
 * the dialog closes. Positions is the central piece, as a button's index in it is the stored
 * position code. A new setting therefore has to be added in three places: the constructor, accept
 * and the key list of save_ocl_commands.
 */
#include "options/ui/callout_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/program_variables.h"
#include "graphics_tables/ui/color_button.h"
#include "options/ui/option_controls.h"

namespace {

const char* const callout_section = "CALLOUT";

// The stored code is the index here plus 2, because two other buttons come first in Positions:
// "SW" has index 10 and code 12. A change of order would give stored settings another direction.
const char* const compass_points[] = {"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
                                      "S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW"};

// The code OK stores when no position button is checked: the last one.
constexpr int last_position = 17;

}  // namespace

TCalloutForm::TCalloutForm(QWidget* owner)
    : TOptionDialog(owner, QStringLiteral("Callout Box Options"), QStringLiteral("CalloutForm"), 1033) {
  auto* layout = new QHBoxLayout;
  auto* position_group = new QGroupBox(QStringLiteral("Position (Relative To Control Point)"), this);
  auto* position_grid = new QGridLayout(position_group);
  Positions.push_back(new QRadioButton(QStringLiteral("Automatic"), position_group));
  Positions.push_back(new QRadioButton(QStringLiteral("Centered on Control Point"), position_group));
  position_grid->addWidget(Positions[0], 0, 0, 1, 4);
  position_grid->addWidget(Positions[1], 1, 0, 1, 4);
  // Four buttons to a row, below the two wide ones in rows 0 and 1: n = 10 goes to row 4, column
  // 2. The order of push_back sets the codes; the place in the grid does not matter.
  for (int n = 0; n < 16; ++n) {
    auto* button = new QRadioButton(QString::fromLatin1(compass_points[n]), position_group);
    Positions.push_back(button);
    position_grid->addWidget(button, 2 + n / 4, n % 4);
  }
  layout->addWidget(position_group);

  auto* right = new QVBoxLayout;
  auto* colors = new QGroupBox(this);
  auto* color_grid = new QGridLayout(colors);
  color_grid->addWidget(new QLabel(QStringLiteral("Perimeter Color:"), colors), 0, 0);
  Perimeter_Color = new TovColorButton(colors);
  color_grid->addWidget(Perimeter_Color, 0, 1);
  Opaque_Background = new QCheckBox(QStringLiteral("Opaque Background"), colors);
  color_grid->addWidget(Opaque_Background, 1, 0, 1, 2);
  color_grid->addWidget(new QLabel(QStringLiteral("Background Color:"), colors), 2, 0);
  Background_Color = new TovColorButton(colors);
  color_grid->addWidget(Background_Color, 2, 1);
  right->addWidget(colors);

  auto* offset_group = new QGroupBox(QStringLiteral("Offset"), this);
  auto* offset_layout = new QVBoxLayout(offset_group);
  Offset = new TOptionRealEdit(2, false, offset_group);
  offset_layout->addWidget(Offset);
  auto* offset_hint = new QLabel(
      QStringLiteral("Distance (as a percentage of project size) between control point and callout box."),
      offset_group);
  offset_hint->setWordWrap(true);
  offset_layout->addWidget(offset_hint);
  right->addWidget(offset_group);

  auto* leader_group = new QGroupBox(QStringLiteral("Leader Line Style"), this);
  auto* leader_layout = new QVBoxLayout(leader_group);
  No_Leader = new QRadioButton(QStringLiteral("&No Leader"), leader_group);
  Triangle_Leader = new QRadioButton(QStringLiteral("Filled &Triangle"), leader_group);
  Line_Leader = new QRadioButton(QStringLiteral("Single &Line"), leader_group);
  for (QRadioButton* button : {No_Leader, Triangle_Leader, Line_Leader}) leader_layout->addWidget(button);
  right->addWidget(leader_group);
  layout->addLayout(right);
  // The inner layout was made without a parent; adding it to this outer one, which belongs to the
  // dialog, attaches it and its widgets to the form.
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(layout);
  Finish_Layout();

  // A stored code that no button stands for shows none checked.
  for (QRadioButton* button : Positions) button->setAutoExclusive(false);
  // Replaces the exclusiveness switched off above. Setting the clicked button again matters:
  // without auto-exclusion a click on a checked button would clear it and leave no position. Since
  // setChecked does not emit clicked, the handler does not call itself.
  for (QRadioButton* button : Positions)
    connect(button, &QRadioButton::clicked, this, [this, button] {
      for (QRadioButton* other : Positions) other->setChecked(other == button);
    });
  const int position = GetVarInt(callout_section, "POSITION", 0);
  // There are 18 buttons, codes 0 to 17. A stored 40 matches none and leaves all unchecked, which
  // an auto-exclusive group could not return to once a button was on.
  for (int code = 0; code < static_cast<int>(Positions.size()); ++code) Positions[code]->setChecked(code == position);
  Perimeter_Color->Set_Color(static_cast<TColor>(GetVarInt(callout_section, "PERIMETER_COLOR", 0)));
  Opaque_Background->setChecked(GetVarBool(callout_section, "OPAQUE_BACKGROUND", false));
  Background_Color->Set_Color(static_cast<TColor>(GetVarInt(callout_section, "BACKGROUND_COLOR", 0)));
  Offset->Set_Value(GetVarFloat(callout_section, "OFFSET", 0));
  Group_Radio_Buttons({No_Leader, Triangle_Leader, Line_Leader});
  const int leader = GetVarInt(callout_section, "LEADER_STYLE", 0);
  No_Leader->setChecked(leader == 0);
  Triangle_Leader->setChecked(leader == 1);
  Line_Leader->setChecked(leader == 2);
}

// The search stops short of the last button, as its code is already the starting value. "NNW" and
// no choice at all are thus both stored as 17: a form opened with code 40 and closed with OK
// changes it to 17.
void TCalloutForm::accept() {
  int position = last_position;
  for (int code = 0; code < last_position; ++code)
    if (Positions[code]->isChecked()) {
      position = code;
      break;
    }
  SetVarInt(callout_section, "POSITION", position);
  SetVarInt(callout_section, "PERIMETER_COLOR", static_cast<int>(Perimeter_Color->Color()));
  SetVarBool(callout_section, "OPAQUE_BACKGROUND", Opaque_Background->isChecked());
  SetVarInt(callout_section, "BACKGROUND_COLOR", static_cast<int>(Background_Color->Color()));
  SetVarFloat(callout_section, "OFFSET", Offset->Value());
  // The same codes the constructor compares with: 0 none, 1 triangle, 2 line. Whatever is neither
  // of the first two is stored as 2.
  SetVarInt(callout_section, "LEADER_STYLE", No_Leader->isChecked() ? 0 : Triangle_Leader->isChecked() ? 1 : 2);
  // Comes last so that the variables already hold the new values when the base class finishes the
  // dialog.
  TOptionDialog::accept();
}

void TCalloutForm::save_ocl_commands(std::vector<std::string>& list, bool include_all) {
  TDefineLines line(list, callout_section, include_all);
  line.Keys({"POSITION", "PERIMETER_COLOR", "OPAQUE_BACKGROUND", "BACKGROUND_COLOR", "OFFSET", "LEADER_STYLE"});
}

// A form that will be shown takes the active window as its parent; one made without being shown
// gets none.
void Install_Callout_Options_Dialog() {
  Register_Option_Dialog<TCalloutForm>("CALLOUT_OPTIONS", [](const TSpecialFormRequest&, bool shown) {
    return std::make_unique<TCalloutForm>(shown ? QApplication::activeWindow() : nullptr);
  });
}
