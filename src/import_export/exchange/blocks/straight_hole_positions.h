#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/db/db_connection.h"

// The positions of samples in straight holes, written by the import as the
// rows go in: such a sample lies right below the collar, X and Y 0 and Z
// minus its depth, as the recomputation after the import puts it, which
// then finds nothing to write. Boreholes with survey stations, and tables
// the project measures from the collar (whose positions take the collar's
// stickup), are left to the recomputation.
class TStraightHolePositions {
 public:
  explicit TStraightHolePositions(TDbConnection& connection) : m_connection(connection) {}

  // Whether a row of `table` for the borehole gets its position at insert.
  // Read inside the file's transaction: stations a block before this one
  // wrote count. Stations of a later block make the command recompute every
  // position after the import.
  bool Positioned(const std::string& table, std::int32_t bh_id);

  // What the recomputation leaves on a straight hole: no path cache, its
  // orientation code and the stale flag cleared. For boreholes every sample
  // of which got its position as it was written.
  static void Mark_Positioned(TDbConnection& connection, const std::set<std::int32_t>& ids);

 private:
  TDbConnection& m_connection;
  std::map<std::string, bool> m_from_collar;  // by table
  bool m_stations_read = false;
  std::vector<std::int32_t> m_surveyed;  // sorted
};
