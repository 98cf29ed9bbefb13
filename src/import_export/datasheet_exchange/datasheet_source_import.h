#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TOdbcConnection;
class TSuperGrid;

// One table of an outside database (any source an ODBC driver reaches, or
// the program's own SQLite form) copied into the datasheet as text.

// A field of the chosen table with the type name the list shows.
struct TSourceField {
  std::string Name;
  std::string Type_Name;
  int Size = 0;
  bool Checked = false;
};

// The table name as it goes into the statement. With delimiters (neither is
// a single blank, and not both empty) the name is enclosed in them, a
// closing delimiter inside it doubled; without, a plain identifier is used
// as it is and any other name is enclosed in the source's own quotes, so
// that a name never becomes part of the statement's text.
std::string Delimited_Table_Name(const std::string& name, const std::string& left, const std::string& right,
                                 bool source_uses_brackets);

class TSourceImport {
 public:
  TSourceImport();
  ~TSourceImport();

  // Connects (closing an earlier connection); raises EDbError with the
  // driver's message when the source cannot be opened.
  void Connect(const std::string& connection_string);
  bool Connected() const;
  // "Connected using: " + the source's product name.
  std::string Source_Text() const;
  // The delimiters the source takes: brackets or double quotes.
  bool Uses_Brackets() const;
  std::vector<std::string> Tables();

  // Opens the table by its listed name; its fields, the texts, numbers and
  // whole numbers checked. Raises EDbError with the statement in the message
  // when the source refuses it.
  std::vector<TSourceField> Open_Table(const std::string& table, const std::string& left, const std::string& right);
  std::int64_t Record_Count() const { return m_records; }
  // The statement Open_Table ran.
  const std::string& Statement() const { return m_statement; }

  // Replaces the sheet's rows by the checked fields of every record, as
  // text; stops at the cancel flag keeping what was copied. Nothing happens
  // (false) when no field is checked.
  bool Import(TSuperGrid& sheet, const std::string& table, const std::vector<TSourceField>& fields);

 private:
  std::unique_ptr<TOdbcConnection> cnImport;
  std::string m_statement;
  std::int64_t m_records = 0;
};
