#include "shell/url_grabber.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "commands/command_services.h"
#include "core/date_time.h"
#include "core/file_utilities.h"
#include "core/legacy_code_page.h"
#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/run_messages.h"
#include "core/service_slots.h"
#include "core/zardoz.h"
#include "platform/mem_ini_file.h"
#include "platform/network/download.h"
#include "shell/shell_services.h"
#include "shell/update_answer.h"

std::function<std::unique_ptr<IUpdateForm>()> TUrlGrabber::Make_Update_Form;
std::function<std::unique_ptr<IDownloadProgress>(TUrlGrabber*)> TUrlGrabber::Make_Progress_Dialog;
std::function<std::unique_ptr<IDownloadList>()> TUrlGrabber::Make_Download_List;

namespace {

[[maybe_unused]] const bool grabber_slots =
    Register_Window_Slot("TUrlGrabber::Make_Update_Form",
                         [] { return static_cast<bool>(TUrlGrabber::Make_Update_Form); }) &&
    Register_Window_Slot("TUrlGrabber::Make_Progress_Dialog",
                         [] { return static_cast<bool>(TUrlGrabber::Make_Progress_Dialog); }) &&
    Register_Window_Slot("TUrlGrabber::Make_Download_List",
                         [] { return static_cast<bool>(TUrlGrabber::Make_Download_List); });

}  // namespace

namespace {

constexpr const char* Busy_Text = "There is already a download in process, please try again when this one completes.";
constexpr const char* Offline_Text = "It appears you do not have a connection to the Internet.";

bool ask_yes_no(TMessageKind kind, const std::string& text) {
  TMessageRequest request;
  request.kind = kind;
  request.text = text;
  request.yes_no = true;
  request.default_answer = TMessageAnswer::No;
  return Show_Message_Request(request) == TMessageAnswer::Yes;
}

double file_modification_time(const std::string& path) {
  const QFileInfo info(QString::fromStdString(path));
  if (!info.exists()) return 0;
  const QDateTime stamp = info.lastModified();
  double date = 0, time = 0;
  if (!Try_Encode_Date(stamp.date().year(), stamp.date().month(), stamp.date().day(), date)) return 0;
  Try_Encode_Time(stamp.time().hour(), stamp.time().minute(), stamp.time().second(), stamp.time().msec(), time);
  return Combine_Date_Time(date, time);
}

std::string date_text(double value) { return value == 0 ? std::string() : Format_ISO8601_DateTime(value, 0); }

double read_date(platform::TMemIniFile& ini, const std::string& section, const std::string& key) {
  double value = 0, zone = 0;
  if (!Parse_ISO8601_DateTime(ini.ReadString(section, key, std::string()), value, zone)) return 0;
  return value;
}

// Proxies for the manual mode: every request through the first address,
// except hosts of the ignore list (blank, comma or semicolon separated).
class TManualProxyFactory : public QNetworkProxyFactory {
 public:
  TManualProxyFactory(QNetworkProxy proxy, QStringList ignored) : m_proxy(std::move(proxy)), m_ignored(std::move(ignored)) {}
  QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
    for (const QString& host : m_ignored)
      if (host.compare(query.peerHostName(), Qt::CaseInsensitive) == 0) return {QNetworkProxy::NoProxy};
    return {m_proxy};
  }

 private:
  QNetworkProxy m_proxy;
  QStringList m_ignored;
};

}  // namespace

TUrlGrabber::TUrlGrabber(QObject* owner) : QObject(owner) {
  if (DNA) ExecDate = DNA->Orvane_Exe_Date;
  ExecName = Exe_Base_Name();
  std::string agent = std::filesystem::path(ExecName).filename().string();
  fAgent = agent.substr(0, agent.find('.'));
  PersonalFolder = Get_Temp_Folder();
  while (PersonalFolder.size() > 1 && PersonalFolder.back() == '/') PersonalFolder.pop_back();
  DownloadFolder = PersonalFolder;
}

