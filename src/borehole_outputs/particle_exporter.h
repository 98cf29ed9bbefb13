#pragma once

#include <string>

#include "borehole_outputs/text_export_options.h"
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

  // To the options' file with their delimiter and title line; false when it
  // could not be written.
  bool Export_Particles_To_ASCII(const TText_Export_Options& options);
  // Into the datasheet, which is emptied first.
  void Export_Particles_To_SuperGrid(TSuperGrid& sheet);
};

// Writes the points extracted for the kind: destination 0 the text file of
// the text options, 1 the datasheet. False when the output failed.
bool Write_Borehole_Data_Points(Particle_Exporter_Input kind, const TParticles& points, int destination,
                                TSuperGrid* sheet, const TText_Export_Options& text);
