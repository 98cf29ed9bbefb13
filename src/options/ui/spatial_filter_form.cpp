/*
 * Runs a modal dialog over the SPATIAL_FILTER settings and draws the bounds on a schematic block.
 * The constructor builds the controls, loads the stored values, asks the modeling services for the
 * project's extents and ends in update_form. After that, switching a group, finishing a number or
 * choosing a grid or table leads back to update_form, which repaints the whole picture and sets
 * what is enabled. Nothing is stored until accept writes the controls back, so cancelling needs no
 * undo. The planes, meshes and polygon share one oblique projection with fixed pixel positions,
 * which have to be changed together.
 */
#include "options/ui/spatial_filter_form.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "commands/ui/file_dialogs.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "core/ui/form_style.h"
#include "database/misc_table.h"
#include "database_tools/ui/table_list_dialog.h"
#include "graphics_tables/ui/dialog_services.h"
#include "modeling/modeling_services.h"
#include "options/ui/option_controls.h"

namespace {

const char* const spatial_section = "SPATIAL_FILTER";

// Takes its argument by value because Strip_Project_Folder edits the string in place. accept goes
// the other way and puts the project folder back in front of a bare name.
QString spatial_bare_name(std::string name) {
  Strip_Project_Folder(name);
  return QString::fromStdString(name);
}

// Which way a bound's plane runs through the block.
enum class TSpatialAxis { X, Y, Z };

// The result is not clamped: for an axis from 100 to 300, 150 gives 0.25 and 350 gives 1.25, which
// places the plane beyond the box.
double spatial_fraction(double value, double minimum, double maximum) {
  // An axis without extent has no stated place for its planes: they are
  // drawn on the minimum face rather than at a division by zero.
  return maximum - minimum == 0 ? 0 : (value - minimum) / (maximum - minimum);
}

}  // namespace

