#pragma once

// The Google Earth tools run by the built program from scripts on a
// datasheet written here, in a private home whose raster symbol folder the
// test fills. The package is read back with GDAL's ogrinfo and unpacked.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "datasheet/super_grid.h"
#include "kml/kml_fixture.h"
#include "platform/zip_archive.h"
#include "support/batch_program.h"
#include "support/test_environment.h"

namespace kml_test {

// A datasheet column: its title, type and unit.
struct TSheetColumn {
  std::string title;
  std::int32_t type = ctText;
  TOV_Units unit = Units_Undefined;
};

class GeToolBatchTest : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  std::filesystem::path site = environment.root() / "Site";

  void SetUp() override {
    std::filesystem::create_directories(site);
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  }

  // The raster symbol folder the program looks in on this account.
  std::filesystem::path raster_symbols() const {
    const std::filesystem::path folder = environment.home() / ".local/share/Vantorel/RasterSymbols";
    std::filesystem::create_directories(folder);
    return folder;
  }

  // Columns 2, 3, ... of a datasheet file in the site, and its rows' texts.
  void write_sheet(const std::string& name, const std::vector<TSheetColumn>& columns,
                   const std::vector<std::vector<std::string>>& rows) {
    TSuperGrid sheet(Generic_Personality);
    sheet.Clear(static_cast<std::int32_t>(columns.size()) + 4, static_cast<std::int32_t>(rows.size()) + 4);
    for (std::size_t c = 0; c < columns.size(); ++c)
      sheet.Define_Column(static_cast<std::int32_t>(c) + 2, columns[c].title, columns[c].type, columns[c].unit);
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        sheet.Set_Cells(static_cast<std::int32_t>(c) + 2, sheet.Grid_Row_Of(static_cast<std::int32_t>(r) + 1),
                        rows[r][c]);
    sheet.XML_Save((site / name).string(), false);
  }

  // The script opens no project: the package is written in its folder.
  ov_test::batch_result run(const std::string& sheet, const std::string& lines, const std::string& command) {
    std::ofstream(site / "Run.ocl") << (sheet.empty() ? "" : "DATASHEET: " + sheet + "\r\n") << lines
                                    << "EXECUTE: " << command << "\r\n";
    ov_test::batch_result result = ov_test::Run_Program_Script(site / "Run.ocl", 300000);
    // The run log says which line failed and why.
    const std::filesystem::path log = environment.home() / ".local/share/Vantorel/Orvane16/Orvane_Log.txt";
    if (result.exit_code != 0 && std::filesystem::exists(log)) result.errors += ov_test::read_file(log);
    return result;
  }

  std::filesystem::path package(int number = 0) const {
    std::string stem = std::to_string(number);
    stem.insert(0, 3 - stem.size(), '0');
    return site / ("Globrix_" + stem + ".kmz");
  }

  std::vector<std::string> package_entries(int number = 0) const { return Package_Entry_Names(package(number)); }

  std::string package_entry(const std::string& name, int number = 0) const {
    return Package_Entry(package(number), name);
  }

  // The document of the package.
  std::string document(int number = 0) const {
    std::string stem = std::to_string(number);
    stem.insert(0, 3 - stem.size(), '0');
    return package_entry("Globrix_" + stem + ".kml", number);
  }
};

// The texts between each <open> and the next </close> of a document, in order.
inline std::vector<std::string> Kml_Blocks(const std::string& kml, const std::string& tag) {
  std::vector<std::string> blocks;
  const std::string open = "<" + tag + ">", close = "</" + tag + ">";
  for (std::size_t at = kml.find(open); at != std::string::npos; at = kml.find(open, at + 1)) {
    const std::size_t start = at + open.size();
    const std::size_t end = kml.find(close, start);
    if (end == std::string::npos) break;
    blocks.push_back(kml.substr(start, end - start));
  }
  return blocks;
}

// The number written in the first <tag> of a text.
inline double Kml_Number(const std::string& text, const std::string& tag) {
  const std::vector<std::string> found = Kml_Blocks(text, tag);
  return found.empty() ? -1E300 : std::stod(found.front());
}

}  // namespace kml_test
