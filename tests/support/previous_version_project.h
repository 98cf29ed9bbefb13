#pragma once

#include <filesystem>
#include <string>

#include "plot2d/legacy_plot_writer.h"
#include "support/test_environment.h"

// A folder of a previous-version project's files, one or two of each kind
// the project converter lists: text grids (".grd", one spelled in capitals),
// a block model (".mod"), an older datasheet (".atd"), an older binary 2D
// plot (".vq6", format F) and an older scene XML (".s3dxml"). The names hold
// blanks and extra dots, as users' names do.
namespace ov_test {

// Two columns by two rows from (10, 20) at spacing 5 by 2.5, written column
// after column: (0,0) 10, (0,1) 11, (1,0) 15, (1,1) 16.5.
inline constexpr const char* Previous_Grid_Text = "10\r\n20\r\n1\r\n1\r\n5\r\n2.5\r\n10\r\n11\r\n15\r\n16.5\r\n";
// One column of three rows from (0, 0): 7, 8, 9.
inline constexpr const char* Previous_North_Grid_Text = "0\r\n0\r\n0\r\n2\r\n1\r\n1\r\n7\r\n8\r\n9\r\n";
// An easting column in local metres and a text column, two rows.
inline constexpr const char* Previous_Datasheet_Text =
    "<HEADER>\r\n"
    "<C1><TITLE>East</TITLE><WIDTH>60</WIDTH><UNIT>XY_LCS_Meters</UNIT><TYPE>XY</TYPE></C1>\r\n"
    "<C2><TITLE>Well</TITLE><WIDTH>40</WIDTH><UNIT></UNIT><TYPE>T</TYPE></C2>\r\n"
    "</HEADER>\r\n"
    "100\tMW-1\r\n"
    "250.5\tMW-2\r\n";
// Any bytes: the scene is carried over as it stands.
inline constexpr const char* Previous_Scene_Text =
    "<?xml version=\"1.0\"?>\r\n<S3D>\r\n\t<NAME>Pit \xC3\xA9tage</NAME>\r\n</S3D>\r\n";

// A version-F plot of one layer "Faults" holding a line from (0, 0) to
// (10, 10) and one on the default layer from (2, 3) to (4, 5).
inline void Write_Previous_Plot(const std::filesystem::path& file) {
  TPayload layer(262);
  layer.i32(0, 5).text(4, "Faults").b(260, true);
  const auto line = [](std::int32_t on_layer, double x1, double y1, double x2, double y2) {
    TPayload p(94);
    p.i32(0, on_layer).pltype(4, 0, 1, 0x0000FF).d(13, x1).d(21, y1).d(29, x2).d(37, y2).b(45, true);
    return TLegacyRecord{43, p, ""};
  };
  Write_Legacy_Plot(file.string(), "OV32F", {{400, layer, ""}, line(5, 0, 0, 10, 10), line(9, 2, 3, 4, 5)});
}

inline void Write_Previous_Version_Project(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  write_file(folder / "Site A.grd", Previous_Grid_Text);
  write_file(folder / "NORTH.GRD", Previous_North_Grid_Text);
  std::filesystem::copy_file(data_folder() / "modeling" / "old_model.mod", folder / "Pit.v2.mod",
                             std::filesystem::copy_options::overwrite_existing);
  write_file(folder / "Wells.atd", Previous_Datasheet_Text);
  Write_Previous_Plot(folder / "Base Map.vq6");
  write_file(folder / "Pit.s3dxml", Previous_Scene_Text);
  // Not of the five kinds: never listed.
  write_file(folder / "notes.txt", "not converted\r\n");
}

}  // namespace ov_test
