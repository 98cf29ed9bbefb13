// The two programs together, as a user runs them: the converter on a
// previous-version project, and the main program on the session bus that
// dbus-run-session gives this test (see CMakeLists.txt). The main program is
// registered with the bus and started by it for the first conversion; a
// second converter run attaches to it. The converted project is read back
// by value.

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "converter/ui/converter_window.h"
#include "converter_test_support.h"
#include "core/program_fixture.h"
#include "core/program_variables.h"
#include "datasheet/super_grid.h"
#include "modeling/block/solid.h"
#include "modeling/grid/grd.h"
#include "core/db/db_connection.h"
#include "core/db/db_query.h"
#include "platform/mem_ini_file.h"
#include "plot2d/gprime.h"
#include "plot2d/plot_file_version.h"
#include "plot2d/render/plot_rendering.h"
#include "support/automation_program.h"
#include "support/previous_version_project.h"

namespace {

namespace fs = std::filesystem;

const QString service = ov_test::Automation_Service();

bool served(QDBusConnection& bus) { return bus.interface()->isServiceRegistered(service).value(); }

int window_state(QDBusConnection& bus) {
  QDBusMessage read = QDBusMessage::createMethodCall(service, QStringLiteral("/OV_OCL"),
                                                     QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
  read.setArguments({QStringLiteral("Orvane16.IOV_OCL"), QStringLiteral("WindowState")});
  const QDBusMessage answer = bus.call(read, QDBus::Block, 20000);
  EXPECT_EQ(answer.type(), QDBusMessage::ReplyMessage) << answer.errorMessage().toStdString();
  return answer.arguments().value(0).value<QDBusVariant>().variant().toInt();
}

QPushButton* button(const TOV16Converter& window, const char* name) {
  return window.findChild<QPushButton*>(QString::fromLatin1(name));
}

// The main program the bus started for this test ends with it: by its
// process id, as the bus names it.
struct TEndMainProgram {
  QDBusConnection& bus;
  ~TEndMainProgram() {
    const QDBusReply<uint> pid = bus.interface()->servicePid(service);
    if (!pid.isValid() || pid.value() == 0) return;
    ::kill(static_cast<pid_t>(pid.value()), SIGTERM);
    if (!ov_test::Wait_Turning_Events([this] { return !served(bus); }, 15000))
      ::kill(static_cast<pid_t>(pid.value()), SIGKILL);
  }
};

class ConverterProgramTest : public ::testing::Test {
 protected:
  const fs::path home = CONVERTER_TEST_HOME;
  ov_test::TEmptyVariableTable variables;

  void SetUp() override {
    ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr) << "run under dbus-run-session (ctest does)";
    ASSERT_EQ(fs::path(std::getenv("HOME")), home) << "run with the home of CMakeLists.txt (ctest does)";
    // The home is this test's alone: every run starts as a new user would.
    for (const fs::directory_entry& entry : fs::directory_iterator(home)) fs::remove_all(entry.path());
    for (const char* sub : {".local/share", ".config", "Documents", "Public"}) fs::create_directories(home / sub);
    Set_Variable_Table(&variables);
    Project_INI = std::make_unique<platform::TMemIniFile>(home / "reader.ini");
  }
  void TearDown() override {
    Project_INI.reset();
    Set_Variable_Table(nullptr);
  }
};

// Before the main program is registered with the bus (so first, on the
// test's fresh bus), the converter starts the one beside it.
TEST_F(ConverterProgramTest, without_registration_starts_the_main_program_beside_it) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  ASSERT_TRUE(bus.isConnected());
  ASSERT_FALSE(served(bus)) << "another program holds the service";
  ASSERT_TRUE(QFileInfo(TMainProgramLink::Default_Program()).isExecutable()) << "the test runs beside orvane16";
  TEndMainProgram end{bus};
  const fs::path old_project = home / "Old";
  const fs::path site = home / "Current";
  ov_test::Write_Previous_Version_Project(old_project);
  // A Linux name may hold a line end: pasted into the script it would add
  // lines that the main program runs.
  const std::string injected = "Evil\r\nEXECUTE: S3DXML_TO_DU3Z\r\nX.s3dxml";
  fs::copy_file(old_project / "Pit.s3dxml", old_project / injected);
  fs::create_directories(site / "System");
  TOV16Converter converter;
  converter.show();
  converter.Input_Edit()->setText(QString::fromStdString(old_project.string()));
  converter.Output_Edit()->setText(QString::fromStdString(site.string()));
  converter.findChild<QTabWidget*>("FileTypePC")->setCurrentIndex(4);
  ASSERT_EQ(converter.Check_List(4)->count(), 2);
  TBoxAnswerer answerer;
  button(converter, "PageBtn")->click();
  ASSERT_EQ(answerer.Texts.size(), 1);
  const std::string report = answerer.Texts.front().toStdString();
  EXPECT_EQ(report.find("1 converted, 1 skipped, 0 failed of 2 files.\r\n"), 0u) << report;
  EXPECT_NE(report.find("Converted: Pit.s3dxml to Pit.Du3Z"), std::string::npos) << report;
  EXPECT_NE(report.find("Skipped: Evil\\x0D\\x0AEXECUTE: S3DXML_TO_DU3Z\\x0D\\x0AX.s3dxml: "), std::string::npos)
      << report;
  EXPECT_NE(report.find("its name holds a control character"), std::string::npos) << report;
  const std::string script = ov_test::read_file(site / "convert_15_to_16.ocl");
  EXPECT_EQ(script, ":Scenaro3D\r\nDEFINE: CONVERT S3DXML_IN " + old_project.string() + "/Pit.s3dxml\r\n" +
                        "DEFINE: CONVERT DU3Z_OUT " + site.string() + "/Pit.Du3Z\r\nEXECUTE: S3DXML_TO_DU3Z\r\n");
  EXPECT_TRUE(converter.Link().Connected());
  EXPECT_FALSE(converter.Link().Window_Existed_Before());
  EXPECT_EQ(ov_test::read_file(site / "Pit.Du3Z"), ov_test::Previous_Scene_Text);
  EXPECT_FALSE(fs::exists(site / "Wells.OvDat"));
}

