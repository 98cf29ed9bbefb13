#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "coords/units.h"
#include "core/connection_observer.h"

enum TSize_Type { Size_2D = 0, Size_3D = 1 };

// The project dimensions: the X, Y and Z extents shared by many outputs, the
// node spacing and count of the grids and block models built for them, and
// the station spacing of borehole paths. The program-wide instance (Outfo)
// observes the project database: it loads the dimensions from the project
// information when a database has been connected and saves them there before
// the database closes. The dimensions also travel as a small text file.
class TOutfo : public IObserver {
 public:
  TOutfo();
  // Removes the temporary copy when there is one.
  ~TOutfo() override;
  TOutfo(const TOutfo&) = delete;
  TOutfo& operator=(const TOutfo&) = delete;

  std::string Temp_File_Name;
  double X_Min = 0, X_Max = 100, x_spacing = 10;
  std::int32_t x_nodes = 11;
  double Y_Min = 0, Y_Max = 100, y_spacing = 10;
  std::int32_t y_nodes = 11;
  double Z_Min = 0, Z_Max = 100, z_spacing = 10;
  std::int32_t z_nodes = 11;

  // Every axis 0 to 100, spacing 10, 11 nodes.
  void Set_Defaults();
  double Depth() const { return Z_Max - Z_Min; }

  // From and to the project information (category Dimensions) of the
  // connected project database; the defaults, and nothing saved, while none
  // is connected.
  void Load();
  void Save();

  // Nine lines, one real each in the project information's real form:
  // X_Min, X_Max, x_spacing, Y_Min, Y_Max, y_spacing, Z_Min, Z_Max,
  // z_spacing. The node counts follow from them on loading. A missing file
  // is reported in an error box and gives false; a file that ends early or
  // holds a non-number raises EOvError, the values read so far kept.
  bool Load_From_File(const std::string& File_Name);
  void Save_To_File(const std::string& File_Name);
  // A copy in a new temporary file, read back (and removed) by Load_From_Temp.
  bool Load_From_Temp();
  void Save_To_Temp();

  // The horizontal (Size_2D) or 3D diagonal of the extents; the SYS setting
  // CUSTOM_DIAGRAM_SIZE instead while USE_CUSTOM_SIZE is on.
  double Project_Size(TSize_Type Size_Type) const;
  // The station spacing of borehole paths: WORM MANUAL_SPACING, or with
  // WORM AUTOMATIC the 3D size divided by AUTOMATIC_PPB points per borehole.
  double Vertical_Resolution() const;

  // The project database's report units.
  TOV_Units Area_Units() const;
  TOV_Units Mass_Units() const;
  TOV_Units Volume_Units() const;
  void Save_Area_Units(TOV_Units value);
  void Save_Mass_Units(TOV_Units value);
  void Save_Volume_Units(TOV_Units value);

  void Update(IConnectionController* Controller, TConnectionOperation ConnectionOp) override;
};

// The one project dimensions object, made with the project database module.
extern std::shared_ptr<TOutfo> Outfo;
