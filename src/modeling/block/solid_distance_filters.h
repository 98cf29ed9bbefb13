#pragma once

#include <cstdint>
#include <string>

class TSolid;
struct TParticles;

// Block-model voxels changed by their 3D distance to data: points of the
// datasheet or of a point set, the sampled paths of the project's boreholes
// and tubes of the datasheet; the distance classes of reserves; and the
// filling of enclosed voids. A model that cannot be loaded has been reported
// by its loader; the operation then returns false and writes nothing.

// Non-null voxels with no datasheet point within the cutoff (at the cutoff
// counts as within) take the replacement (null with replace_with_null).
// False, with nothing written, when the datasheet gives no point.
bool Solid_Datasheet_Distance_Filter(std::int32_t x_column, std::int32_t y_column, std::int32_t z_column,
                                     double replacement, bool replace_with_null, double cutoff,
                                     const std::string& output, const std::string& input);
// Every voxel farther than the cutoff from every point becomes 0.
bool Solid_Distance_Filter(const TParticles& points, const std::string& input, const std::string& output,
                           double cutoff);
// The volumes of the voxels above 0.01 by the distance d to their nearest
// point: class 1 d <= t1, 2 up to t2, 3 up to t3, 4 beyond. Numbered error
// 1060 for an empty point set (every voxel then falls in class 4).
bool Solid_Distance_Qualification(const TParticles& points, const std::string& model_file, double& class1_volume,
                                  double first_threshold, double second_threshold, double third_threshold,
                                  double& class2_volume, double& class3_volume, double& class4_volume);
// A voxel is near a borehole when a sample of some enabled borehole's path
// lies strictly within the cutoff. With nullify_interior near voxels take
// the replacement, otherwise the others do. False, writing nothing, when no
// borehole sample exists.
bool Solid_Borehole_Distance_Filter(const std::string& input, const std::string& output, bool nullify_interior,
                                    double cutoff_distance, double replacement);
// The TUBE_FILTER options: the datasheet columns of each tube's two end
// points and radius, the models, and the value that voxels inside
// (NULLIFY_INTERIOR) or outside every tube take.
struct TTube_Filter_Options {
  std::int32_t X1_COLUMN = 0, Y1_COLUMN = 0, Z1_COLUMN = 0, X2_COLUMN = 0, Y2_COLUMN = 0, Z2_COLUMN = 0,
               RADIUS_COLUMN = 0;
  std::string INPUT_FILE, OUTPUT_FILE;
  bool NULLIFY_INTERIOR = false;
  double NULL_VALUE = 0;
};
// False when the datasheet gives no tube.
bool Solid_Tube_Filter(const TTube_Filter_Options& options);
// Whether p lies within the tube from a to b of radius r (between the end
// planes and within r of the axis); a tube of coinciding ends holds every point.
bool Point_Within_Tube(double px, double py, double pz, double ax, double ay, double az, double bx, double by,
                       double bz, double r);

// Fills the voids (null voxels) enclosed by values: along all 26 directions,
// or at least straight up and down. Each takes the value nearest in node
// steps; values filled in the pass do not feed others.
class TSolid_Fill_Voids {
 public:
  TSolid* Solid = nullptr;
  bool Process_Model();
};
bool Fill_Solid_Voids(TSolid& model);