TEST_F(ConverterProgramTest, starts_the_main_program_converts_then_attaches_to_it) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  ASSERT_TRUE(bus.isConnected());
  ASSERT_FALSE(served(bus)) << "another program holds the service";
  TEndMainProgram end{bus};

  // The main program as the user registers it: the bus may start it.
  ASSERT_EQ(QProcess::execute(QStringLiteral(ORVANE16_PROGRAM), {QStringLiteral("-Regserver")}), 0);
  ASSERT_TRUE(fs::exists(home / ".local/share/dbus-1/services/Orvane16.OV_OCL.service"));

  const fs::path old_project = home / "Old Site";
  const fs::path site = home / "Site 16";
  ov_test::Write_Previous_Version_Project(old_project);
  fs::create_directories(site / "System");

  {
    TOV16Converter converter;
    converter.show();
    converter.Input_Edit()->setText(QString::fromStdString(old_project.string()));
    converter.Output_Edit()->setText(QString::fromStdString(site.string()));
    // The second grid stays behind.
    QListWidget* grids = converter.Check_List(0);
    ASSERT_EQ(grids->count(), 2);
    for (int row = 0; row < grids->count(); ++row)
      if (grids->item(row)->text() == "NORTH.GRD") grids->item(row)->setCheckState(Qt::Unchecked);

    TBoxAnswerer answerer;
    button(converter, "BitBtn1")->click();
    // A full success says so, file by file.
    ASSERT_EQ(answerer.Texts.size(), 1);
    const std::string report = answerer.Texts.front().toStdString();
    EXPECT_EQ(report.find("5 converted, 0 skipped, 0 failed of 5 files.\r\n"), 0u) << report;
    for (const char* line : {"Converted: Site A.grd to Site A.OvGrd", "Converted: Pit.v2.mod to Pit.v2.OvMod",
                             "Converted: Wells.atd to Wells.OvDat", "Converted: Base Map.vq6 to Base Map.Ov2D",
                             "Converted: Pit.s3dxml to Pit.Du3Z"})
      EXPECT_NE(report.find(line), std::string::npos) << report;
    EXPECT_TRUE(converter.Link().Connected());
    EXPECT_FALSE(converter.Link().Window_Existed_Before());
  }
  ASSERT_TRUE(served(bus));
  // Started by the converter, the main program stays minimised.
  EXPECT_EQ(window_state(bus), 1);

  const std::string in = old_project.string() + "/";
  const std::string out = site.string() + "/";
  EXPECT_EQ(ov_test::read_file(site / "convert_15_to_16.ocl"),
            ":GRIDS\r\n"
            "DEFINE: GRID_CONVERT GRID_INPUT " + in + "Site A.grd\r\n"
            "DEFINE: GRID_CONVERT GRID_OUTPUT " + out + "Site A.OvGrd\r\n"
            "EXECUTE: GRID_15_TO_16\r\n"
            ":MODELS\r\n"
            "DEFINE: SOLID_CONVERT SOLID_INPUT " + in + "Pit.v2.mod\r\n"
            "DEFINE: SOLID_CONVERT SOLID_OUTPUT " + out + "Pit.v2.OvMod\r\n"
            "EXECUTE: SOLID_15_TO_16\r\n"
            ":Data Sheets\r\n"
            "DEFINE: CONVERT ATD_IN " + in + "Wells.atd\r\n"
            "DEFINE: CONVERT ATD_OUT " + out + "Wells.OvDat\r\n"
            "EXECUTE: ATD_TO_OVDAT\r\n"
            ":Scenaro2D\r\n"
            "DEFINE: CONVERT VQ6_INPUT " + in + "Base Map.vq6\r\n"
            "DEFINE: CONVERT OV2D_OUTPUT " + out + "Base Map.Ov2D\r\n"
            "EXECUTE: VQ6_TO_OV2D\r\n"
            ":Scenaro3D\r\n"
            "DEFINE: CONVERT S3DXML_IN " + in + "Pit.s3dxml\r\n"
            "DEFINE: CONVERT DU3Z_OUT " + out + "Pit.Du3Z\r\n"
            "EXECUTE: S3DXML_TO_DU3Z\r\n");

  // The output folder became a project with its database and tables.
  {
    TDbConnection database;
    database.Open("Provider=SQLite;Data Source=" + (site / "Site 16.sqlite").string());
    TDbQuery count(database);
    count.SetSQL("SELECT Count(*) FROM [ProjectInfo]");
    count.Open();
    EXPECT_GT(count.Fields(0).AsInteger(), 0);
    TDbQuery boreholes(database);
    boreholes.SetSQL("SELECT Count(*) FROM [Location]");
    boreholes.Open();
    EXPECT_EQ(boreholes.Fields(0).AsInteger(), 0);
  }
  TGrd grid;
  std::string name = (site / "Site A.OvGrd").string();
  ASSERT_TRUE(grid.Load(name, ""));
  EXPECT_EQ(grid.X_Nodes, 2);
  EXPECT_EQ(grid.Y_Min, 20);
  EXPECT_EQ(grid.Node(1, 0), 15);
  EXPECT_EQ(grid.Node(1, 1), 16.5);
  EXPECT_FALSE(fs::exists(site / "NORTH.OvGrd"));
  TSolid solid;
  name = (site / "Pit.v2.OvMod").string();
  ASSERT_TRUE(solid.Load_Model(name, true));
  EXPECT_EQ(solid.node(1, 0, 0), 2.5f);
  EXPECT_EQ(solid.node(1, 0, 1), 4.5f);
  {
    TSuperGrid sheet(Generic_Personality);
    ASSERT_TRUE(sheet.XML_Load((site / "Wells.OvDat").string()));
    EXPECT_EQ(sheet.Cells(2, 2), "100");
    EXPECT_EQ(sheet.Cells(3, 3), "MW-2");
  }
  auto plot = Create_Plot_Document("", "");
  ASSERT_TRUE(plot->LoadFromFile((site / "Base Map.Ov2D").string()));
  ASSERT_EQ(plot->Count(), 2);
  EXPECT_EQ(plot->Item(0)->LayerName(), "Faults");
  EXPECT_EQ(plot->Item(0)->GetVertex(1).y, 10);
  EXPECT_EQ(ov_test::read_file(site / "Pit.Du3Z"), ov_test::Previous_Scene_Text);

  // A second converter run finds the main program running: it attaches,
  // and shows the window normal again after each conversion.
  fs::remove(site / "Wells.OvDat");
  ov_test::Write_Legacy_Plot((old_project / "Oldest.vq6").string(), "OV32", {}, 0, 1, 0, 1, false);
  TOV16Converter again;
  again.show();
  again.Input_Edit()->setText(QString::fromStdString(old_project.string()));
  again.Output_Edit()->setText(QString::fromStdString(site.string()));
  again.findChild<QTabWidget*>("FileTypePC")->setCurrentIndex(2);
  {
    TBoxAnswerer answerer;
    button(again, "PageBtn")->click();
    EXPECT_EQ(answerer.Texts,
              QStringList{QStringLiteral(
                  "1 converted, 0 skipped, 0 failed of 1 file.\r\n\r\nConverted: Wells.atd to Wells.OvDat")});
  }
  EXPECT_TRUE(again.Link().Window_Existed_Before());
  EXPECT_EQ(window_state(bus), 0);
  EXPECT_EQ(ov_test::read_file(site / "convert_15_to_16.ocl"),
            ":Data Sheets\r\nDEFINE: CONVERT ATD_IN " + in + "Wells.atd\r\nDEFINE: CONVERT ATD_OUT " + out +
                "Wells.OvDat\r\nEXECUTE: ATD_TO_OVDAT\r\n");
  EXPECT_TRUE(fs::exists(site / "Wells.OvDat"));

  // A file the main program refuses fails, with its reason, while the others
  // are converted; one that is current already is passed over, saying so.
  // The converter names the script, which stays for the user.
  auto current = Create_Plot_Document("", "");
  current->save_layer("Default", true, false, 0);
  ASSERT_TRUE(current->SaveToFile((old_project / "Current.vq6").string()));
  again.Input_Edit()->setText(QString::fromStdString(old_project.string() + "/"));
  again.Input_Edit()->setText(QString::fromStdString(old_project.string()));
  again.findChild<QTabWidget*>("FileTypePC")->setCurrentIndex(3);
  {
    TBoxAnswerer answerer;
    button(again, "PageBtn")->click();
    const std::string script = (site / "convert_15_to_16.ocl").string();
    ASSERT_EQ(answerer.Texts.size(), 1);
    const std::string report = answerer.Texts.front().toStdString();
    EXPECT_EQ(report.find("1 converted, 1 skipped, 1 failed of 3 files.\r\n"), 0u) << report;
    for (const std::string& line : std::vector<std::string>{
             "Converted: Base Map.vq6 to Base Map.Ov2D",
          "Skipped: Current.vq6: Current.vq6 is a plot file of this version already: there is nothing to convert, and "
          "Current.Ov2D was not written.",
          "Failed: Oldest.vq6: Oldest.vq6 is an old Scenaro (pre 7/21/99).  Unable to process.",
          "The script [" + script + "] stays in the project"})
      EXPECT_NE(report.find(line), std::string::npos) << report;
  }
  EXPECT_FALSE(fs::exists(site / "Current.Ov2D"));
  EXPECT_FALSE(fs::exists(site / "Oldest.Ov2D"));
  EXPECT_NE(ov_test::read_file(site / "convert_15_to_16.ocl").find("Oldest.vq6"), std::string::npos);
  EXPECT_EQ(window_state(bus), 0);
}

}  // namespace
