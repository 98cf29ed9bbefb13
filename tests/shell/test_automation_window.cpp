#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/db/db_connection.h"
#include "core/db/db_query.h"
#include "support/automation_program.h"
#include "support/test_environment.h"

namespace fs = std::filesystem;

// The program with its window, on the session bus that dbus-run-session
// gives this test (see CMakeLists.txt), driven by a client as another
// program of the user drives it: the automation contract as it stands in the
// README.
namespace {

const QString service = ov_test::Automation_Service();
const QString object_path = QStringLiteral("/OV_OCL");
const QString interface_name = QStringLiteral("Orvane16.IOV_OCL");

QCoreApplication& application() {
  static int argc = 1;
  static char name[] = "test_automation_window";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* instance = new QCoreApplication(argc, argv);  // lives for the whole run
  return *instance;
}

QDBusMessage method(const QString& member, const QVariantList& arguments = {}) {
  QDBusMessage message = QDBusMessage::createMethodCall(service, object_path, interface_name, member);
  message.setArguments(arguments);
  return message;
}

QDBusMessage property_read(const QString& name) {
  QDBusMessage message = QDBusMessage::createMethodCall(service, object_path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                        QStringLiteral("Get"));
  message.setArguments({interface_name, name});
  return message;
}

QDBusMessage reply_of(QDBusPendingCall call) {
  call.waitForFinished();
  return call.reply();
}

// The program with its window, started for the test on the test's own bus.
class AutomationWindow : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  QDBusConnection bus = QDBusConnection::sessionBus();
  std::unique_ptr<ov_test::TWindowedProgram> program;

  void SetUp() override {
    application();
    ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr) << "run under dbus-run-session (ctest does)";
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under an X server (./test.sh runs ctest under xvfb-run)";
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
    ASSERT_TRUE(bus.isConnected());
    ASSERT_FALSE(bus.interface()->isServiceRegistered(service).value()) << "another program holds the service";
    program = std::make_unique<ov_test::TWindowedProgram>(QStringLiteral(ORVANE16_PROGRAM));
    ASSERT_TRUE(program->Started());
    ASSERT_TRUE(ov_test::TWindowedProgram::Offers_Automation(bus)) << "the program did not offer its automation service";
  }
};

TEST_F(AutomationWindow, calls_while_a_script_runs_each_get_their_own_answer) {

  // A script long enough to be read while it runs: every line turns the
  // program's event loop, where the calls below arrive.
  const fs::path team = environment.root() / "Team";
  fs::create_directories(team);
  constexpr int rows = 150;
  // Units first: a borehole in a project without them makes the window ask.
  std::string script =
      "SQL:\r\nUPDATE [ProjectInfo] SET [Value] = 'XY_LCS_Meters' WHERE [Category] = 'DBUnits' AND [Item] = "
      "'Coordinate Type';\r\nUPDATE [ProjectInfo] SET [Value] = 'Linear_Meters' WHERE [Category] = 'DBUnits' AND "
      "[Item] = 'Z Units'\r\nSQL-END:\r\n";
  for (int i = 0; i < rows; ++i)
    script += "SQL:\r\nINSERT INTO [Location] ([Name], [Enabled]) VALUES ('BH-" + std::to_string(i) +
              "', -1)\r\nSQL-END:\r\n";
  ov_test::write_file(team / "Load.ocl", script);

  QDBusPendingCall run = bus.asyncCall(method(QStringLiteral("Run_Ocl"), {QString::fromStdString((team / "Load.ocl").string()), false}),
                                     120000);
  int read_during_script = 0;
  bool refused_during_script = false;
  while (!run.isFinished()) {
    const QDBusMessage version = reply_of(bus.asyncCall(property_read(QStringLiteral("Version")), 20000));
    ASSERT_EQ(version.type(), QDBusMessage::ReplyMessage) << version.errorMessage().toStdString();
    EXPECT_GT(version.arguments().value(0).value<QDBusVariant>().variant().toInt(), 0);
    if (run.isFinished()) break;
    ++read_during_script;
    if (!refused_during_script) {
      // A method that would change or read the project under the script's
      // feet is refused, to its own caller.
      const QDBusMessage info = reply_of(bus.asyncCall(method(QStringLiteral("GetProjectInfo")), 20000));
      if (!run.isFinished()) {
        ASSERT_EQ(info.type(), QDBusMessage::ErrorMessage);
        EXPECT_EQ(info.errorMessage().toStdString(), "A command script is running; try again when it has finished.");
        refused_during_script = true;
      }
    }
  }
  const QDBusMessage result = reply_of(run);
  ASSERT_EQ(result.type(), QDBusMessage::ReplyMessage) << result.errorMessage().toStdString();
  EXPECT_TRUE(result.arguments().value(0).toBool());
  EXPECT_GT(read_during_script, 0) << "the script ended before a property could be read during it";
  EXPECT_TRUE(refused_during_script);

  // Afterwards the same calls are served.
  const QDBusMessage version = reply_of(bus.asyncCall(property_read(QStringLiteral("Version")), 20000));
  ASSERT_EQ(version.type(), QDBusMessage::ReplyMessage);
  EXPECT_GT(version.arguments().value(0).value<QDBusVariant>().variant().toInt(), 0);
  const QDBusMessage info = reply_of(bus.asyncCall(method(QStringLiteral("GetProjectInfo")), 20000));
  ASSERT_EQ(info.type(), QDBusMessage::ReplyMessage) << info.errorMessage().toStdString();
  EXPECT_EQ(info.arguments().value(0).toInt(), 4);

  TDbConnection database;
  database.Open("Provider=SQLite;Data Source=" + (team / "Team.sqlite").string());
  TDbQuery count(database);
  count.SetSQL("SELECT Count(*) FROM [Location] WHERE [Enabled] = True");
  count.Open();
  EXPECT_EQ(count.Fields(0).AsInteger(), rows);
}