TUrlGrabber::~TUrlGrabber() {
  if (fReply) {
    fReply->disconnect(this);
    fReply->abort();
  }
}

std::string TUrlGrabber::Server_Root() {
  std::string root = GetVarString("SYS", "UPDATE_SERVER", "https://www.vantorel.com/");
  if (root.empty() || root.back() != '/') root += '/';
  return root;
}

void TUrlGrabber::SetProxy(int Mode, const std::string& Addresses, const std::string& IgnoreList,
                           const std::string& UserName, const std::string& Password) {
  fProxyMode = Mode;
  fProxyAddresses = Addresses;
  fProxyIgnoreList = IgnoreList;
  fProxyUserName = UserName;
  fProxyPassword = Password;
}

std::string TUrlGrabber::InstallationFile() const { return DownloadFolder + "/" + InstFilename; }

bool TUrlGrabber::IsRunning() const { return fReply != nullptr; }

void TUrlGrabber::Stop() {
  fUrlList.clear();
  fNextUrl = 0;
  if (fReply) {
    QNetworkReply* reply = fReply;
    fReply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
  }
  if (fOutput) fOutput->cancelWriting();
  fOutput.reset();
  dlgDownLoadProgress.reset();
}

// --- Update check ----------------------------------------------------------------------------

void TUrlGrabber::CheckforUpdate(bool aRunSilent, const std::string& aWebLink, const std::string& DownDir) {
  if (!Shell_Services().Is_Internet_Connected()) {
    fState = gsDisconnected;
    Report_Run_Warning(Offline_Text);
    return;
  }
  if (!DownDir.empty()) {
    DownloadFolder = DownDir;
    while (DownloadFolder.size() > 1 && DownloadFolder.back() == '/') DownloadFolder.pop_back();
  }
  WebLink = aWebLink;
  fRunSilent = aRunSilent;
  if (IsRunning()) {
    Report_Run_Warning(Busy_Text);
    return;
  }
  fUrlList = {QString::fromStdString(Server_Root() + "downloads/directtm.php?" + WebLink)};
  fState = gsGetDate;
  Start_Client();
}

void TUrlGrabber::SetState(TUrlGrabberState state) {
  if (fState == gsGetDate) {
    fState = gsIdle;
    if (state != gsError) Check_Update_Answer();
  } else if (fState == gsGetLocation) {
    fState = gsIdle;
    if (state != gsError) Process_Location_Answer();
  } else {
    fState = state;
  }
}

void TUrlGrabber::Check_Update_Answer() {
  const TUpdateAnswer answer = Parse_Update_Answer(tempString);
  WebDate = std::floor(answer.File_Date);
  InstFileSize = answer.File_Size;
  tempString.clear();
  switch (Evaluate_Update(std::floor(ExecDate), answer, std::floor(stFileDate))) {
    case TUpdateVerdict::No_Details:
      Report_Run_Warning("Unable to obtain details for a more recent version of the software on the Vantorel web site.");
      break;
    case TUpdateVerdict::Newer_Version:
      InstFilename = answer.File_Name;
      FoundNewer();
      break;
    case TUpdateVerdict::Up_To_Date:
      if (!fRunSilent) Report_Run_Warning("You are currently using the most recent version.");
      break;
    case TUpdateVerdict::Earlier_Download_Newer:
      if (ask_yes_no(TMessageKind::Question,
                     "A previously downloaded installation exists.\r\nClose and install the new version now?"))
        Post_File_Ready(InstallationFile());
      break;
  }
}

void TUrlGrabber::FoundNewer() {
  bool AContinue = true;
  if (OnFoundNewer) {
    OnFoundNewer(this, AContinue, DownloadFolder);
  } else if (Make_Update_Form) {
    std::unique_ptr<IUpdateForm> form = Make_Update_Form();
    ShowUpdateForm(*form, AContinue, DownloadFolder);
  } else {
    AContinue = false;
  }
  if (AContinue) {
    PendingUrl = Server_Root() + "downloads/direct.php?" + WebLink;
    fState = gsGetLocation;
  } else {
    InstFilename.clear();
  }
}

