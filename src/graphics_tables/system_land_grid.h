#pragma once

#include <cstdint>
#include <vector>

#include "coords/land_grid_table.h"

class TDbConnection;

// The LandGrid table of the system database as the land-grid imports and
// the land-grid file writer use it. Rows keep the order Read_All gave them
// for Post_Grid_Codes, which writes each row's codes back by its Id.
class TSystemLandGridTable final : public ILandGridTable {
 public:
  // The connection is asked for at every operation: the system database
  // opens it on first use.
  using TConnectionSource = TDbConnection& (*)();
  explicit TSystemLandGridTable(TConnectionSource connection) : m_connection(connection) {}

  void Delete_All() override;
  void Insert(const TLandGridRow& row) override;
  std::vector<TLandGridRow> Read_All() override;
  void Post_Grid_Codes(const std::vector<TLandGridRow>& rows) override;

 private:
  TConnectionSource m_connection;
  std::vector<std::int64_t> m_read_ids;
};
