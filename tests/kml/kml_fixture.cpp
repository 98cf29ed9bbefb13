/*
 * Gives the KML tests their readers, a bitmap writer and the project setup. Packages are checked
 * from outside: GDAL's command line programs run through Run_Tool, and their text output is parsed
 * line by line into features, layer names or coordinates. Tours are read from the XML with pugixml
 * instead, and package entries come straight from the zip reader. KmlProjectTest points the
 * program's globals at a temporary folder before a test and releases them after it.
 */
#include "kml/kml_fixture.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <pugixml.hpp>

#include <cctype>
#include <sstream>

#include "commands/menu_variables.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/zardoz.h"
#include "core/project_file_names.h"
#include "platform/mem_ini_file.h"
#include "platform/zip_archive.h"

namespace kml_test {

namespace {

// Holds the folder for the function below, which is registered as a plain function pointer and so
// cannot carry the fixture with it.
std::string g_kml_project_folder;
std::string kml_test_project_folder() { return g_kml_project_folder; }

// Blanks out the brackets and splits on commas, so the rings of a polygon run together into one
// list: "((0 0,1 0),(2 2,3 3))" gives four points. A tuple without a third number gets altitude 0,
// and text without a bracket gives no points.
std::vector<xyz_type> parse_wkt_points(const std::string& wkt) {
  std::vector<xyz_type> points;
  const std::size_t open = wkt.find('(');
  if (open == std::string::npos) return points;
  std::string body = wkt.substr(open);
  for (char& c : body)
    if (c == '(' || c == ')') c = ' ';
  std::istringstream tuples(body);
  std::string tuple;
  while (std::getline(tuples, tuple, ',')) {
    std::istringstream numbers(tuple);
    xyz_type p{0, 0, 0};
    if (numbers >> p.X >> p.Y) {
      if (!(numbers >> p.Z)) p.Z = 0;
      points.push_back(p);
    }
  }
  return points;
}

}  // namespace

// Drops the commas before converting, since std::stod would stop at the first one: "1,234.5" gives
// 1234.5, not 1. A cell without a number throws.
double Sheet_Number(const std::string& cell) {
  std::string digits;
  for (const char c : cell)
    if (c != ',') digits += c;
  return std::stod(digits);
}

// The arguments go over as a list without a shell, so a path with spaces stays one argument. Waits
// at most two minutes; a program that crashed reports -1, and its error output is not returned.
std::string Run_Tool(const std::string& program, const std::vector<std::string>& arguments, int* exit_code) {
  QProcess process;
  QStringList list;
  for (const std::string& argument : arguments) list << QString::fromStdString(argument);
  process.start(QString::fromStdString(program), list);
  process.waitForFinished(120000);
  if (exit_code) *exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  return process.readAllStandardOutput().toStdString();
}

std::vector<std::string> Package_Entry_Names(const std::filesystem::path& kmz) {
  platform::TZipReader reader(kmz.string());
  std::vector<std::string> names;
  for (const auto& entry : reader.Entries()) names.push_back(entry.Name);
  return names;
}

std::string Package_Entry(const std::filesystem::path& kmz, const std::string& name) {
  platform::TZipReader reader(kmz.string());
  for (std::size_t k = 0; k < reader.Entries().size(); ++k)
    if (reader.Entries()[k].Name == name) return reader.Read(k);
  // Marks the test as failed but does not stop it, so the caller goes on with an empty string.
  ADD_FAILURE() << name << " is not in " << kmz;
  return {};
}

void Write_Bitmap(const std::filesystem::path& file) {
  std::string b = "BM";
  // Writes the low byte first, as the bitmap format requires: 70 becomes the bytes 70, 0, 0, 0.
  auto u32 = [&b](std::uint32_t v) {
    for (int k = 0; k < 4; ++k) b += static_cast<char>((v >> (8 * k)) & 255);
  };
  auto u16 = [&b](std::uint16_t v) {
    b += static_cast<char>(v & 255);
    b += static_cast<char>(v >> 8);
  };
  // File size: 14 bytes of file header, 40 of info header and 16 of pixels. A row is two pixels of
  // 3 bytes padded to a multiple of four, so 8 bytes, and there are two rows.
  u32(14 + 40 + 16);
  u32(0);
  u32(14 + 40);
  u32(40);
  u32(2);
  u32(2);
  u16(1);
  u16(24);
  u32(0);
  u32(16);
  u32(2835);
  u32(2835);
  u32(0);
  u32(0);
  // Pixels are stored blue, green, red. The explicit length is needed because the literal starts
  // with zero bytes and would otherwise make an empty string.
  const std::string red = std::string("\0\0\xff", 3), white = "\xff\xff\xff";
  b += red + red + std::string(2, '\0');    // bottom row
  b += white + red + std::string(2, '\0');  // top row: top-left white
  ov_test::write_file(file, b);
}

std::vector<TOgrFeature> Read_With_Ogr(const std::filesystem::path& file) {
  std::vector<TOgrFeature> features;
  std::istringstream lines(Run_Tool("ogrinfo", {"-ro", "-al", "-nomd", file.string()}));
  std::string line;
  TOgrFeature* current = nullptr;
  while (std::getline(lines, line)) {
    if (line.rfind("OGRFeature(", 0) == 0) {
      features.push_back({});
      // Taken anew after every push_back, which may move the features and leave the earlier
      // pointer dangling.
      current = &features.back();
      current->layer = line.substr(11, line.find(')') - 11);
      continue;
    }
    if (!current) continue;
    for (const char* field : {"  Name (String) = ", "  name (String) = "})
      if (line.rfind(field, 0) == 0) current->name = line.substr(std::string(field).size());
    if (line.rfind("  Style = ", 0) == 0) current->style = line.substr(10);
    // A geometry line is indented by two, starts with a capital and has a bracket but no " = ",
    // which sets it apart from attribute lines. From "  POINT Z (-105 40 0)" the kind is "POINT".
    if (line.size() > 2 && line[0] == ' ' && line[1] == ' ' && std::isupper(static_cast<unsigned char>(line[2])) &&
        line.find('(') != std::string::npos && line.find(" = ") == std::string::npos) {
      const std::string kind = line.substr(2, line.find_first_of(" (", 2) - 2);
      current->geometry_kind = kind;
      current->points = parse_wkt_points(line);
    }
  }
  return features;
}

std::vector<std::string> Ogr_Layer_Names(const std::filesystem::path& file) {
  int exit_code = 0;
  std::istringstream lines(Run_Tool("ogrinfo", {"-ro", "-q", file.string()}, &exit_code));
  std::vector<std::string> layers;
  if (exit_code != 0) return layers;
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t colon = line.find(": ");
    // Keeps only numbered lines: "1: Wells (3D Point)" yields "Wells", while messages that start
    // with a letter are skipped.
    if (colon == std::string::npos || colon == 0 || !std::isdigit(static_cast<unsigned char>(line[0]))) continue;
    std::string name = line.substr(colon + 2);
    if (const std::size_t kind = name.find(" ("); kind != std::string::npos) name.erase(kind);
    layers.push_back(name);
  }
  return layers;
}