TSpatialFilterForm::TSpatialFilterForm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("SpatialFilterForm"));
  setWindowTitle(QStringLiteral("Spatial Filter Options"));
  auto* layout = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  layout->addLayout(body, 1);
  auto* left = new QVBoxLayout;
  body->addLayout(left);
  auto* captions = new QHBoxLayout;
  captions->addSpacing(20);
  captions->addWidget(new QLabel(QStringLiteral("Minimum"), this));
  captions->addWidget(new QLabel(QStringLiteral("Maximum"), this));
  left->addLayout(captions);

  auto range = [&](QGroupBox*& group, const char* caption, TOptionRealEdit*& minimum, TOptionRealEdit*& maximum) {
    group = new QGroupBox(QString::fromLatin1(caption), this);
    group->setCheckable(true);
    auto* row = new QHBoxLayout(group);
    minimum = new TOptionRealEdit(9, false, group);
    maximum = new TOptionRealEdit(9, false, group);
    for (TOptionRealEdit* edit : {minimum, maximum}) {
      edit->setAlignment(Qt::AlignRight);
      row->addWidget(edit);
      // editingFinished comes on Enter or when focus leaves the edit, so the picture is not
      // redrawn for a half-typed number.
      connect(edit, &QLineEdit::editingFinished, this, &TSpatialFilterForm::update_form);
    }
    left->addWidget(group);
    connect(group, &QGroupBox::clicked, this, &TSpatialFilterForm::update_form);
  };
  range(X_Filter, "X (Easting)", X_Min, X_Max);
  range(Y_Filter, "Y (Northing)", Y_Min, Y_Max);
  range(Z_Filter, "Z (Elevation)", Z_Min, Z_Max);
  auto surface = [&](QGroupBox*& group, const char* caption, QPushButton*& button) {
    group = new QGroupBox(QString::fromLatin1(caption), this);
    group->setCheckable(true);
    auto* row = new QHBoxLayout(group);
    row->addWidget(new QLabel(QStringLiteral("Grid File:"), group));
    button = new QPushButton(group);
    row->addWidget(button, 1);
    left->addWidget(group);
    connect(group, &QGroupBox::clicked, this, &TSpatialFilterForm::update_form);
    // button is captured by value once it points at the new widget, so the click handler knows
    // which of the two grids to change after this lambda's arguments are gone.
    connect(button, &QPushButton::clicked, this, [this, button] { choose_grid(button); });
  };
  surface(Upper_Surface_Filter, "Upper Surface", Upper_Surface_Grid);
  surface(Lower_Surface_Filter, "Lower Surface", Lower_Surface_Grid);
  Polygon_Filter = new QGroupBox(QStringLiteral("Polygon"), this);
  Polygon_Filter->setCheckable(true);
  auto* polygon = new QGridLayout(Polygon_Filter);
  Include_Points_Inside = new QRadioButton(QStringLiteral("Include Points Inside"), Polygon_Filter);
  Include_Points_Outside = new QRadioButton(QStringLiteral("Include Points Outside"), Polygon_Filter);
  polygon->addWidget(Include_Points_Inside, 0, 0, 1, 2);
  polygon->addWidget(Include_Points_Outside, 1, 0, 1, 2);
  polygon->addWidget(new QLabel(QStringLiteral("Polygon Table:"), Polygon_Filter), 2, 0);
  // The caption "undefined" doubles as the mark for no table. update_form, Polygon_Table_Click and
  // accept compare against this exact text, so it must change in all four places or none.
  Polygon_Table = new QPushButton(QStringLiteral("undefined"), Polygon_Filter);
  polygon->addWidget(Polygon_Table, 2, 1);
  left->addWidget(Polygon_Filter);
  left->addStretch(1);
  connect(Polygon_Filter, &QGroupBox::clicked, this, &TSpatialFilterForm::update_form);
  connect(Polygon_Table, &QPushButton::clicked, this, &TSpatialFilterForm::Polygon_Table_Click);

  Image = new QLabel(this);
  Image->setFixedSize(310, 290);
  body->addWidget(Image, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  OkButton = new QPushButton(QStringLiteral("O&k"), this);
  CancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
  HelpButton = new QPushButton(QStringLiteral("&Help"), this);
  OkButton->setDefault(true);
  for (QPushButton* button : {OkButton, CancelButton, HelpButton}) buttons->addWidget(button);
  layout->addLayout(buttons);
  // accept is virtual, so naming QDialog's version still runs this form's override, which stores
  // the settings before closing.
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpButton, &QPushButton::clicked, this, [] { Show_Form_Help(1093); });

  Apply_Form_Style(this);
  X_Filter->setChecked(GetVarBool(spatial_section, "X_FILTER", false));
  Y_Filter->setChecked(GetVarBool(spatial_section, "Y_FILTER", false));
  Z_Filter->setChecked(GetVarBool(spatial_section, "Z_FILTER", false));
  X_Min->Set_Value(GetVarFloat(spatial_section, "X_MIN", 0));
  X_Max->Set_Value(GetVarFloat(spatial_section, "X_MAX", 0));
  Y_Min->Set_Value(GetVarFloat(spatial_section, "Y_MIN", 0));
  Y_Max->Set_Value(GetVarFloat(spatial_section, "Y_MAX", 0));
  Z_Min->Set_Value(GetVarFloat(spatial_section, "Z_MIN", 0));
  Z_Max->Set_Value(GetVarFloat(spatial_section, "Z_MAX", 0));
  Upper_Surface_Filter->setChecked(GetVarBool(spatial_section, "UPPER_SURFACE_FILTER", false));
  Lower_Surface_Filter->setChecked(GetVarBool(spatial_section, "LOWER_SURFACE_FILTER", false));
  Upper_Surface_Grid->setText(spatial_bare_name(GetVarFileName(spatial_section, "UPPER_SURFACE_GRID", "")));
  Lower_Surface_Grid->setText(spatial_bare_name(GetVarFileName(spatial_section, "LOWER_SURFACE_GRID", "")));
  Polygon_Filter->setChecked(GetVarBool(spatial_section, "POLYGON_FILTER", false));
  const std::string table = GetVarString(spatial_section, "POLYGON_TABLE", "");
  if (!table.empty()) Polygon_Table->setText(QString::fromStdString(table));
  const bool inside = GetVarBool(spatial_section, "POLYGON_INSIDE", false);
  Include_Points_Inside->setChecked(inside);
  Include_Points_Outside->setChecked(!inside);

  try {
    const TModeling_Project_Dimensions dimensions = Modeling_Services().Project_Dimensions();
    m_x_min = dimensions.X_Min, m_x_max = dimensions.X_Max;
    m_y_min = dimensions.Y_Min, m_y_max = dimensions.Y_Max;
    m_z_min = dimensions.Z_Min, m_z_max = dimensions.Z_Max;
  } catch (const std::exception&) {
    // Without the project's dimensions every plane lies on its minimum face.
  }
  // Loading with setChecked and setText does not emit the clicked signals connected above, so one
  // call here draws and enables everything once the extents have been read.
  update_form();
}

