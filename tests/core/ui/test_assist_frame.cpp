#include <gtest/gtest.h>

#include <QAction>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

#include "core/message_boxes.h"
#include "core/ui/assist_frame.h"
#include "core/ui/help_window.h"
#include "support/test_environment.h"

namespace fs = std::filesystem;

namespace {

std::string page(const std::string& title, const std::string& body = "") {
  return "<html><head><title>" + title + "</title></head><body><h1>" + title + "</h1>" + body + "</body></html>";
}

// A help folder, a tables folder and an xdg-open on PATH that writes the
// address it was given to a log.
class AssistFrameTest : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment env;
  fs::path help = env.root() / "Help";
  fs::path tables = env.root() / "Tables";
  fs::path log = env.root() / "opened.txt";
  bool connected = false;
  TAssistFrame frame;

  void SetUp() override {
    fs::create_directories(help);
    fs::create_directories(tables);
    fs::create_directories(env.root() / "bin");
    ov_test::write_file(help / "index.htm", page("Contents", "<a href=\"welcome.htm\">Welcome</a>"));
    ov_test::write_file(
        help / "welcome.htm",
        page("Welcome", "<a href=\"other.htm#part\">Other</a> <a href=\"https://example.com/x\">web</a>"));
    ov_test::write_file(help / "other.htm", page("Other", "<a name=\"part\"></a>part"));
    ov_test::write_file(tables / "no_connection.htm", page("No Connection"));
    const fs::path opener = env.root() / "bin" / "xdg-open";
    ov_test::write_file(opener, "#!/bin/sh\nprintf '%s\\n' \"$1\" > '" + log.string() + "'\n");
    ::chmod(opener.c_str(), 0755);
    const char* path = std::getenv("PATH");
    env.set("PATH", (env.root() / "bin").string() + ":" + (path ? path : "/usr/bin:/bin"));
    frame.Tables_Folder = tables.string();
    frame.Help_File_Path = (help / "Orvane16.chm").string();
    frame.Help_URL = "https://help.example/orvane16/";
    frame.Is_Connected = [this] { return connected; };
  }

  std::string shown() const { return frame.Browser->source().toLocalFile().toStdString(); }
  std::string title() const { return frame.Browser->documentTitle().toStdString(); }
  std::string opened() const {
    for (int i = 0; i < 300 && !fs::exists(log); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return fs::exists(log) ? ov_test::read_file(log) : std::string();
  }
};

}  // namespace

TEST_F(AssistFrameTest, pages_resolve_to_the_help_folder_the_online_help_or_the_no_connection_page) {
  struct Case {
    bool help_present, on_line;
    std::string page, address;
  };
  const std::string folder = help.string() + "/";
  const Case cases[] = {
      {true, false, "  Welcome.HTM ", folder + "welcome.htm"},
      {true, true, "Other.htm#Part", folder + "other.htm#part"},
      {true, false, "   ", ""},
      {false, true, "Welcome.htm", "https://help.example/orvane16/welcome.htm"},
      {false, false, "welcome.htm", (tables / "no_connection.htm").string()},
      {false, false, "http:\\\\Server\\Page.HTM", "http:\\\\Server\\Page.HTM"},
  };
  for (const Case& c : cases) {
    if (!c.help_present) fs::remove(help / "index.htm");
    connected = c.on_line;
    EXPECT_EQ(frame.Resolve_Help_Page(c.page), c.address) << c.page;
  }
}

TEST_F(AssistFrameTest, batch_mode_leaves_the_browser_untouched) {
  frame.Batch_Mode = true;
  frame.Init_Assist("index.htm", false);
  frame.Load("welcome.htm");
  EXPECT_EQ(frame.Get_IndexPath(), "");
  EXPECT_EQ(frame.Get_CurrPath(), "");
  EXPECT_TRUE(frame.Browser->source().isEmpty());
  EXPECT_FALSE(frame.Toolbar->isHidden());
}

