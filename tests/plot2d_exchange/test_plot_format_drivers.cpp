/*
 * Looks up plot format drivers by command and tries every driver's head check on the same four
 * file beginnings, so a check that accepts too much fails as surely as one that accepts too
 * little.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/command_type.h"
#include "plot2d_exchange/plot_format_drivers.h"

// Each export and import command finds its format's driver, and each
// driver's first-bytes check takes its own format's files and no other's.
TEST(plot_format_drivers, commands_find_their_format_and_heads_are_told_apart) {
  EXPECT_STREQ(Plot_Reader_For(dxf_import_command)->Name, "AutoCAD DXF");
  EXPECT_STREQ(Plot_Writer_For(orv2dxf_command)->Name, "AutoCAD DXF");
  EXPECT_STREQ(Plot_Writer_For(orv2dxf_g_command)->Name, "AutoCAD DXF");
  EXPECT_STREQ(Plot_Reader_For(shape2orv_command)->Name, "ESRI shapefile");
  EXPECT_STREQ(Plot_Reader_For(shape2orv_g_command)->Name, "ESRI shapefile");
  EXPECT_STREQ(Plot_Writer_For(sc2d_shape_export_command)->Name, "ESRI shapefile");
  EXPECT_STREQ(Plot_Writer_For(sc2d_mif_export_command)->Name, "MapInfo interchange");
  EXPECT_EQ(Plot_Reader_For(sc2d_mif_export_command), nullptr) << "MapInfo files are written only";
  EXPECT_EQ(Plot_Writer_For(gridmap_command), nullptr);

  // The shapefile head needs its length of 6 spelled out, since a string built from the bare
  // literal would end at the first zero byte.
  const std::string heads[] = {"  0\r\nSECTION\r\n  2\r\nHEADER", std::string("\x00\x00\x27\x0a\x00\x00", 6),
                               "Version   600\r\nCharset \"WindowsLatin1\"", "AutoCAD Binary DXF\r\n\x1a"};
  // Runs parallel to heads, entry by entry. Binary DXF belongs to no driver, so the DXF driver too
  // must turn it down.
  const char* owners[] = {"AutoCAD DXF", "ESRI shapefile", "MapInfo interchange", ""};
  for (const TPlotFormatDriver& driver : Plot_Format_Drivers())
    for (std::size_t k = 0; k < std::size(heads); ++k)
      EXPECT_EQ(driver.Looks_Like(heads[k]), std::string(driver.Name) == owners[k]) << driver.Name << " / " << k;
}
