/*
 * Lets the user place a straight profile on the project map with two clicks, and draws the
 * traverse with its swath band and, for a series, its parallel copies. The state between clicks is
 * new_panel: true means the next click is a start, false means an end is awaited, and the clicks,
 * the grid and the painting all branch on it. The ends live in panel; load_panel and save_data
 * carry them from and to the program variables, through which the frame exchanges them with the
 * commands it runs. Painting is not passive: with truncation on, it writes the clipped ends back
 * to panel.
 */
#include "model_building/ui/profile_location_frame.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QTableWidget>
#include <QToolBar>

#include <cmath>

#include "commands/command_execution.h"
#include "core/command_type.h"
#include "platform/errors/ov_error.h"
#include "core/plane_geometry.h"
#include "core/program_variables.h"
#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/dm.h"
#include "database/misc_table.h"
#include "database/misc_table_kinds.h"
#include "database/outfo.h"
#include "model_building/profile_engines/profile_engine.h"

namespace profile_location_frame_detail {

constexpr double pi = 3.14159265358979323846;

// Bearings are degrees clockwise from the y axis, hence sine for x and cosine for y: from (0, 0) a
// distance of 10 gives (10, 0) at bearing 90 and (0, 10) at bearing 0.
xy_type moved(const xy_type& p, double bearing, double d) {
  return {p.x + d * std::sin(bearing * pi / 180), p.y + d * std::cos(bearing * pi / 180)};
}

bool clip_to_project(xy_type& a, xy_type& b) {
  bool visible = false, clipped = false;
  // The clipped ends go into copies, so a and b keep their values when nothing of the segment is
  // visible.
  xy_type ca = a, cb = b;
  Clip_Segment_To_Rect(a.x, a.y, b.x, b.y, Outfo->X_Min, Outfo->Y_Min, Outfo->X_Max, Outfo->Y_Max, ca.x, ca.y, cb.x,
                       cb.y, visible, clipped);
  if (!visible) return false;
  a = ca;
  b = cb;
  return true;
}

// The click moved onto the nearest enabled collar when snapping is on.
xy_type snapped(double x, double y, bool snap) {
  if (snap) {
    std::string name;
    // A negative id leaves the click where it was; otherwise x and y are handed to the lookup and
    // returned as it leaves them.
    const int bhid = dm->GetClosestPoint(x, y, dm->OutXYUnits(), true, name);
    if (bhid >= 0) {
      double z = 0, td = 0, ce = 0;
      dm->GetXYZValues(bhid, x, y, z, td, ce);
    }
  }
  return {x, y};
}

}  // namespace profile_location_frame_detail

TProfileLocationFrame::TProfileLocationFrame(QWidget* parent) : TIndexMapFrame(parent) {
  connect(TruncateCb, &QCheckBox::clicked, this, [this](bool checked) {
    if (checked) MapImage->update();
    // The choice is stored at the click itself, without waiting for save_data.
    SetVarBool("LOG_PROFILE", "TRUNCATE", checked);
  });
}

void TProfileLocationFrame::load_panel() {
  panel = {GetVarFloat("PROFILE", "X1", 0), GetVarFloat("PROFILE", "Y1", 0), GetVarFloat("PROFILE", "X2", 0),
           GetVarFloat("PROFILE", "Y2", 0)};
}

void TProfileLocationFrame::initialize_descendant() {
  SwathPanel->show();
  TruncatePanel->show();
  FenceToolBar->hide();
  UndoAction->setVisible(false);
  ManualEndpointsAction->setVisible(true);
  ManualEndpointsAction->setEnabled(true);
  // Five columns make the base frame label the grid x1, y1, x2, y2; Fill_Vertex_Grid relies on
  // that layout.
  Setup_Vertex_Grid("Profiles", 255, 5);
  load_panel();
  Swath->setValue(GetVarFloat("LOG_PROFILE", "CLIP_DISTANCE", 0));
  TruncateCb->setChecked(GetVarBool("LOG_PROFILE", "TRUNCATE", true));
  double step = 0, major = 0;
  const double diagonal =
      std::hypot(Outer_Rect.X_Max - Outer_Rect.X_Min, Outer_Rect.Y_Max - Outer_Rect.Y_Min);
  // The arrows of the swath box step by an interval derived from the map's diagonal, in keeping
  // with the size of the project.
  Nice_Contour_Interval(100, step, major, 0, diagonal);
  if (step > 0) Swath->setSingleStep(step);
  // Has to be true before the grid is filled, because Fill_Vertex_Grid writes no coordinates while
  // an end is awaited.
  new_panel = true;
  PromptPanel->setText(" Click on point that represents start of profile ...");
  Fill_Vertex_Grid();
  MapImage->update();
}

