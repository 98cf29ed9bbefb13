#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The LandGrid table of the system database: one row per survey section with
// its meridian, township and range texts ("12.5N", "3W"), section number,
// four corners, acreage and full boundary. The importers fill it; the
// land-grid file writer turns it into custom land-grid files.
struct TLandGridRow {
  std::int32_t Meridian = 0;
  std::string Range;     // "3W", "12.5E"
  std::string Township;  // "12N", "3.25S"
  std::int32_t Section = 0;
  double SWLongitude = 0, SWLatitude = 0, NWLongitude = 0, NWLatitude = 0;
  double NELongitude = 0, NELatitude = 0, SELongitude = 0, SELatitude = 0;
  double Acreage = 0;
  std::int32_t Points = 0;
  // One number a line (x1, y1, x2, y2 ...) with "." decimals, lines ended by
  // CR LF; null when the section has no boundary.
  std::optional<std::string> PointStream;
  // The township and range codes, written by the file writer.
  std::int32_t Township_num = 0, Range_num = 0;
};

// The operations on the LandGrid table that the importers and the writer
// need. The system database provides it.
class ILandGridTable {
 public:
  virtual ~ILandGridTable() = default;
  // "DELETE FROM LandGrid".
  virtual void Delete_All() = 0;
  virtual void Insert(const TLandGridRow& row) = 0;
  // Every row, ordered by Meridian, Township, Range and Section.
  virtual std::vector<TLandGridRow> Read_All() = 0;
  // Stores the Township_num and Range_num of rows read by Read_All (same order).
  virtual void Post_Grid_Codes(const std::vector<TLandGridRow>& rows) = 0;
};

// Installed by the system database; nullptr removes it.
void Set_Land_Grid_Table(ILandGridTable* table);
// The installed table; raises EOvError while the system database has none.
ILandGridTable& Land_Grid_Table();
