#pragma once

#include <string>

#include "modeling/points/particles.h"

class TSuperGrid;

// The kinds of borehole data the point export extracts; only the colour
// kind changes how a value is written.
enum Particle_Exporter_Input {
  Aquifer_Exportola,
  Color_Exportola,
  Frac_Exportola,
  Grid_Exportola,
  Idata_Exportola,
  Lith_Exportola,
  Pdata_Exportola,
  Strat_Exportola,
  Tdata_Exportola,
  Vector_Exportola
};

// Writes the defined columns of a point set, the borehole's name first, as
// delimited text or into a datasheet.
class TParticle_Exporter {
 public:
  TParticles Particles;
  Particle_Exporter_Input Data_Type = Aquifer_Exportola;

  // To the file with the EXPORT_TXT options (delimiter, titles); false when
  // it could not be written.
  bool Export_Particles_To_ASCII(const std::string& file_name);
  // Into the datasheet, which is emptied first.
  void Export_Particles_To_SuperGrid(TSuperGrid& sheet);
};

// Extracts the kind's points with its options and writes them: destination
// 0 the text file EXPORT_TXT REPORT_NAME, 1 the datasheet. False when the
// extraction found nothing (it has said why) or the output failed.
bool Export_Borehole_Data_Points(Particle_Exporter_Input kind, int destination, TSuperGrid* sheet);
