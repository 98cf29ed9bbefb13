/*
 * Lets the user build, load and save a database connection string, and registers that dialog as
 * the one the rest of the program calls. The outer dialog holds the current string; choosing opens
 * an inner form that is seeded from it and, on OK, hands back a newly assembled string. Choosing,
 * loading and seeding all pass through one setter, which keeps the label and the Save button in
 * step with the string. The registered callback passes the result on only after OK.
 */
#include "database_tools/ui/ado_connection_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/file_utilities.h"
#include "core/safe_save.h"
#include "database/new_project_wizard.h"
#include "core/db/connection_string.h"

namespace {

std::string Without_Password_ado_connection_dialog(const std::string& text) {
  try {
    return Db_Connection_String_Without_Password(text);
  } catch (const std::exception&) {
    return text;
  }
}

}  // namespace

TdlgDataLink::TdlgDataLink(const std::string& initial, QWidget* parent) : QDialog(parent) {
  setWindowTitle("Data Link Properties");
  auto* layout = new QFormLayout(this);
  cmbProvider = new QComboBox(this);
  cmbProvider->addItems({"SQLite", "PostgreSQL"});
  edtFile = new QLineEdit(this);
  edtServer = new QLineEdit(this);
  edtPort = new QLineEdit(this);
  edtDatabase = new QLineEdit(this);
  edtUser = new QLineEdit(this);
  layout->addRow("Database engine", cmbProvider);
  layout->addRow("Database file", edtFile);
  layout->addRow("Server", edtServer);
  layout->addRow("Port", edtPort);
  layout->addRow("Database", edtDatabase);
  layout->addRow("User", edtUser);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addRow(buttons);
  try {
    if (!initial.empty()) {
      const TDbConnectionSettings settings = Parse_Db_Connection_String(initial);
      // Index 1 is PostgreSQL in the order of addItems above; ProviderChanged and ConnectionString
      // test the same indexes, so a reordered list must change all of them. Parsing comes before
      // the first setter, so a string that fails to parse leaves SQLite selected and no field half
      // filled.
      cmbProvider->setCurrentIndex(settings.Provider == TDbProvider::PostgreSQL ? 1 : 0);
      edtFile->setText(QString::fromStdString(settings.File));
      edtServer->setText(QString::fromStdString(settings.Host));
      edtPort->setText(QString::fromStdString(settings.Port));
      edtDatabase->setText(QString::fromStdString(settings.Database));
      edtUser->setText(QString::fromStdString(settings.User));
    }
  } catch (const std::exception&) {
    // A string of another engine starts from empty fields.
  }
  // Connected after the prefill, then called once by hand: an index that stays at 0 emits no
  // signal, and the server fields would otherwise start enabled for SQLite.
  connect(cmbProvider, &QComboBox::currentIndexChanged, this, [this] { ProviderChanged(); });
  ProviderChanged();
}

// Fields of the other engine are disabled but not cleared, so switching back brings their text
// back.
void TdlgDataLink::ProviderChanged() {
  const bool server = cmbProvider->currentIndex() == 1;
  edtFile->setEnabled(!server);
  for (QLineEdit* edit : {edtServer, edtPort, edtDatabase, edtUser}) edit->setEnabled(server);
}

// Reads just the fields of the selected engine, trimmed. Port and user are left out when blank,
// while server and database are written even if empty. Server "db1", no port, database "wells" and
// user "geo" give "Provider=PostgreSQL;Server=db1;Database=wells;User ID=geo;Integrated
// Security=SSPI".
std::string TdlgDataLink::ConnectionString() const {
  auto text = [](const QLineEdit* edit) { return edit->text().trimmed().toStdString(); };
  if (cmbProvider->currentIndex() == 0) return "Provider=SQLite;Data Source=" + text(edtFile);
  std::string result = "Provider=PostgreSQL;Server=" + text(edtServer);
  if (!text(edtPort).empty()) result += ";Port=" + text(edtPort);
  result += ";Database=" + text(edtDatabase);
  if (!text(edtUser).empty()) result += ";User ID=" + text(edtUser);
  // The password comes from the login prompt, peer authentication or the
  // user's password file; it is never part of a stored string.
  return result + ";Integrated Security=SSPI";
}

