/*
 * Runs TUrlGrabber against an HTTP server inside the test process, and the download list window on
 * a list held in a string. A download test fills the server's pages, starts a download or an
 * update check, and lets events run in wait_until until the message box or the file appears. The
 * server answers on the test's own thread, so a wait that blocks would leave the requests
 * unanswered. Results are read from the downloads folder, the recorded boxes and the paths asked
 * for.
 */
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTreeWidget>
#include <QTcpSocket>
#include <QTest>
#include <filesystem>
#include <map>

#include "core/date_time.h"
#include "core/program_variables.h"
#include "shell/shell_services.h"
#include "shell/ui/program_fixture.h"
#include "shell/ui/download_list.h"
#include "shell/url_grabber.h"

namespace {

namespace fs = std::filesystem;
using ov_test::TProgramEnvironment;

// A small HTTP server on the loopback interface: each path (with its query)
// answers its body; any other path answers 404. It records the paths asked.
class TLoopbackServer : public QObject {
 public:
  std::map<std::string, std::string> pages;
  std::vector<std::string> asked;

  TLoopbackServer() {
    // No port is given, so the system picks a free one; root() reads it back.
    server.listen(QHostAddress::LocalHost);
    connect(&server, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = server.nextPendingConnection()) {
        // The socket is also the context object, so this handler goes when the socket is deleted.
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
  }
  std::string root() const { return "http://127.0.0.1:" + std::to_string(server.serverPort()) + "/"; }

 private:
  // Takes the path from the request line, the second word of "GET /files/Gone.zip HTTP/1.1", and
  // counts on that line arriving in one read. The path is recorded before the lookup, so a 404
  // shows up in asked too.
  void answer(QTcpSocket* socket) {
    const QByteArray request = socket->readAll();
    const QList<QByteArray> words = request.split(' ');
    if (words.size() < 2) return;
    const std::string path = words[1].toStdString();
    asked.push_back(path);
    const auto page = pages.find(path);
    QByteArray reply;
    if (page == pages.end()) {
      reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    } else {
      reply = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
              QByteArray::number(static_cast<qsizetype>(page->second.size())) + "\r\nConnection: close\r\n\r\n" +
              QByteArray::fromStdString(page->second);
    }
    socket->write(reply);
    // Closes once the written bytes have gone out; abort() would discard them.
    socket->disconnectFromHost();
  }
  QTcpServer server;
};

// Points the update check at the loopback server and empties the recorders, which the whole test
// program shares, so that saw() cannot find a box of an earlier test. The connection check is
// replaced so that the outcome does not hang on the machine's network, and is taken out again
// afterwards.
class DownloadTest : public ::testing::Test {
 protected:
  TLoopbackServer server;
  ov_test::TempFolder downloads;