void TUrlGrabber::Process_Location_Answer() {
  const std::string link = Extract_Download_Link(InstFilename, tempString, Server_Root());
  tempString.clear();
  if (!link.empty()) {
    PendingUrl = link;
    fState = gsGetInstall;
    Zardoz_Information(
        "The download of the new Installation file will be done in the background. You may continue using the "
        "current program.");
  } else {
    Report_Run_Warning("Unable to check for a more recent version of the software on the Vantorel web site.");
  }
}

void TUrlGrabber::ShowUpdateForm(IUpdateForm& Frm, bool& AContinue, const std::string& DownDir) {
  Frm.SetCurrentVersion(ExecDate);
  Frm.SetWebVersion(WebDate);
  Frm.SetDownloadFolder(DownDir);
  AContinue = Frm.ShowModal();
  DownloadFolder = Frm.DownloadFolder();
  while (DownloadFolder.size() > 1 && DownloadFolder.back() == '/') DownloadFolder.pop_back();
}

void TUrlGrabber::Post_File_Ready(const std::string& path) {
  QMetaObject::invokeMethod(
      this, [this, path] {
        if (OnFileReady) OnFileReady(path);
      },
      Qt::QueuedConnection);
}

// --- Installer record --------------------------------------------------------------------------

void TUrlGrabber::ReadInstallInfo(platform::TMemIniFile* IniFile, const std::string& MajorKey) {
  if (!IniFile) return;
  stFilename = IniFile->ReadString(MajorKey, "INSTALL_FILE", std::string());
  stFileDate = read_date(*IniFile, MajorKey, "INSTALL_FILEDATE");
  stExecDate = read_date(*IniFile, MajorKey, "INSTALL_EXECDATE");
  std::error_code error;
  const bool present = !stFilename.empty() && std::filesystem::is_regular_file(stFilename, error);
  if (present && std::floor(file_modification_time(stFilename)) == std::floor(stFileDate) &&
      std::floor(ExecDate) < std::floor(stExecDate)) {
    const std::filesystem::path file(stFilename);
    InstFilename = file.filename().string();
    DownloadFolder = file.parent_path().string();
    return;
  }
  stFilename.clear();
  stFileDate = stExecDate = 0;
  InstFilename.clear();
  SaveInstallInfo(IniFile, MajorKey);
}

void TUrlGrabber::SaveInstallInfo(platform::TMemIniFile* IniFile, const std::string& MajorKey) {
  if (!IniFile) return;
  IniFile->WriteString(MajorKey, "INSTALL_FILE", stFilename);
  IniFile->WriteString(MajorKey, "INSTALL_FILEDATE", date_text(stFileDate));
  IniFile->WriteString(MajorKey, "INSTALL_EXECDATE", date_text(stExecDate));
  IniFile->UpdateFile();
}

void TUrlGrabber::InstallNewVersion(bool ForceInstall) {
  if (InstFilename.empty()) return;
  if (!ForceInstall) {
    bool can_close = true;
    CloseQuery(can_close);
    if (!can_close) return;
  }
  Stop();
  const std::string path = InstallationFile();
  InstFilename.clear();
  // The installers on the update server are built for another system; on
  // Linux the file is kept for the system's package tools.
  Zardoz_Information("The new version was downloaded to:\r\n" + path +
                     "\r\n\r\nInstall it with your system's package tools, then restart the program.");
}

void TUrlGrabber::CloseQuery(bool& CanClose) {
  if (!IsRunning()) return;
  if (ask_yes_no(TMessageKind::Information, "Download is still running\rDo you want to stop it?")) {
    Stop();
    InstFilename.clear();
  } else {
    CanClose = false;
  }
}

// --- File downloads -----------------------------------------------------------------------------

