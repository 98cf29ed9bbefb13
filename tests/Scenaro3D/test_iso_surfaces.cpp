// Iso-surfaces: the marching-tetrahedra surface on an analytic field, caps,
// cutouts, extra levels, volumes and drawing.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>
#include <map>
#include <set>
#include <vector>

#include "Scenaro3D/iso_surface.h"
#include "core/zardoz.h"
#include "modeling/block/solid.h"
#include "scene_test_support.h"
#include "support/test_environment.h"

using namespace scene_test;

namespace {

// A sphere of radius R around the centre of an n^3 lattice of spacing h:
// the value is R minus the distance, so the surface at level 0 is the sphere
// and the nodes inside it are at or above the level.
T3DIsoSurface& sphere_model(TSceneFixture& fixture, std::int32_t n, double h, double R) {
  const double c = (n - 1) * h / 2;
  T3DIsoSurface& iso = make_model<T3DIsoSurface>(fixture, tdIsoSurface, n, n, n, h,
                                                 [=](std::int32_t i, std::int32_t j, std::int32_t k) {
                                                   const double dx = i * h - c, dy = j * h - c, dz = k * h - c;
                                                   return R - std::sqrt(dx * dx + dy * dy + dz * dz);
                                                 });
  iso.FCapStyle = csNone;
  iso.ColorType = gcSolid;
  iso.FillColor = {0.2f, 0.4f, 0.6f, 1};
  iso.LoadColorTable();
  iso.SetIsoLevel(0);
  return iso;
}

TVector3 centroid_of(const T3DIsoSurface& iso, std::int32_t t) {
  const std::size_t n = 3 * static_cast<std::size_t>(t);
  const TVector3 v[3] = {iso.TriVertex(n), iso.TriVertex(n + 1), iso.TriVertex(n + 2)};
  // Drawing axes back to model axes (x, z, y -> x, y, z).
  return {(v[0].x + v[1].x + v[2].x) / 3.0, (v[0].z + v[1].z + v[2].z) / 3.0, (v[0].y + v[1].y + v[2].y) / 3.0};
}

}  // namespace

TEST(iso_surfaces, sphere_vertices_lie_on_the_sphere_and_enclose_its_volume) {
  TSceneFixture fixture;
  const double h = 1.0, R = 10.0;
  const std::int32_t n = 31;
  T3DIsoSurface& iso = sphere_model(fixture, n, h, R);
  ASSERT_TRUE(iso.BuildTriangles());
  const double c = (n - 1) * h / 2;
  double worst = 0, volume = 0;
  int outward = 0, inward = 0;
  for (std::int32_t t = 0; t < iso.TriCount; ++t) {
    TVector3 p[3];
    for (int k = 0; k < 3; ++k) {
      const TVector3 d = iso.TriVertex(3 * static_cast<std::size_t>(t) + k);
      p[k] = {d.x - c, d.z - c, d.y - c};  // model axes, centred
      worst = std::max(worst, std::fabs(std::sqrt(p[k].x * p[k].x + p[k].y * p[k].y + p[k].z * p[k].z) - R));
    }
    // Divergence theorem: each triangle adds the signed volume of the
    // tetrahedron it spans with the centre.
    volume += (p[0].x * (p[1].y * p[2].z - p[1].z * p[2].y) - p[0].y * (p[1].x * p[2].z - p[1].z * p[2].x) +
               p[0].z * (p[1].x * p[2].y - p[1].y * p[2].x)) /
              6.0;
    // Nodes lying exactly on the sphere give triangles of no area, whose
    // normal is arbitrary.
    if (TriangleArea3(p[0], p[1], p[2]) < 1E-9) continue;
    const TFVector3& normal = iso.TriNormal[3 * static_cast<std::size_t>(t)];
    const TVector3 m = centroid_of(iso, t);
    const double radial = normal.x * (m.x - c) + normal.z * (m.y - c) + normal.y * (m.z - c);
    (radial > 0 ? outward : inward) += 1;
  }
  EXPECT_LT(worst, h / 2);
  const double exact = 4.0 / 3.0 * M_PI * R * R * R;
  EXPECT_NEAR(std::fabs(volume), exact, 0.02 * exact);
  // Every triangle faces the same way.
  EXPECT_TRUE(outward == 0 || inward == 0) << outward << " outward, " << inward << " inward";
  // The node count inside the level agrees too.
  EXPECT_NEAR(iso.GetVolume(), exact, 0.02 * exact);
}