// A client's script in the window meets nobody who could answer a question:
// a project whose boreholes have no units is refreshed after each SQL block
// without the units wizard, a borehole import without units fails with the
// reason, and the units the script gives are the answer.
TEST_F(AutomationWindow, a_script_in_the_window_is_never_asked_a_question) {

  const fs::path field = environment.root() / "Field";
  fs::create_directories(field);
  ov_test::write_file(field / "blocks.txt",
                      "<LOCATIONS>\r\nBore\tEnabled\tEasting\tNorthing\tElevation\tTotalDepth\r\n"
                      "BH-1\tTrue\t500100\t4000200\t50\t30\r\n</LOCATIONS>\r\n");
  const std::string import = "DEFINE: BM_EXCHANGE REPORT_NAME blocks.txt\r\nEXECUTE: txt_2_bm\r\n";
  ov_test::write_file(field / "Without.ocl",
                      "SQL:\r\nINSERT INTO [Location] ([Name], [Enabled]) VALUES ('OLD-1', -1)\r\nSQL-END:\r\n"
                      "SQL:\r\nUPDATE [Location] SET [Easting] = 500000 WHERE [Name] = 'OLD-1'\r\nSQL-END:\r\n" +
                          import);
  ov_test::write_file(field / "With.ocl",
                      "DEFINE: PROJECT_UNITS COORDINATE_TYPE XY_UTM_Meters\r\nDEFINE: PROJECT_UNITS UTM_ZONE 33\r\n" +
                          import);
  // A question on the screen would hold the call until its time runs out.
  const auto run = [&](const char* script) {
    return reply_of(bus.asyncCall(
        method(QStringLiteral("Run_Ocl"), {QString::fromStdString((field / script).string()), false}), 60000));
  };
  const QDBusMessage without = run("Without.ocl");
  ASSERT_EQ(without.type(), QDBusMessage::ReplyMessage) << without.errorMessage().toStdString();
  EXPECT_FALSE(without.arguments().value(0).toBool());
  const QDBusMessage with = run("With.ocl");
  ASSERT_EQ(with.type(), QDBusMessage::ReplyMessage) << with.errorMessage().toStdString();
  EXPECT_TRUE(with.arguments().value(0).toBool());

  TDbConnection database;
  database.Open("Provider=SQLite;Data Source=" + (field / "Field.sqlite").string());
  const auto values = [&](const std::string& sql) {
    TDbQuery query(database);
    query.SetSQL(sql);
    query.Open();
    std::string text;
    for (; !query.Eof(); query.Next()) text += query.Fields(0).AsString() + ";";
    return text;
  };
  EXPECT_EQ(values("SELECT [Name] FROM [Location] ORDER BY [Name]"), "BH-1;OLD-1;");
  EXPECT_EQ(values("SELECT [Value] FROM [ProjectInfo] WHERE [Category] = 'DBUnits' AND [Item] IN ('Coordinate Type', "
                   "'Z Units', 'UTM Zone') ORDER BY [Item]"),
            "XY_UTM_Meters;33;Linear_Meters;");
  const std::string log = ov_test::read_file(environment.home() / ".local/share/Vantorel/Orvane16/Orvane_Log.txt");
  EXPECT_NE(log.find("The project units are undefined, and a script cannot ask for them"), std::string::npos) << log;
}

}  // namespace