void TProfileLocationFrame::add_vertex(double x, double y) {
  const xy_type p = profile_location_frame_detail::snapped(x, y, Get_Snap_To());
  // A first click replaces the start and leaves the former end in panel; plot_items ignores that
  // end until the second click overwrites it.
  if (new_panel) {
    panel.x1 = p.x;
    panel.y1 = p.y;
    PromptPanel->setText(" Click on profile end-point ...");
    new_panel = false;
  } else {
    panel.x2 = p.x;
    panel.y2 = p.y;
    // An end outside the project leads to a warning at most: the traverse is kept, and clipping is
    // left to plot_items.
    const bool outside = panel.x1 < Outfo->X_Min || panel.x1 > Outfo->X_Max || panel.x2 < Outfo->X_Min ||
                         panel.x2 > Outfo->X_Max || panel.y1 < Outfo->Y_Min || panel.y1 > Outfo->Y_Max ||
                         panel.y2 < Outfo->Y_Min || panel.y2 > Outfo->Y_Max;
    if (warn_user && outside) Zardoz_Warning("One or more of your points are outside of the Project Dimesnions.");
    PromptPanel->setText(" Click on point that represents start of profile ...");
    new_panel = true;
  }
  Fill_Vertex_Grid();
  MapImage->update();
}

void TProfileLocationFrame::draw_band(QPainter& painter, const xy_type& a, const xy_type& b, const QBrush& brush) {
  using profile_location_frame_detail::moved;
  const double w = Swath->value();
  // The swapped arguments of atan2 give a bearing as moved expects it. For a = (0, 0), b = (100,
  // 0) and w = 10 the bearing is 90, and the corners are (0, -10), (0, 10), (100, 10), (100, -10):
  // they run round the band without crossing, and the band is 2w wide.
  const double az = std::atan2(b.x - a.x, b.y - a.y) * 180 / profile_location_frame_detail::pi;
  QPolygonF band;
  for (const xy_type& p : {moved(a, az + 90, w), moved(a, az - 90, w), moved(b, az - 90, w), moved(b, az + 90, w)})
    band << QPointF(x_local(p.x), y_local(p.y));
  // The pattern is filled without a pen and the outline drawn without a brush, so that the
  // traverse line comes last and lies over both.
  painter.setPen(Qt::NoPen);
  painter.setBrush(brush);
  painter.drawPolygon(band);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::blue, 1));
  painter.drawPolygon(band);
  painter.setPen(QPen(QColor(255, 0, 255), 3));
  painter.drawLine(QPointF(x_local(a.x), y_local(a.y)), QPointF(x_local(b.x), y_local(b.y)));
}

void TProfileLocationFrame::plot_items(QPainter& painter) {
  TIndexMapFrame::plot_items(painter);
  if (!new_panel) {
    // Waiting for the end: only the start is marked.
    draw_x(painter, {panel.x1, panel.y1}, Qt::red);
    return;
  }
  // With a width of 0 neither the traverse nor the series is drawn.
  if (Swath->value() <= 0) return;
  xy_type a{panel.x1, panel.y1}, b{panel.x2, panel.y2};
  // Since the clipped ends replace panel, unticking the box later does not bring the longer
  // traverse back.
  if (TruncateCb->isChecked()) {
    if (!profile_location_frame_detail::clip_to_project(a, b)) return;
    // The clipped ends are the traverse from now on (saved with the options).
    panel = {a.x, a.y, b.x, b.y};
  }
  draw_band(painter, a, b, QBrush(Qt::yellow, Qt::DiagCrossPattern));
  if (!GetVarBool("PROFILE_LOCATION", "MULTIPLE", false)) return;
  const double direction = GetVarFloat("MULTIPRO", "DIRECTION", 0);
  const double spacing = std::fabs(GetVarFloat("MULTIPRO", "SPACING", 0));
  const double reach = std::fabs(GetVarFloat("MULTIPRO", "MAXDIST", 0));
  // The product catches a zero in either value; with a spacing of 0 the loop below would not end.
  if (std::fabs(spacing * reach) <= 1e-7) {
    Zardoz_Warning("The multi-profile spacing and maximum distance must be greater than 0.");
    return;
  }
  // The small allowance keeps the last traverse when rounding pushes it past the reach: with
  // spacing 0.1 and reach 0.3, 3 * 0.1 comes out slightly above 0.3 and is still drawn.
  for (int k = 1; k * spacing <= reach * (1 + 1e-12); ++k) {
    xy_type q1, q2;
    // The distance is measured from the main traverse, not from the previous copy, so rounding
    // does not add up along the series.
    TMake_Profile_Object::Offset_Traverse(a, b, direction, k * spacing, q1, q2);
    // A moved traverse wholly outside stays as it is.
    if (TruncateCb->isChecked()) profile_location_frame_detail::clip_to_project(q1, q2);
    draw_band(painter, q1, q2,
              k % 2 == 1 ? QBrush(Qt::green, Qt::BDiagPattern) : QBrush(Qt::cyan, Qt::FDiagPattern));
  }
}

