#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/drawing_attributes.h"

class TDbConnection;
class TDbQuery;

// The system database, the same for every project: named colours grouped
// into colour systems (ColorNames), the line types of USGS Digital Line
// Graph attribute codes (DlgAttributes), the symbols of well-status terms
// (WellStatus), the land-grid sections that land-grid imports fill
// (LandGrid) and rock types with their densities (RockDensity). It is an SQLite file, "ov_system.sqlite" in the
// system-database folder, built on first start from the text tables shipped
// in the tables folder (system_tables.h).
//
// TdmSys is the program's one gateway to that file. Its connection opens on
// the first use of one of its datasets; other parts of the program run their
// own statements on ADOConnection1 (the land-grid import among them).
// Errors of the database itself (a missing or locked file) surface as
// EDbError at the first dataset that opens.
class TdmSys {
 public:
  TdmSys();
  ~TdmSys();
  TdmSys(const TdmSys&) = delete;
  TdmSys& operator=(const TdmSys&) = delete;

  // "Provider=SQLite;Data Source=<file>"; closes the connection when open.
  void Set_Connection_String(const std::string& connection_string);
  const std::string& Connection_String() const { return m_connection_string; }

  // The shared connection, opened when it is not yet.
  TDbConnection& ADOConnection1();

  // "SELECT ColorSystem, Count(*) as Cnt From ColorNames GROUP BY ColorSystem"
  // (not opened here).
  TDbQuery& qColorSystems();
  // The land grid in listing order: meridian, township, range, section.
  TDbQuery& qLandGrid();
  // Well-status terms by term; callers that passed AutoClose false close it.
  TDbQuery& qWellStatus();

  // Reads a colour text: the caller's default first; the text without the
  // user's thousands separators and blanks; a whole number is the colour;
  // otherwise the first row of ColorNames (any colour system) whose caption
  // equals the text, ignoring case. False, with the default, when the text
  // is empty or no such name exists.
  bool String2Color(const std::string& st, TColor& color, TColor default_color);
  // The same with default white; on success the low, second and third bytes
  // of the colour; on failure the bytes are left as they were.
  bool String2Color(const std::string& st, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue);

  // The caption of the first row of the colour system (in table order) with
  // exactly this colour. Without one: the packed colour in decimal, or with
  // find_closest the caption of the first row at the least squared RGB
  // distance (empty when the system has no rows).
  std::string Color2String(std::uint8_t red, std::uint8_t green, std::uint8_t blue, int color_system,
                           bool find_closest);
  std::string Color2String(TColor color, int color_system, bool find_closest);

  // The line type of a pair of DLG attribute codes: every row whose major
  // code equals Major and whose minor range holds Minor sets the line, so of
  // overlapping ranges the later row in table order decides. No match leaves
  // the line as it was and returns false.
  bool FindDlgAttribute(double Major, double Minor, LType& Line);

  // The symbol and colour of a well-status term (cut to 60 characters,
  // compared ignoring case), with its comments as the status. An unknown
  // term gives symbol 14 in black and an empty status.
  symbol_rec WellStatusToSymbol(const std::string& aTerm, std::string& status, bool AutoClose);

  // The colour of the first row of ColorNames whose caption equals the name
  // (ignoring case); false when there is none.
  bool Find_Color_Name(const std::string& name, TColor& color);

 private:
  struct TData;
  std::unique_ptr<TData> m_data;
  std::string m_connection_string;
};

// The one system data module, created by the start-up checks (not in the
// report-only start or while registering) and freed at exit.
extern std::unique_ptr<TdmSys> dmSys;

// Makes dmSys on the database file and installs its colour names as the
// names of the program's colour texts (core/color_text.h).
void Create_System_Data_Module(const std::string& database_file);
// Frees dmSys and takes its colour names away from the colour texts.
void Free_System_Data_Module();

// Hands the start-up checks (core/start_up_checks.h) the building of the
// system database and the creation of dmSys.
void Install_System_Database_Steps();
