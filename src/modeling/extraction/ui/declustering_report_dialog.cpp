/*
 * Lays out a modal summary of a declustering run and turns the user's choice into a yes or no for
 * the calling command. The constructor builds the widgets, fills the labels and takes a copy of
 * the points, which the copy button later sends to the datasheet. The OK and Cancel buttons, and
 * Cancel in the message after copying, all end in accept or reject, which Show_Declustering_Report
 * reads back from exec.
 */
#include "modeling/extraction/ui/declustering_report_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/message_boxes.h"
#include "core/ui/form_style.h"
#include "core/zardoz.h"
#include "modeling/extraction/datasheet_extractors.h"
#include "modeling/extraction/declustering_summary.h"
#include "modeling/modeling_services.h"

namespace {

QString text_of(const std::string& text) { return QString::fromStdString(text); }

// One "caption: value" line; the panel is returned for hiding.
QWidget* add_line(QVBoxLayout* column, const char* caption, QLabel*& value, const char* name) {
  // The widgets are made without a parent; adding them to a layout installed on a widget hands
  // them to that widget, so Qt deletes them together with the dialog.
  auto* panel = new QWidget;
  auto* line = new QHBoxLayout(panel);
  line->setContentsMargins(0, 0, 0, 0);
  line->addWidget(new QLabel(caption));
  // Set through the reference, so the caller's member points at the label and its text can be
  // filled in later.
  value = new QLabel;
  value->setObjectName(name);
  line->addWidget(value, 1);
  column->addWidget(panel);
  return panel;
}

}  // namespace

TDeclustering_Report_Dialog::TDeclustering_Report_Dialog(TDeclustering_Method Method, bool two_dimensional,
                                                         std::int32_t horizontal, std::int32_t vertical,
                                                         std::int32_t original, std::int32_t final_population,
                                                         const TParticles& particles)
    : Two_Dimensional(two_dimensional) {
  setWindowTitle("Declustering Summary");
  auto* column = new QVBoxLayout(this);
  // The labels must exist before the setText calls further down, as the member pointers have no
  // value until add_line assigns them.
  add_line(column, "Declustering Method:", Declustering_Method, "Declustering_Method");
  add_line(column, "Horizontal Resolution:", Horizontal_Resolution, "Horizontal_Resolution");
  Vertical_Resolution_Panel = add_line(column, "Vertical Resolution:", Vertical_Resolution, "Vertical_Resolution");
  add_line(column, "Original Population:", Original_Population, "Original_Population");
  add_line(column, "Points Removed/Consolidated:", Points_Removed, "Points_Removed");
  add_line(column, "Declustered Population:", Final_Population, "Final_Population");
  Copy_Button = new QPushButton("Copy Declustered Points Into Orvane Datasheet");
  column->addWidget(Copy_Button);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  Ok_Button = new QPushButton("OK");
  Cancel_Button = new QPushButton("Cancel");
  buttons->addWidget(Ok_Button);
  buttons->addWidget(Cancel_Button);
  column->addLayout(buttons);
  connect(Ok_Button, &QPushButton::clicked, this, &QDialog::accept);
  connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
  connect(Copy_Button, &QPushButton::clicked, this, [this] { Copy_Button_Click(); });

  const TModeling_Project_Units units = Modeling_Services().Project_Units();
  const TModeling_Project_Dimensions project = Modeling_Services().Project_Dimensions();
  Declustering_Method->setText(text_of(Declustering_Method_Name(Method)));
  Horizontal_Resolution->setText(
      text_of(Declustering_Resolution_Text(horizontal, project.x_spacing, units.Out_XY_Units)));
  // Hiding the panel takes the caption away with the value; a two-dimensional run has no vertical
  // resolution to show, so its text is not worked out either.
  Vertical_Resolution_Panel->setVisible(!Two_Dimensional);
  if (!Two_Dimensional)
    Vertical_Resolution->setText(text_of(Declustering_Resolution_Text(vertical, project.z_spacing, units.Out_Z_Units)));
  Original_Population->setText(QString::number(original));
  Final_Population->setText(QString::number(final_population));
  Points_Removed->setText(text_of(Points_Removed_Text(original, final_population)));
  // The button works on this copy, so the dialog does not rely on the caller's set after
  // construction.
  Particles.Copy_Particles(particles);
  Apply_Form_Style(this);
}

void TDeclustering_Report_Dialog::Copy_Button_Click() {
  // A copy that did not succeed leaves the dialog open and unanswered, so the user can still
  // choose OK or Cancel.
  if (!Copy_Declustered_Points(Main_Window_Datasheet(), Particles, Two_Dimensional)) return;
  TMessageRequest request;
  request.text = std::to_string(Particles.Population) +
                 " data points copied to datasheet.\rTo continue the modeling press the OK button\r"
                 "To abort and view these points, press the Cancel button.";
  request.with_cancel = true;
  // Any answer other than Cancel only closes the message: the dialog stays up, and the modeling
  // goes on once its own OK is pressed.
  if (Show_Message_Request(request) == TMessageAnswer::Cancel) reject();
}

bool Show_Declustering_Report(TDeclustering_Method Method, bool Two_Dimensional, std::int32_t Horizontal_Resolution,
                              std::int32_t Vertical_Resolution, std::int32_t Original_Population,
                              std::int32_t Final_Population, const TParticles& Particles) {
  Zardoz_Close();
  TDeclustering_Report_Dialog dialog(Method, Two_Dimensional, Horizontal_Resolution, Vertical_Resolution,
                                     Original_Population, Final_Population, Particles);
  // Closing the window by its frame or with Escape counts as a rejection in Qt and so gives false,
  // just like Cancel.
  return dialog.exec() == QDialog::Accepted;
}
