/*
 * Provides one resampling dialog in two variants, for interval data and for point data, and
 * describes the current choices in words as they change. The shared base class builds the
 * controls, loads and stores them and lists the commands; the variants supply the method captions,
 * the window title, the mapping between buttons and stored method numbers, and the explanation.
 * Setgroup_name must run after construction and before accept or save_ocl_commands, because it
 * sets the section they work on and fills the controls. After that, edits lead to update_form,
 * which picks the unit words and has the variant write the text anew.
 */
#include "options/ui/resampling_ops_form.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>

#include "coords/units.h"
#include "core/program_variables.h"
#include "database/dm.h"
#include "options/ui/option_controls.h"

namespace {

// Ends a paragraph of the explanation and leaves an empty line after it.
const char* const CRLF2 = "\r\n\r\n";

// A sketch of a borehole's original samples and the resampled ones:
// without resampling, fine-to-coarse and coarse-to-fine.
QLabel* method_picture(QWidget* parent) {
  QPixmap picture(150, 90);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  for (int column = 0; column < 3; ++column) {
    const int x = 20 + column * 50;
    painter.setPen(QPen(Qt::black, 3));
    painter.drawLine(x, 6, x, 84);
    painter.setPen(QPen(Qt::red, 2));
    // The line spacing shows the sampling density over the 78 pixels from y = 6 to 84: step 13
    // gives 7 lines for the original samples, 26 gives 4 for the coarser set and 8 gives 10 for
    // the finer one. The columns stand in the order of the captions that the constructor puts
    // below the picture.
    const int step = column == 0 ? 13 : column == 1 ? 26 : 8;
    for (int y = 6; y <= 84; y += step) painter.drawLine(x - 6, y, x + 6, y);
  }
  painter.end();
  auto* label = new QLabel(parent);
  label->setPixmap(picture);
  return label;
}

}  // namespace

// Must not call caption_of, explain or the method mappings: while a base constructor runs, virtual
// calls do not reach the derived class. Everything that needs them waits for Setgroup_name.
TResamplingOptionsForm::TResamplingOptionsForm(QWidget* owner, bool point_data, const QStringList& methods)
    : TOptionDialog(owner, QStringLiteral("Resampling Options"),
                    point_data ? QStringLiteral("PdataResamplingOptionsForm")
                               : QStringLiteral("IdataResamplingOptionsForm"),
                    1095),
      m_point_data(point_data) {
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* method_group = new QGroupBox(QStringLiteral("Method"), this);
  auto* method_layout = new QGridLayout(method_group);
  method_layout->addWidget(method_picture(method_group), 0, 0, 1, 3);
  int column = 0;
  for (const char* caption : {"Without Resampling", "Fine-to-Coarse", "Coarse-to-Fine"})
    method_layout->addWidget(new QLabel(QString::fromLatin1(caption), method_group), 1, column++);
  int row = 2;
  // The position in Methods is the index that button_of_method returns and that the variants test,
  // so the order of the captions passed in is part of the stored format.
  for (const QString& caption : methods) {
    auto* button = new QRadioButton(caption, method_group);
    Methods.push_back(button);
    method_layout->addWidget(button, row++, 0, 1, 3);
  }
  top->addWidget(method_group);

  auto* settings = new QVBoxLayout;
  auto* interval_group = new QGroupBox(QStringLiteral("Resampling/Depth Interval"), this);
  auto* interval_layout = new QHBoxLayout(interval_group);
  Depth_Interval = new TOptionRealEdit(6, false, interval_group);
  Interval_Units = new QLabel(QStringLiteral("Meters"), interval_group);
  interval_layout->addWidget(Depth_Interval);
  interval_layout->addWidget(Interval_Units);
  settings->addWidget(interval_group);

  Distance_Filter = new QGroupBox(QStringLiteral("Distance Filter"), this);
  // Qt disables the contents of a checkable group box while it is unchecked, so the cutoff needs
  // no enabling rule of its own; the same holds for the G-value below.
  Distance_Filter->setCheckable(true);
  auto* filter_layout = new QHBoxLayout(Distance_Filter);
  Cutoff = new TOptionRealEdit(6, point_data, Distance_Filter);
  Cutoff_Units = new QLabel(QStringLiteral("Meters"), Distance_Filter);
  filter_layout->addWidget(Cutoff);
  filter_layout->addWidget(Cutoff_Units);
  settings->addWidget(Distance_Filter);

  Dummy_Group = new QGroupBox(point_data ? QStringLiteral("Add Dummy Points") : QStringLiteral("Add Dummy Values"), this);
  Dummy_Group->setCheckable(true);
  auto* dummy_layout = new QHBoxLayout(Dummy_Group);
  dummy_layout->addWidget(new QLabel(QStringLiteral("G-Value:"), Dummy_Group));
  G_Value = new TOptionRealEdit(6, false, Dummy_Group);
  dummy_layout->addWidget(G_Value);
  settings->addWidget(Dummy_Group);
  top->addLayout(settings);
  layout->addLayout(top);

  auto* memo_group = new QGroupBox(QStringLiteral("Explanation of Current Settings"), this);
  Memo = new QPlainTextEdit(memo_group);
  Memo->setReadOnly(true);
  (new QVBoxLayout(memo_group))->addWidget(Memo);
  layout->addWidget(memo_group);
  Finish_Layout();

  // The connections come last because update_form reads all of these controls, and a signal during
  // construction would find some of them missing.
  for (QRadioButton* button : Methods) connect(button, &QRadioButton::clicked, this, &TResamplingOptionsForm::update_form);
  for (TOptionRealEdit* edit : {Depth_Interval, Cutoff, G_Value})
    connect(edit, &QLineEdit::textChanged, this, &TResamplingOptionsForm::update_form);
  for (QGroupBox* group : {Distance_Filter, Dummy_Group})
    connect(group, &QGroupBox::toggled, this, &TResamplingOptionsForm::update_form);
}