// The pointers refer into steps, so they hold only while the tour exists and its steps are not
// changed.
std::vector<const TTourStep*> TTour::flights() const {
  std::vector<const TTourStep*> found;
  for (const TTourStep& step : steps)
    if (step.kind == "FlyTo") found.push_back(&step);
  return found;
}

std::vector<TTour> Read_Tours(const std::string& kml) {
  std::vector<TTour> tours;
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_string(kml.c_str());
  EXPECT_TRUE(parsed) << parsed.description();
  if (!parsed) return tours;
  // A missing element reads as NaN, so a comparison against an expected value fails instead of
  // matching a default of 0.
  const auto number = [](const pugi::xml_node& node, const char* name) {
    return std::stod(node.child(name).text().as_string("nan"));
  };
  // pugixml does not resolve namespaces; the prefix is matched literally as part of the name.
  for (const pugi::xpath_node& found : document.select_nodes("//gx:Tour")) {
    const pugi::xml_node tour = found.node();
    TTour read;
    read.name = tour.child("name").text().as_string();
    for (pugi::xml_node entry = tour.child("gx:Playlist").first_child(); entry; entry = entry.next_sibling()) {
      TTourStep step;
      const std::string name = entry.name();
      step.kind = name.rfind("gx:", 0) == 0 ? name.substr(3) : name;
      if (step.kind == "FlyTo" || step.kind == "Wait") step.duration = number(entry, "gx:duration");
      if (step.kind == "FlyTo") {
        step.mode = entry.child("gx:flyToMode").text().as_string();
        const pugi::xml_node view = entry.child("LookAt");
        step.longitude = number(view, "longitude");
        step.latitude = number(view, "latitude");
        step.altitude = number(view, "altitude");
        step.heading = number(view, "heading");
        step.tilt = number(view, "tilt");
        step.range = number(view, "range");
        step.altitude_mode = view.child("altitudeMode").text().as_string();
      } else if (step.kind == "AnimatedUpdate") {
        // A missing child gives an empty node in pugixml, so the chain needs no checks; the target
        // is then empty and balloon stays -1.
        const pugi::xml_node target = entry.child("Update").child("Change").child("Placemark");
        step.target = target.attribute("targetId").as_string();
        step.balloon = target.child("gx:balloonVisibility").text().as_int(-1);
      } else if (step.kind == "TourControl") {
        step.play_mode = entry.child("gx:playMode").text().as_string();
      }
      read.steps.push_back(step);
    }
    tours.push_back(read);
  }
  return tours;
}