TEST(iso_surfaces, levels_outside_the_values_and_solid_caps) {
  TSceneFixture fixture;
  T3DIsoSurface& iso = make_model<T3DIsoSurface>(fixture, tdIsoSurface, 3, 3, 3, 1,
                                                 [](std::int32_t i, std::int32_t, std::int32_t) { return 1.0 + i; });
  iso.ColorType = gcSolid;
  iso.LoadColorTable();
  // Above every value: nothing.
  iso.FIsoLevel = 4;
  EXPECT_FALSE(iso.BuildTriangles());
  // At or below every value: no surface, every boundary face capped (two
  // fan triangles per face: 6 sides x 4 faces).
  iso.FIsoLevel = 1;
  iso.FCapStyle = csSolid;
  ASSERT_TRUE(iso.BuildTriangles());
  EXPECT_EQ(iso.TriCount, 2 * 6 * 4);
  iso.FCapStyle = csNone;
  EXPECT_FALSE(iso.BuildTriangles());

  // A block one cell thick in z is capped on both its bottom and its top:
  // 4 cells each on the bottom, the top and the four sides (two cells each).
  T3DIsoSurface& thin = make_model<T3DIsoSurface>(fixture, tdIsoSurface, 3, 3, 2, 1,
                                                  [](std::int32_t, std::int32_t, std::int32_t) { return 5.0; });
  thin.ColorType = gcSolid;
  thin.LoadColorTable();
  thin.FIsoLevel = 5;
  thin.FCapStyle = csSolid;
  ASSERT_TRUE(thin.BuildTriangles());
  EXPECT_EQ(thin.TriCount, 2 * (4 + 4 + 4 + 4));
  std::int32_t top = 0, bottom = 0;
  for (std::int32_t t = 0; t < thin.TriCount; ++t) {
    const TFVector3& normal = thin.TriNormal[3 * static_cast<std::size_t>(t)];
    top += normal.y < 0 ? 1 : 0;
    bottom += normal.y > 0 ? 1 : 0;
  }
  EXPECT_EQ(top, 8);
  EXPECT_EQ(bottom, 8);
}

TEST(iso_surfaces, crossings_levels_and_extra_surfaces) {
  EXPECT_EQ(T3DIsoSurface::EdgeFraction(5, 5, 2), 0.5);
  EXPECT_EQ(T3DIsoSurface::EdgeFraction(0, 10, 2.5), 0.25);

  TSceneFixture fixture;
  // One corner exactly at the level counts as inside.
  T3DIsoSurface& iso = make_model<T3DIsoSurface>(fixture, tdIsoSurface, 2, 2, 2, 1,
                                                 [](std::int32_t i, std::int32_t j, std::int32_t k) {
                                                   return i + j + k == 0 ? 1.0 : 0.0;
                                                 });
  iso.ColorType = gcSolid;
  iso.LoadColorTable();
  iso.FCapStyle = csNone;
  iso.FIsoLevel = 1;
  EXPECT_TRUE(iso.BuildTriangles());
  iso.FIsoLevel = 1.0001;
  EXPECT_FALSE(iso.BuildTriangles());

  iso.gmin = 2;
  iso.gmax = 10;
  iso.SetIsoLevel(1);
  EXPECT_EQ(iso.IsoLevel(), 2);
  iso.SetIsoLevel(11);
  EXPECT_EQ(iso.IsoLevel(), 10);
  TSceneTreeItem* extra = iso.AddXIsoSurface();
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(extra->Text, "X IsoSurface");
  auto& x = dynamic_cast<T3DXIsoSurface&>(*extra->Data());
  EXPECT_DOUBLE_EQ(x.IsoLevel(), std::max(0.75 * 10, 1.1 * 2));
  EXPECT_EQ(x.Model.get(), iso.Model.get());
  iso.SetIsoLevel(4);
  TSceneTreeItem* second = iso.AddXIsoSurface();
  EXPECT_DOUBLE_EQ(dynamic_cast<T3DXIsoSurface&>(*second->Data()).IsoLevel(), std::min(1.25 * 4, 0.9 * 10));
}

