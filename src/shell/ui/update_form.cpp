#include "shell/ui/update_form.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProgressDialog>
#include <QPushButton>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/date_time.h"
#include "core/ui/form_style.h"
#include "core/ui/interface_conveniences.h"
#include "shell/ui/download_list.h"

std::string Version_Date_Text(double day, const std::string& format) {
  if (day == 0) return {};
  const TDateTimeParts parts = Decode_Date_Time(day);
  std::string text;
  for (std::size_t k = 0; k < format.size();) {
    auto run = [&](char c) {
      std::size_t n = 0;
      while (k + n < format.size() && format[k + n] == c) ++n;
      return n;
    };
    const char c = format[k];
    std::size_t n = 1;
    if (c == 'y') {
      n = run('y');
      text += n <= 2 ? std::to_string(parts.Year % 100) : std::to_string(parts.Year);
    } else if (c == 'm') {
      n = run('m');
      text += (n >= 2 && parts.Month < 10 ? "0" : "") + std::to_string(parts.Month);
    } else if (c == 'd') {
      n = run('d');
      text += (n >= 2 && parts.Day < 10 ? "0" : "") + std::to_string(parts.Day);
    } else {
      text += c;
    }
    k += n;
  }
  return text;
}

TUpdateForm::TUpdateForm(QWidget* owner, bool with_information) : QDialog(owner) {
  setWindowTitle(QStringLiteral("Update Notice"));
  auto* layout = new QVBoxLayout(this);
  Headline = new QLabel(this);
  QFont bold = Headline->font();
  bold.setBold(true);
  if (!with_information) bold.setPointSizeF(bold.pointSizeF() + 3);
  Headline->setFont(bold);
  layout->addWidget(Headline);
  auto* dates = new QGridLayout;
  dates->addWidget(new QLabel(QStringLiteral("Currently installed version:"), this), 0, 0);
  dates->addWidget(new QLabel(QStringLiteral("Latest version on Vantorel web site:"), this), 1, 0);
  Current_Label = new QLabel(this);
  Web_Label = new QLabel(this);
  QFont date_font = Current_Label->font();
  date_font.setBold(true);
  Current_Label->setFont(date_font);
  Web_Label->setFont(date_font);
  dates->addWidget(Current_Label, 0, 1);
  dates->addWidget(Web_Label, 1, 1);
  layout->addLayout(dates);
  layout->addWidget(new QLabel(QStringLiteral("Directory For Installation File ..."), this));
  auto* folder_row = new QHBoxLayout;
  Folder_Edit = new QLineEdit(this);
  auto* browse = new QToolButton(this);
  browse->setText(QStringLiteral("..."));
  connect(browse, &QToolButton::clicked, this, [this] {
    const QString chosen = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Select where to save the installation file ..."), Folder_Edit->text());
    if (!chosen.isEmpty()) Folder_Edit->setText(chosen);
  });
  folder_row->addWidget(Folder_Edit, 1);
  folder_row->addWidget(browse);
  layout->addLayout(folder_row);
  if (with_information) layout->addStretch();
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* download = buttons->addButton(QStringLiteral("&Download Free Update"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("&Skip Update"), QDialogButtonBox::RejectRole);
  download->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  if (!with_information) layout->setSizeConstraint(QLayout::SetFixedSize);
  Refresh_Texts();
}

std::string TUpdateForm::DownloadFolder() const { return Folder_Edit->text().toStdString(); }
void TUpdateForm::SetDownloadFolder(const std::string& folder) { Folder_Edit->setText(QString::fromStdString(folder)); }

void TUpdateForm::SetCurrentVersion(double day) {
  m_current = day;
  Refresh_Texts();
}

void TUpdateForm::SetWebVersion(double day) {
  m_web = day;
  Refresh_Texts();
}

void TUpdateForm::SetVersionDateFormat(const std::string& format) {
  m_format = format;
  Refresh_Texts();
}

bool TUpdateForm::ShowModal() {
  Apply_Form_Style(this);
  return exec() == QDialog::Accepted;
}

void TUpdateForm::Refresh_Texts() {
  QString headline = QStringLiteral("A more recent version of this program is currently available");
  if (m_format == "yyyy.m.d" && m_web != 0)
    headline += QStringLiteral(" (%1)").arg(QString::fromStdString(Version_Date_Text(m_web, m_format)));
  Headline->setText(headline + QStringLiteral("."));
  Current_Label->setText(QString::fromStdString(Version_Date_Text(m_current, m_format)));
  Web_Label->setText(QString::fromStdString(Version_Date_Text(m_web, m_format)));
}

TUpdateFormOV::TUpdateFormOV(QWidget* owner) : TUpdateForm(owner, true) {
  auto* box = new QGroupBox(QStringLiteral("Additional Information"), this);
  auto* box_layout = new QVBoxLayout(box);
  Browser = new QTextBrowser(box);
  Browser->setOpenExternalLinks(true);
  box_layout->addWidget(Browser);
  Disable_Check = new QCheckBox(
      QStringLiteral("Disable automatic update checking in the future. (Turn this back on in Tools|General Preferences)"),
      box);
  box_layout->addWidget(Disable_Check);
  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  layout->insertWidget(layout->count() - 1, box, 1);
  resize(640, 520);
}

void TUpdateFormOV::Show_Page(const std::string& address) {
  const QString url = QString::fromStdString(address);
  Browser->setHtml(QStringLiteral("<p><a href=\"%1\">%1</a></p>").arg(url.toHtmlEscaped()));
  // The page comes over the network while the notice is up.
  auto* manager = new QNetworkAccessManager(this);
  QNetworkReply* reply = manager->get(QNetworkRequest(QUrl(url)));
  connect(reply, &QNetworkReply::finished, this, [this, reply] {
    reply->deleteLater();
    if (reply->error() == QNetworkReply::NoError) Browser->setHtml(QString::fromUtf8(reply->readAll()));
  });
}

namespace {

class TDownloadProgress : public IDownloadProgress {
 public:
  explicit TDownloadProgress(TUrlGrabber* grabber) {
    m_dialog = new QProgressDialog(Main_Window());
    m_dialog->setWindowTitle(QStringLiteral("Download Progress"));
    m_dialog->setRange(0, 100);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setMinimumDuration(0);
    QPointer<TUrlGrabber> owner(grabber);
    QObject::connect(m_dialog, &QProgressDialog::canceled, m_dialog, [owner] {
      if (owner) owner->Stop();
    });
  }
  ~TDownloadProgress() override {
    if (m_dialog) m_dialog->deleteLater();
  }
  void Show_Progress(const std::string& text, int percent) override {
    if (!m_dialog) return;
    m_dialog->setLabelText(QString::fromStdString(text));
    m_dialog->setValue(percent);
    m_dialog->show();
  }

 private:
  QPointer<QProgressDialog> m_dialog;
};

}  // namespace

void Install_Download_Windows() {
  TUrlGrabber::Make_Update_Form = [] { return std::make_unique<TUpdateForm>(Main_Window()); };
  TUrlGrabber::Make_Progress_Dialog = [](TUrlGrabber* grabber) { return std::make_unique<TDownloadProgress>(grabber); };
  TUrlGrabber::Make_Download_List = [] { return std::make_unique<TfrmDownloadSamples>(Main_Window()); };
}
