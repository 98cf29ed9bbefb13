#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "coords/land_grid_files.h"
#include "coords/land_grid_table.h"

// Tenths form or true number to a township or range code: whole x 10 +
// quarters ("12.5N" read as 12.5 gives 122, "3.25W" as -3.25 gives -31); 0
// for the failed-conversion value.
std::int32_t Encode_Grid_Number(double v);

// Writes the eight land-grid files of the rows of the LandGrid table into
// Path: one meridian record per meridian, one township record per township
// number, one range record per surveyed township, its sections with their
// boundaries and a township outline (section 0) unless the rows hold one.
class TPlattoraWriter {
 public:
  explicit TPlattoraWriter(ILandGridTable& table);
  std::string Path;

  // Error box "No path has been set write files." for an empty path;
  // otherwise reads, orders and writes. Raises EOvError "Cannot create
  // folder <path>" and "Conversion error: please review the point ..."
  // (after closing the files).
  void CreateFiles();

 private:
  struct TOutline;
  ILandGridTable& LandGrid;
  std::vector<TLandGridRow> rows;
  TRecordFile meridian_file, township_file, range_file, section_file, plist_file, point_file, town_indx_file,
      sect_indx_file;
  meridian_type meridian_rec;
  township_type township_rec;
  range_type range_rec;
  section_type section_rec;
  indx_type index_rec;
  std::int32_t townships_written = 0, ranges_written = 0, sections_written = 0, entries_written = 0,
               points_written = 0;
  std::chrono::steady_clock::time_point StartTime;

  void Prepare_LandGrid();
  void Write_Files();
  void Open_Output_Files();
  void Close_Output_Files();
  // Writes the rows [first, end) of one surveyed township; returns false on cancel.
  bool Write_Sections(std::size_t first, std::size_t end);
  void Write_Section_Points(const TLandGridRow& row, TOutline& outline);
  std::int32_t Write_Point(double x, double y, TOutline& outline);
  void Write_Entry(std::int32_t point);
};