// Maps y to a row first, then shifts the column right by as much as the row rises, which gives the
// 45-degree depth edge. At the middle of both ranges the row is 24 + 50 = 74 and the column 43 +
// 75 + 50 = 168. A zero extent is divided by 1 instead, so the result stays finite.
QPointF TSpatialFilterForm::Top_Face_Point(double x, double y) const {
  const double row = 24 + 100 * (m_y_max - y) / (m_y_max - m_y_min == 0 ? 1 : m_y_max - m_y_min);
  const double column =
      43 + 150 * (x - m_x_min) / (m_x_max - m_x_min == 0 ? 1 : m_x_max - m_x_min) + (124 - row);
  return QPointF(column, row);
}

void TSpatialFilterForm::update_form() {
  // A fresh image at the label's size on each call; drawing starts from white, so no bound from an
  // earlier state is left behind. Later shapes cover earlier ones: box, planes, meshes, then
  // polygon.
  Picture = QImage(Image->size(), QImage::Format_RGB32);
  Picture.fill(Qt::white);
  QPainter painter(&Picture);
  painter.setRenderHint(QPainter::Antialiasing, false);

  // North arrow.
  painter.setPen(QPen(Qt::black, 1));
  painter.drawLine(15, 63, 63, 20);
  painter.drawLine(63, 20, 56, 22);
  painter.drawLine(63, 20, 58, 24);
  QFont font = painter.font();
  font.setPointSize(10);
  painter.setFont(font);
  painter.drawText(QPointF(65, 10 + QFontMetrics(font).ascent()), QStringLiteral("North"));

  // The project box, front face then back face and the edges between.
  painter.setPen(QPen(QColor(192, 192, 192), 1));
  // The back face is the front one moved 100 right and 100 up. Width and height thus measure 150
  // pixels, and depth 100 along each screen axis. Corners with the same index belong together,
  // which lets the loop join front[i] to back[i].
  const QPoint front[4] = {{43, 274}, {193, 274}, {193, 124}, {43, 124}};
  const QPoint back[4] = {{143, 174}, {293, 174}, {293, 24}, {143, 24}};
  for (int i = 0; i < 4; ++i) {
    painter.drawLine(front[i], front[(i + 1) % 4]);
    painter.drawLine(back[i], back[(i + 1) % 4]);
    painter.drawLine(front[i], back[i]);
  }

  QFont small = painter.font();
  small.setPointSize(6);
  // Corners must run round the outline in order, or drawPolygon would cross over itself. The value
  // is drawn as entered and also written beside a short leader line.
  auto plane = [&](TSpatialAxis axis, double value, const QColor& colour) {
    QPointF corners[4];
    QPointF leader_from, leader_to, text_at;
    if (axis == TSpatialAxis::Z) {
      // Height moves the plane up by 150 pixels over the full range: for 0 to 200, the value 50
      // gives f = 0.25 and the front edge lies at 274 - 37.5 = 236.5.
      const double f = spatial_fraction(value, m_z_min, m_z_max);
      corners[0] = {43, 274 - 150 * f}, corners[1] = {143, 174 - 150 * f};
      corners[2] = {293, 174 - 150 * f}, corners[3] = {193, 274 - 150 * f};
      leader_from = corners[3];
      leader_to = leader_from + QPointF(10, 10);
      text_at = leader_from + QPointF(10, 5);
    } else if (axis == TSpatialAxis::X) {
      const double f = spatial_fraction(value, m_x_min, m_x_max);
      corners[0] = {43 + 150 * f, 274}, corners[1] = {43 + 150 * f, 124};
      corners[2] = {143 + 150 * f, 24}, corners[3] = {143 + 150 * f, 174};
      leader_from = corners[2];
      leader_to = leader_from + QPointF(10, -20);
      text_at = leader_from + QPointF(10, -25);
    } else {
      // Depth moves right and up together, so f enters both coordinates: 0 is the front face, 1
      // the back face, and at 0.5 the first corner is (93, 224).
      const double f = spatial_fraction(value, m_y_min, m_y_max);
      corners[0] = {43 + 100 * f, 274 - 100 * f}, corners[1] = {43 + 100 * f, 124 - 100 * f};
      corners[2] = {193 + 100 * f, 124 - 100 * f}, corners[3] = {193 + 100 * f, 274 - 100 * f};
      leader_from = corners[2];
      leader_to = leader_from + QPointF(10, 0);
      text_at = leader_from + QPointF(10, -5);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, 3));
    painter.drawPolygon(corners, 4);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(leader_from, leader_to);
    painter.setFont(small);
    painter.drawText(text_at, QString::fromStdString(Real_To_Text(6, value)));
  };
  if (Z_Filter->isChecked()) {
    plane(TSpatialAxis::Z, Z_Min->Value(), QColor(128, 128, 0));
    plane(TSpatialAxis::Z, Z_Max->Value(), QColor(128, 128, 64));
  }
  if (X_Filter->isChecked()) {
    plane(TSpatialAxis::X, X_Max->Value(), QColor(255, 128, 0));
    plane(TSpatialAxis::X, X_Min->Value(), QColor(255, 128, 64));
  }
  if (Y_Filter->isChecked()) {
    plane(TSpatialAxis::Y, Y_Max->Value(), QColor(128, 255, 0));
    plane(TSpatialAxis::Y, Y_Min->Value(), QColor(0, 255, 64));
  }

  // A surface: a mesh on its face, a tenth of each edge apart.
  auto mesh = [&](const QPointF& origin, const QPointF& along, const QPointF& across, const QColor& colour) {
    painter.setPen(QPen(colour, 1));
    // Eleven steps draw both border lines as well as the nine between. For i = 3 on the lower face
    // the two lines start at (88, 274) and (73, 244).
    for (int i = 0; i <= 10; ++i) {
      const double t = i / 10.0;
      painter.drawLine(origin + along * t, origin + along * t + across);
      painter.drawLine(origin + across * t, origin + across * t + along);
    }
  };
  // The switch alone decides: the grid is not read, so the lower surface is shown on the bottom
  // face and the upper one on the top face whatever their heights.
  if (Lower_Surface_Filter->isChecked()) mesh({43, 274}, {150, 0}, {100, -100}, Qt::blue);
  if (Upper_Surface_Filter->isChecked()) mesh({43, 124}, {150, 0}, {100, -100}, Qt::red);

  if (Polygon_Filter->isChecked() && Polygon_Table->text() != QStringLiteral("undefined")) {
    std::vector<xy_type> points;
    try {
      points = Modeling_Services().Read_Polygon_Table(Polygon_Table->text().toStdString());
    } catch (const std::exception&) {
      points.clear();  // a table that cannot be read is not drawn
    }
    // Fewer than three points enclose no area and are not drawn, which also covers the empty list
    // left by a failed read. drawPolygon joins the last point to the first.
    if (points.size() > 2) {
      QPolygonF outline;
      for (const xy_type& point : points) outline << Top_Face_Point(point.x, point.y);
      painter.setPen(QPen(Qt::blue, 1));
      painter.setBrush(Qt::NoBrush);
      painter.drawPolygon(outline);
    }
  }
  painter.end();
  Image->setPixmap(QPixmap::fromImage(Picture));

  // Disabling these edits explicitly means that checking the group again does not enable them by
  // itself in Qt, so a path that changes a switch has to come through here.
  for (auto [group, edits] : {std::pair{X_Filter, std::pair{X_Min, X_Max}}, std::pair{Y_Filter, std::pair{Y_Min, Y_Max}},
                              std::pair{Z_Filter, std::pair{Z_Min, Z_Max}}}) {
    edits.first->setEnabled(group->isChecked());
    edits.second->setEnabled(group->isChecked());
  }
  Upper_Surface_Grid->setEnabled(Upper_Surface_Filter->isChecked());
  Lower_Surface_Grid->setEnabled(Lower_Surface_Filter->isChecked());
  for (QWidget* control : {static_cast<QWidget*>(Polygon_Table), static_cast<QWidget*>(Include_Points_Inside),
                           static_cast<QWidget*>(Include_Points_Outside)})
    control->setEnabled(Polygon_Filter->isChecked());
}