TEST(iso_surfaces, contoured_caps_take_the_level_colour_when_solid) {
  TSceneFixture fixture;
  T3DIsoSurface& iso = make_model<T3DIsoSurface>(fixture, tdIsoSurface, 3, 3, 3, 1,
                                                 [](std::int32_t i, std::int32_t, std::int32_t) { return 10.0 * i; });
  iso.FIsoLevel = 0;
  iso.FContourInterval = 5;
  iso.FCapStyle = csContoured;
  iso.ColorType = gcSolid;
  iso.LoadColorTable();
  ASSERT_TRUE(iso.BuildTriangles());
  for (double v : iso.TriValue) EXPECT_EQ(v, 0);
  iso.ColorType = gcMinMax;
  iso.ValueInterval = 5;
  iso.LoadColorTable();
  ASSERT_TRUE(iso.BuildTriangles());
  std::set<double> bands(iso.TriValue.begin(), iso.TriValue.end());
  EXPECT_EQ(bands, (std::set<double>{0, 5, 10, 15}));
  // A band width that is not positive draws no bands (and does not hang).
  iso.FContourInterval = 0;
  iso.FIsoLevel = 100;
  EXPECT_FALSE(iso.BuildTriangles());
}

TEST(iso_surfaces, cutout_leaves_its_corner_open) {
  TSceneFixture fixture;
  T3DIsoSurface& iso = make_model<T3DIsoSurface>(fixture, tdIsoSurface, 5, 5, 5, 1,
                                                 [](std::int32_t, std::int32_t, std::int32_t) { return 1.0; });
  iso.ColorType = gcSolid;
  iso.LoadColorTable();
  iso.FIsoLevel = 1;
  iso.FCapStyle = csSolid;
  ASSERT_TRUE(iso.AddCutout());
  TCutout& c = iso.Cutouts.Items(0)->Cutout();
  c = TCutout{0, 1, 0, 2, 0, 2, 0, 2};
  ASSERT_TRUE(iso.BuildTriangles());
  int on_notch_face = 0;
  for (std::int32_t t = 0; t < iso.TriCount; ++t) {
    const TVector3 m = centroid_of(iso, t);
    EXPECT_FALSE(m.x > 0.01 && m.x < 1.99 && m.y > 0.01 && m.y < 1.99 && m.z > 0.01 && m.z < 1.99)
        << m.x << " " << m.y << " " << m.z;
    if (std::fabs(m.x - 2) < 1E-9 && m.y < 2 && m.z < 2) ++on_notch_face;
  }
  EXPECT_GT(on_notch_face, 0);
  // The three blocks around the cutout append to one list: a first build
  // into empty arrays, on one thread or three, gives the same bytes.
  const auto tris = iso.Tris, normals = iso.TriNormal;
  const auto values = iso.TriValue;
  for (std::int32_t threads : {1, 3}) {
    iso.BuildThreads = threads;
    iso.Tris = {}, iso.TriNormal = {}, iso.TriColor = {}, iso.TriValue = {};
    ASSERT_TRUE(iso.BuildTriangles());
    ASSERT_EQ(iso.Tris.size(), tris.size()) << threads << " thread(s)";
    EXPECT_EQ(std::memcmp(iso.Tris.data(), tris.data(), tris.size() * sizeof(TFVector3)), 0) << threads;
    EXPECT_EQ(std::memcmp(iso.TriNormal.data(), normals.data(), normals.size() * sizeof(TFVector3)), 0) << threads;
    EXPECT_EQ(iso.TriValue, values) << threads;
  }
  // Unchecked, the cutout no longer counts: the plain block.
  iso.Cutouts.Items(0)->FParent->Checked = false;
  ASSERT_TRUE(iso.BuildTriangles());
  EXPECT_EQ(iso.TriCount, 2 * 6 * 16);
}

