#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "coords/coordinate_converter.h"
#include "coords/land_grid_files.h"
#include "coords/vorn_grid.h"
#include "coords_fixture.h"
#include "core/program_environment.h"
#include "core/scoped_format_settings.h"
#include "core/zardoz_fixture.h"

namespace ov_test {

// One section of a fixture grid: its number and its closed boundary.
struct TFixtureSection {
  int section;
  std::vector<xy_type> boundary;
};
struct TFixtureRange {
  int meridian, township_code, range_code;
  std::vector<TFixtureSection> sections;
};

// An axis-aligned square section of `size` degrees with its south-west corner
// at (x, y), closed, listed counter-clockwise from the south-west corner.
inline TFixtureSection square_section(int number, double x, double y, double size) {
  return {number, {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}, {x, y}}};
}

// Writes the eight land-grid files of the ranges, in the given order, one
// meridian record per run of equal meridians and one township record per run
// of equal township codes. The two index files are written empty: the engine
// never reads them.
inline void write_land_grid(const std::filesystem::path& folder, const std::vector<TFixtureRange>& ranges) {
  std::filesystem::create_directories(folder);
  TRecordFile files[8];
  const int sizes[8] = {25, 10, 10, 10, 4, 8, 27, 27};
  for (int i = 0; i < 8; ++i) files[i].Create(folder / Land_Grid_File_Name(i + 1), sizes[i]);
  int townships = 0, range_count = 0, sections = 0, entries = 0, points = 0;
  std::size_t k = 0;
  while (k < ranges.size()) {
    meridian_type m;
    m.meridian = static_cast<std::uint8_t>(ranges[k].meridian);
    m.start = townships;
    m.x_min = m.y_min = 1E9f;
    m.x_max = m.y_max = -1E9f;
    while (k < ranges.size() && ranges[k].meridian == m.meridian) {
      township_type t;
      t.township = static_cast<std::int16_t>(ranges[k].township_code);
      t.start = range_count;
      while (k < ranges.size() && ranges[k].meridian == m.meridian && ranges[k].township_code == t.township) {
        range_type r;
        r.range = static_cast<std::int16_t>(ranges[k].range_code);
        r.start = sections;
        for (const TFixtureSection& s : ranges[k].sections) {
          section_type record;
          record.section = static_cast<std::int16_t>(s.section);
          record.start = entries;
          for (const xy_type& p : s.boundary) {
            files[5].Write(point_type{static_cast<float>(p.x), static_cast<float>(p.y)});
            files[4].Write(plist_type{points++});
            ++entries;
            m.x_min = std::min(m.x_min, static_cast<float>(p.x));
            m.x_max = std::max(m.x_max, static_cast<float>(p.x));
            m.y_min = std::min(m.y_min, static_cast<float>(p.y));
            m.y_max = std::max(m.y_max, static_cast<float>(p.y));
          }
          record.stop = entries - 1;
          files[3].Write(record);
          ++sections;
        }
        r.stop = sections - 1;
        files[2].Write(r);
        ++range_count;
        ++k;
      }
      t.stop = range_count - 1;
      files[1].Write(t);
      ++townships;
    }
    m.stop = townships - 1;
    files[0].Write(m);
  }
}

// A private environment whose installed land-grid folder is <root>/landgrid,
// the shipped datum file, the fixed number format and a recording progress face.
class LandGridTest : public ZardozTest {
 protected:
  std::filesystem::path landgrid = environment.root() / "landgrid";
  ScopedDatumFile datums{shipped_datum_file()};

  void SetUp() override {
    ZardozTest::SetUp();
    const std::filesystem::path program = environment.root() / "install" / "bin" / "orvane16";
    std::filesystem::create_directories(program.parent_path());
    write_file(program, "");
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
    DNA = std::make_unique<TDNA>(std::vector<std::string>{}, program);
    DNA->OvLandgrid = landgrid.string();
  }
  void TearDown() override {
    Coordinate_Converter.PLS.reset();
    DNA.reset();
    ZardozTest::TearDown();
  }
};

}  // namespace ov_test