// Ties the dialog to one section and loads its settings. The name is kept first, since accept and
// save_ocl_commands use it later.
void TResamplingOptionsForm::Setgroup_name(const std::string& group_name) {
  fgroup_name = group_name;
  setWindowTitle(QString::fromStdString(caption_of(group_name)));
  const std::string& s = fgroup_name;
  Depth_Interval->Set_Value(GetVarFloat(s, "DEPTH_INTERVAL", 0));
  // The mapping turns any stored number into a valid index, so the access stays in range. The
  // default 0 selects the second button for interval data and the fourth for point data.
  Methods[button_of_method(GetVarInt(s, "RESAMPLING_METHOD", 0))]->setChecked(true);
  Distance_Filter->setChecked(GetVarBool(s, "DISTANCE_FILTER", false));
  Cutoff->Set_Value(GetVarFloat(s, "DISTANCE_FILTER_CUTOFF", 0));
  Dummy_Group->setChecked(GetVarBool(s, "ADD_BOGUS_POINTS", false));
  G_Value->Set_Value(GetVarFloat(s, "BOGUS_VALUE", 0));
  // Setting the edits and group boxes can already have run update_form with half of the values
  // loaded, and checking a method button sends no clicked signal. This last call makes the text
  // fit the complete state.
  update_form();
}

// Stores the values directly in the section before the base class closes the dialog. Values in
// disabled fields are stored too, so a cutoff survives while its filter is off.
void TResamplingOptionsForm::accept() {
  const std::string& s = fgroup_name;
  SetVarFloat(s, "DEPTH_INTERVAL", Depth_Interval->Value());
  SetVarFloat(s, "DISTANCE_FILTER_CUTOFF", Cutoff->Value());
  SetVarFloat(s, "BOGUS_VALUE", G_Value->Value());
  // Writes the number the buttons stand for, so an unknown number found on loading is replaced: 0
  // comes back as 2 for interval data and as 4 for point data.
  SetVarInt(s, "RESAMPLING_METHOD", method_of_buttons());
  SetVarBool(s, "DISTANCE_FILTER", Distance_Filter->isChecked());
  SetVarBool(s, "ADD_BOGUS_POINTS", Dummy_Group->isChecked());
  TOptionDialog::accept();
}

void TResamplingOptionsForm::update_form() {
  // Dummy points depend on the distance filter for point data only. The group keeps its check mark
  // while disabled, so switching the filter back on restores the earlier choice.
  if (m_point_data) Dummy_Group->setEnabled(Distance_Filter->isChecked());
  std::string unit, units;
  QString label = QStringLiteral("Meters");
  // The pointer is tested before the connection is asked for. Without a connected database the
  // unit is undefined and the labels stay at "Meters".
  const TOV_Units z_units = dm && dm->Connected() ? dm->OutZUnits() : Units_Undefined;
  if (z_units == Linear_Feet) {
    label = QStringLiteral("Feet");
    // The words bring their own spaces because explain joins them directly: an interval of 5 gives
    // "in 5 foot increments". The singular goes with the interval, the plural with the cutoff.
    unit = " foot ";
    units = " feet ";
  } else if (z_units == Linear_Meters) {
    unit = " meter ";
    units = " meters ";
  }
  Interval_Units->setText(label);
  Cutoff_Units->setText(label);
  // Passes the text of the edits and not their numeric values, so the explanation repeats exactly
  // what has been typed, even halfway through an entry.
  Explanation = explain(Depth_Interval->text().toStdString(), Cutoff->text().toStdString(),
                        G_Value->text().toStdString(), unit, units);
  Memo->setPlainText(QString::fromStdString(Explanation));
}

