/*
 * Turns page names into addresses and shows the help pages behind them in a text browser under a
 * tool bar. Load and Init_Assist pass a name through Resolve_Help_Page and keep the address in
 * fCurrPath or fIndexPath, which Refresh and Index later hand to navigate. From there web
 * addresses go to Open_Document and local ones to show_local_page, where a missing file is
 * replaced by a substitute page. Clicked links arrive through follow_link and are divided in a
 * similar way. The host must fill the public folder and address fields first, because they are
 * read at the moment a page is resolved.
 */
#include "core/ui/assist_frame.h"

#include <QAction>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include <filesystem>

#include "core/file_utilities.h"
#include "core/text_conversions.h"
#include "core/ui/form_style.h"
#include "platform/network/download.h"

namespace {

constexpr const char* Help_Contents_Page = "index.htm";

// Changes just the letters A to Z, so the bytes of other UTF-8 characters pass through untouched:
// " Lines.HTM " becomes "lines.htm".
std::string lower_trimmed(const std::string& text) {
  std::string result = Trim_Text(text);
  for (char& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return result;
}

// The prefix must stand at the very start and in lower case; a local path that holds "http:"
// further on does not count.
bool is_web_address(const std::string& address) {
  return address.rfind("http:", 0) == 0 || address.rfind("https:", 0) == 0;
}

QAction* make_action(QWidget* owner, const char* caption, const char* hint, QStyle::StandardPixmap icon) {
  auto* action = new QAction(owner->style()->standardIcon(icon), QString::fromUtf8(caption), owner);
  action->setToolTip(QString::fromUtf8(hint));
  action->setStatusTip(QString::fromUtf8(hint));
  return action;
}

}  // namespace

TAssistFrame::TAssistFrame(QWidget* parent) : QWidget(parent), Is_Connected(&Is_Internet_Connected) {
  setObjectName("AssistFrame");
  BrowserPanel = new QWidget(this);
  BrowserPanel->setObjectName("BrowserPanel");
  Toolbar = new QToolBar(BrowserPanel);
  Toolbar->setObjectName("Toolbar");
  Toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  Browser = new QTextBrowser(BrowserPanel);
  Browser->setObjectName("Browser");
  // Links are followed here, so that only help pages stay in the pane.
  Browser->setOpenLinks(false);

  BackAction = make_action(this, "&Back", "Back", QStyle::SP_ArrowBack);
  ForwardAction = make_action(this, "&Forward", "Forward", QStyle::SP_ArrowForward);
  RefreshAction = make_action(this, "&Refresh", "Refresh", QStyle::SP_BrowserReload);
  IndexAction = make_action(this, "&Index", "Index", QStyle::SP_DirHomeIcon);
  // There is no history yet; the browser's two availability signals, connected below, switch these
  // on and off from here on.
  BackAction->setEnabled(false);
  ForwardAction->setEnabled(false);
  Toolbar->addAction(BackAction);
  Toolbar->addAction(ForwardAction);
  Toolbar->addAction(RefreshAction);
  Toolbar->addAction(IndexAction);

  connect(BackAction, &QAction::triggered, Browser, &QTextBrowser::backward);
  connect(ForwardAction, &QAction::triggered, Browser, &QTextBrowser::forward);
  // The paths are read at the click, so a later Load or Init_Assist takes effect without
  // connecting again. While a path is still empty, navigate just clears the pane.
  connect(RefreshAction, &QAction::triggered, this, [this] { navigate(fCurrPath); });
  connect(IndexAction, &QAction::triggered, this, [this] { navigate(fIndexPath); });
  connect(Browser, &QTextBrowser::forwardAvailable, this, [this](bool on) { Browser_Command_State_Change(1, on); });
  connect(Browser, &QTextBrowser::backwardAvailable, this, [this](bool on) { Browser_Command_State_Change(2, on); });
  connect(Browser, &QTextBrowser::anchorClicked, this, &TAssistFrame::follow_link);

  auto* panel_layout = new QVBoxLayout(BrowserPanel);
  panel_layout->setContentsMargins(0, 0, 0, 0);
  panel_layout->setSpacing(0);
  panel_layout->addWidget(Toolbar);
  panel_layout->addWidget(Browser);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(BrowserPanel);
  Apply_Frame_Style(this);
}

std::string TAssistFrame::help_folder(const std::string& help_file) const {
  return std::filesystem::path(help_file).parent_path().string();
}

// The error_code form makes an unreadable folder count as absent help instead of throwing. The
// empty path is ruled out first, since its folder would be empty too and "index.htm" would be
// looked for in the working directory.
bool TAssistFrame::help_present() const {
  std::error_code error;
  return !Help_File_Path.empty() && std::filesystem::is_regular_file(
                                        std::filesystem::path(help_folder(Help_File_Path)) / Help_Contents_Page, error);
}

std::string TAssistFrame::Resolve_Help_Page(const std::string& page) const {
  if (page.find("http:") != std::string::npos && page.find('\\') != std::string::npos) return page;
  const std::string topic = lower_trimmed(page);
  if (topic.empty()) return topic;
  if (help_present()) return (std::filesystem::path(help_folder(Help_File_Path)) / topic).string();
  // The connection is asked about only when no local help exists. The first test matters because
  // calling an empty std::function throws.
  if (Is_Connected && Is_Connected()) return Help_URL + topic;
  return (std::filesystem::path(Tables_Folder) / "no_connection.htm").string();
}

void TAssistFrame::Init_Assist(const std::string& index_page, bool show_toolbar) {
  if (Batch_Mode) return;
  fIndexPath = Resolve_Help_Page(index_page);
  Toolbar->setVisible(show_toolbar);
}

void TAssistFrame::Load(const std::string& page) {
  if (Batch_Mode) return;
  // Links, Back and Nav leave fCurrPath alone, so Refresh returns to the page last given to Load,
  // not to the one being viewed.
  fCurrPath = Resolve_Help_Page(page);
  navigate(fCurrPath);
}

// The page name is used as given, without the trimming and lower-casing of Resolve_Help_Page. The
// other version's address starts with "https:", so navigate passes it on to the desktop.
void TAssistFrame::Nav(const std::string& help_file, const std::string& page) {
  if (Is_Next_Version_Exe())
    navigate(Next_Version_Help_URL + page);
  else
    navigate((std::filesystem::path(help_folder(help_file)) / page).string());
}

void TAssistFrame::Browser_Command_State_Change(int command, bool enable) {
  if (command == 1)
    ForwardAction->setEnabled(enable);
  else if (command == 2)
    BackAction->setEnabled(enable);
}

void TAssistFrame::navigate(const std::string& address) {
  if (address.empty()) {
    Browser->setSource(QUrl());
    Browser->clear();
    return;
  }
  // The pane shows local pages only; the desktop's browser shows the web.
  if (is_web_address(address)) {
    Open_Document(address);
    return;
  }
  // The part after "#" is set as the fragment, because fromLocalFile would take the sign as part
  // of the file name. For "help/lines.htm#width" the file is "help/lines.htm" and the fragment
  // "width".
  const std::size_t hash = address.find('#');
  QUrl url = QUrl::fromLocalFile(QString::fromStdString(address.substr(0, hash)));
  if (hash != std::string::npos) url.setFragment(QString::fromStdString(address.substr(hash + 1)));
  show_local_page(url);
}

void TAssistFrame::show_local_page(const QUrl& page) {
  // toLocalFile leaves the fragment out, so the test sees the bare file, while setSource gets the
  // full address and can scroll to the place.
  const std::filesystem::path file = page.toLocalFile().toStdString();
  std::error_code error;
  if (std::filesystem::is_regular_file(file, error)) {
    Browser->setSource(page);
    return;
  }
  QString text = QStringLiteral("<html><head><title>Help page not available</title></head><body>"
                                "<h1>Help page not available</h1><p>The help page \"%1\" is not part of this "
                                "version of Orvane16.</p>")
                     .arg(QString::fromStdString(file.filename().string()).toHtmlEscaped());
  // The link back is offered only if the contents page lies in the same folder as the wanted page.
  const std::filesystem::path contents = file.parent_path() / Help_Contents_Page;
  if (std::filesystem::is_regular_file(contents, error))
    text += QStringLiteral("<p><a href=\"%1\">Orvane16 Help Contents</a></p>")
                .arg(QUrl::fromLocalFile(QString::fromStdString(contents.string())).toString().toHtmlEscaped());
  Browser->setHtml(text + QStringLiteral("</body></html>"));
}

void TAssistFrame::follow_link(const QUrl& link) {
  // Links in a page are usually relative, so they are resolved against the page on display before
  // their kind is decided.
  const QUrl target = Browser->source().resolved(link);
  if (target.isLocalFile()) {
    show_local_page(target);
    return;
  }
  // No scheme is left when the current source gives no base to resolve against; the browser then
  // handles the link itself.
  if (target.scheme().isEmpty()) {
    Browser->setSource(target);
    return;
  }
  Open_Document(target.toString().toStdString());
}
