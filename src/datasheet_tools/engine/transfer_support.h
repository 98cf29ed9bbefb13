#pragma once

#include <string>

#include "coords/units.h"
#include "platform/errors/ov_error.h"

class TDbConnection;
class Tdm;

// What the two transfers of datasheet rows into the borehole database share.

// The project database module; EOvError while there is none.
Tdm& Transfer_Database();

// The backup question of the current project: 6 backed up, 7 declined, 2 cancelled.
int Ask_Transfer_Backup();

// An error box with OK and Abort (the box's Cancel button plays Abort); true
// for Abort. The window asks it through the project question hook; a script
// answers OK, so its transfer goes on past the row.
bool Abort_Chosen(const std::string& text);

// Reads a coordinate or value with a compass suffix allowed ("45.5S" is
// -45.5); false when the text is no number.
bool Read_Compass_Value(const std::string& text, double& value);

// One transaction on a connection: rolled back unless committed.
class TTransferTransaction {
 public:
  explicit TTransferTransaction(TDbConnection& connection);
  ~TTransferTransaction();
  TTransferTransaction(const TTransferTransaction&) = delete;
  TTransferTransaction& operator=(const TTransferTransaction&) = delete;
  void Commit();
  void Rollback();

 private:
  TDbConnection& m_connection;
  bool m_open = true;
};

// The BhId of the borehole of that name: the one spelt exactly so, else one
// whose name differs only in case; -1 when there is none.
int Find_Borehole(Tdm& database, const std::string& name);
