/*
 * Writes a disk and two plane attitudes for the trace file named in each row. Process prepares the
 * rounding and the output columns, then the base class calls Process_Row per row. There the first
 * attitude comes from three of the trace's points, the second from a trend surface fitted to all
 * of them. Both go through the same local writer, which clears the cells when no plane results.
 */
#include "tools/models/trace_attitudes.h"

#include <algorithm>
#include <cmath>

#include "core/angles.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "datasheet/column_types.h"
#include "datasheet/super_grid.h"
#include "modeling/gridding/trend_surfaces.h"
#include "modeling/streams/xyz_loader.h"
#include "tools/three_point_attitudes.h"

namespace {

// A project without output units (no project database open) still shows
// the disk to the centimetre or hundredth of a foot.
int unit_decimals(TOV_Units unit) {
  const auto index = static_cast<std::size_t>(unit);
  // The index is checked before the lookup, so a unit outside the table gets 2 decimals instead of
  // a read past its end.
  return unit == Units_Undefined || index >= Unit_Table.size() ? 2 : Unit_Table[index].Decimals;
}

}  // namespace

TGU_PolyPro::TGU_PolyPro(TSuperGrid& datasheet, const TTraceAttitudeOptions& options)
    : TDataGator(polypro_command, false, datasheet), m_options(options) {}

bool TGU_PolyPro::Process() {
  const TTraceAttitudeOptions& o = m_options;
  if (!DefCol(File_Name, o.File_Column, true)) return false;
  xy_decimals = unit_decimals(o.Output_XY_Units);
  z_decimals = unit_decimals(o.Output_Z_Units);
  const std::int32_t last = std::max({o.X_Column, o.Y_Column, o.Z_Column, o.Radius_Column, o.Dir1_Column,
                                      o.Dip1_Column, o.Dir2_Column, o.Dip2_Column});
  // The sheet is widened before the columns are defined: a highest index of 11 needs 12 columns.
  if (last >= GatorGrid.ColCount()) GatorGrid.Set_ColCount(last + 1);
  GatorGrid.Define_Column(o.X_Column, "X-Disk", ctXY, o.Output_XY_Units);
  GatorGrid.Define_Column(o.Y_Column, "Y-Disk", ctXY, o.Output_XY_Units);
  GatorGrid.Define_Column(o.Z_Column, "Z-Disk", ctZValue, o.Output_Z_Units);
  GatorGrid.Define_Column(o.Radius_Column, "Radius", ctZValue, o.Output_Z_Units);
  const std::string direction = o.Dip_Direction ? "Dip Direction" : "Strike";
  GatorGrid.Define_Column(o.Dir1_Column, direction + " #1");
  GatorGrid.Define_Column(o.Dip1_Column, "Dip #1");
  GatorGrid.Define_Column(o.Dir2_Column, direction + " #2");
  GatorGrid.Define_Column(o.Dip2_Column, "Dip #2");
  const bool processed = TDataGator::Process();
  if (processed) Finalize();
  return processed;
}