// Passes the points through a temporary CSV file. Zone 13 becomes EPSG:32613, and CRS84 puts
// longitude before latitude. AS_XY writes the converted pair as the first two columns, which is
// what sscanf reads; rows that do not parse are left out.
std::vector<xy_type> Utm_To_Lon_Lat_By_Gdal(int zone, const std::vector<xy_type>& points) {
  const std::filesystem::path input = std::filesystem::temp_directory_path() / "kml_test_utm_points.csv";
  std::string text = "id,x,y\n";
  for (std::size_t k = 0; k < points.size(); ++k) {
    char row[128];
    std::snprintf(row, sizeof row, "%zu,%.4f,%.4f\n", k, points[k].x, points[k].y);
    text += row;
  }
  ov_test::write_file(input, text);
  const std::string out = Run_Tool(
      "ogr2ogr", {"-f", "CSV", "/vsistdout/", input.string(), "-oo", "X_POSSIBLE_NAMES=x", "-oo", "Y_POSSIBLE_NAMES=y",
                  "-s_srs", "EPSG:" + std::to_string(32600 + zone), "-t_srs", "OGC:CRS84", "-lco", "GEOMETRY=AS_XY"});
  std::filesystem::remove(input);
  std::vector<xy_type> result;
  std::istringstream lines(out);
  std::string line;
  std::getline(lines, line);  // header: X,Y,id,x,y
  while (std::getline(lines, line)) {
    xy_type p{0, 0};
    if (std::sscanf(line.c_str(), "%lf,%lf", &p.x, &p.y) == 2) result.push_back(p);
  }
  return result;
}

// The folder text is stored before its source is registered, so a lookup from then on finds this
// test's project. Zardoz is created only if none exists, and TearDown leaves it in place for later
// tests.
void KmlProjectTest::SetUp() {
  g_kml_project_folder = project().string();
  Set_Project_Folder_Source(&kml_test_project_folder);
  Project_INI = std::make_unique<platform::TMemIniFile>(project() / "Menus.Ini");
  DNA = std::make_unique<TDNA>(std::vector<std::string>{}, project() / "install" / "bin" / "orvane16");
  Register_Menu_Variable_Table();
  if (!Zardoz_Exists()) Zardoz_Create("", (project() / "run.log").string());
}

// Runs before m_folder is destroyed, so the settings file is released while the fixture still owns
// its folder.
void KmlProjectTest::TearDown() {
  Project_INI.reset();
  DNA.reset();
  Set_Project_Folder_Source(nullptr);
}

}  // namespace kml_test