TEST(iso_surfaces, drawing_arrays_on_screen_and_batches_for_exports) {
  TSceneFixture fixture;
  T3DIsoSurface& iso = sphere_model(fixture, 9, 1, 3);
  iso.Outline = false;
  TRecordingTarget screen(TDrawTargetKind::OpenGL);
  iso.Draw(screen, true, dmOpaque);
  EXPECT_EQ(screen.array_vertices, 0);
  EXPECT_EQ(screen.error_checks, std::vector<std::string>{"Iso-Surface"});
  screen.clear();
  iso.Draw(screen, false, dmOpaque);
  ASSERT_TRUE(iso.TrisCreated);
  EXPECT_EQ(screen.array_vertices, 3 * iso.TriCount);
  ASSERT_EQ(screen.translations.size(), 1u);

  TRecordingTarget dxf(TDrawTargetKind::DXF);
  iso.Draw(dxf, true, dmOpaque);
  EXPECT_EQ(dxf.vertices(scene_gl::TRIANGLES).size(), 3u * static_cast<std::size_t>(iso.TriCount));
  ASSERT_EQ(dxf.names.size(), 1u);
  EXPECT_EQ(dxf.names[0], "model - 0.00000");

  // Colour changes clear the cached list; the next draw rebuilds it.
  iso.UpdateGridColors();
  EXPECT_FALSE(iso.TrisCreated);
}

TEST(iso_surfaces, element_round_trip_with_extra_surface) {
  TSceneFixture fixture;
  T3DIsoSurface& iso = sphere_model(fixture, 5, 1, 1.5);
  iso.Embedded = true;
  iso.FCapStyle = csContoured;
  iso.FContourInterval = 0.7;
  iso.FDrawStyle = dsWireFrame;
  iso.FNullValue = -99;
  iso.AddXIsoSurface();
  pugi::xml_document document;
  iso.XMLWrite(document.append_child("G"));
  pugi::xml_node element = document.child("G").child("ISOSURFACE");
  ASSERT_TRUE(element.child("XISOSURFACE"));
  EXPECT_FALSE(element.child("XISOSURFACE").child("MODEL"));

  T3DIsoSurface& copy = fixture.add<T3DIsoSurface>(tdIsoSurface, "");
  ASSERT_TRUE(copy.XMLRead(element));
  EXPECT_TRUE(copy.ModelLoaded);
  EXPECT_EQ(copy.FCapStyle, csContoured);
  EXPECT_EQ(copy.FContourInterval, 0.7);
  EXPECT_EQ(copy.FDrawStyle, dsWireFrame);
  EXPECT_EQ(copy.FNullValue, -99);
  EXPECT_EQ(copy.IsoLevel(), 0);
  ASSERT_EQ(copy.FParent->Count(), 1);
  auto* extra = dynamic_cast<T3DXIsoSurface*>(copy.FParent->Child(0)->Data());
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(extra->ModelParent, &copy);
  EXPECT_FALSE(extra->ModelLoaded);
  // Drawn, it takes the parent's model and builds its own surface.
  TRecordingTarget target(TDrawTargetKind::DXF);
  extra->Draw(target, false, dmOpaque);
  EXPECT_TRUE(extra->ModelLoaded);
  EXPECT_EQ(extra->Model.get(), copy.Model.get());
  // Opening the scene loads the surface's data afterwards: the interval the
  // file gave stays.
  copy.ReadModel();
  EXPECT_EQ(copy.FContourInterval, 0.7);
}

// A surface whose model comes from a file keeps the contour interval its
// scene gave; one without an interval gets one that suits the model's range.
TEST(iso_surfaces, loading_the_model_file_keeps_the_scene_contour_interval) {
  ov_test::ScopedEnvironment environment;
  ov_test::TempFolder folder;
  TSolid solid;
  solid.x_spacing = solid.y_spacing = solid.z_spacing = 1;
  solid.X_Nodes = solid.Y_Nodes = solid.Z_Nodes = 3;
  solid.x_max = solid.y_max = solid.z_max = 2;
  solid.Initialize(0);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) solid.Save_Node(i, j, k, static_cast<float>(100 * k));
  const std::string file = (folder / "levels.OvMod").string();
  ASSERT_TRUE(solid.save_model(file));
  for (const double saved : {0.7, 0.0}) {
    TSceneFixture fixture;
    T3DIsoSurface& iso = fixture.add<T3DIsoSurface>(tdIsoSurface, "iso");
    iso.ModelName = file;
    iso.FContourInterval = saved;
    iso.ReadModel();
    ASSERT_TRUE(iso.ModelLoaded);
    EXPECT_GT(iso.FContourInterval, 0);
    EXPECT_EQ(iso.FContourInterval, saved > 0 ? saved : iso.GetDefaultContourInterval()) << saved;
  }
}