void TSpatialFilterForm::choose_grid(QPushButton* button) {
  TCommandFileRequest request;
  request.Title = QStringLiteral("Grid File");
  request.Folder = QString::fromStdString(Current_Project_Folder());
  request.File_Name = button->text();
  request.Filter = QStringLiteral("Grid Models (*.OvGrd)|*.OvGrd|");
  request.Default_Suffix = QStringLiteral("OvGrd");
  std::string chosen;
  if (!Ask_Open_File_Name(this, request, chosen)) return;
  button->setText(spatial_bare_name(chosen));
  update_form();
}

void TSpatialFilterForm::Polygon_Table_Click() {
  // The placeholder caption is turned into an empty name so that it is not handed to the list
  // dialog as if it were a table. name is also the result, and an empty one keeps the present
  // caption.
  std::string name = Polygon_Table->text() == QStringLiteral("undefined") ? std::string()
                                                                          : Polygon_Table->text().toStdString();
  if (Table_List_Dialog("Polygon Table", name, mttPolygon) && !name.empty())
    Polygon_Table->setText(QString::fromStdString(name));
  update_form();
}

void TSpatialFilterForm::accept() {
  // A grid shown by its bare name lies in the project folder.
  auto full_name = [](const QPushButton* button) {
    std::string name = button->text().toStdString();
    while (!name.empty() && (name.back() == '/' || name.back() == '\\')) name.pop_back();
    // An empty name stays empty and one with a folder is kept as it is. With the project in
    // /data/site, top.OvGrd is stored as /data/site/top.OvGrd; without a project folder the bare
    // name is stored.
    if (!name.empty() && !Has_Folder_Part(name) && !Current_Project_Folder().empty())
      name = Current_Project_Folder() + "/" + name;
    return name;
  };
  SetVarBool(spatial_section, "X_FILTER", X_Filter->isChecked());
  SetVarVariant(spatial_section, "X_MIN", X_Min->Value());
  SetVarVariant(spatial_section, "X_MAX", X_Max->Value());
  SetVarBool(spatial_section, "Y_FILTER", Y_Filter->isChecked());
  SetVarVariant(spatial_section, "Y_MIN", Y_Min->Value());
  SetVarVariant(spatial_section, "Y_MAX", Y_Max->Value());
  SetVarBool(spatial_section, "Z_FILTER", Z_Filter->isChecked());
  SetVarVariant(spatial_section, "Z_MIN", Z_Min->Value());
  SetVarVariant(spatial_section, "Z_MAX", Z_Max->Value());
  SetVarBool(spatial_section, "UPPER_SURFACE_FILTER", Upper_Surface_Filter->isChecked());
  SetVarString(spatial_section, "UPPER_SURFACE_GRID", full_name(Upper_Surface_Grid));
  SetVarBool(spatial_section, "LOWER_SURFACE_FILTER", Lower_Surface_Filter->isChecked());
  SetVarString(spatial_section, "LOWER_SURFACE_GRID", full_name(Lower_Surface_Grid));
  SetVarBool(spatial_section, "POLYGON_FILTER", Polygon_Filter->isChecked());
  // The placeholder is stored as an empty string, which the constructor turns back into the
  // placeholder by leaving the button's caption alone.
  const bool undefined = Polygon_Table->text() == QStringLiteral("undefined");
  SetVarString(spatial_section, "POLYGON_TABLE", undefined ? std::string() : Polygon_Table->text().toStdString());
  SetVarBool(spatial_section, "POLYGON_INSIDE", Include_Points_Inside->isChecked());
  QDialog::accept();
}

// The form lives on the stack and exec blocks until it closes. Its result can be ignored because
// accept has already stored the settings.
void Show_Spatial_Filter_Options() {
  TSpatialFilterForm form(QApplication::activeWindow());
  form.exec();
}
