// The scientific diagrams driven through the automation service of the real
// program with its window, as another program of the user drives them: one
// Run_Ocl call on the session bus that dbus-run-session gives this test runs
// a script of water chemistry, a scattergram, a ternary diagram and a globe
// diagram over one datasheet, and the files it leaves are read back.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "diagram_checks.h"
#include "plot2d/sc_symbol.h"
#include "support/automation_program.h"

namespace fs = std::filesystem;

namespace {

// The plots the script leaves are read through the drawing surfaces, which
// need the application object; this process draws offscreen, the program
// it drives has its window on the X server.
QCoreApplication& application() {
  static int argc = 1;
  static char name[] = "test_diagrams_automation";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* instance = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(argc, argv);
  }();  // lives for the whole run
  return *instance;
}

std::vector<xy_type> symbols_on(const TGPrime& plot, const std::string& layer) {
  std::vector<xy_type> points;
  for (const TSCSymbol* s : ov_test::Items_On<TSCSymbol>(plot, layer, TSCKind::Symbol)) points.push_back(s->Vertices()[0]);
  return points;
}

TEST(diagrams_automation, a_client_runs_water_chemistry_and_the_scientific_diagrams_through_run_ocl) {
  application();
  ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr) << "run under dbus-run-session (ctest does)";
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under an X server (./test.sh runs ctest under xvfb-run)";
  ov_test::ScopedEnvironment environment;
  environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  const QString service = ov_test::Automation_Service();
  QDBusConnection bus = QDBusConnection::sessionBus();
  ASSERT_TRUE(bus.isConnected());
  ASSERT_FALSE(bus.interface()->isServiceRegistered(service).value()) << "another program holds the service";

  // Name, Na, Ca, Cl, HCO3 (mg/l), then longitude and latitude: a sodium
  // chloride spring at 80 E on the equator and a calcium bicarbonate well at
  // the origin; the balance and the dissolved solids go into columns 9 and
  // 10.
  const fs::path site = environment.root() / "Site";
  fs::create_directories(site);
  {
    TSuperGrid sheet(Generic_Personality);
    const char* titles[] = {"Name", "Na", "Ca", "Cl", "HCO3"};
    for (int c = 0; c < 5; ++c) sheet.Define_Column(c + 2, titles[c]);
    sheet.Define_Column(7, "Longitude", ctXY, XY_DD);
    sheet.Define_Column(8, "Latitude", ctXY, XY_DD);
    sheet.Define_Column(9, "Balance");
    sheet.Define_Column(10, "TDS");
    const char* rows[2][7] = {{"Spring", "46", "0", "35.5", "0", "80", "0"}, {"Well", "0", "40", "0", "122", "0", "0"}};
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 7; ++c) sheet.Add(c + 2, sheet.Grid_Row_Of(r + 1), std::string_view(rows[r][c]));
    sheet.XML_Save((site / "Water.ovDat").string(), false);
  }
  std::string script = "DATASHEET: Water.ovDat\r\n";
  const char* columns[][2] = {{"ID", "2"}, {"SYMBOL", "0"}, {"NA", "3"},  {"K", "0"},   {"CA", "4"},
                              {"MG", "0"}, {"CL", "5"},     {"HCO3", "6"}, {"CO3", "0"}, {"SO4", "0"}};
  for (const auto& c : columns) script += std::string("DEFINE: HYDROCHEM ") + c[0] + "_COLUMN " + c[1] + "\r\n";
  script +=
      "DEFINE: IONBAL OUTPUT_COLUMN 9\r\nEXECUTE: ionbal\r\nDEFINE: TDS OUTPUT_COLUMN 10\r\nEXECUTE: tds\r\n"
      "DEFINE: EXPORT_TXT REPORT_NAME Water.txt\r\nDEFINE: EXPORT_TXT INCLUDE_COLUMN_TITLES No\r\n"
      "DEFINE: EXPORT_TXT DELIMITER 9\r\nEXECUTE: tv_2_txt\r\n"
      "DEFINE: PIPER PLOT_POINTS Yes\r\nDEFINE: GENERAL 2D_OUTPUT Piper.Ov2D\r\nEXECUTE: piper\r\n"
      "DEFINE: SCATTERGRAM X_COLUMN 3\r\nDEFINE: SCATTERGRAM Y_COLUMN 5\r\nDEFINE: SCATTERGRAM LOG_X No\r\n"
      "DEFINE: SCATTERGRAM LOG_Y No\r\nDEFINE: SCATTERGRAM MANUAL_RANGE Yes\r\n"
      "DEFINE: SCATTERGRAM X_MIN_RANGE 0\r\nDEFINE: SCATTERGRAM X_MAX_RANGE 50\r\n"
      "DEFINE: SCATTERGRAM Y_MIN_RANGE 0\r\nDEFINE: SCATTERGRAM Y_MAX_RANGE 50\r\n"
      "DEFINE: SCATTERGRAM DIAGRAM_WIDTH 100\r\nDEFINE: SCATTERGRAM DIAGRAM_HEIGHT 100\r\n"
      "DEFINE: SYMAP PLOT_SYMBOLS Yes\r\nDEFINE: SYMAP PLOT_UNISYM Yes\r\n"
      "DEFINE: GENERAL 2D_OUTPUT Scatter.Ov2D\r\nEXECUTE: scattergram\r\n"
      "DEFINE: TERNARY UPPER_COLUMN 3\r\nDEFINE: TERNARY LEFT_COLUMN 4\r\nDEFINE: TERNARY RIGHT_COLUMN 6\r\n"
      "DEFINE: CONTOURS INCLUDE_CONTOURS No\r\nDEFINE: COLORFILL INCLUDE_COLORFILL No\r\n"
      "DEFINE: GENERAL 2D_OUTPUT Ternary.Ov2D\r\nEXECUTE: ternary\r\n"
      "DEFINE: SPHEREPLOT X_COLUMN 7\r\nDEFINE: SPHEREPLOT Y_COLUMN 8\r\n"
      "DEFINE: SPHERE2D MANUAL_VIEWER_POSITION Yes\r\nDEFINE: SPHERE2D VIEWER_LONGITUDE 0\r\n"
      "DEFINE: SPHERE2D VIEWER_LATITUDE 0\r\nDEFINE: SPHERE2D TRANSPARENT No\r\n"
      "DEFINE: GENERAL 2D_OUTPUT Globe.Ov2D\r\nEXECUTE: sphere2d_sph_points\r\n";
  ov_test::write_file(site / "Run.ocl", script);

  ov_test::TWindowedProgram program(QStringLiteral(ORVANE16_PROGRAM));
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(ov_test::TWindowedProgram::Offers_Automation(bus)) << "the program did not offer its automation service";

  QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/OV_OCL"), QStringLiteral("Orvane16.IOV_OCL"),
                                                     QStringLiteral("Run_Ocl"));
  call.setArguments({QString::fromStdString((site / "Run.ocl").string()), false});
  QDBusPendingCall pending = bus.asyncCall(call, 240000);
  ASSERT_TRUE(ov_test::Wait_Turning_Events([&] { return pending.isFinished(); }, 240000)) << "the script did not end";
  const QDBusMessage reply = pending.reply();
  ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
  EXPECT_TRUE(reply.arguments().value(0).toBool())
      << ov_test::read_file(environment.home() / ".local/share/Vantorel/Orvane16/Orvane_Log.txt");

  // 2.001 meq/l of sodium against 1.001455 of chloride; 1.996 of calcium
  // against 1.99958 of bicarbonate.
  std::ifstream exported(site / "Water.txt");
  std::vector<std::vector<std::string>> lines;
  for (std::string line; std::getline(exported, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
    if (!fields.empty() && !fields[0].empty()) lines.push_back(fields);
  }
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_GE(lines[0].size(), 9u);
  EXPECT_EQ(lines[0][7], "33.3");
  EXPECT_EQ(lines[0][8], "81.5");
  EXPECT_EQ(lines[1][7], "-0.1");
  EXPECT_EQ(lines[1][8], "162.0");

  // The Piper corners: the spring at sodium, chloride and the diamond's
  // right corner, the well at calcium, carbonate and its left corner.
  std::unique_ptr<TGPrime> piper = ov_test::Load_Plot(site / "Piper.Ov2D");
  ASSERT_NE(piper, nullptr);
  const std::vector<xy_type> corners = symbols_on(*piper, "Piper.Point Symbols");
  ASSERT_EQ(corners.size(), 6u);
  const double diamond_y = 0.175 + std::sqrt(3.0) / 2;
  const double expected[6][2] = {{1, 0}, {2.2, 0}, {1.6, diamond_y}, {0, 0}, {1.2, 0}, {0.6, diamond_y}};
  for (int n = 0; n < 6; ++n) {
    EXPECT_NEAR(corners[n].x, expected[n][0], 1e-6) << n;
    EXPECT_NEAR(corners[n].y, expected[n][1], 1e-6) << n;
  }
  // Na against Cl on 0 .. 50 both ways: the spring at (92, 71), the well
  // with neither at the origin.
  std::unique_ptr<TGPrime> scatter = ov_test::Load_Plot(site / "Scatter.Ov2D");
  ASSERT_NE(scatter, nullptr);
  const std::vector<xy_type> points = symbols_on(*scatter, "Points");
  ASSERT_EQ(points.size(), 2u);
  EXPECT_NEAR(points[0].x, 92, 1e-9);
  EXPECT_NEAR(points[0].y, 71, 1e-9);
  EXPECT_NEAR(points[1].x, 0, 1e-9);
  EXPECT_NEAR(points[1].y, 0, 1e-9);
  // Na, Ca and HCO3 in mg/l as upper, left and right: the spring at the
  // upper corner, the well at 40 : 122 between the left and right ones.
  std::unique_ptr<TGPrime> ternary = ov_test::Load_Plot(site / "Ternary.Ov2D");
  ASSERT_NE(ternary, nullptr);
  const std::vector<xy_type> mixtures = symbols_on(*ternary, "Points");
  ASSERT_EQ(mixtures.size(), 2u);
  EXPECT_NEAR(mixtures[0].x, 500, 1e-9);
  EXPECT_NEAR(mixtures[0].y, 866, 1e-9);
  EXPECT_NEAR(mixtures[1].x, 1000 * 122.0 / 162, 1e-9);
  EXPECT_NEAR(mixtures[1].y, 0, 1e-9);
  // Seen from above the origin, 80 E stands R sin 80 right of the centre.
  std::unique_ptr<TGPrime> globe = ov_test::Load_Plot(site / "Globe.Ov2D");
  ASSERT_NE(globe, nullptr);
  const std::vector<xy_type> places = symbols_on(*globe, "Points");
  ASSERT_EQ(places.size(), 2u);
  EXPECT_NEAR(places[0].x, 3432 * std::sin(80 * M_PI / 180), 1e-6);
  EXPECT_NEAR(places[1].x, 0, 1e-6);
  EXPECT_NEAR(places[1].y, 0, 1e-6);
}

}  // namespace