void TUrlGrabber::DownloadFiles(const std::vector<std::string>& UrlList, const std::vector<std::string>* Destinations) {
  if (!Shell_Services().Is_Internet_Connected()) {
    Report_Run_Warning(Offline_Text);
    return;
  }
  const bool use_destinations = Destinations && Destinations->size() == UrlList.size();
  if (IsRunning()) {
    Report_Run_Warning(Busy_Text);
    return;
  }
  if (UrlList.empty()) return;
  fUrlList.clear();
  for (const std::string& url : UrlList) fUrlList << QString::fromStdString(url);
  if (use_destinations) DestList = *Destinations;
  fState = gsGetOther;
  Start_Client();
}

void TUrlGrabber::DownloadAFile(const std::string& aFileName, const std::string& aUrl, const std::string& Destination) {
  if (!Shell_Services().Is_Internet_Connected()) {
    Report_Run_Warning(Offline_Text);
    return;
  }
  if (aUrl.empty()) {
    Report_Run_Warning("No URL was specified.");
    return;
  }
  if (IsRunning()) {
    Report_Run_Warning(Busy_Text);
    return;
  }
  std::error_code error;
  if (std::filesystem::exists(std::filesystem::path(DownloadFolder) / aFileName, error) &&
      !ask_yes_no(TMessageKind::Information, "The file already exists, do you wish to overwrite it?"))
    return;
  if (!Destination.empty()) {
    std::string folder = Destination;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    DestList.push_back(aFileName + "=" + folder);
  }
  fUrlList = {QString::fromStdString(aUrl)};
  fState = gsGetOther;
  Start_Client();
}

void TUrlGrabber::ShowDownloadList(const std::string& name) {
  if (!Make_Download_List) {
    Zardoz_Error(Not_Available_Text("The download list"));
    return;
  }
  std::unique_ptr<IDownloadList> list = Make_Download_List();
  if (!list->LoadFilelist(PersonalFolder, Server_Root() + "orvane/revisions/downloadables/orvane_downloadables.xml"))
    return;
  if (!name.empty()) list->SelectBasedOnName(name);
  if (!list->ShowModal()) return;
  std::vector<std::string> urls, destinations;
  list->PrepareDownloadList(urls, destinations);
  DownloadFiles(urls, &destinations);
}

// --- The HTTP client --------------------------------------------------------------------------------

void TUrlGrabber::Apply_Proxy() {
  if (!fManager) fManager = std::make_unique<QNetworkAccessManager>();
  if (fProxyMode == 0) {
    fManager->setProxyFactory(nullptr);
    fManager->setProxy(QNetworkProxy::NoProxy);
  } else if (fProxyMode == 2) {
    const QString first = QString::fromStdString(fProxyAddresses).split(QRegularExpression("[ ,;]"), Qt::SkipEmptyParts).value(0);
    QUrl address = QUrl::fromUserInput(first);
    QNetworkProxy proxy(QNetworkProxy::HttpProxy, address.host(), static_cast<quint16>(address.port(8080)),
                        QString::fromStdString(fProxyUserName), QString::fromStdString(fProxyPassword));
    fManager->setProxyFactory(new TManualProxyFactory(
        proxy, QString::fromStdString(fProxyIgnoreList).split(QRegularExpression("[ ,;]"), Qt::SkipEmptyParts)));
  } else {
    fManager->setProxyFactory(nullptr);
    fManager->setProxy(QNetworkProxy::DefaultProxy);
    QNetworkProxyFactory::setUseSystemConfiguration(true);
  }
}

std::string TUrlGrabber::Target_Path(const std::string& url) const {
  std::string name = Url_File_Name(url);
  const std::size_t query = name.find('?');
  if (query != std::string::npos) name.erase(query);
  std::string folder = Download_Target_Folder(name, DestList, PersonalFolder, DownloadFolder);
  const std::size_t backslash = name.rfind('\\');
  if (backslash != std::string::npos) name = name.substr(backslash + 1);
  return (std::filesystem::path(folder) / name).string();
}

void TUrlGrabber::Start_Client() {
  Apply_Proxy();
  fNextUrl = 0;
  Start_Next();
}

