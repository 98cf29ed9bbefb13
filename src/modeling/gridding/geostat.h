#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "modeling/points/points.h"

struct TParticles;

// One class of the experimental variogram: the spoke's centre direction,
// the band's centre distance, the mean semivariance of its pairs and their
// number.
struct Lag_Type {
  double Azimuth;
  double Distance;
  double Variance;
  std::int32_t Population;
};

// One fitted model. Directions in degrees from north, 0 to 180.
struct TVariogram_Rec {
  std::string name;
  double nugget = 0;
  double relative_sill = 0;
  double major_direction = 0;
  double minor_direction = 0;
  double major_range = 0;
  double minor_range = 0;
  double correlation = 0;
};
using TVariogram_Array = std::array<TVariogram_Rec, 8>;

// Model types: the index into TVariogram_Array, and the numbers that menus
// and scripts store (KRIG VARIOGRAM_TYPE).
enum TVariogram_Model : std::int32_t {
  Exponential_With_Nugget = 0,
  Exponential_Without_Nugget = 1,
  Gaussian_With_Nugget = 2,
  Gaussian_Without_Nugget = 3,
  Linear_With_Nugget = 4,
  Linear_Without_Nugget = 5,
  Spherical_With_Nugget = 6,
  Spherical_Without_Nugget = 7
};
const char* Variogram_Model_Name(std::int32_t type);

// Neighbours handed to node kriging; Dist is the caller's distance to the
// node (possibly lengthened across faults) and is used as given.
struct TXyzDist {
  double X, Y, Z, Dist;
};
struct TXyzgDist {
  double X, Y, Z, G, Dist;
};

// Node kriging solves a system of at most this many neighbours plus one.
inline constexpr std::int32_t Max_Kriging_Neighbors = 64;

// Variography and ordinary kriging: builds the experimental variogram of a
// point set, fits the eight models to it by a downhill simplex and kriges
// single nodes with a chosen model.
//
// Threads: the point spacing statistics, the lag stream's pair terms and
// the pre-gridding run on up to `Threads` threads, the fits on one, before
// kriging starts; Krig_2D_Node and
// Krig_3D_Node only read the object and keep their working matrices on the
// stack, so many workers may call them at once on one shared object.
class TGeoStat {
 public:
  bool Two_Dimensional = true;
  TPoints Points;
  bool Automatic = false;
  bool Pre_Grid = false;
  double Spoke_Spacing = 0;
  double Spoke_Tolerance = 0;
  double Distance_Increment = 0;
  double Distance_Tolerance = 0;
  double Cutoff_Distance = 0;
  std::string Variogram_File_Name;
  double best_correlation = -1E27;
  std::int32_t best_variogram = -1;
  std::vector<Lag_Type> Lag_Stream;
  Lag_Type lag{};
  std::int32_t lag_size = sizeof(Lag_Type);
  double min_lag_variance = 1E27, max_lag_variance = -1E27;
  double min_lag_distance = 1E27, max_lag_distance = -1E27;
  std::int32_t total_lags = 0;
  double average_bin_population = 0;
  TVariogram_Array Variograms;
  // Threads for the variography's pair loops; Load_Particles sets it.
  std::int32_t Threads = 1;

  TGeoStat();

  // The points of the set (G, or Z where the set has no G), copied in on
  // up to `threads` threads.
  bool Load_Particles(const TParticles& Particles, std::int32_t threads = 1);
  // False when cancelled, or when the lags or the fits fail.
  bool Create_Variograms();
  // False with fewer than two lags (shown as a progress line) or when
  // cancelled.
  bool Create_Lag_Stream();
  double Variance_From_Equation(std::int32_t VarioType, double dir, double dist) const;
  double Range_From_Equation(std::int32_t VarioType, double dir) const;
  double Correlation_Coefficient(std::int32_t VarioType) const;
  // Neighbors (at most 64) of Pts are used.
  double Krig_2D_Node(double Node_X, double Node_Y, std::int32_t VarioType, std::int32_t Neighbors,
                      const TXyzDist* Pts) const;
  double Krig_3D_Node(double Node_X, double Node_Y, double Node_Z, std::int32_t VarioType, std::int32_t Neighbors,
                      const TXyzgDist* Pts) const;
  // Writes the report to a new temporary text file, shows it and returns its name.
  std::string Create_Report(const std::string& Model_Name, std::int32_t VarioType) const;
  bool Save_Variodata() const;
  bool Load_Variodata();

  // Average minimum and maximum horizontal spacing of the points, over every
  // pair; left unfinished when cancelled (the caller tests the flag).
  void Point_Spacing(double& average_minimum, double& average_maximum) const;
  // Fits one model type; Fit_Variograms fits all eight and picks the best.
  void Fit_Variogram(std::int32_t VarioType);
  void Fit_Variograms();

 private:
  // Replace the points by a lattice at `spacing` over them, each node
  // weighted from every point; false when cancelled, the points then kept.
  bool pre_grid_2d(double spacing);
  bool pre_model_3d(double spacing);
  double misfit(std::int32_t type, double* p);
};