void TGU_PolyPro::Process_Row() {
  const TTraceAttitudeOptions& o = m_options;
  TParticles trace;
  if (!Load_Datasheet_File_Particles(File_Name.Value, trace, false, o.Output_Z_Units, o.Output_XY_Units, 0, false,
                                     false, 2, 0))
    return;
  const std::int32_t n = trace.Population;
  // A plane takes three points; a shorter trace leaves the row's cells untouched.
  if (n < 3) return;
  const auto point = [&trace](std::int32_t k) {
    const TParticle p = trace.Get_Particle(k);
    return xyz_type{p.X3, p.Y3, p.Z3};
  };
  // The middle is taken by count, not by length along the trace: 7 points give index 3, 4 points
  // give index 2. From 3 points up it differs from both ends.
  const xyz_type first = point(0), middle = point(n / 2), last = point(n - 1);

  // The disk: the points' mean, and half the distance between the ends.
  double sx = 0, sy = 0, sz = 0;
  for (std::int32_t k = 0; k < n; ++k) {
    const xyz_type p = point(k);
    sx += p.X;
    sy += p.Y;
    sz += p.Z;
  }
  // The distance is taken in 3D: ends at (0, 0, 0) and (6, 8, 0) give a radius of 5. The centre is
  // a mean over points, so a densely sampled stretch pulls it towards itself.
  const double radius =
      std::sqrt((last.X - first.X) * (last.X - first.X) + (last.Y - first.Y) * (last.Y - first.Y) +
                (last.Z - first.Z) * (last.Z - first.Z)) /
      2;
  GatorGrid.Set_Cells(o.X_Column, GatorRow, Real_To_Text(xy_decimals, sx / n));
  GatorGrid.Set_Cells(o.Y_Column, GatorRow, Real_To_Text(xy_decimals, sy / n));
  GatorGrid.Set_Cells(o.Z_Column, GatorRow, Real_To_Text(xy_decimals, sz / n));
  GatorGrid.Set_Cells(o.Radius_Column, GatorRow, Real_To_Text(z_decimals, radius));

  const auto write_attitude = [&](const xyz_type& a, const xyz_type& b, const xyz_type& c, std::int32_t dir_column,
                                  std::int32_t dip_column) {
    double direction = 0, dip = 0;
    std::string no_plane;
    // A straight trace holds no plane of its own: its cells stay empty.
    const bool plane = Plane_Attitude(a, b, c, o.Dip_Direction, direction, dip, no_plane);
    // Writing an empty text also removes a value left from an earlier run.
    GatorGrid.Set_Cells(dir_column, GatorRow, plane ? Real_To_Text(1, direction) : std::string());
    GatorGrid.Set_Cells(dip_column, GatorRow, plane ? Real_To_Text(1, dip) : std::string());
  };
  write_attitude(first, last, middle, o.Dir1_Column, o.Dip1_Column);

  // The trend plane, taken over a band of the trace's width on either side.
  trend_object trend;
  trend.Particles.Copy_Particles(trace);
  if (!trend.generate_polynomials(1)) {
    Zardoz_Show_Line("Error: Unable to compute polynomial ...");
    // The disk and the first attitude are already written and stay; only the second pair is
    // cleared.
    GatorGrid.Set_Cells(o.Dir2_Column, GatorRow, "");
    GatorGrid.Set_Cells(o.Dip2_Column, GatorRow, "");
    return;
  }
  const double azimuth = Azimuth_Between_Points(first.X, first.Y, last.X, last.Y);
  // A corner lies one radius to the side of a trace end, at right angles to the line between the
  // ends, with its elevation read from the trend. For a trace running north from (0, 0) to (0, 10)
  // the radius is 5 if the ends are level, and the left corners are at (-5, 0) and (-5, 10).
  const auto corner = [&](const xyz_type& end, double side) {
    xyz_type c{0, 0, 0};
    Move_Along_Azimuth(c.X, c.Y, end.X, end.Y, azimuth + side, radius);
    c.Z = trend.predict_z(1, c.X, c.Y);
    return c;
  };
  const xyz_type first_left = corner(first, -90), last_left = corner(last, -90);
  const xyz_type last_right = corner(last, 90), first_right = corner(first, 90);
  // The first-order trend is a plane, so the mean of its four corners lies in it too. Being off
  // the left edge, it gives the third point needed with the two left corners.
  const xyz_type centre{(first_left.X + last_left.X + last_right.X + first_right.X) / 4,
                        (first_left.Y + last_left.Y + last_right.Y + first_right.Y) / 4,
                        (first_left.Z + last_left.Z + last_right.Z + first_right.Z) / 4};
  write_attitude(first_left, last_left, centre, o.Dir2_Column, o.Dip2_Column);
}
