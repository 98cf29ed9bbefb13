/*
 * Joins two point files per datasheet row into a skin of triangles in one 3D scene. Process sets
 * up the scene and its group before the walk, because Process_Row adds each row's triangles to
 * that group and counts them in Triangles. After a failed walk the scene is dropped.
 */
#include "tools/models/polygon_connector.h"

#include <vector>

#include "core/zardoz.h"
#include "modeling/points/particles.h"
#include "modeling/streams/xyz_loader.h"
#include "scene3d_output/writer/s3d_object.h"

namespace {

// The loaded flag tells an unreadable file from one without points. The ring is not closed here;
// the caller wraps around from the last point to the first.
std::vector<xyz_type> ring_points(const std::string& file, const TPolyConnectorOptions& o, bool& loaded) {
  TParticles points;
  loaded = Load_Datasheet_File_Particles(file, points, false, o.Output_Z_Units, o.Output_XY_Units, 0, false, false, 2,
                                         0);
  std::vector<xyz_type> ring;
  if (!loaded) return ring;
  ring.reserve(static_cast<std::size_t>(points.Population));
  for (std::int32_t k = 0; k < points.Population; ++k) {
    const TParticle p = points.Get_Particle(k);
    ring.push_back({p.X3, p.Y3, p.Z3});
  }
  return ring;
}

}  // namespace

TGU_Poly_Connector::TGU_Poly_Connector(TSuperGrid& datasheet, const TPolyConnectorOptions& options)
    : TDataGator(gu_polyconnector_command, false, datasheet), m_options(options) {}

TGU_Poly_Connector::~TGU_Poly_Connector() = default;

bool TGU_Poly_Connector::Process() {
  const TPolyConnectorOptions& o = m_options;
  // The name is optional, so the result is not checked.
  DefCol(Segment_Name, o.Name_Column, false);
  if (!DefCol(File_A, o.File_A_Column, true)) return false;
  if (!DefCol(File_B, o.File_B_Column, true)) return false;
  if (!DefCol(Segment_Color, o.Color_Column, true)) return false;
  S3D = std::make_unique<s3d_object>("", true);
  Primary_Group = S3D->group(S3D->DataNode, o.Group_Name);
  Triangles = 0;
  if (!TDataGator::Process()) {
    S3D.reset();
    return false;
  }
  Finalize();
  return true;
}

void TGU_Poly_Connector::Process_Row() {
  bool loaded = false;
  const std::vector<xyz_type> a = ring_points(File_A.Value, m_options, loaded);
  if (!loaded || a.empty()) {
    Zardoz_Error("Unable to extract points from " + File_A.Value);
    return;
  }
  // A second file without points leaves the row's triangle list empty.
  const std::vector<xyz_type> b = ring_points(File_B.Value, m_options, loaded);
  const pugi::xml_node list =
      S3D->trilist_start(Primary_Group, Segment_Name.Value, static_cast<TColor>(Segment_Color.Value));
  const std::size_t m = a.size(), n = b.size();
  for (std::size_t i = 0; i < m; ++i) {
    const xyz_type& a1 = a[i];
    // The remainder closes the ring: with m = 4, point 3 is joined to point 0.
    const xyz_type& a2 = a[(i + 1) % m];
    for (std::size_t j = 0; j < n; ++j) {
      const xyz_type& b1 = b[j];
      const xyz_type& b2 = b[(j + 1) % n];
      // The four-sided patch a1, a2, b2, b1 is split along its diagonal from a1 to b2. Rings of 4
      // and 3 points give 12 patches, so 24 triangles.
      for (const xyz_type& p : {a1, b1, b2}) S3D->vertex(list, p);
      for (const xyz_type& p : {a1, a2, b2}) S3D->vertex(list, p);
      Triangles += 2;
    }
  }
}