  void SetUp() override {
    Shell_Services().Is_Internet_Connected = [] { return true; };
    SetVarString("SYS", "UPDATE_SERVER", server.root());
    TProgramEnvironment::Boxes->boxes.clear();
    TProgramEnvironment::Face->requests.clear();
  }
  void TearDown() override {
    Shell_Services().Is_Internet_Connected = nullptr;
  }
};

TEST_F(DownloadTest, a_file_is_downloaded_into_its_destination_and_a_missing_one_reports_an_error) {
  // The 14 characters and the closing zero byte make 15, so the body holds a zero byte that a copy
  // treating it as text would lose.
  server.pages["/files/Wells.zip"] = std::string("PK\x03\x04 grid data", 15);
  TUrlGrabber grabber;
  grabber.DownloadAFile("Wells.zip", server.root() + "files/Wells.zip", (downloads / "Samples").string());
  EXPECT_TRUE(ov_test::wait_until([&] { return !grabber.IsRunning() && TProgramEnvironment::Boxes->saw("Download is complete."); }, 5000));
  EXPECT_EQ(ov_test::read_file(downloads / "Samples" / "Wells.zip"), std::string("PK\x03\x04 grid data", 15));

  TProgramEnvironment::Boxes->boxes.clear();
  grabber.DownloadAFile("Gone.zip", server.root() + "files/Gone.zip", downloads.path().string());
  EXPECT_TRUE(ov_test::wait_until([&] { return !grabber.IsRunning() && TProgramEnvironment::Boxes->saw("An error occured during the download"); }, 5000));
  EXPECT_FALSE(fs::exists(downloads / "Gone.zip"));
}

TEST_F(DownloadTest, the_update_check_finds_a_newer_version_and_downloads_it_without_running_it) {
  // FileSize is 9, the length of "installer", and 5 March 2030 lies after the program's 1 January
  // 2024, so the check goes on to the link page and the file.
  server.pages["/downloads/directtm.php?orvane16"] =
      "<p>FileName: Orvane16_Setup.bin</p><p>FileSize: 9</p><p>FileDate: a b 05 03 2030</p>";
  server.pages["/downloads/direct.php?orvane16"] = "<a href=\"/files/Orvane16_Setup.bin\">Download</a>";
  server.pages["/files/Orvane16_Setup.bin"] = "installer";
  TUrlGrabber grabber;
  Try_Encode_Date(2024, 1, 1, grabber.ExecDate);
  bool offered = false;
  grabber.OnFoundNewer = [&](TUrlGrabber*, bool& go_on, const std::string&) {
    offered = true;
    go_on = true;
  };
  grabber.CheckforUpdate(false, "orvane16", downloads.path().string());
  // The file may exist before its last bytes are written, so the wait also asks for the grabber to
  // be idle.
  EXPECT_TRUE(ov_test::wait_until([&] { return fs::exists(downloads / "Orvane16_Setup.bin") && !grabber.IsRunning(); }, 5000));
  EXPECT_TRUE(offered);
  EXPECT_EQ(ov_test::read_file(downloads / "Orvane16_Setup.bin"), "installer");
  EXPECT_EQ(server.asked, (std::vector<std::string>{"/downloads/directtm.php?orvane16",
                                                    "/downloads/direct.php?orvane16", "/files/Orvane16_Setup.bin"}));
  EXPECT_EQ(grabber.stFilename, (downloads / "Orvane16_Setup.bin").string());

  // The installer is handed to the user, never started.
  TProgramEnvironment::Boxes->boxes.clear();
  grabber.InstallNewVersion(true);
  EXPECT_TRUE(TProgramEnvironment::Boxes->saw("Install it with your system's package tools"));
  EXPECT_TRUE(fs::exists(downloads / "Orvane16_Setup.bin"));
}

TEST_F(DownloadTest, an_up_to_date_program_is_told_so_and_downloads_nothing) {
  // 5 March 2020 lies before the program's day, so the check ends after this page and one path is
  // recorded.
  server.pages["/downloads/directtm.php?orvane16"] =
      "FileName: Orvane16_Setup.bin<FileSize: 9<FileDate: a b 05 03 2020<";
  TUrlGrabber grabber;
  Try_Encode_Date(2024, 1, 1, grabber.ExecDate);
  grabber.CheckforUpdate(false, "orvane16", downloads.path().string());
  EXPECT_TRUE(ov_test::wait_until([&] { return TProgramEnvironment::Boxes->saw("You are currently using the most recent version."); }, 5000));
  EXPECT_EQ(server.asked.size(), 1u);
}

}  // namespace

namespace {

// Sneaky and Absolute name folders outside the temporary one and Plain names none; all three must
// come back with an empty folder.
const char* const Download_List = R"(<?xml version="1.0"?>
<Downloadables>
  <group name="Tutorials">
    <item name="Lesson One"><Location>http://127.0.0.1/files/lesson1.zip</Location><Destination>Tutorials/One</Destination></item>
    <item name="Sneaky"><Location>http://127.0.0.1/files/evil.zip</Location><Destination>../../.config</Destination></item>
  </group>
  <item name="Absolute"><Location>http://127.0.0.1/files/abs.zip</Location><Destination>/etc</Destination></item>
  <item name="Plain"><Location>http://127.0.0.1/files/plain.zip</Location></item>
</Downloadables>
)";

TEST_F(DownloadTest, the_download_list_hands_back_the_chosen_files_with_their_folders) {
  TfrmDownloadSamples list;
  ASSERT_TRUE(list.Load_List_Text(downloads.path().string(), Download_List))
      << (TProgramEnvironment::Boxes->boxes.empty() ? "" : TProgramEnvironment::Boxes->boxes.back().lines.front());
  ASSERT_EQ(list.Tree->topLevelItemCount(), 3);
  // A group takes its items with it.
  list.Click_Item(list.Tree->topLevelItem(0), Qt::NoModifier);
  list.SelectBasedOnName("plain");
  std::vector<std::string> urls, destinations;
  list.PrepareDownloadList(urls, destinations);
  // The files come in the order of the list, without Absolute, which was not chosen. evil.zip is
  // still handed back, but loses its folder.
  EXPECT_EQ(urls, (std::vector<std::string>{"http://127.0.0.1/files/lesson1.zip", "http://127.0.0.1/files/evil.zip",
                                            "http://127.0.0.1/files/plain.zip"}));
  // Folders from the list stay inside the temporary folder.
  EXPECT_EQ(destinations, (std::vector<std::string>{"lesson1.zip=Tutorials/One", "evil.zip=", "plain.zip="}));

  // A click without a modifier replaces the earlier selection, and PrepareDownloadList starts the
  // destinations afresh, so abs.zip stands alone.
  list.Click_Item(list.Tree->topLevelItem(1), Qt::NoModifier);
  list.PrepareDownloadList(urls, destinations);
  EXPECT_EQ(destinations, (std::vector<std::string>{"abs.zip="}));

  // Not a download list.
  TProgramEnvironment::Boxes->boxes.clear();
  // Well-formed XML with another root element is refused, and the message gives both names.
  EXPECT_FALSE(list.Load_List_Text(downloads.path().string(), "<?xml version=\"1.0\"?><Other/>"));
  EXPECT_TRUE(TProgramEnvironment::Boxes->saw("Expecting \"Downloadables\", but received \"Other\"."));
}

}  // namespace
