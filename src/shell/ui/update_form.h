#pragma once

#include <QDialog>
#include <string>

#include "shell/url_grabber.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressDialog;
class QTextBrowser;

// The update notice: the dates of the installed and the newest version, the
// folder for the installation file, and Download or Skip.
class TUpdateForm : public QDialog, public IUpdateForm {
  Q_OBJECT

 public:
  explicit TUpdateForm(QWidget* owner = nullptr, bool with_information = false);

  std::string DownloadFolder() const override;
  void SetDownloadFolder(const std::string& folder) override;
  void SetCurrentVersion(double day) override;
  void SetWebVersion(double day) override;
  void SetVersionDateFormat(const std::string& format) override;
  bool ShowModal() override;

  QLabel* Headline = nullptr;
  QLabel* Current_Label = nullptr;
  QLabel* Web_Label = nullptr;
  QLineEdit* Folder_Edit = nullptr;

 protected:
  void Refresh_Texts();

  double m_current = 0;
  double m_web = 0;
  std::string m_format = "yyyy.m.d";
};

// The main window's notice: resizable, with the revisions page and the box
// that switches the check at start-up off.
class TUpdateFormOV : public TUpdateForm {
  Q_OBJECT

 public:
  explicit TUpdateFormOV(QWidget* owner = nullptr);
  // Shows a page of the update server in the information pane.
  void Show_Page(const std::string& address);

  QCheckBox* Disable_Check = nullptr;
  QTextBrowser* Browser = nullptr;
};

// A day as the version date format shows it ("yyyy.m.d": 2014.12.31).
std::string Version_Date_Text(double day, const std::string& format);

// The window side of the download component: the update notice, the
// progress dialog and the download list.
void Install_Download_Windows();
