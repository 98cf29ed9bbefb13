#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/records.h"
#include "support/test_environment.h"

namespace kml_test {

// A feature as GDAL's OGR reads it back: its name and the coordinates of
// its geometry in reading order (longitude, latitude, altitude).
struct TOgrFeature {
  std::string layer;
  std::string name;
  std::string geometry_kind;  // "POINT", "LINESTRING", "POLYGON", ...
  std::vector<xyz_type> points;
  // The feature's style as OGR resolves it ("PEN(...);BRUSH(...)", or "@id"
  // when it names a style it could not make the feature's own).
  std::string style;
};

// Runs a program with an argument list; its standard output. The exit code
// goes to exit_code when given.
std::string Run_Tool(const std::string& program, const std::vector<std::string>& arguments, int* exit_code = nullptr);
// A datasheet number as the sheet shows it (with thousands separators).
double Sheet_Number(const std::string& cell);
// Every feature of every layer of a KML or KMZ file, read by ogrinfo.
std::vector<TOgrFeature> Read_With_Ogr(const std::filesystem::path& file);
// The layers that ogrinfo lists in a KML or KMZ file; empty when it cannot
// open the file (a document that is not well-formed, for one).
std::vector<std::string> Ogr_Layer_Names(const std::filesystem::path& file);

// One entry of a tour's playlist as the document holds it.
struct TTourStep {
  std::string kind;  // "FlyTo", "Wait", "AnimatedUpdate", "TourControl"
  double duration = 0;
  std::string mode;  // the flight's "smooth" or "bounce"
  // The flight's view (LookAt).
  double longitude = 0, latitude = 0, altitude = 0, heading = 0, tilt = 0, range = 0;
  std::string altitude_mode;
  // A balloon update's target placemark and visibility; a control's mode.
  std::string target;
  int balloon = -1;
  std::string play_mode;
};
struct TTour {
  std::string name;
  std::vector<TTourStep> steps;
  std::vector<const TTourStep*> flights() const;
};
// Every gx:Tour of a KML document, read with an XML parser (a document
// that does not parse fails the test).
std::vector<TTour> Read_Tours(const std::string& kml);

// The names of a package's entries, in order.
std::vector<std::string> Package_Entry_Names(const std::filesystem::path& kmz);
// The bytes of a package's entry (empty, and a failure, when it has none).
std::string Package_Entry(const std::filesystem::path& kmz, const std::string& name);
// A 2 x 2 24-bit bitmap: white top-left corner (made transparent as an
// icon), red elsewhere.
void Write_Bitmap(const std::filesystem::path& file);
// Longitude and latitude of UTM metres (WGS 84, northern zone) by GDAL.
std::vector<xy_type> Utm_To_Lon_Lat_By_Gdal(int zone, const std::vector<xy_type>& points);

// An empty project folder with its settings file open, as the engines
// expect while a project is open.
class KmlProjectTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::filesystem::path project() const { return m_folder.path(); }

 private:
  ov_test::TempFolder m_folder;
};

}  // namespace kml_test
