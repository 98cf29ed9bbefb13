#pragma once

#include <string>

#include "core/db/db_connection.h"

namespace ov_test {

// Builds every table of a project database from the master dictionary
// shipped with the program (OV_TABLES/Dictionary) in the database that db is
// open on: the embedded file named by connection_string is replaced by a
// freshly built one (db is re-opened on it), a server database gets the
// tables of the dictionary's server script. The dictionary is read once per
// test program; every later call copies what was built then.
void Create_Master_Project_Tables(TDbConnection& db, const std::string& connection_string);

// What Build_Sample_Project stored, by id.
struct TSampleProject {
  // B-1: vertical, collar (100, 200), ground 50, collar 51, total depth 30, enabled.
  // vertical, collar (300, 100), ground 40, total depth 20, disabled.
  // C-3: inclined (one station at the collar: azimuth 90, inclination -30),
  //      collar (0, 0), ground 10, total depth 10, enabled.
  int B1 = 0, A2 = 0, C3 = 0;
  int Gold = 0, Copper = 0;  // interval types (Gold in ppm)
  int Level = 0;             // time-interval type
  int Temperature = 0;       // point type
  int Note = 0;              // interval-text type
  int Tag = 0;               // point-text type
};

// A small project in a database made by Create_Master_Project_Tables:
// units (local metres, Z in metres), the three boreholes above with their
// coordinates up to date (no borehole needs a computation; the numeric
// samples carry their offsets from the ground point), one type of each
// track kind (two interval types) and these values:
//   Gold:        B-1 0-5 1.5, 5-10 2.5; A-2 0-10 4; C-3 2-4 0.6
//   Copper:      B-1 0-5 0.25
//   Level:       B-1 0-1 on 2020-01-01 3, on 2020-02-01 5
//   Temperature: B-1 at 1: 10, at 2: 12; A-2 at 3: -1
//   Note:        B-1 0-5 "sand"
//   Tag:         B-1 at 4 "top"
TSampleProject Build_Sample_Project(TDbConnection& db);

}  // namespace ov_test
