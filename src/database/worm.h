#pragma once

#include <string>
#include <vector>

#include "core/records.h"

// One survey station of a borehole: measured depth, azimuth in degrees
// clockwise from north, inclination in degrees from the horizontal (-90
// straight down, 0 horizontal, +90 straight up).
struct TSurveyRec {
  double Depth;
  double Azimuth;
  double Inclination;
};
using TSurvey = std::vector<TSurveyRec>;
using TAzimuths = std::vector<double>;

// One record of a borehole path: position (X east, Y north, Z up), the
// measured depth along the hole and the direction of the hole there.
struct TWormRec {
  double x;
  double y;
  double z;
  double Depth;
  double Azimuth;
  double Inclination;
};

// otVertical: no survey, straight down from the collar. otInclined: one
// station at the collar, a straight line. otDeviated: a resampled chain of
// records.
enum TOrientationType { otVertical, otInclined, otDeviated };

// The path of one borehole. Stations are added in increasing depth, then
// BuildWorm turns them into records spaced at a fixed depth increment,
// starting at the collar record (Origin). A surveyed path is resampled: the
// direction at each record is blended from the stations above and below by
// inverse squared depth distance, and each step to the next record is a
// straight step of one increment along that direction.
//
// All lengths of a path (depths, increment, total depth, coordinates) are in
// one linear unit; a path is built at the origin in database units and
// Convert_Worm then moves it to its collar and scales it to output units.
// Queries allocate nothing.
class TWorm {
 public:
  // An increment of 1E-7 or less is kept as 1E-7 (a surveyed build then
  // refuses it). Note the order: increment first.
  TWorm(double Increment, double TD);

  // Appends a station and gives the station count. A first station below
  // the collar gets a vertical station at depth 0 inserted before it; a
  // station at the collar gives the collar record its direction.
  int Add_Survey_Point(double Depth, double Azimuth, double Inclination);
  // Appends a ready-made record (the path becomes deviated); its index.
  int Add_Worm_Rec(const TWormRec& Value);
  // Builds the records from the stations and empties the station list:
  // none gives a vertical path, one an inclined one (both without records,
  // result 0), more a deviated one of Trunc(TD / Increment) + 2 records
  // (result: the index of the last). Raises EOvError "The value of the
  // increment is too small" for a surveyed path with an increment of 1E-7
  // or less, and for a negative total depth.
  int BuildWorm();

  // X, Y, Z of pt become the point at Distance along aOrigin's direction.
  static void Polar_To_Cartesian(const TWormRec& aOrigin, double Distance, TWormRec& pt);
  // Moves the collar to Orig and scales every length by ZConvert; the old
  // coordinates count as offsets from (0, 0, 0).
  void Convert_Worm(double ZConvert, const xyz_type& Orig, double StickupH);

  // The record at a measured depth (above the collar: straight above it;
  // past the end of a deviated path: its last record).
  void Depth_To_XYZ(double depth, TWormRec& wrec) const;
  double Depth_To_Elevation(double depth) const;
  double Elevation_To_Depth(double elevation) const;

  void Get_XYZ_Min(xyz_type& Value) const { Value = fMin; }
  void Get_XYZ_Max(xyz_type& Value) const { Value = fMax; }
  // X, Y and Z only; the other fields stay.
  void Get_XYZ_Min(TWormRec& Value) const;
  void Get_XYZ_Max(TWormRec& Value) const;

  // Raise EListError "List index out of bounds (%d)" outside the array.
  TWormRec Get_Worm_Rec(int Index) const;
  TSurveyRec Get_Survey_Rec(int Index) const;
  void Set_Survey_Rec(int Index, const TSurveyRec& Value);

  int BhId() const { return fBhId; }
  void SetBhId(int value) { fBhId = value; }
  const std::string& BhName() const { return fBhName; }
  void SetBhName(const std::string& value) { fBhName = value; }
  double Increment() const { return fInc; }
  TOrientationType Orientation() const { return fOrientation; }
  const TWormRec& Origin() const { return fOrigin; }
  void SetOrigin(const TWormRec& value) { fOrigin = value; }
  double Stickup() const { return fStickup; }
  void SetStickup(double value) { fStickup = value; }
  // The stations added since the last build.
  int SurveyCount() const { return fSurveyCnt; }
  double TD() const { return fTD; }
  void SetTD(double value) { fTD = value; }
  int WormCount() const { return static_cast<int>(fWorm.size()); }
  TSurveyRec SurveyRec(int Index) const { return Get_Survey_Rec(Index); }
  TWormRec WormRec(int Index) const { return Get_Worm_Rec(Index); }

 private:
  std::vector<TWormRec> fWorm;
  TSurvey fSurvey;  // exactly the stations added (fSurveyCnt of them)
  TWormRec fOrigin{0, 0, 0, 0, 0, -90};
  double fStickup = 0;
  xyz_type fMax{-1E27, -1E27, -1E27};
  xyz_type fMin{1E27, 1E27, 1E27};
  double fTD = 0;
  double fInc = 0;
  int fSurveyCnt = 0;
  std::string fBhName;
  int fBhId = 0;
  TOrientationType fOrientation = otVertical;
  bool fDepthsAscending = true;  // record depths never fall, so searches may halve

  void Extend(double x, double y, double z);
  void Set_Orientation(TWormRec& rec) const;
  void Apply_Azimuth_Filters();
  // Last record whose depth is at most `depth` (-1: none) and first record of
  // the run at the end whose depths are all at least depth - 1E-7 (size: none).
  int Last_At_Or_Above(double depth) const;
  int First_Of_Deep_Run(double depth) const;
  // The azimuth of the first record from `from` on that is not vertical to
  // the nearest degree; `fallback` when there is none.
  double Steered_Azimuth(int from, double fallback) const;
};
