#include <gtest/gtest.h>

#include <filesystem>

#include "page_editor/page_settings.h"
#include "platform/mem_ini_file.h"
#include "support/test_environment.h"

using namespace page_editor;

TEST(PageSettings, DefaultsWithoutFileOrPrinter) {
  ov_test::TempFolder folder;
  const std::string file = (folder / "Folivane16.ini").string();
  TEditorEnvironment environment;
  environment.Monitor = {0, 0, 1000, 800};
  TEditorSettings settings;
  settings.Page.XDPI = 1;
  Read_Editor_Settings(settings, file, environment);
  EXPECT_EQ(settings.Page.XDPI, 300);
  EXPECT_EQ(settings.Page.PageWidth, 2550);
  EXPECT_EQ(settings.Page.PageHeight, 3300);
  EXPECT_EQ(settings.Page.PageLeft, 75);
  EXPECT_EQ(settings.Page.PageRight, 2475);
  EXPECT_EQ(settings.Page.PageBottom, 3225);
  EXPECT_EQ(settings.Width, 800);
  EXPECT_EQ(settings.Height, 640);
  EXPECT_EQ(settings.Left, 100);
  EXPECT_EQ(settings.Top, 80);
  EXPECT_EQ(settings.Draw.ProgramFont, "Tahoma");
  EXPECT_EQ(settings.Draw.RectLineColor, 8388608);
  EXPECT_EQ(settings.Draw.ArrowStyle, 1);
  EXPECT_EQ(settings.SnapRadius, 100);
  EXPECT_FALSE(std::filesystem::exists(file));

  // The default printer's page: offsets and printable size give the area.
  environment.DefaultPrinter = TPrinterPage{600, 600, 5100, 6600, 100, 120, 4900, 6300};
  environment.ActiveWindowFont = "DejaVu Sans";
  Read_Editor_Settings(settings, file, environment);
  EXPECT_EQ(settings.Page.YDPI, 600);
  EXPECT_EQ(settings.Page.PageTop, 120);
  EXPECT_EQ(settings.Page.PageRight, 5000);
  EXPECT_EQ(settings.Page.PageBottom, 6420);
  EXPECT_EQ(settings.Draw.ProgramFont, "DejaVu Sans");
}

TEST(PageSettings, ScaledRealsAndRoundTrip) {
  ov_test::TempFolder folder;
  const std::string file = (folder / "Folivane16.ini").string();
  {
    platform::TMemIniFile ini(file);
    ini.WriteInteger("Default Draw", "Scalebar Scaler", 2500000);
    ini.WriteInteger("Default Draw", "Rect Pat Density", 125);
    ini.WriteInteger("Snap", "Snap Radius", 40);
    ini.WriteString("Default Draw", "Program Font", "Liberation Sans");
    ini.UpdateFile();
  }
  TEditorEnvironment environment;
  TEditorSettings settings;
  Read_Editor_Settings(settings, file, environment);
  EXPECT_DOUBLE_EQ(settings.Draw.ScalebarScaler, 2.5);
  EXPECT_DOUBLE_EQ(settings.Draw.RectPatDensity, 1.25);
  EXPECT_EQ(settings.SnapRadius, 40);
  // Without an active window the font is the fixed one, whatever the file says.
  EXPECT_EQ(settings.Draw.ProgramFont, "Tahoma");

  settings.Draw.ScalebarScaler = 2.5;
  settings.Draw.ORVHorzMrgn = 0.255;
  settings.Units = 1;
  settings.Draw.ArrowBiDirectional = true;
  Write_Editor_Settings(settings, file);
  const platform::TMemIniFile ini(file);
  EXPECT_EQ(ini.ReadString("Default Draw", "Scalebar Scaler", ""), "2500000");
  EXPECT_EQ(ini.ReadString("Default Draw", "ORV Horz Mrgn", ""), "26");
  EXPECT_EQ(ini.ReadString("Default Draw", "Arrow DiDirectional", ""), "1");
  EXPECT_EQ(ini.ReadString("View", "Units", ""), "1");
  EXPECT_EQ(ini.ReadString("Page", "Page Right", ""), "2475");
  // The outline colour of embedded plots has a key of its own.
  EXPECT_TRUE(ini.ValueExists("Default Draw", "ORV Pen Color"));

  TEditorSettings again;
  Read_Editor_Settings(again, file, environment);
  EXPECT_EQ(again.Units, 1);
  EXPECT_TRUE(again.Draw.ArrowBiDirectional);
  EXPECT_DOUBLE_EQ(again.Draw.ORVHorzMrgn, 0.26);

  // Reset deletes the file and gives every default again.
  Reset_Editor_Settings(again, file, environment);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(again.Units, 0);
  EXPECT_DOUBLE_EQ(again.Draw.ScalebarScaler, 100.0);
  Write_Editor_Settings(again, file);
  EXPECT_TRUE(std::filesystem::exists(file));
}
