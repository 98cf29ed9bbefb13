#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/misc_table.h"

class TDbConnection;

// Makes a new, unloaded table object of a kind; none for mttUnknown.
using TMiscTableClass = std::unique_ptr<TCustomMiscTable> (*)();

// A name of the register with its kind (GetTableList of all tables), or a
// caption with its kind (GetStoredTableTypeList).
struct TMTableListItem {
  std::string Name;
  TMTableType TableType = mttUnknown;
  bool operator==(const TMTableListItem&) const = default;
};

// The register of a project's lookup tables (ProjectTables) on one
// connection: lists, deletes and renames tables, and makes table objects of
// a kind. Names are compared without regard to case, as the database does.
class TMTableMaker {
 public:
  explicit TMTableMaker(TDbConnection& AConnection) : Connection(AConnection) {}

  // Any kind 1 to 24; other values raise EOvError "Table request is for
  // unknown type. ".
  static std::unique_ptr<TCustomMiscTable> CreateTable(TMTableType TableType);
  // The same for callers that expect a kind of the catalogue: kind 0 or a
  // value beyond it raises EOvError "Table requested is not in the Project
  // Db [mttUnknown]. " (the kind's enumeration name).
  static std::unique_ptr<TCustomMiscTable> CreateMiscTable(TMTableType TableType);
  static TMiscTableClass GetTableClass(TMTableType TableType);

  // aType is the table-type name. Deleting removes the table's data rows and
  // its register row; a name that is not registered changes nothing. The
  // rename does not check that toName is free: the dialogs do.
  void DeleteTable(const std::string& aType, const std::string& aName);
  void RenameTable(const std::string& aType, const std::string& fromName, const std::string& toName);

  // The names of the tables of a kind, in the order the database gives
  // them; without a register table the user is told to run the integrity
  // check and the list stays empty.
  void GetTableList(TMTableType TableType, std::vector<std::string>& list);
  // The kind named by its caption (ignoring case); a caption of no kind
  // leaves the list as it was.
  void GetTableList(const std::string& TableTypeCaption, std::vector<std::string>& list);
  // Every table by type and name; a type name of no kind keeps the kind of
  // the row before it.
  void GetTableList(std::vector<TMTableListItem>& list);
  // The captions of the project kinds 1 to 19, in order.
  static void GetStoredTableTypeList(std::vector<TMTableListItem>& list);

  TDbConnection& Connection;

 private:
  // The register id of a table, or 0 when it is not registered.
  std::int64_t Register_Id(const std::string& aType, const std::string& aName);
};

// Watches the register of one connection: told of every table created
// (registered by binding a new name), deleted or renamed there. The
// project-manager tree makes the one instance, points MiscTableMon at it and
// refreshes itself from the events.
using TMTableChangedEvent = std::function<void(const std::string& TableName, TMTableType TableType)>;
using TMTableRenamedEvent =
    std::function<void(const std::string& fromTableName, const std::string& toTableName, TMTableType TableType)>;

class TMiscTableMon {
 public:
  TMiscTableMon() = default;
  // Clears MiscTableMon when it points here.
  ~TMiscTableMon();
  TMiscTableMon(const TMiscTableMon&) = delete;
  TMiscTableMon& operator=(const TMiscTableMon&) = delete;

  // Each calls its event when the event is set and Conn is the watched
  // connection; otherwise nothing happens.
  void TableCreated(TDbConnection* Conn, const std::string& TableName, TMTableType TableType);
  void TableDeleted(TDbConnection* Conn, const std::string& TableName, TMTableType TableType);
  void TableRenamed(TDbConnection* Conn, const std::string& fromTableName, const std::string& toTableName,
                    TMTableType TableType);

  TDbConnection* Connection = nullptr;
  TMTableChangedEvent OnCreated;
  TMTableChangedEvent OnDeleted;
  TMTableRenamedEvent OnRenamed;
};

// The program's one monitor, or none.
extern TMiscTableMon* MiscTableMon;