void TUrlGrabber::Start_Next() {
  if (fNextUrl >= fUrlList.size()) {
    Connection_Closed();
    return;
  }
  const QString url = fUrlList.at(fNextUrl++);
  QNetworkRequest request{QUrl(url)};
  request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromStdString(fAgent));
  if (!fReferer.empty()) request.setRawHeader("Referer", QByteArray::fromStdString(fReferer));
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  fOutput.reset();
  fOutputPath.clear();
  if (fState == gsGetInstall || fState == gsGetOther) {
    fOutputPath = Target_Path(url.toStdString());
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(fOutputPath).parent_path(), error);
    fOutput = std::make_unique<QSaveFile>(QString::fromStdString(fOutputPath));
    if (!fOutput->open(QIODevice::WriteOnly)) {
      const std::string reason = fOutput->errorString().toStdString();
      fOutput.reset();
      Zardoz_Error("An error occured during the download:\r" + reason);
      SetState(gsError);
      Start_Next();
      return;
    }
  }
  fReply = fManager->get(request);
  connect(fReply, &QNetworkReply::downloadProgress, this, &TUrlGrabber::Transfer_Progress);
  connect(fReply, &QNetworkReply::readyRead, this, [this] {
    if (fOutput && fReply) fOutput->write(fReply->readAll());
  });
  connect(fReply, &QNetworkReply::finished, this, &TUrlGrabber::Transfer_Finished);
}

void TUrlGrabber::Transfer_Progress(qint64 received, qint64 total) {
  if (fState == gsGetDate || fState == gsGetLocation) return;
  ProgressText = "Downloading file: " + std::filesystem::path(fOutputPath).filename().string();
  ProgressPosition = total > 0 ? static_cast<int>(received * 100 / total) : 0;
  if (!dlgDownLoadProgress && Make_Progress_Dialog) dlgDownLoadProgress = Make_Progress_Dialog(this);
  if (dlgDownLoadProgress) dlgDownLoadProgress->Show_Progress(ProgressText, ProgressPosition);
}

void TUrlGrabber::Transfer_Finished() {
  QNetworkReply* reply = fReply;
  if (!reply) return;
  fReply = nullptr;
  reply->deleteLater();
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (reply->error() != QNetworkReply::NoError || status >= 400) {
    if (fOutput) fOutput->cancelWriting();
    fOutput.reset();
    const std::string reason = reply->error() != QNetworkReply::NoError ? reply->errorString().toStdString()
                                                                        : "HTTP status " + std::to_string(status);
    Zardoz_Error("An error occured during the download:\r" + reason);
    SetState(gsError);
  } else if (!fOutput) {
    const QByteArray body = reply->readAll();
    tempString = Decode_Text_Bytes(std::string_view(body.constData(), static_cast<std::size_t>(body.size())));
    SetState(gsIdle);
  } else {
    fOutput->write(reply->readAll());
    const bool saved = fOutput->commit();
    fOutput.reset();
    if (!saved) {
      Zardoz_Error("An error occured during the download:\rThe file " + fOutputPath + " could not be written.");
      SetState(gsError);
    } else if (fUrlList.size() == 1 && fState != gsError) {
      if (fState == gsGetInstall) {
        stFilename = fOutputPath;
        stFileDate = file_modification_time(fOutputPath);
        stExecDate = WebDate;
      }
      const std::string extension = std::filesystem::path(fOutputPath).extension().string();
      if (Extension_Is_Registered(extension)) {
        if (ask_yes_no(TMessageKind::Warning, "Download is complete, do you wish to open it?\r" + fOutputPath))
          Post_File_Ready(fOutputPath);
      } else {
        Zardoz_Information("Download is complete.\r" + fOutputPath);
      }
      SetState(gsIdle);
    }
  }
  Start_Next();
}

void TUrlGrabber::Connection_Closed() {
  fUrlList.clear();
  fNextUrl = 0;
  if (!PendingUrl.empty()) {
    fUrlList = {QString::fromStdString(PendingUrl)};
    PendingUrl.clear();
    Start_Client();
    return;
  }
  dlgDownLoadProgress.reset();
}