void TResamplingOptionsForm::save_ocl_commands(std::vector<std::string>& list, bool include_all) {
  TDefineLines line(list, fgroup_name, include_all);
  line.Keys({"DEPTH_INTERVAL", "RESAMPLING_METHOD", "DISTANCE_FILTER"});
  // The cutoff matters only with the filter on, and BOGUS_VALUE below only with dummy values on;
  // the switches themselves are passed without a condition.
  line("DISTANCE_FILTER_CUTOFF", Distance_Filter->isChecked());
  line("ADD_BOGUS_POINTS");
  line("BOGUS_VALUE", Dummy_Group->isChecked());
}

TIdataResamplingOptionsForm::TIdataResamplingOptionsForm(QWidget* owner)
    : TResamplingOptionsForm(owner, false, {QStringLiteral("Enclosing Interval"), QStringLiteral("Weighted Average")}) {}

// The same form serves two kinds of interval data, so both prefixes are tried. Number 2 of the
// second kind gives "Resampling Options ( T-Data #2)"; a name that fits neither gets the general
// title.
std::string TIdataResamplingOptionsForm::caption_of(const std::string& group_name) const {
  int number = 0;
  if (Numbered_Data_Group(group_name, "IDATA", number))
    return "Resampling Options ( I-Data #" + std::to_string(number) + ")";
  if (Numbered_Data_Group(group_name, "TDATA", number))
    return "Resampling Options ( T-Data #" + std::to_string(number) + ")";
  return "Resampling Options";
}

// Stored numbers start at 1. Anything but the first button counts as 2, the weighted average.
int TIdataResamplingOptionsForm::method_of_buttons() const { return Methods[0]->isChecked() ? 1 : 2; }

// The reverse mapping: only 1 selects "Enclosing Interval", and any other number, including a
// missing setting read as 0, selects "Weighted Average".
int TIdataResamplingOptionsForm::button_of_method(int method) const { return method == 1 ? 0 : 1; }

// Composes the text for interval data from the buttons and the typed values. The two methods need
// separate branches because the filter limits different things: all new intervals when averaging,
// but only the dummy ones when values are copied from an enclosing interval.
std::string TIdataResamplingOptionsForm::explain(const std::string& interval, const std::string& cutoff,
                                                 const std::string& g, const std::string& unit,
                                                 const std::string& units) const {
  std::string text = "Starting at the top of the hole and moving down the hole in " + interval + unit +
                     "increments, new intervals will be ";
  const bool filter = Distance_Filter->isChecked(), dummy = Dummy_Group->isChecked();
  if (Methods[1]->isChecked()) {
    text += "interpolated based on a weighted-distance from the original intervals (i.e. closer original intervals "
            "have a greater weight on the new estimation).";
    text += CRLF2;
    // Dummy values are mentioned only inside this branch. Without the filter, averaging fills the
    // entire hole, so no gap is left for them.
    if (filter) {
      text += "Given that the \"Distance Filter\" option has been checked, new, interpolated intervals that are more "
              "than " + cutoff + units + "from the closest original interval will not be added to the new/temporary "
              "input data.";
      text += CRLF2;
      if (dummy) {
        text += "Given that the \"Add Dummy Values\" option has been activated, new interpolated intervals that reside "
                "outside of the original intervals and beyond the distance filter cutoff distance will be added to "
                "the new/temporary dataset. These intervals will be assigned a \"G\" value of " + g + ".";
        text += CRLF2;
      }
    } else {
      text += "Given that the \"Distance Filter\" option has not been activated, new intervals will be interpolated "
              "for the entire length of the borehole regardless of their distance from an original interval.";
      text += CRLF2;
    }
    return text;
  }
  text += "created with values equal to the original enclosing interval.";
  text += CRLF2;
  // With this method the filter affects nothing but dummy intervals, so without them there is
  // nothing to say about it and the text ends here.
  if (!dummy) return text;
  text += "Given that the \"Add Dummy Values\" option has been activated, new intervals that reside outside of the "
          "original intervals will be added to the new/temporary dataset. These intervals will be assigned a \"G\" "
          "value of " + g + ".";
  text += CRLF2;
  // The two group boxes are independent for interval data, so dummy values can be on with the
  // filter off; they then run the entire length of the hole.
  if (filter)
    text += "Given that the \"Distance Filter\" option has been checked, new dummy intervals that are more than " +
            cutoff + units + "from the closest original interval will not be added to the new/temporary input data.";
  else
    text += "Given that the \"Distance Filter\" option has not been activated, new dummy intervals will be added for "
            "the entire length of the borehole regardless of their distance from an original interval.";
  text += CRLF2;
  return text;
}