TEST_F(AssistFrameTest, loaded_pages_links_and_history_stay_in_the_pane) {
  frame.Init_Assist("Index.htm", false);
  EXPECT_TRUE(frame.Toolbar->isHidden());
  frame.Load(" Welcome.HTM ");
  EXPECT_EQ(frame.Get_CurrPath(), (help / "welcome.htm").string());
  EXPECT_EQ(title(), "Welcome");
  EXPECT_FALSE(frame.BackAction->isEnabled());

  emit frame.Browser->anchorClicked(QUrl("other.htm#part"));
  EXPECT_EQ(title(), "Other");
  EXPECT_EQ(frame.Browser->source().fragment().toStdString(), "part");
  EXPECT_TRUE(frame.BackAction->isEnabled());
  frame.BackAction->trigger();
  EXPECT_EQ(title(), "Welcome");
  EXPECT_TRUE(frame.ForwardAction->isEnabled());
  frame.ForwardAction->trigger();
  EXPECT_EQ(title(), "Other");

  frame.IndexAction->trigger();
  EXPECT_EQ(title(), "Contents");
  frame.RefreshAction->trigger();
  EXPECT_EQ(title(), "Welcome");
  EXPECT_FALSE(fs::exists(log));

  // A link out of the help goes to the desktop's browser; the pane stays.
  emit frame.Browser->anchorClicked(QUrl("https://example.com/x"));
  EXPECT_EQ(opened(), "https://example.com/x\n");
  EXPECT_EQ(title(), "Welcome");
}

TEST_F(AssistFrameTest, refresh_after_nav_returns_to_the_loaded_page) {
  frame.Load("welcome.htm");
  frame.Nav(frame.Help_File_Path, "other.htm");
  EXPECT_EQ(title(), "Other");
  EXPECT_EQ(frame.Get_CurrPath(), (help / "welcome.htm").string());
  frame.RefreshAction->trigger();
  EXPECT_EQ(title(), "Welcome");

  frame.Batch_Mode = true;  // Nav still shows a topic in batch mode
  frame.Nav(frame.Help_File_Path, "index.htm");
  EXPECT_EQ(title(), "Contents");
}

TEST_F(AssistFrameTest, without_help_pages_the_online_help_or_the_no_connection_page_is_shown) {
  fs::remove(help / "index.htm");
  frame.Load("welcome.htm");
  EXPECT_EQ(shown(), (tables / "no_connection.htm").string());
  EXPECT_EQ(title(), "No Connection");

  connected = true;
  frame.Load("Welcome.htm");
  EXPECT_EQ(opened(), "https://help.example/orvane16/welcome.htm\n");
  EXPECT_EQ(frame.Get_CurrPath(), "https://help.example/orvane16/welcome.htm");
}

TEST(assist_frame, the_shipped_help_pages_link_only_to_pages_that_exist) {
  const fs::path folder = OV_HELP_DIR;
  ASSERT_TRUE(fs::exists(folder / "index.htm"));
  ASSERT_TRUE(fs::exists(folder / "welcome.htm"));
  const QRegularExpression link(QStringLiteral("href=\"([^\"#]*)[^\"]*\""));
  int local_links = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const QString text = QString::fromStdString(ov_test::read_file(entry.path()));
    for (auto match = link.globalMatch(text); match.hasNext();) {
      const QString target = match.next().captured(1);
      if (target.isEmpty() || target.startsWith(QLatin1String("https:"))) continue;
      ++local_links;
      EXPECT_TRUE(fs::exists(folder / target.toStdString())) << entry.path() << " -> " << target.toStdString();
    }
  }
  EXPECT_GT(local_links, 3);

  TAssistFrame frame;
  frame.Help_File_Path = (folder / "Orvane16.chm").string();
  frame.Init_Assist("index.htm", true);
  frame.IndexAction->trigger();
  EXPECT_EQ(frame.Browser->documentTitle().toStdString(), "Orvane16 Help Contents");
  frame.Load("welcome.htm");
  EXPECT_EQ(frame.Browser->documentTitle().toStdString(), "Welcome to Orvane16");
}

