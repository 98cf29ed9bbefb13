#pragma once

#include <QDialog>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The data link of a connection: the database engine and where the
// database is, put together as a connection string.
class TdlgDataLink : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgDataLink(const std::string& initial, QWidget* parent = nullptr);
  // The string of the fields; never with a password.
  std::string ConnectionString() const;

  QComboBox* cmbProvider = nullptr;  // "SQLite", "PostgreSQL"
  QLineEdit* edtFile = nullptr;
  QLineEdit* edtServer = nullptr;
  QLineEdit* edtPort = nullptr;
  QLineEdit* edtDatabase = nullptr;
  QLineEdit* edtUser = nullptr;

 private:
  void ProviderChanged();
};

// "ADO Connection": chooses a connection string through the data link, or
// loads it from a data-link (.udl) file, and saves it as one.
class TdlgADOConn : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgADOConn(QWidget* parent = nullptr);

  std::string ConnectionString() const { return m_connection_string; }
  void SetConnectionString(const std::string& value);
  bool Execute();
  bool Execute(const std::string& aConnectionString);

  // Empty after a file that cannot be read (its error is shown).
  void Load(const std::string& file_name);
  void Save(const std::string& file_name) const;

  QLabel* lblProvider = nullptr;
  QPushButton *btnChoose = nullptr, *btnLoad = nullptr, *btnSave = nullptr;

 private:
  std::string m_connection_string;
};

// A data-link file: UTF-16LE with a byte-order mark, "[oledb]", a comment
// line and the string (without any password).
void Write_UDL_File(const std::string& file_name, const std::string& connection_string);

// Installs the dialog as the program's connection dialog.
void Install_Connection_Dialog();