TdlgADOConn::TdlgADOConn(QWidget* parent) : QDialog(parent) {
  setWindowTitle("ADO Connection");
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(" Choose the database ", this);
  auto* group_layout = new QVBoxLayout(group);
  lblProvider = new QLabel(group);
  lblProvider->setWordWrap(true);
  group_layout->addWidget(lblProvider);
  layout->addWidget(group);
  auto* row = new QHBoxLayout;
  btnChoose = new QPushButton("Choose...", this);
  btnLoad = new QPushButton("Load...", this);
  btnSave = new QPushButton("Save...", this);
  row->addWidget(btnChoose);
  row->addWidget(btnLoad);
  row->addWidget(btnSave);
  layout->addLayout(row);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  connect(btnChoose, &QPushButton::clicked, this, [this] {
    TdlgDataLink link(m_connection_string, this);
    if (link.exec() == QDialog::Accepted) SetConnectionString(link.ConnectionString());
  });
  connect(btnLoad, &QPushButton::clicked, this, [this] {
    const QString file =
        QFileDialog::getOpenFileName(this, "Select a Universal Data Link file", QString(), "Data link (*.udl)");
    if (!file.isEmpty()) Load(file.toStdString());
  });
  connect(btnSave, &QPushButton::clicked, this, [this] {
    const QString file = QFileDialog::getSaveFileName(this, "Save provider description where?", "my.udl",
                                                      "Data link (*.udl)");
    if (!file.isEmpty()) Save(file.toStdString());
  });
}

// The member keeps the value as given; the password filter applies to the label's text, so
// ConnectionString() can return more than the user sees.
void TdlgADOConn::SetConnectionString(const std::string& value) {
  m_connection_string = value;
  lblProvider->setText(QString::fromStdString(Without_Password_ado_connection_dialog(value)));
  btnSave->setEnabled(!value.empty());
}

// Browsing in a file dialog can change the process's working directory on some platforms, so it is
// put back before returning. The Save button is set here too, because this overload can run before
// any string was set.
bool TdlgADOConn::Execute() {
  const QString folder = QDir::currentPath();
  btnSave->setEnabled(!m_connection_string.empty());
  const bool ok = exec() == QDialog::Accepted;
  QDir::setCurrent(folder);
  return ok;
}

// Cancel does not roll back: the member keeps whatever was seeded, chosen or loaded, so callers
// must check the result before using the string.
bool TdlgADOConn::Execute(const std::string& aConnectionString) {
  SetConnectionString(aConnectionString);
  return Execute();
}

// A failed read replaces the current string with an empty one, which also disables Save.
void TdlgADOConn::Load(const std::string& file_name) {
  std::string text;
  SetConnectionString(Read_UDL_Connection_String(file_name, text) ? text : std::string());
}

void TdlgADOConn::Save(const std::string& file_name) const { Write_UDL_File(file_name, m_connection_string); }

void Write_UDL_File(const std::string& file_name, const std::string& connection_string) {
  const QString text = QString::fromStdString("[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n" +
                                              Without_Password_ado_connection_dialog(connection_string) + "\r\n");
  // The file is UTF-16 little-endian, opened by its byte order mark FF FE. Each unit goes out low
  // byte first: "[" (U+005B) becomes 5B 00.
  std::string bytes = "\xFF\xFE";
  for (const char16_t unit : text.toStdU16String()) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  Save_File_Safely(file_name, bytes);
}

// Each call builds a fresh dialog, so nothing carries over between calls except through the
// initial string. On Cancel the chosen argument stays untouched.
void Install_Connection_Dialog() {
  Set_Connection_Dialog([](const std::string& initial, std::string& chosen) {
    TdlgADOConn dialog;
    if (!dialog.Execute(initial)) return false;
    chosen = dialog.ConnectionString();
    return true;
  });
}
