/*
 * Keeps a packed list of x, y, z, g points whose count and ranges are updated by Add. An import
 * starts from an empty list and passes every row through Add, so the three stay in step. The log
 * transform rewrites g in place, and saving writes the list's memory as it stands.
 */
#include "modeling/points/points.h"

#include "core/ranges.h"
#include "core/safe_save.h"
#include "modeling/points/particles.h"
#include "platform/large_buffers.h"

void TPoints::Initialize() { *this = TPoints{}; }

void TPoints::Add(const xyzg_type& Point) {
  Dat.push_back(Point);
  ++Population;
  Update_Min_Max(X_Min, X_Max, Point.x);
  Update_Min_Max(Y_Min, Y_Max, Point.y);
  Update_Min_Max(Z_Min, Z_Max, Point.z);
  Update_Min_Max(G_Min, G_Max, Point.g);
}

void TPoints::Import_Particles(const TParticles& Particles) {
  Initialize();
  platform::Reserve_Large(Dat, static_cast<std::size_t>(Particles.Population));
  // The length check also gives the null value for rows past the end of a short column.
  auto value = [](const TReal_Particles& column, std::size_t row) {
    return column.Defined && row < column.Dat.size() ? column.Dat[row] : No_Data_Value;
  };
  for (std::int32_t i = 0; i < Particles.Population; ++i) {
    const auto row = static_cast<std::size_t>(i);
    Add({value(Particles.X3, row), value(Particles.Y3, row), value(Particles.Z3, row), value(Particles.G, row)});
  }
}

void TPoints::Convert_G_To_Natural_Log() {
  // The old range belongs to the untransformed values, so it is rebuilt during the loop.
  Init_Min_Max(G_Min, G_Max);
  for (xyzg_type& point : Dat) {
    if (!Is_No_Data(point.g) && point.g <= Null_Threshold) point.g = Signed_Log_Transform(point.g);
    Update_Min_Max(G_Min, G_Max, point.g);
  }
}

void TPoints::Save_To_Binary_File(const std::string& Binary_File_Name) const {
  Save_File_Safely(Binary_File_Name,
                   std::string_view(reinterpret_cast<const char*>(Dat.data()), Dat.size() * sizeof(xyzg_type)));
}