// Every help page that the program's code names by a literal file name (a
// kind's help link, a Help menu, an "About ..." pane, a tutorial command) is
// shipped: in the help folder, or in the tables folder for the page shown
// without a connection. Names are looked up in lower case, as the help
// frame looks them up.
TEST(assist_frame, every_help_page_the_code_names_is_shipped) {
  const fs::path source = OV_SOURCE_DIR;
  const fs::path help = OV_HELP_DIR;
  const fs::path tables = source / "tables";
  const QRegularExpression literal(QStringLiteral("\"([A-Za-z0-9_\\-]+\\.htm)(#[A-Za-z0-9_]*)?\""));
  std::set<std::string> named;
  for (const auto& entry : fs::recursive_directory_iterator(source / "src")) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".cpp" && extension != ".h") continue;
    const QString text = QString::fromStdString(ov_test::read_file(entry.path()));
    for (auto match = literal.globalMatch(text); match.hasNext();) {
      const std::string page = match.next().captured(1).toLower().toStdString();
      named.insert(page);
      EXPECT_TRUE(fs::is_regular_file(help / page) || fs::is_regular_file(tables / page))
          << page << " named in " << entry.path().lexically_relative(source).string();
    }
  }
  // The scan finds the pages it is meant for: the table editor's, the block
  // modelling options' and the page-layout editor's among them.
  for (const char* page : {"table_colorfill.htm", "solid_model_closest_menu.htm", "rep_overview.htm", "undefined.htm"})
    EXPECT_EQ(named.count(page), 1u) << page;
  EXPECT_GT(named.size(), 80u);
}

// A topic that no shipped page holds says so, with a way back to the
// contents, rather than leaving the pane empty.
TEST(assist_frame, a_page_that_is_not_shipped_says_so_and_links_to_the_contents) {
  const fs::path folder = OV_HELP_DIR;
  TAssistFrame frame;
  frame.Help_File_Path = (folder / "Orvane16.chm").string();
  frame.Init_Assist("index.htm", true);
  frame.Nav(frame.Help_File_Path, "no_such_topic.htm");
  EXPECT_EQ(frame.Browser->documentTitle().toStdString(), "Help page not available");
  const std::string text = frame.Browser->toPlainText().toStdString();
  EXPECT_NE(text.find("\"no_such_topic.htm\" is not part of this version"), std::string::npos) << text;
  const QString link = QUrl::fromLocalFile(QString::fromStdString((folder / "index.htm").string())).toString();
  ASSERT_TRUE(frame.Browser->toHtml().contains(link));
  emit frame.Browser->anchorClicked(QUrl(link));
  EXPECT_EQ(frame.Browser->documentTitle().toStdString(), "Orvane16 Help Contents");
  // A link of a shipped page to a page that is not shipped is met the same way.
  emit frame.Browser->anchorClicked(QUrl(QStringLiteral("missing_too.htm")));
  EXPECT_EQ(frame.Browser->documentTitle().toStdString(), "Help page not available");
}

// Every dialog's help context number leads to a shipped page holding the
// dialog's section, and the help window opens there.
TEST(assist_frame, the_help_contexts_of_the_dialogs_open_sections_of_shipped_pages) {
  const fs::path folder = OV_HELP_DIR;
  int contexts = 0;
  for (int context = 0; context < 20000; ++context) {
    const std::string topic = Help_Page_Of_Context(context);
    if (topic.empty()) continue;
    ++contexts;
    const std::size_t hash = topic.find('#');
    const fs::path file = folder / topic.substr(0, hash);
    ASSERT_TRUE(fs::exists(file)) << context << " -> " << topic;
    if (hash == std::string::npos) continue;
    const std::string anchor = topic.substr(hash + 1);
    EXPECT_NE(ov_test::read_file(file).find("name=\"" + anchor + "\""), std::string::npos)
        << context << " -> " << topic;
  }
  EXPECT_GT(contexts, 40);
  EXPECT_TRUE(Help_Page_Of_Context(0).empty());

  TAssistFrame frame;
  frame.Help_File_Path = (folder / "Orvane16.chm").string();
  frame.Nav(frame.Help_File_Path, Help_Page_Of_Context(741));
  EXPECT_EQ(frame.Browser->documentTitle().toStdString(), "2D Viewer Attribute Dialogs");
  EXPECT_EQ(frame.Browser->source().fragment().toStdString(), "circle");
}
