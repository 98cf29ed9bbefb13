/*
 * Unpacks a grid profile from its byte stream into typed samples for the section drawings, and
 * strips folders from stored file names.
 */
#include "model_building/sections/section_geometry.h"

#include <cstring>

#include "core/ov_memory_stream.h"
#include "modeling/grid/grd.h"
#include "modeling/gridding/grid_profiles.h"

bool Sample_Grid_Profile(const TGrd& grid, std::int32_t passes, double x1, double y1, double x2, double y2,
                         std::vector<TProfile_Sample>& samples) {
  samples.clear();
  TOVMemoryStream stream("section_geometry", "Sample_Grid_Profile");
  std::int32_t count = 0;
  if (!Extract_Grid_Profile(grid, stream, passes, x1, y1, x2, y2, count)) return false;
  const std::int64_t records = stream.Get_Size() / Profile_Sample_Size;
  samples.reserve(static_cast<std::size_t>(records));
  for (std::int64_t k = 0; k < records; ++k) {
    // A record holds x, y and z as doubles at bytes 0, 8 and 16 and the null flag at byte 24;
    // memcpy reads them whatever the record's alignment.
    const std::uint8_t* record = stream.Memory() + k * Profile_Sample_Size;
    TProfile_Sample sample;
    std::memcpy(&sample.x, record, 8);
    std::memcpy(&sample.y, record + 8, 8);
    std::memcpy(&sample.z, record + 16, 8);
    sample.null = record[24] != 0;
    samples.push_back(sample);
  }
  // Null samples count too, so a profile of nulls alone still returns true.
  return !samples.empty();
}

std::string File_Name_Only(const std::string& file_name) {
  const std::size_t slash = file_name.find_last_of("/\\");
  // A name ending in a slash gives an empty string.
  return slash == std::string::npos ? file_name : file_name.substr(slash + 1);
}
