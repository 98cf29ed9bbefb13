/*
 * Tests the automation object over D-Bus, on a bus started for each test. The fixture launches a
 * dbus-daemon, connects a server and a client to it under two names, and ties the command hooks to
 * the data modules; a call then travels from the client through the daemon to the object and back
 * while an event loop runs. The hooks outlive a test, so TearDown resets them. Two plain tests at
 * the end cover the service file and the reading of connection strings without a bus.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "../database/project_fixture.h"
#include "commands/command_services.h"
#include "core/program_variables.h"
#include "database/dm.h"
#include "database/global_obj.h"
#include "core/db/db_query.h"
#include "shell/automation_adaptor.h"
#include "shell/automation_server.h"

namespace fs = std::filesystem;

namespace {

// Creates the application on first use unless one exists, since Qt allows a single instance and
// the event loops and D-Bus connections need it. The arguments are static because Qt keeps
// referring to them for as long as the application lives.
QCoreApplication& application() {
  static int argc = 1;
  static char name[] = "test_shell";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* instance =
      QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);  // lives for the whole run
  (void)instance;
  return *QCoreApplication::instance();
}

// A private session bus (its own dbus-daemon) with the automation object on
// one connection and a client on another, as another program of the same
// user would see it. Calls are sent asynchronously and waited for in an
// event loop, since the server answers on this same thread.
class AutomationServerTest : public ::testing::Test {
 protected:
  ov_test::TProgramModules program;
  QProcess daemon;
  QString address;
  std::unique_ptr<TAutomationObject> automation;
  // program is declared ahead of this member, so its root is known when the initializer runs.
  // Moving site above it would read an object not yet built.
  fs::path site = program.root() / "Site";

  void SetUp() override {
    application();
    const QString executable = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    // A machine without the daemon skips these tests instead of failing them. GTEST_SKIP returns
    // from SetUp but TearDown still runs, so TearDown has to cope with a daemon that was not
    // started.
    if (executable.isEmpty()) GTEST_SKIP() << "dbus-daemon is not installed; no session bus can be started";
    daemon.start(executable, daemon_arguments());
    if (!daemon.waitForStarted(5000) || !daemon.waitForReadyRead(5000))
      GTEST_SKIP() << "no private session bus could be started";
    // The daemon is told to print its address to standard output, so the first line read is where
    // both connections go; trimmed() takes off the line end.
    address = QString::fromUtf8(daemon.readLine()).trimmed();
    if (address.isEmpty()) GTEST_SKIP() << "the session bus gave no address";

    QString error;
    // The server gets a connection of its own name, apart from the client's, so that calls pass
    // through the daemon. On success automation holds the object that serves them.
    ASSERT_TRUE(Start_Automation_Server(QDBusConnection::connectToBus(address, QStringLiteral("ov_server")), automation,
                                        error))
        << error.toStdString();
    ASSERT_TRUE(client().isConnected());

    // Opening a folder without a database creates one only unattended.
    DNA->Set_Batch_Mode(true);
    fs::create_directories(site);
    // The hooks the program start installs once the data modules exist.
    Command_Services().Change_Project_Folder = [](const std::string& folder) {
      // Forwards to the data modules that program has set up, so SetProjFolder really opens a
      // project in these tests.
      return GlobalObj->Set_project_folder(folder);
    };
    Command_Services().Process_Sql_Statement = [](const std::string& statement, std::string& message) {
      return dm->process_sql_statement(statement, message);
    };
  }
  void TearDown() override {
    // Tests put lambdas in here that capture their local variables by reference, such as state and
    // accept. Those variables are gone by now, so the hooks are emptied before anything can call
    // them again.
    Command_Services() = TCommandServices();
    Automation_Window() = TAutomationWindow();
    automation.reset();
    // Qt keeps connections by name. If the names stayed known, the next test's connectToBus would
    // be handed these old connections instead of ones to its own daemon.
    QDBusConnection::disconnectFromBus(QStringLiteral("ov_client"));
    QDBusConnection::disconnectFromBus(QStringLiteral("ov_server"));
    // After a skipped SetUp there may be no process to stop.
    if (daemon.state() != QProcess::NotRunning) {
      daemon.terminate();
      daemon.waitForFinished(3000);
    }
  }

  // connectToBus gives back the existing connection when the name is already known, so repeated
  // calls share one client until TearDown drops the name.
  QDBusConnection client() { return QDBusConnection::connectToBus(address, QStringLiteral("ov_client")); }
  // Virtual so that a subclass can run the bus under another configuration. An override must keep
  // --print-address=1, which SetUp reads, and --nofork, which keeps the daemon as the very process
  // that QProcess started and terminate() reaches.
  virtual QStringList daemon_arguments() {
    return {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")};
  }

  QDBusMessage send(const QDBusMessage& message) {
    QDBusPendingCall pending = client().asyncCall(message, 20000);
    QDBusPendingCallWatcher watcher(pending);
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    // The loop is entered just while the reply is outstanding. A call that fails or outlasts the
    // 20000 ms also counts as finished and yields an error message as its reply, so callers look
    // at type() first.
    if (!watcher.isFinished()) loop.exec();
    return pending.reply();
  }
  QDBusMessage call(const QString& member, const QVariantList& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(Automation_Service_Name, Automation_Object_Path,
                                                          Automation_Interface_Name, member);
    // The types inside the variants become the D-Bus signature of the call: 1.0 is sent as a
    // double and 1 as an integer, and the two are not interchangeable.
    message.setArguments(arguments);
    return send(message);
  }
  QVariant property(const QString& name) {
    QDBusMessage message = QDBusMessage::createMethodCall(Automation_Service_Name, Automation_Object_Path,
                                                          QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Get"));
    message.setArguments({QString::fromLatin1(Automation_Interface_Name), name});
    const QDBusMessage reply = send(message);
    // An error gives an invalid QVariant, which toInt() turns into 0. A property expected to be 0
    // could therefore not be told from a failed read.
    if (reply.type() != QDBusMessage::ReplyMessage) return {};
    // Get returns its value wrapped in a D-Bus variant, which is taken off here.
    return reply.arguments().value(0).value<QDBusVariant>().variant();
  }
  QDBusMessage set_property(const QString& name, const QVariant& value) {
    QDBusMessage message = QDBusMessage::createMethodCall(Automation_Service_Name, Automation_Object_Path,
                                                          QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Set"));
    // Set expects the value as a D-Bus variant. Without the QDBusVariant wrapper it would go out
    // under its own plain type and not fit the signature of Set.
    message.setArguments({QString::fromLatin1(Automation_Interface_Name), name, QVariant::fromValue(QDBusVariant(value))});
    return send(message);
  }
  // Each inner list is one row: two numbers for a section point, four for a fence.
  static TAutomationRows rows(std::initializer_list<QList<double>> points) { return TAutomationRows(points); }

  // Opens the site folder through the bus, as a client would. The ASSERTs leave just this helper,
  // so a calling test goes on after a failure here.
  void open_site() {
    const QDBusMessage reply = call(QStringLiteral("SetProjFolder"), {QString::fromStdString(site.string())});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    ASSERT_TRUE(reply.arguments().value(0).toBool()) << program.all_messages();
  }
  // Counts over the program's own database connection, so it sees what the automation calls
  // stored. Needs an open project that has the table.
  int count_rows(const std::string& table) {
    TDbQuery query(dm->ADOConnection1);
    query.SetSQL("SELECT Count(*) FROM [" + table + "]");
    query.Open();
    return static_cast<int>(query.Fields(0).AsInteger());
  }
};

TEST_F(AutomationServerTest, a_client_opens_a_project_runs_a_script_and_reads_the_project_back) {
  open_site();
  EXPECT_EQ(GlobalObj->project_folder(), site.string());

  // GetProjectInfo: an embedded database gives 0, name, folder and file.
  QDBusMessage reply = call(QStringLiteral("GetProjectInfo"));
  ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
  // The reply carries the number of entries and then the entries themselves, so the 4 must agree
  // with the size of info.
  ASSERT_EQ(reply.arguments().size(), 2);
  EXPECT_EQ(reply.arguments()[0].toInt(), 4);
  const QVariantList info = qdbus_cast<QVariantList>(reply.arguments()[1]);
  ASSERT_EQ(info.size(), 4);
  EXPECT_EQ(info[0].toInt(), 0);
  // The project name is the last part of the folder, and the database file takes the same name:
  // Site gives Site/Site.sqlite.
  EXPECT_EQ(info[1].toString().toStdString(), "Site");
  EXPECT_EQ(info[2].toString().toStdString(), site.string());
  EXPECT_EQ(info[3].toString().toStdString(), (site / "Site.sqlite").string());
  EXPECT_EQ(property(QStringLiteral("Version")).toInt(), dm->Version());
  EXPECT_GT(dm->Version(), 0);

  // A script adds stratigraphy types; GetStratItems reads them in G order.
  const fs::path script = site / "Strat.ocl";
  // The rows go in as Clay 3, Sand 1, Gravel 2. Neither that order nor the alphabetical one (Clay,
  // Gravel, Sand) matches the expected Sand, Gravel, Clay, so the check passes just when the rows
  // are sorted by GValue.
  ov_test::write_file(script,
                      "SQL:\r\nINSERT INTO [StratType] ([Name], [GValue]) VALUES ('Clay', 3)\r\nSQL-END:\r\n"
                      "SQL:\r\nINSERT INTO [StratType] ([Name], [GValue]) VALUES ('Sand', 1)\r\nSQL-END:\r\n"
                      "SQL:\r\nINSERT INTO [StratType] ([Name], [GValue]) VALUES ('Gravel', 2)\r\nSQL-END:\r\n");
  reply = call(QStringLiteral("Run_Ocl"), {QString::fromStdString(script.string()), false});
  ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
  EXPECT_TRUE(reply.arguments().value(0).toBool()) << program.all_messages();
  // SetUp had switched batch mode on; it is off once the script has ended.
  EXPECT_FALSE(DNA->Batch_Mode());

  reply = call(QStringLiteral("GetStratItems"));
  ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
  EXPECT_EQ(reply.arguments().value(0).toInt(), 3);
  EXPECT_EQ(qdbus_cast<QStringList>(reply.arguments().value(1)),
            (QStringList{QStringLiteral("Sand"), QStringLiteral("Gravel"), QStringLiteral("Clay")}));

  // The Location fields a user may fill, each with its description.
  reply = call(QStringLiteral("GetFieldList"));
  ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
  const auto fields = qdbus_cast<TAutomationPairs>(reply.arguments().value(1));
  EXPECT_EQ(reply.arguments().value(0).toInt(), fields.size());
  EXPECT_GT(fields.size(), 0);
  for (const auto& field : fields) EXPECT_EQ(field.size(), 2);

  // CloseSC2D closes the project database.
  reply = call(QStringLiteral("CloseSC2D"));
  EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
  EXPECT_FALSE(dm->Connected());
}

TEST_F(AutomationServerTest, run_ocl_of_a_missing_or_failing_script_answers_false_and_leaves_the_window) {
  int state = 2;
  // These lambdas take the place of a main window. The property calls read and write the local
  // state through them, so a Set sent over the bus shows up in the variable.
  Automation_Window().Window_State = [&] { return state; };
  Automation_Window().Set_Window_State = [&](int value) { state = value; };
  Automation_Window().Window_Handle = [] { return std::uint64_t{0x2a00007}; };

  EXPECT_EQ(property(QStringLiteral("WindowState")).toInt(), 2);
  EXPECT_EQ(property(QStringLiteral("WHandle")).toULongLong(), 0x2a00007u);
  EXPECT_EQ(set_property(QStringLiteral("WindowState"), 0).type(), QDBusMessage::ReplyMessage);
  EXPECT_EQ(state, 0);

  // A script read to its end that reported an error failed too.
  const fs::path failing = site / "Failing.ocl";
  ov_test::write_file(failing, "NOSUCH: line\r\n");
  // Three ways to fail: a path with no file, a folder in place of a file, and a script with a line
  // that reports an error. Each is answered by an ordinary reply holding false, not by a D-Bus
  // error.
  for (const fs::path& name : {site / "Missing.ocl", site, failing}) {
    SCOPED_TRACE(name.string());
    // Set again on each pass, so the last check compares with a known state and does not depend on
    // the pass before.
    state = 2;
    const QDBusMessage reply = call(QStringLiteral("Run_Ocl"), {QString::fromStdString(name.string()), true});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_FALSE(reply.arguments().value(0).toBool());
    EXPECT_FALSE(DNA->Batch_Mode());
    EXPECT_EQ(state, 2);
  }
}

TEST_F(AutomationServerTest, profile_section_and_fence_points_reach_the_project) {
  open_site();
  // The values arrive in the order X1, Y1, X2, Y2. All four are exact in single precision, so they
  // read back without rounding.
  EXPECT_EQ(call(QStringLiteral("AddProfilePoints"), {1.5, 2.25, -3.0, 1e6}).type(), QDBusMessage::ReplyMessage);
  EXPECT_DOUBLE_EQ(GetVarFloat("PROFILE", "X1", 0), 1.5);
  EXPECT_DOUBLE_EQ(GetVarFloat("PROFILE", "Y1", 0), 2.25);
  EXPECT_DOUBLE_EQ(GetVarFloat("PROFILE", "X2", 0), -3.0);
  EXPECT_DOUBLE_EQ(GetVarFloat("PROFILE", "Y2", 0), 1e6);
  // Coordinates that are no numbers (1e300 has no single-precision value)
  // change nothing.
  for (const QVariantList& bad : {QVariantList{std::nan(""), 0.0, 0.0, 0.0}, QVariantList{0.0, 0.0, 0.0, 1e300}}) {
    EXPECT_EQ(call(QStringLiteral("AddProfilePoints"), bad).type(), QDBusMessage::ReplyMessage);
    // The bad value stands first in one list and last in the other, with valid zeros around it.
    // Had the valid numbers been stored anyway, Y2 would read 0 after the first list and X1 would
    // read 0 after the second.
    EXPECT_DOUBLE_EQ(GetVarFloat("PROFILE", "X1", 0), 1.5);
    EXPECT_DOUBLE_EQ(GetVarFloat("PROFILE", "Y2", 0), 1e6);
  }

  const auto section = QVariant::fromValue(rows({{10, 20}, {30, 40}, {50, 60}}));
  const auto fence = QVariant::fromValue(rows({{1, 2, 3, 4}, {5, 6, 7, 8}}));
  const auto not_numbers = QVariant::fromValue(rows({{1, 2}, {std::nan(""), 4}}));
  // One call and the row count expected after it. The steps run in order on the same tables, so
  // each count builds on the one before. Sections go to 3, stay at 3 for count 1, are replaced by
  // the first two rows, and stay at 2 for count 9 and for the NaN row. Fences go to 2, stay there
  // for count 0, for rows of two numbers and for an infinite value, and end at 0 with count -1.
  struct TStep {
    const char* member;
    QVariant points;
    int count;
    const char* table;
    int rows_after;
  };
  // Count below 2 leaves the sections alone; 0 leaves the fences alone; a
  // negative fence count empties the table; a count beyond the rows given
  // is refused before anything is deleted.
  for (const TStep& step : {TStep{"AddSectionPoints", section, 3, "Section", 3},
                            TStep{"AddSectionPoints", section, 1, "Section", 3},
                            TStep{"AddSectionPoints", section, 2, "Section", 2},
                            TStep{"AddSectionPoints", section, 9, "Section", 2},
                            TStep{"AddSectionPoints", not_numbers, 2, "Section", 2},
                            TStep{"AddFencePoints", fence, 2, "Fence", 2},
                            TStep{"AddFencePoints", fence, 0, "Fence", 2},
                            TStep{"AddFencePoints", section, 2, "Fence", 2},
                            TStep{"AddFencePoints", QVariant::fromValue(rows({{1, 2, 3, INFINITY}})), 1, "Fence", 2},
                            TStep{"AddFencePoints", fence, -1, "Fence", 0}}) {
    SCOPED_TRACE(std::string(step.member) + " " + std::to_string(step.count));
    const QDBusMessage reply = call(QString::fromLatin1(step.member), {step.points, step.count});
    // A refused call replies as normally as an accepted one, so the table has to show the
    // difference.
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(count_rows(step.table), step.rows_after);
  }
  TDbQuery query(dm->ADOConnection1);
  // What is left comes from the step with count 2, the points 10, 20 and 30, 40. Ordering by
  // SectionId shows that they were stored in the order given.
  query.SetSQL("SELECT [X], [Y] FROM [Section] ORDER BY [SectionId]");
  query.Open();
  EXPECT_DOUBLE_EQ(query.FieldByName("X").AsFloat(), 10);
  EXPECT_DOUBLE_EQ(query.FieldByName("Y").AsFloat(), 20);
  query.Next();
  EXPECT_DOUBLE_EQ(query.FieldByName("X").AsFloat(), 30);
}

TEST_F(AutomationServerTest, a_refused_folder_and_no_project_give_empty_answers) {
  // The root folder is refused, which leaves no project open for the call below.
  EXPECT_FALSE(call(QStringLiteral("SetProjFolder"), {QStringLiteral("/")}).arguments().value(0).toBool());
  // Without an open project the plain members answer empty.
  const QDBusMessage reply = call(QStringLiteral("GetStratItems"));
  EXPECT_EQ(reply.arguments().value(0).toInt(), 0);

}

// Through the window the change can be declined (no new database wanted,
// unsaved work kept); the client then hears false, and true once it happened.
TEST_F(AutomationServerTest, set_proj_folder_answers_whether_the_window_changed_the_project) {
  bool accept = false;
  // The hook returns nothing, so the answer to the client has to come from the state of the
  // project after the call. The substr cuts trailing slashes: in "/a/Site/" the last other
  // character is at index 6, so 7 characters are kept, "/a/Site".
  Automation_Window().Set_Project_Folder = [&](const std::string& folder) {
    // As the window does: without the trailing separator.
    if (accept) GlobalObj->Set_project_folder(folder.substr(0, folder.find_last_not_of('/') + 1));
  };
  const QString folder = QString::fromStdString(site.string());
  QDBusMessage reply = call(QStringLiteral("SetProjFolder"), {folder});
  ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
  // The hook ran but changed nothing, and the client hears false in an ordinary reply.
  EXPECT_FALSE(reply.arguments().value(0).toBool());
  EXPECT_NE(GlobalObj->project_folder(), site.string());

  accept = true;
  // The folder asked for now ends in a slash while the project stores it without one. The answer
  // must still be true, so the two cannot be compared as plain text.
  reply = call(QStringLiteral("SetProjFolder"), {folder + QStringLiteral("/")});
  EXPECT_TRUE(reply.arguments().value(0).toBool()) << program.all_messages();
  EXPECT_EQ(GlobalObj->project_folder(), site.string());
}

// A bus that admits peers without asking who they are (as a session bus
// opened to a network may): the bus can name no user for them, so the
// object serves none of their calls.
class AnonymousBusTest : public AutomationServerTest {
 protected:
  // SetUp calls this just before it starts the daemon, so the configuration file is on disk in
  // time. The policy lets every call through the bus; the daemon's own policy refusals use
  // AccessDenied as well, and with this policy the error in the test must come from the object.
  QStringList daemon_arguments() override {
    const fs::path config = program.root() / "anonymous-bus.conf";
    ov_test::write_file(config,
                        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                        "<busconfig>\n  <type>session</type>\n"
                        "  <listen>unix:dir=" + program.root().string() + "</listen>\n"
                        "  <auth>ANONYMOUS</auth>\n  <allow_anonymous/>\n"
                        "  <policy context=\"default\">\n    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                        "    <allow eavesdrop=\"true\"/>\n    <allow own=\"*\"/>\n  </policy>\n</busconfig>\n");
    // The configuration file takes the place of --session. It names just a folder for the socket,
    // so the actual address still has to be printed by the daemon.
    return {QStringLiteral("--config-file=") + QString::fromStdString(config.string()), QStringLiteral("--nofork"),
            QStringLiteral("--print-address=1")};
  }
};

TEST_F(AnonymousBusTest, calls_from_peers_of_no_known_user_are_refused) {
  const fs::path script = site / "Define.ocl";
  // The script names a report file, whose absence below shows that the script was not carried out.
  ov_test::write_file(script, "HTML_START:Report.htm\r\nHTML_END:\r\n");
  // Does nothing, so no document would be opened even if the script did run.
  Command_Services().Open_Document = [](const std::string&) {};

  const QDBusMessage run = call(QStringLiteral("Run_Ocl"), {QString::fromStdString(script.string()), false});
  EXPECT_EQ(run.type(), QDBusMessage::ErrorMessage);
  EXPECT_EQ(run.errorName(), QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));
  EXPECT_FALSE(fs::exists(site / "Report.htm"));
  const QDBusMessage open = call(QStringLiteral("SetProjFolder"), {QString::fromStdString(site.string())});
  EXPECT_EQ(open.type(), QDBusMessage::ErrorMessage);
  EXPECT_NE(GlobalObj->project_folder(), site.string());
  // The three calls differ in effect: one runs a script, one changes the project and one stores
  // values. All are refused with an error reply, unlike bad arguments, which get an ordinary one.
  EXPECT_EQ(call(QStringLiteral("AddProfilePoints"), {1.0, 2.0, 3.0, 4.0}).type(), QDBusMessage::ErrorMessage);
}

TEST(automation_service_file, register_writes_and_unregister_removes_it) {
  ov_test::ScopedEnvironment environment;
  const fs::path data = environment.root() / "data home";
  // Points the service folder into the private root, so the test does not write among the user's
  // own D-Bus services.
  environment.set("XDG_DATA_HOME", data.string());
  EXPECT_EQ(Automation_Service_File(), data / "dbus-1" / "services" / "Orvane16.OV_OCL.service");

  std::string error;
  ASSERT_TRUE(Register_Automation_Service("/opt/Vantorel Apps/bin/orvane16", error)) << error;
  // The program path contains a space, so Exec must put it in quotes; unquoted, it would be split
  // into two words at the space.
  EXPECT_EQ(ov_test::read_file(Automation_Service_File()),
            "[D-BUS Service]\nName=Orvane16.OV_OCL\nExec=\"/opt/Vantorel Apps/bin/orvane16\" -Embedding\n");
  ASSERT_TRUE(Unregister_Automation_Service(error)) << error;
  EXPECT_FALSE(fs::exists(Automation_Service_File()));
  // Removing the file a second time, when it is already gone, counts as success, so unregistering
  // can be repeated.
  EXPECT_TRUE(Unregister_Automation_Service(error));
}

TEST(automation_connection_parts, server_and_database_come_from_the_connection_string) {
  // A connection string and the parts expected from it. Kind is 0 for SQLite and 1 for both server
  // databases.
  struct TCase {
    const char* connection;
    int kind;
    const char* server;
    const char* database;
  };
  // For SQLite the Data Source is a file, so server and database stay empty. The third string ends
  // in Data Source=db1 without a semicolon and gives an empty server, while the second has the
  // semicolon and gives db1. PostgreSQL uses the keys Server and Database, and its port does not
  // become part of the server.
  for (const TCase& c : {TCase{"Provider=SQLite;Data Source=/p/Site.sqlite", 0, "", ""},
                         TCase{"Provider=SQLOLEDB;Data Source=db1;Initial Catalog=Site;", 1, "db1", "Site"},
                         TCase{"Provider=SQLOLEDB;Initial Catalog=Site;Data Source=db1", 1, "", "Site"},
                         TCase{"Provider=PostgreSQL;Server=pg;Port=5432;Database=site;User ID=u;", 1, "pg", "site"}}) {
    SCOPED_TRACE(c.connection);
    const TConnectionParts parts = Connection_Parts(c.connection);
    EXPECT_EQ(parts.Kind, c.kind);
    EXPECT_EQ(parts.Server, c.server);
    EXPECT_EQ(parts.Database, c.database);
  }
}

}  // namespace
