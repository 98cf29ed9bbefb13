#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "modeling/gridding/gridding_dispatcher.h"

class S2D_Object;
class TGeoStat;
struct TParticles;

// What the variography command is told: the datasheet columns, the
// sampling of the experimental variogram and which outputs to make.
struct TVarioPlex_Options {
  std::int32_t X_Column = 0, Y_Column = 0, Z_Column = 0;
  bool Automatic_Sampling = false;
  double Spoke_Spacing = 0, Spoke_Tolerance = 0;
  double Distance_Increment = 0, Distance_Tolerance = 0, Cutoff_Distance = 0;
  bool Pre_Gridded = false;
  bool Edit_Variograms = false;
  bool Create_Report = false;
  bool Create_Matrix = false;
  // Read only when the matrix is made.
  TVario_Matrix_Options Matrix;
  // Worker threads of the pair loops.
  std::int32_t Threads = 1;
};

// The variography of the datasheet's points without a grid: the
// experimental variogram along the spokes, the eight fitted models, an
// optional look at them in the variogram editor, the text report of the
// sampling and the models, and the chart matrix of the models.
class TVarioPlex {
 public:
  explicit TVarioPlex(TVarioPlex_Options options);
  ~TVarioPlex();

  // The report file; the command layer names it.
  std::string Report_Name;
  // The chart matrix, when made; the command layer takes it over.
  std::unique_ptr<S2D_Object> S2D;
  // The variography of the last run, kept until the object goes, so that
  // what was reported can be looked at again.
  std::unique_ptr<TGeoStat> Geostats;

  // Reads the X, Y and value columns of the main window's datasheet (at
  // least 3 points) and runs Analyse on them.
  bool Process();
  // Everything after the extraction, on a point set of plain XYZ points.
  bool Analyse(const TParticles& points);

 private:
  void write_report() const;
  bool make_matrix(const TParticles& points);

  TVarioPlex_Options o;
};

// The report's line that names the best model: its label, then the model's
// name cut so that the line stays within 130 characters.
std::string Best_Variogram_Line(const std::string& name);
