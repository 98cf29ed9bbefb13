#include "plot2d/plot_file_version.h"

#include <cstring>
#include <fstream>

TSCVersion Current_Plot_Version() { return TSCVersion{'S', 'C', '3', '2', 0, 0, 0, 0}; }

// Older files open with a record of 16-bit type 0 and 16-bit length 8
// holding the tag; the first byte is skipped by the reader.
TSCVersion Older_Plot_Version(const std::string& name) {
  TSCVersion version{0, 8, 0, 0, 0, 0, 0, 0};
  std::memcpy(version.data() + 3, name.data(), std::min<std::size_t>(name.size(), 5));
  return version;
}

TSCVersion Read_Plot_File_Version(const std::string& file_name) {
  TSCVersion version{};
  std::ifstream in(file_name, std::ios::binary);
  char bytes[9];
  if (!in.read(bytes, sizeof(bytes))) return TSCVersion{};
  std::memcpy(version.data(), bytes + 1, version.size());
  for (const TSCVersion& known : {Current_Plot_Version(), Older_Plot_Version("OV32"), Older_Plot_Version("OV32D"),
                                  Older_Plot_Version("OV32E"), Older_Plot_Version("OV32F")})
    if (version == known) return version;
  return TSCVersion{};
}
