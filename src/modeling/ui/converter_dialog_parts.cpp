/*
 * Builds the pieces shared by the converter dialogs and reads values back from them. The builders
 * create widgets without a parent; they get one when a layout takes them in, so the caller must
 * place each returned group in its dialog. TProjection_Group only points to its widgets and lets
 * the caller enable them and read them later. Object names are set on the input controls so that
 * they can be found by name.
 */
#include "modeling/ui/converter_dialog_parts.h"

#include <QButtonGroup>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/text_conversions.h"

namespace {

// The range has to be set before the value: a new spin box allows 0 to 99 and would cut a value
// such as 4001 down to 99.
QSpinBox* number_box(int minimum, int maximum, int value, const char* name) {
  auto* box = new QSpinBox;
  box->setRange(minimum, maximum);
  box->setValue(value);
  box->setObjectName(name);
  return box;
}

}  // namespace

// None is the answer while no button is checked, which is how the group starts when it is preset
// with None.
TConverter_Projection TProjection_Group::Projection() const {
  if (Local->isChecked()) return TConverter_Projection::Local;
  if (State_Plane->isChecked()) return TConverter_Projection::State_Plane;
  if (UTM->isChecked()) return TConverter_Projection::UTM;
  return TConverter_Projection::None;
}

TProjection_Group Make_Projection_Group(QDialog* owner, TConverter_Projection projection, double longitude,
                                        double latitude, int spc_zone, int datum, int utm_zone,
                                        const char* const button_names[3]) {
  // Only pointers are returned, so copies of this struct refer to the same widgets.
  TProjection_Group g;
  g.Local = new QRadioButton(QObject::tr("Local Coordinates"));
  g.State_Plane = new QRadioButton(QObject::tr("State Plane Coordinates"));
  g.UTM = new QRadioButton(QObject::tr("UTM Coordinates"));
  g.Local->setObjectName(button_names[0]);
  g.State_Plane->setObjectName(button_names[1]);
  g.UTM->setObjectName(button_names[2]);
  // Each button is compared with the preset on its own, so None leaves all three unchecked.
  g.Local->setChecked(projection == TConverter_Projection::Local);
  g.State_Plane->setChecked(projection == TConverter_Projection::State_Plane);
  g.UTM->setChecked(projection == TConverter_Projection::UTM);
  g.Longitude = new QLineEdit(text_of(Real_To_Text(6, longitude)));
  g.Latitude = new QLineEdit(text_of(Real_To_Text(6, latitude)));
  g.Longitude->setObjectName("Longitude");
  g.Latitude->setObjectName("Latitude");
  // Both edits sit in a box of their own, so enabling or disabling that box acts on them together.
  g.Local_Origin = new QGroupBox(QObject::tr("Local Origin (0,0)"));
  auto* origin_layout = new QGridLayout(g.Local_Origin);
  origin_layout->addWidget(new QLabel(QObject::tr("Longitude")), 0, 0);
  origin_layout->addWidget(g.Longitude, 0, 1);
  origin_layout->addWidget(new QLabel(QObject::tr("Latitude")), 1, 0);
  origin_layout->addWidget(g.Latitude, 1, 1);
  g.SPC_Zone = number_box(0, 9999, spc_zone, "SPC_Zone");
  g.Datum = number_box(0, 9999, datum, "Datum");
  // The zone is signed, and 0 is accepted as well.
  g.UTM_Zone = number_box(-60, 60, utm_zone, "UTM_Zone");
  g.Group = new QGroupBox(QObject::tr("XY Projection"));
  auto* layout = new QGridLayout(g.Group);
  layout->addWidget(g.Local, 0, 0);
  // Spans the two columns that the zone and datum rows use for their label and box.
  layout->addWidget(g.Local_Origin, 0, 1, 1, 2);
  layout->addWidget(g.State_Plane, 1, 0);
  layout->addWidget(new QLabel(QObject::tr("Zone")), 1, 1);
  layout->addWidget(g.SPC_Zone, 1, 2);
  layout->addWidget(g.UTM, 2, 0);
  layout->addWidget(new QLabel(QObject::tr("Datum")), 2, 1);
  layout->addWidget(g.Datum, 2, 2);
  layout->addWidget(new QLabel(QObject::tr("UTM Zone")), 3, 1);
  layout->addWidget(g.UTM_Zone, 3, 2);
  // Makes the three buttons exclusive. The owner dialog is the parent of this object and deletes
  // it; the buttons themselves belong to the group box.
  auto* buttons = new QButtonGroup(owner);
  for (QRadioButton* button : {g.Local, g.State_Plane, g.UTM}) buttons->addButton(button);
  return g;
}

QGroupBox* Make_Extents_Group(const QString& caption, const std::string* const extents[3][2]) {
  auto* group = new QGroupBox(caption);
  auto* layout = new QGridLayout(group);
  layout->addWidget(new QLabel(QObject::tr("Minimum")), 0, 1);
  layout->addWidget(new QLabel(QObject::tr("Maximum")), 0, 2);
  const char* axes[3] = {"X:", "Y:", "Z:"};
  for (int row = 0; row < 3; ++row) {
    layout->addWidget(new QLabel(QObject::tr(axes[row])), row + 1, 0);
    // The first index is the axis and the second the end, shifted by one for the headings:
    // extents[2][1], the Z maximum, lands in row 3, column 2. The pointers must not be null; the
    // labels keep their own copy of the text.
    for (int end = 0; end < 2; ++end) layout->addWidget(new QLabel(text_of(*extents[row][end])), row + 1, end + 1);
  }
  return group;
}

QGroupBox* Make_Explanation_Group(const std::string& text, const char* label_name) {
  auto* group = new QGroupBox(QObject::tr("Explanation"));
  // A label breaks lines at LF, so each CR is turned into one.
  auto* label = new QLabel(text_of(text).replace('\r', '\n'));
  label->setObjectName(label_name);
  label->setWordWrap(true);
  (new QVBoxLayout(group))->addWidget(label);
  return group;
}

void Add_Ok_Cancel(QDialog* dialog, QBoxLayout* layout, const QString& cancel_caption) {
  auto* ok = new QPushButton(QObject::tr("O&k"));
  auto* cancel = new QPushButton(cancel_caption);
  ok->setObjectName("OkButton");
  cancel->setObjectName("CancelButton");
  // Enter then presses this button.
  ok->setDefault(true);
  // accept and reject end a running exec() with the matching result, which is how the caller tells
  // the two buttons apart.
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  // The stretch takes up the free width on the left and pushes both buttons to the right.
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
}

double Read_Real(const QLineEdit* edit, double previous) {
  double value = 0;
  // With a previous value of 12.5, the text "abc" returns 12.5, so a typing error does not turn
  // into 0.
  return Try_Text_To_Real(edit->text().toStdString(), value) ? value : previous;
}
