#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/records.h"

struct TParticles;

// The compact X, Y, Z, G point list of block-model interpolation. Ranges
// cover the non-null values (magnitude at most 9.99999E26) and are
// (+1E27, -1E27) while empty. A value: copies never share points.
struct TPoints {
  double X_Min = 1E27, X_Max = -1E27;
  double Y_Min = 1E27, Y_Max = -1E27;
  double Z_Min = 1E27, Z_Max = -1E27;
  double G_Min = 1E27, G_Max = -1E27;
  std::int32_t Population = 0;
  // Resized without zeroing, so that a million points can be copied in on
  // threads.
  TXyzg_List Dat;

  void Initialize();
  void Add(const xyzg_type& Point);
  // X3, Y3, Z3 and G of every row; a set lacking one of these columns gives
  // the null value in its place.
  void Import_Particles(const TParticles& Particles);
  void Replace(const TPoints& New_Points) { *this = New_Points; }
  void Convert_G_To_Natural_Log();
  xyz_type XYZ(std::int32_t A) const {
    const xyzg_type& p = Dat[static_cast<std::size_t>(A)];
    return {p.x, p.y, p.z};
  }
  xyzg_type XYZG(std::int32_t A) const { return Dat[static_cast<std::size_t>(A)]; }
  // Headerless 32-byte records: little-endian doubles x, y, z, g.
  void Save_To_Binary_File(const std::string& Binary_File_Name) const;
};