TPdataResamplingOptionsForm::TPdataResamplingOptionsForm(QWidget* owner)
    : TResamplingOptionsForm(owner, true,
                             {QStringLiteral("Closest Point"), QStringLiteral("Weighted Average"),
                              QStringLiteral("Cubic Spline"), QStringLiteral("Linear Interpolation")}) {}

std::string TPdataResamplingOptionsForm::caption_of(const std::string& group_name) const {
  int number = 0;
  // The plain name is compared first so that it gets a title without a number.
  if (group_name == "PDATA") return "Resampling Options ( P-Data )";
  if (Numbered_Data_Group(group_name, "PDATA", number))
    return "Resampling Options ( P-Data #" + std::to_string(number) + ")";
  return "Resampling Options";
}

// Buttons 0 to 2 give 1 to 3. If none of them is checked the result is 4, linear interpolation, so
// the last button needs no test.
int TPdataResamplingOptionsForm::method_of_buttons() const {
  for (int i = 0; i < 3; ++i)
    if (Methods[i]->isChecked()) return i + 1;
  return 4;
}

// Inverts method_of_buttons: 3 gives index 2, the spline, while 0, 4 or 9 all give index 3. The
// range check also keeps negative numbers from becoming an index.
int TPdataResamplingOptionsForm::button_of_method(int method) const {
  return method >= 1 && method <= 3 ? method - 1 : 3;
}

// Composes the text for point data. The sentence about the method comes first and the filter is
// treated alike for all four methods, unlike the interval variant. The last branch of the method
// chain stands for linear interpolation, matching the fallback in method_of_buttons.
std::string TPdataResamplingOptionsForm::explain(const std::string& interval, const std::string& cutoff,
                                                 const std::string& g, const std::string& unit,
                                                 const std::string& units) const {
  std::string text = "Starting at the top of the hole and moving down the hole in " + interval + unit +
                     "increments, new points will be ";
  if (Methods[0]->isChecked())
    text += "assigned a value equal to that of the closest original point.";
  else if (Methods[1]->isChecked())
    text += "interpolated based on a weighted-distance from the original points (i.e. closer points will have a "
            "greater weight on the new estimation).";
  else if (Methods[2]->isChecked())
    text += "interpolated based on a best-fit spline (e.g. \"French Curve\") method.";
  else
    text += "estimated based on a linear interpolation (i.e. fitting a straight line between the encompassing "
            "control points and assigning a value based on where the interval intersects the line).";
  text += CRLF2;
  // The dummy sentence sits inside the filter branch, in step with update_form, which disables
  // that group while the filter is off. A check mark left in the disabled group therefore does not
  // show up in the text.
  if (Distance_Filter->isChecked()) {
    text += "Given that the \"Distance Filter\" option has been checked, new interpolated points that are more than " +
            cutoff + units + "from the closest original point will not be added to the new/temporary input data.";
    text += CRLF2;
    if (Dummy_Group->isChecked())
      text += "Given that the \"Add Dummy Values\" option has been activated, new points that reside beyond " + cutoff +
              units + "from an original control point will be added. These points will be assigned a \"G\" value of " +
              g + ".";
  } else {
    text += "Given that the \"Distance Filter\" otion has not been activated, new points will be interpolated for the "
            "entire length of the borehole regardless of their distance from an original point.";
    text += CRLF2;
  }
  return text;
}

namespace {

// A node without a group name in its line would write into a section of
// no name; it serves the plain data set of its kind instead.
std::string group_of(const TSpecialFormRequest& request, const char* plain) {
  // For point data an empty key gives "PDATA", which caption_of titles "Resampling Options (
  // P-Data )".
  return request.Key.empty() ? std::string(plain) : request.Key;
}

}  // namespace

// Registers both variants under the shared base type, so callers handle either one through the
// same interface.
void Install_Resampling_Options_Dialogs() {
  Register_Option_Dialog<TResamplingOptionsForm>(
      "IDATA_RESAMPLING_OPTIONS", [](const TSpecialFormRequest& request, bool shown) {
        std::unique_ptr<TResamplingOptionsForm> dialog(
            new TIdataResamplingOptionsForm(shown ? QApplication::activeWindow() : nullptr));
        // The settings are loaded at once, whether or not the dialog will be shown, so a hidden
        // dialog can list its commands straight away.
        dialog->Setgroup_name(group_of(request, "IDATA"));
        return dialog;
      });
  Register_Option_Dialog<TResamplingOptionsForm>(
      "PDATA_RESAMPLING_OPTIONS", [](const TSpecialFormRequest& request, bool) {
        // This variant gets no owner in either case, while the interval dialog takes the active
        // window as its owner when it is shown.
        std::unique_ptr<TResamplingOptionsForm> dialog(new TPdataResamplingOptionsForm(nullptr));
        dialog->Setgroup_name(group_of(request, "PDATA"));
        return dialog;
      });
}