namespace {

// Cancels once the gauge passes a percent, as a user would on a slow build.
class TCancellingGauge : public IZardozFace {
 public:
  explicit TCancellingGauge(int cancel_at) : m_cancel_at(cancel_at) {}
  std::vector<int> gauge;
  void Show_Line(const std::string&) override {}
  void Progress(int percent, const std::string&) override {
    gauge.push_back(percent);
    if (percent >= m_cancel_at) Zardoz_Cancelled = true;
  }
  void Clear() override {}
  void Close() override {}
  int Show_Box(const TZardozBox&) override { return mrOk; }
  int Confirm_Halt(const std::string&) override { return mrCancel; }

 private:
  int m_cancel_at;
};

}  // namespace

// A block of a million cells reports its progress and stops on Cancel with
// no surface (a part of it would show holes the model does not have); the
// drawing does not start it again until the surface's options change.
TEST(iso_surfaces, a_large_build_reports_progress_and_stops_on_cancel) {
  TSceneFixture fixture;
  const std::int32_t n = 102;  // 101^3 cells
  T3DIsoSurface& iso = sphere_model(fixture, n, 1.0, 30.0);
  TCancellingGauge face(50);
  Set_Zardoz_Face(&face);
  const bool built = iso.BuildTriangles();
  Set_Zardoz_Face(nullptr);
  const bool cancelled = Zardoz_Cancelled;
  Zardoz_Cancelled = false;
  EXPECT_TRUE(cancelled);
  EXPECT_FALSE(built);
  EXPECT_TRUE(iso.BuildCancelled);
  EXPECT_EQ(iso.TriCount, 0);
  EXPECT_TRUE(iso.Tris.empty());
  ASSERT_FALSE(face.gauge.empty());
  EXPECT_TRUE(std::is_sorted(face.gauge.begin(), face.gauge.end()));
  EXPECT_GE(face.gauge.back(), 50);
  EXPECT_LT(face.gauge.back(), 60);

  // A small block builds without the gauge; a cancel standing before it
  // stops it at once.
  T3DIsoSurface& small = sphere_model(fixture, 11, 1.0, 3.0);
  TCancellingGauge quiet(101);
  Set_Zardoz_Face(&quiet);
  ASSERT_TRUE(small.BuildTriangles());
  EXPECT_TRUE(quiet.gauge.empty());
  Zardoz_Cancelled = true;
  EXPECT_FALSE(small.BuildTriangles());
  Zardoz_Cancelled = false;
  EXPECT_EQ(small.TriCount, 0);
  EXPECT_TRUE(small.BuildCancelled);
  small.UpdateGridColors();
  EXPECT_FALSE(small.BuildCancelled);
  EXPECT_TRUE(small.BuildTriangles());
  EXPECT_GT(small.TriCount, 0);
  Set_Zardoz_Face(nullptr);
}