void TProfileLocationFrame::Fill_Vertex_Grid() {
  VertexGroup->setTitle("Swath");
  VertexGrid->setRowCount(1);
  VertexGrid->setItem(0, 0, new QTableWidgetItem(QString("1").rightJustified(5, ' ')));
  // While the end is awaited the row gets just its number, as panel then mixes a new start with an
  // old end.
  if (!new_panel) return;
  const double values[] = {panel.x1, panel.y1, panel.x2, panel.y2};
  for (int c = 0; c < 4; ++c)
    VertexGrid->setItem(0, c + 1,
                        new QTableWidgetItem(QString::fromStdString(
                            Real_To_Text(c % 2 == 0 ? x_decimals : y_decimals, values[c]))));
}

void TProfileLocationFrame::reset_descendant() {
  new_panel = false;
  panel = {0, 0, 0, 0};
  Fill_Vertex_Grid();
  // This only queues a paint; it runs after new_panel is true again, so plot_items does not take
  // its branch for an awaited end.
  MapImage->update();
  new_panel = true;
}

void TProfileLocationFrame::undo_descendant() { reset_descendant(); }

void TProfileLocationFrame::DoManual() {
  // The command works from the program variables, so the current ends are stored before it runs
  // and read back after it. If it returns false, panel stays as it is.
  save_data();
  if (!ExecuteCommand(profile_command, nullptr, true)) return;
  load_panel();
  Fill_Vertex_Grid();
  if (auto_redraw) MapImage->update();
}

void TProfileLocationFrame::DoOptions() {
  // start_over reads the map options again and redraws; panel and the swath are left alone.
  if (ExecuteCommand(profile_locmap_options_command, nullptr, true)) start_over();
}

std::unique_ptr<TCustomMiscTable> TProfileLocationFrame::Vertices_To_Table() {
  try {
    // The table gets one row with the ends and the swath. Import_Vertices also uses it as the
    // table to be filled, so a null result stops an import as well as an export.
    auto table = std::make_unique<TProfile>();
    table->Load("Temp Profile", nullptr);
    TClientDataSet& data = *table->Dataset();
    if (!data.Active()) data.Open();
    data.Append();
    data.FieldByName("X1").SetValue(TDbValue::Real(panel.x1));
    data.FieldByName("Y1").SetValue(TDbValue::Real(panel.y1));
    data.FieldByName("X2").SetValue(TDbValue::Real(panel.x2));
    data.FieldByName("Y2").SetValue(TDbValue::Real(panel.y2));
    data.FieldByName("Swath").SetValue(TDbValue::Real(Swath->value()));
    data.Post();
    return table;
  } catch (const EOvError& error) {
    Zardoz_Show_Line(std::string("The profile could not be prepared as a table: ") + error.what());
    return nullptr;
  }
}

void TProfileLocationFrame::Load_Vertices_From_Table(TCustomMiscTable& table) {
  TClientDataSet& data = *table.Dataset();
  try {
    // A table that cannot be opened leaves the traverse and the stored variables untouched.
    if (!data.Active()) table.Open();
  } catch (const EOvError& error) {
    Zardoz_Error(std::string("The profile table could not be read: ") + error.what());
    return;
  }
  data.First();
  if (data.Eof() || !data.FindField("X1") || !data.FindField("Swath")) {
    reset_descendant();
  } else {
    panel = {data.FieldByName("X1").AsFloat(), data.FieldByName("Y1").AsFloat(), data.FieldByName("X2").AsFloat(),
             data.FieldByName("Y2").AsFloat()};
    Swath->setValue(data.FieldByName("Swath").AsFloat());
    new_panel = true;
  }
  // Must happen here: Import_Vertices calls initialize_descendant next, which reads the traverse
  // and swath from the variables and would otherwise bring the old ones back.
  save_data();
  Fill_Vertex_Grid();
  MapImage->update();
}

bool TProfileLocationFrame::save_data() {
  TIndexMapFrame::save_data();
  SetVarFloat("PROFILE", "X1", panel.x1);
  SetVarFloat("PROFILE", "Y1", panel.y1);
  SetVarFloat("PROFILE", "X2", panel.x2);
  SetVarFloat("PROFILE", "Y2", panel.y2);
  SetVarFloat("LOG_PROFILE", "CLIP_DISTANCE", Swath->value());
  SetVarBool("LOG_PROFILE", "TRUNCATE", TruncateCb->isChecked());
  // The traverse is stored whatever it is; the base frame's false only says
  // that it has nothing of its own to store, and must not stop the command.
  return true;
}

void Install_Profile_Location_Frame() {
  auto& create = Options_Form_Frames().Create_Location_Map;
  // A copy of the earlier creator is captured, not the reference, since calling through create
  // would make the new function call itself without end. Other kinds are passed on to that copy,
  // so several installers can be chained in either order.
  auto others = create;
  create = [others](QWidget* page, TLocationMapKind kind) -> ILocationMapFrame* {
    if (kind == TLocationMapKind::Profile) return new TProfileLocationFrame(page);
    return others ? others(page, kind) : nullptr;
  };
}
