#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;

namespace platform {
class TMemIniFile;
}

// An update-notice dialog as the grabber drives it.
class IUpdateForm {
 public:
  virtual ~IUpdateForm() = default;
  virtual std::string DownloadFolder() const = 0;
  virtual void SetDownloadFolder(const std::string& folder) = 0;
  virtual void SetCurrentVersion(double day) = 0;
  virtual void SetWebVersion(double day) = 0;
  virtual void SetVersionDateFormat(const std::string& format) = 0;
  // True when the user chose to download.
  virtual bool ShowModal() = 0;
};

// The download progress dialog: shown on the first progress of a file
// download, refreshed with the text and percentage, its Cancel stopping the
// transfer.
class IDownloadProgress {
 public:
  virtual ~IDownloadProgress() = default;
  virtual void Show_Progress(const std::string& text, int percent) = 0;
};

// The download-list dialog: loads the list, preselects by name, and after
// OK gives the URLs and "file=folder" destinations of the selection.
class IDownloadList {
 public:
  virtual ~IDownloadList() = default;
  virtual bool LoadFilelist(const std::string& base_folder, const std::string& list_url) = 0;
  virtual void SelectBasedOnName(const std::string& name) = 0;
  virtual bool ShowModal() = 0;
  virtual void PrepareDownloadList(std::vector<std::string>& urls, std::vector<std::string>& destinations) = 0;
};

// What a transfer in progress is for.
enum TUrlGrabberState { gsIdle, gsDisconnected, gsError, gsGetDate, gsGetLocation, gsGetInstall, gsGetOther };

// The update and download component of the main window: compares the
// program with the newest installer on the update server, offers it for
// download and downloads it in the background; downloads other files (sample
// projects, tutorials, the land-grid dataset) with a progress dialog. One
// transfer at a time; a second request waits in PendingUrl until the first
// connection has closed. Everything runs on the user-interface thread.
//
// The update server is the SYS setting UPDATE_SERVER (ending in "/"). A
// downloaded installer is never started on Linux: the program says where it
// is and the user installs it with the system's package tools.
class TUrlGrabber : public QObject {
  Q_OBJECT

 public:
  using TFoundNewerEvent = std::function<void(TUrlGrabber* Sender, bool& AContinue, const std::string& DownDir)>;

  explicit TUrlGrabber(QObject* owner = nullptr);
  ~TUrlGrabber() override;

  // The update server's root address, always ending in "/".
  static std::string Server_Root();

  // 0 no proxy, 1 the system's settings, 2 manual (addresses "host:port").
  void SetProxy(int Mode, const std::string& Addresses, const std::string& IgnoreList, const std::string& UserName,
                const std::string& Password);
  void CheckforUpdate(bool aRunSilent, const std::string& aWebLink, const std::string& DownDir);
  void ReadInstallInfo(platform::TMemIniFile* IniFile, const std::string& MajorKey);
  void SaveInstallInfo(platform::TMemIniFile* IniFile, const std::string& MajorKey);
  // Hands a downloaded installer over (see the class comment).
  void InstallNewVersion(bool ForceInstall);
  void CloseQuery(bool& CanClose);
  bool IsRunning() const;
  void DownloadFiles(const std::vector<std::string>& UrlList, const std::vector<std::string>* Destinations);
  void DownloadAFile(const std::string& aFileName, const std::string& aUrl, const std::string& Destination);
  void ShowDownloadList(const std::string& name);
  void ShowUpdateForm(IUpdateForm& Frm, bool& AContinue, const std::string& DownDir);
  // Stops the transfer and empties the URL list.
  void Stop();

  std::string InstallationFile() const;
  TUrlGrabberState State() const { return fState; }

  TFoundNewerEvent OnFoundNewer;
  // The request to open or install a downloaded file, delivered to the main
  // window after the current event (in place of a posted window message).
  std::function<void(const std::string& path)> OnFileReady;

  // The dialogs, made by the window side.
  static std::function<std::unique_ptr<IUpdateForm>()> Make_Update_Form;
  static std::function<std::unique_ptr<IDownloadProgress>(TUrlGrabber* grabber)> Make_Progress_Dialog;
  static std::function<std::unique_ptr<IDownloadList>()> Make_Download_List;

  // Fields of the component (read by the main window and tests).
  std::string fAgent;
  std::string fReferer;
  double ExecDate = 0;
  double WebDate = 0;
  std::string ExecName;
  bool fRunSilent = false;
  std::string stFilename;
  double stFileDate = 0;
  double stExecDate = 0;
  std::string WebLink;
  std::string PersonalFolder;
  std::string DownloadFolder;
  std::string InstFilename;
  std::int64_t InstFileSize = 0;
  std::vector<std::string> DestList;
  std::string PendingUrl;
  std::string tempString;
  int ProgressPosition = 0;
  std::string ProgressText;

 protected:
  virtual void FoundNewer();

 private:
  void SetState(TUrlGrabberState state);
  void Check_Update_Answer();
  void Process_Location_Answer();
  void Post_File_Ready(const std::string& path);
  void Start_Client();
  void Start_Next();
  void Transfer_Progress(qint64 received, qint64 total);
  void Transfer_Finished();
  void Connection_Closed();
  void Apply_Proxy();
  std::string Target_Path(const std::string& url) const;

  TUrlGrabberState fState = gsIdle;
  int fProxyMode = 1;
  std::string fProxyAddresses, fProxyIgnoreList, fProxyUserName, fProxyPassword;

  std::unique_ptr<QNetworkAccessManager> fManager;
  QStringList fUrlList;
  int fNextUrl = 0;
  QPointer<QNetworkReply> fReply;
  std::unique_ptr<QSaveFile> fOutput;
  std::string fOutputPath;
  std::unique_ptr<IDownloadProgress> dlgDownLoadProgress;
};
