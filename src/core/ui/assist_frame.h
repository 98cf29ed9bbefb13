#pragma once

#include <functional>
#include <string>

#include <QWidget>

class QAction;
class QTextBrowser;
class QToolBar;
class QUrl;

// The help pane that option forms, editors and tool windows place beside
// their controls: a small tool bar (Back, Forward, Refresh, Index) over a
// browser that shows the program's help pages.
//
// The help is a folder of HTML pages shipped with the program: the folder
// that holds the help file named by the program environment, present when
// it holds the contents page "index.htm". Without it the pages come from the
// maker's online help when the computer is connected, which the desktop's
// web browser shows, or else the tables folder's "no_connection.htm". Links
// between help pages stay in the pane; links to anything else open with the
// desktop's application for them. In batch mode the pane loads nothing, so
// that scripts never open browser content.
class TAssistFrame : public QWidget {
  Q_OBJECT

 public:
  explicit TAssistFrame(QWidget* parent = nullptr);

  // Filled by the hosting window through TDNA::SetAssist before the first
  // page is loaded.
  bool Batch_Mode = false;
  std::string Tables_Folder;
  std::string Help_File_Path;
  std::string Help_URL;
  // Whether the computer is on line; Is_Internet_Connected unless replaced.
  std::function<bool()> Is_Connected;

  // Unless in batch mode: the index page's address and the tool bar shown or hidden.
  void Init_Assist(const std::string& index_page, bool show_toolbar);
  // Unless in batch mode: remembers the page's address and shows it.
  void Load(const std::string& page);
  // Shows a topic of the help at once, also in batch mode, without changing
  // the page that Refresh returns to. Under the next major version's program
  // name the topic comes from that version's online help.
  void Nav(const std::string& help_file, const std::string& page);
  // The browser's command-state change: 1 (forward) enables or disables
  // Forward, 2 (back) Back; other commands are ignored.
  void Browser_Command_State_Change(int command, bool enable);

  // The address of a page: empty for an empty page; the page lower-cased and
  // trimmed inside the help folder when the help is present; else the online
  // help address followed by it when connected; else "no_connection.htm" of
  // the tables folder. A text holding both "http:" and a backslash is taken
  // as a complete address and returned unchanged.
  std::string Resolve_Help_Page(const std::string& page) const;

  const std::string& Get_CurrPath() const { return fCurrPath; }
  const std::string& Get_IndexPath() const { return fIndexPath; }

  QWidget* BrowserPanel = nullptr;
  QToolBar* Toolbar = nullptr;
  QTextBrowser* Browser = nullptr;
  QAction* BackAction = nullptr;
  QAction* ForwardAction = nullptr;
  QAction* RefreshAction = nullptr;
  QAction* IndexAction = nullptr;

 private:
  bool help_present() const;
  std::string help_folder(const std::string& help_file) const;
  void navigate(const std::string& address);
  void follow_link(const QUrl& link);
  // Shows the local page, or a page that says it is not part of this
  // version when no such file is shipped (rather than an empty pane).
  void show_local_page(const QUrl& page);

  std::string fCurrPath;
  std::string fIndexPath;
};

// The online help of the next major version, followed by a page name.
inline constexpr const char* Next_Version_Help_URL = "https://www.vantorel.com/help/orvane17/";
