#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "coords/land_grid_files.h"
#include "core/polygon_list.h"
#include "core/records.h"

// The Public Land Survey System engine. It reads the eight land-grid files of
// one folder record by record (the dataset is large: nothing is loaded
// whole), walks their hierarchy meridian -> township -> range (a surveyed
// township) -> section with visitor objects, locates legal descriptions on
// the ground and finds the section and footages of a longitude/latitude.
// Coordinates are decimal degrees (x longitude, negative west; y latitude);
// footages leave the engine in feet.
//
// Townships and ranges cross the interface in the "tenths form", the file
// code divided by ten: 12.2 is 12 1/2 North (or East), -3.2 is 3 1/2 South
// (or West).

// Footage direction codes index these labels: 0 from the south line, 1 west,
// 2 north, 3 east.
extern const std::array<const char*, 4> Footage_Labels;
extern const std::array<const char*, 8> Quarter_Keys;

class TVornObj;

// A walk visitor: each test sees the engine with the current record of its
// level; ProcessSection is asked only after CorrectSection said true, and
// true from it ends the walk.
class TVornVisitor {
 public:
  virtual ~TVornVisitor() = default;
  virtual bool CorrectMeridian(TVornObj& Vorn);
  virtual bool CorrectTownship(TVornObj& Vorn);
  virtual bool CorrectRange(TVornObj& Vorn);
  virtual bool CorrectSection(TVornObj& Vorn);
  virtual bool ProcessSection(TVornObj& Vorn);
};

// Accepts the records inside inclusive windows (codes for townships and
// ranges); stops at the first section, loading its polygon. Every test
// first raises EZardozAbort when the cancel flag is set.
class TVornMinMaxVisitor : public TVornVisitor {
 public:
  std::uint8_t min_meridian = 0, max_meridian = 255;
  std::int16_t min_range = -32768, max_range = 32767;
  std::int16_t min_township = -32768, max_township = 32767;
  std::int32_t min_section = -2147483647, max_section = 2147483647;
  bool CorrectMeridian(TVornObj& Vorn) override;
  bool CorrectTownship(TVornObj& Vorn) override;
  bool CorrectRange(TVornObj& Vorn) override;
  bool CorrectSection(TVornObj& Vorn) override;
  bool ProcessSection(TVornObj& Vorn) override;
};

// Accepts only the records equal to the targets; stops at the section,
// loading its polygon.
class TVornTargetVisitor : public TVornVisitor {
 public:
  std::uint8_t target_meridian = 0;
  std::int16_t target_range = 0, target_township = 0;
  std::int32_t target_section = 0;
  bool CorrectMeridian(TVornObj& Vorn) override;
  bool CorrectTownship(TVornObj& Vorn) override;
  bool CorrectRange(TVornObj& Vorn) override;
  bool CorrectSection(TVornObj& Vorn) override;
  bool ProcessSection(TVornObj& Vorn) override;
};

class TVornObj {
 public:
  TVornObj();
  virtual ~TVornObj();
  TVornObj(const TVornObj&) = delete;
  TVornObj& operator=(const TVornObj&) = delete;

  // --- Inputs and outputs ---
  double _X = 0, _Y = 0;
  std::int32_t _Meridian = 0;
  double _Range = 0, _Township = 0;
  std::int32_t _Section = 0;
  std::string _Description;
  double Easting = 0;
  std::int32_t Easting_Direction = 0;
  double Northing = 0;
  std::int32_t Northing_Direction = 0;
  std::string Quarter;
  std::unique_ptr<TxyList> SectionStream;
  std::string PlattoraPath;

  // The current record of each level: the walk's position.
  meridian_type meridian_rec;
  township_type township_rec;
  range_type range_rec;
  section_type section_rec;
  plist_type plist_rec;
  point_type point_rec;
  bool main_files_are_open = false;
  bool indx_files_are_open = false;

  std::uint8_t CurrentMeridian() const { return meridian_rec.meridian; }
  std::int16_t CurrentTownship() const { return township_rec.township; }
  std::int16_t CurrentRange() const { return range_rec.range; }
  std::int16_t CurrentSection() const { return section_rec.section; }

  // True when all eight files exist; each missing one appends "\r\n  <name>".
  static bool Test_Files(const std::string& path, std::string& error_string);
  // Opens the six main files of the folder (closing first). A missing file
  // gives a warning box and false.
  bool Init(const std::string& LandGridBase);
  void Close_Files();

  bool Visit_Sections(TVornVisitor& Visitor);
  // The section of the meridian, range and township (tenths form) and
  // section number; its records become current and its boundary is loaded.
  virtual bool Load_Section(std::uint8_t user_meridian, double user_range, double user_township,
                            std::int32_t user_section);
  // The current section's boundary into SectionStream, with its corners.
  void Load_Section_Stream();

  // Legal description (_Meridian, _Range, _Township, _Section, _Description)
  // to _X, _Y: quarter descriptions ("NE/SW", "W2") or footages ("660FNL,
  // 1980FWL"). Failures give false; exceptions become a progress line.
  bool PLS_To_LonLat();
  // _X, _Y to the first section in file order whose box holds the point,
  // with footages, description and quarter.
  bool LonLat_To_PLS();
  // Statistics of the whole dataset on the progress window.
  void Plattora_Stats();

  // "12½N" / "12.5N", "3W"; a value of 0 or less is South or West.
  static std::string RangeString(double Value, bool decimal_fractions);
  static std::string TownshipString(double Value, bool decimal_fractions);
  // As above, a Value of exactly 0 meaning the current record's code / 10.
  std::string RangeStr(double Value, bool decimal_fractions) const;
  std::string TownshipStr(double Value, bool decimal_fractions) const;
  // "T4N,R12W" (verbose) or "4N,12W"; range first with Wyoming-style labels.
  std::string Township_Name(bool decimal_fractions, bool Verbose, bool wyoming_style_labels,
                            std::string& Township_Description) const;

  // Footages, description and quarter of _X, _Y in the loaded section.
  bool Footage_From_Section_Lines();

  TRecordFile meridian_file, township_file, range_file, section_file, plist_file, point_file;
};

// Whole number and quarter of a tenths-form value: "12" then "½" or ".5".
std::string Grid_Number_Text(bool decimal_fractions, double x);

// Shrinks the quadrilateral by quarter and half tokens ("SW", "NW", "NE",
// "SE", "W2", "E2", "N2", "S2"), two characters each, the last token first;
// midpoints are plain averages of degrees. Other tokens change nothing.
void Apply_Quarter_Tokens(const std::string& tokens, xy_type& SW, xy_type& NW, xy_type& NE, xy_type& SE);

// The quarter names of a point, smallest first ("NE/SW/.../NW"), at most
// nine; "Error" when no quadrant holds it.
std::string Quarter_Of_Point(const xy_type& point, xy_type SW, xy_type NW, xy_type NE, xy_type SE);
