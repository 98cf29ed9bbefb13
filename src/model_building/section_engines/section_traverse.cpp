/*
 * Edits the vertices of a section traverse and moves them between memory, the Section table and an
 * XY points table. Points enter through add_point, which may snap them to a collar and refuses
 * repeats; Save_Traverse then clips them to the project area and writes them through dm. All
 * access to stored data uses the global dm, and the project limits come from Outfo.
 */
#include "model_building/section_engines/section_traverse.h"

#include <cmath>

#include "platform/errors/ov_error.h"
#include "core/plane_geometry.h"
#include "core/run_messages.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/dm.h"
#include "database/misc_table_kinds.h"
#include "database/outfo.h"

namespace {

// Moves the point onto the nearest enabled collar, when there is one.
void snap_to_collar(Tdm& db, const std::vector<Tdm::TCollarPoint>& collars, double& x, double& y) {
  std::string name;
  // A negative number means that no collar was found, and the point keeps its place. Otherwise x
  // and y are replaced through the references; z, td and ce are only received.
  const int bhid = Tdm::Closest_Collar(collars, x, y, name);
  if (bhid < 0) return;
  double z = 0, td = 0, ce = 0;
  db.GetXYZValues(bhid, x, y, z, td, ce);
}

}  // namespace

bool ov_point_object::add_point(double x, double y, bool snap) {
  // Snapping comes before the comparison, so two clicks that land on the same collar count as a
  // repeat. Only the last vertex is compared, which lets a traverse return to an earlier point.
  if (snap) snap_to_collar(*dm, dm->Collar_Points(dm->OutXYUnits(), true), x, y);
  if (!empty() && std::fabs(back().x - x) <= 1e-7 && std::fabs(back().y - y) <= 1e-7) return false;
  push_back({x, y});
  return true;
}

void ov_point_object::load_from_section_table(bool snap) {
  // The collars are read once for the whole traverse, not once per vertex.
  std::vector<Tdm::TCollarPoint> collars;
  if (snap) collars = dm->Collar_Points(dm->OutXYUnits(), true);
  for (xy_type p : dm->ReadSection()) {
    if (snap) snap_to_collar(*dm, collars, p.x, p.y);
    // The vertex is already snapped, so add_point gets false; passing true would read the collars
    // again for each vertex.
    add_point(p.x, p.y, false);
  }
}

// Each point is compared with the last one kept, not with its neighbour in the input. With x at 0,
// 0.6e-7 and 1.2e-7 and equal y, the second is dropped and the third stays.
std::vector<xy_type> Distinct_Traverse_Vertices(const std::vector<xy_type>& traverse) {
  std::vector<xy_type> distinct;
  for (const xy_type& p : traverse)
    if (distinct.empty() || std::fabs(distinct.back().x - p.x) > 1e-7 || std::fabs(distinct.back().y - p.y) > 1e-7)
      distinct.push_back(p);
  return distinct;
}

bool Truncate_Traverse(std::vector<xy_type>& points, const Rectangle_Type& area) {
  bool truncated = false;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    // These are references, so a moved end becomes the start of the next segment. In an area from
    // 0 to 100, the segment (50,50) to (150,50) ends at (100,50), and the next one is clipped from
    // there.
    xy_type& a = points[i];
    xy_type& b = points[i + 1];
    double cx1 = a.x, cy1 = a.y, cx2 = b.x, cy2 = b.y;
    bool visible = false, clipped = false;
    Clip_Segment_To_Rect(a.x, a.y, b.x, b.y, area.X_Min, area.Y_Min, area.X_Max, area.Y_Max, cx1, cy1, cx2, cy2,
                         visible, clipped);
    if (!visible || !clipped) continue;
    // A clip that returns the same ends is no cut and must not set the flag, or the user would be
    // told of a truncation that moved nothing.
    if (cx1 == a.x && cy1 == a.y && cx2 == b.x && cy2 == b.y) continue;
    a = {cx1, cy1};
    b = {cx2, cy2};
    truncated = true;
  }
  return truncated;
}

bool Save_Traverse(ov_point_object& points, bool warn_user) {
  if (points.size() < 2) {
    // An empty selection, not a failure: the user adds points and saves again.
    Report_Run_Warning("Less than 2 points selected.");
    return false;
  }
  // The clipping stands first in the condition below, so it runs whatever warn_user says; the flag
  // only silences the note. The caller's points are changed in place and match what is stored.
  const Rectangle_Type area{Outfo->X_Min, Outfo->Y_Min, Outfo->X_Max, Outfo->Y_Max};
  // A routine note, not an error: the traverse is saved, and a box with
  // "Halt (Terminate Program)" told the user something had gone wrong.
  if (Truncate_Traverse(points, area) && warn_user)
    Report_Run_Note("One or more section endpoints outside the project area.\rSection truncated accordingly.");
  dm->WriteSection(points);
  return true;
}

std::unique_ptr<TCustomMiscTable> Vertices_To_Table(const ov_point_object& points) {
  try {
    auto table = std::make_unique<TXYCoordinate>();
    table->Load("Temp Section", nullptr);
    TClientDataSet& data = *table->Dataset();
    if (!data.Active()) data.Open();
    for (const xy_type& p : points) {
      data.Append();
      data.FieldByName("X").SetValue(TDbValue::Real(p.x));
      data.FieldByName("Y").SetValue(TDbValue::Real(p.y));
      data.Post();
    }
    return table;
  } catch (const EOvError& error) {
    Zardoz_Show_Line(std::string("The vertices could not be prepared as a table: ") + error.what());
    return nullptr;
  }
}

void Load_Vertices_From_Table(TCustomMiscTable& table) {
  table.Open();
  TClientDataSet& data = *table.Dataset();
  std::vector<xy_type> vertices;
  // The rows are all read before WriteSection replaces the stored traverse, so an exception while
  // reading leaves the Section table as it was.
  for (data.First(); !data.Eof(); data.Next())
    vertices.push_back({data.FieldByName("X").AsFloat(), data.FieldByName("Y").AsFloat()});
  dm->WriteSection(vertices);
}