namespace {

// The marcher's own cell step, walked over every cell of the visible block
// in order, without the build's skipping of cells wholly on one side of the
// level and on one thread: the list every build must give, bit for bit.
struct TPlainWalkIso : T3DIsoSurface {
  using T3DIsoSurface::T3DIsoSurface;
  using TList = TIsoTriangles;
  TIsoTriangles Walk() {
    TIsoTriangles out;
    for (std::int32_t i = xstart; i <= xnodes - 2; ++i)
      for (std::int32_t j = ystart; j <= ynodes - 2; ++j)
        for (std::int32_t k = zstart; k <= znodes - 2; ++k) MarchCell(i, j, k, out);
    return out;
  }
};

template <typename T, typename Allocator>
bool same_bytes(const std::vector<T, Allocator>& a, const std::vector<T, Allocator>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

}  // namespace

TEST(iso_surfaces, any_thread_count_builds_the_triangles_of_a_walk_over_every_cell) {
  TSceneFixture fixture;
  // A rough field with nulls, so that surfaces, caps and skipped cells mix.
  TPlainWalkIso& iso =
      make_model<TPlainWalkIso>(fixture, tdIsoSurface, 23, 17, 29, 1.5, [](std::int32_t i, std::int32_t j, std::int32_t k) {
        if ((i * 7 + j * 3 + k) % 37 == 0) return -1E27;
        return std::sin(i * 0.4) * 3 + std::cos(j * 0.7) * 2 + std::sin(k * 0.3 + i * 0.1) * 4;
      });
  iso.ColorType = gcSolid;
  iso.LoadColorTable();
  struct TCase {
    TCapStyle caps;
    double level;
    std::int32_t x0, x1, y0, y1, z0, z1;
  };
  for (const TCase& c : {TCase{csNone, 0.5, 0, 23, 0, 17, 0, 29}, TCase{csSolid, 1.7, 0, 23, 0, 17, 0, 29},
                         TCase{csContoured, -2, 3, 20, 2, 11, 5, 27}, TCase{csSolid, 2, 4, 6, 0, 17, 9, 11}}) {
    iso.FCapStyle = c.caps;
    iso.FContourInterval = 1.25;
    iso.SetIsoLevel(c.level);
    iso.xstart = c.x0, iso.xnodes = c.x1, iso.ystart = c.y0, iso.ynodes = c.y1, iso.zstart = c.z0, iso.znodes = c.z1;
    iso.BuildThreads = 1;
    ASSERT_TRUE(iso.BuildTriangles()) << "level " << c.level;
    const TPlainWalkIso::TList walked = iso.Walk();
    // A rebuild into the arrays' room and a first build into empty arrays
    // (which counts before it writes, on one thread too) give the same list.
    for (const bool first_build : {false, true}) {
      for (std::int32_t threads : {1, 3, 7}) {
        iso.BuildThreads = threads;
        if (first_build) iso.Tris = {}, iso.TriNormal = {}, iso.TriColor = {}, iso.TriValue = {};
        ASSERT_TRUE(iso.BuildTriangles());
        EXPECT_EQ(iso.TriCount, static_cast<std::int32_t>(walked.TriValue.size()));
        EXPECT_TRUE(same_bytes(iso.Tris, walked.Tris) && same_bytes(iso.TriNormal, walked.TriNormal) &&
                    same_bytes(iso.TriColor, walked.TriColor) && same_bytes(iso.TriValue, walked.TriValue))
            << "level " << c.level << ", caps " << c.caps << ", " << threads << " thread(s)"
            << (first_build ? ", first build" : ", rebuild");
      }
    }
  }
}

TEST(iso_surfaces, the_sphere_is_closed_and_consistently_wound_on_any_thread_count) {
  TSceneFixture fixture;
  // No node lies on the level (R^2 is no sum of squared integers), so no
  // crossing falls on a node and two crossings never meet at one place.
  const std::int32_t n = 31;
  const double R = 10.3;
  T3DIsoSurface& iso = sphere_model(fixture, n, 1.0, R);
  for (std::int32_t threads : {1, 3}) {
    iso.BuildThreads = threads;
    ASSERT_TRUE(iso.BuildTriangles());
    // The triangles hold their own copies of the crossings, computed along
    // an edge from either end, so the places are matched to 1E-4.
    std::map<std::array<long long, 3>, std::int32_t> ids;
    const auto id_of = [&](std::size_t v) {
      const TVector3 p = iso.TriVertex(v);
      const std::array<long long, 3> key{std::llround(p.x * 1E4), std::llround(p.y * 1E4), std::llround(p.z * 1E4)};
      return ids.emplace(key, static_cast<std::int32_t>(ids.size())).first->second;
    };
    std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> directed;
    double area = 0;
    for (std::int32_t t = 0; t < iso.TriCount; ++t) {
      const std::size_t v = 3 * static_cast<std::size_t>(t);
      const std::int32_t a = id_of(v), b = id_of(v + 1), d = id_of(v + 2);
      ASSERT_TRUE(a != b && b != d && a != d) << "triangle " << t << " collapsed";
      ++directed[{a, b}], ++directed[{b, d}], ++directed[{d, a}];
      area += TriangleArea3(iso.TriVertex(v), iso.TriVertex(v + 1), iso.TriVertex(v + 2));
    }
    // Every edge is walked once each way: two triangles share it and they
    // face the same side.
    std::int32_t open = 0, doubled = 0;
    for (const auto& [edge, count] : directed) {
      if (count != 1) ++doubled;
      const auto back = directed.find({edge.second, edge.first});
      if (back == directed.end() || back->second != 1) ++open;
    }
    EXPECT_EQ(open, 0) << threads << " thread(s)";
    EXPECT_EQ(doubled, 0) << threads << " thread(s)";
    // Flat facets across the curved surface: within a few per cent of its area.
    const double exact = 4 * M_PI * R * R;
    EXPECT_LT(area, exact * 1.02);
    EXPECT_GT(area, exact * 0.97);
  }
}
