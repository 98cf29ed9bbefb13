/*
 * Answers colour, line-type and well-status questions from the system database and connects the
 * rest of the program to it through hooks. A TdmSys keeps one connection and a set of prepared
 * queries in TData; its look-ups reach them through ADOConnection1, which opens the connection on
 * demand. Create_System_Data_Module fills dmSys and then registers the colour-name look-up and the
 * land-grid table, and Free_System_Data_Module undoes this in reverse. Both hooks go through dmSys
 * at each call, so they cope with a module that is absent.
 */
#include "graphics_tables/system_database.h"

#include "core/color_text.h"
#include "platform/errors/ov_error.h"
#include "core/start_up_checks.h"
#include "core/text_conversions.h"
#include "graphics_tables/system_land_grid.h"
#include "graphics_tables/system_tables.h"
#include "core/db/db_connection.h"
#include "core/db/db_query.h"

// Null before Create_System_Data_Module and after Free_System_Data_Module; color_name_lookup and
// system_connection test for that before using it.
std::unique_ptr<TdmSys> dmSys;

namespace {

// The size of the Term field of WellStatus.
constexpr std::size_t Term_Length = 60;
// The point symbol that stands in for unknown well-status terms.
constexpr std::int32_t Fallback_Symbol_system_database = 14;

// Closes a dataset when the look-up leaves, whichever way it leaves.
class TCloseOnExit {
 public:
  explicit TCloseOnExit(TDbQuery& query) : m_query(query) {}
  ~TCloseOnExit() { m_query.Close(); }
  TCloseOnExit(const TCloseOnExit&) = delete;
  TCloseOnExit& operator=(const TCloseOnExit&) = delete;

 private:
  TDbQuery& m_query;
};

// The first `count` characters (UTF-8 code points) of the text.
std::string first_characters(const std::string& text, std::size_t count) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character already counted.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (characters == count) return text.substr(0, i);
    ++characters;
  }
  return text;
}

std::int64_t squared(std::int64_t value) { return value * value; }

// Adapter for the colour-text hook. It leaves colour untouched when there is no module or no such
// name, so the caller's value survives a failure.
bool color_name_lookup(const std::string& name, int& colour) {
  if (!dmSys) return false;
  TColor found = 0;
  if (!dmSys->Find_Color_Name(name, found)) return false;
  colour = found;
  return true;
}

}  // namespace

struct TdmSys::TData {
  // Must stay the first member: the queries are constructed on it, and members are destroyed in
  // reverse order, so it outlives them.
  TDbConnection connection;
  TDbQuery qColorNames{connection};
  TDbQuery qDlgAttributes{connection};
  TDbQuery qWellStatus{connection};
  TDbQuery qLandGrid{connection};
  TDbQuery qColorSystems{connection};

  // Only sets the statement texts; no query is opened here, so a TdmSys can be made before its
  // connection string is known.
  TData() {
    qColorNames.SetSQL("SELECT * FROM ColorNames WHERE Caption = :Name");
    qDlgAttributes.SetSQL("SELECT Major, MinorMax, MinorMin, LineColor, LineStyle, LineWidth FROM DlgAttributes");
    qWellStatus.SetSQL("SELECT [Term], [Comments], [SymbolTypeId], [Color] FROM [WellStatus] ORDER BY [Term]");
    qLandGrid.SetSQL("SELECT * FROM LandGrid\r\n ORDER BY [Meridian], [Township_num], [Range_num], [Section]");
    qColorSystems.SetSQL("SELECT ColorSystem, Count(*) as Cnt From ColorNames GROUP BY ColorSystem");
  }
};

TdmSys::TdmSys() : m_data(std::make_unique<TData>()) {}

// Defined here because the unique_ptr can delete TData only where that type is complete.
TdmSys::~TdmSys() = default;

void TdmSys::Set_Connection_String(const std::string& connection_string) {
  // Closing makes the next ADOConnection1 call open again with the new string; otherwise an open
  // connection would go on serving the old database.
  m_data->connection.Close();
  m_connection_string = connection_string;
}

TDbConnection& TdmSys::ADOConnection1() {
  if (!m_data->connection.Connected()) m_data->connection.Open(m_connection_string);
  return m_data->connection;
}

TDbQuery& TdmSys::qColorSystems() {
  ADOConnection1();
  return m_data->qColorSystems;
}

TDbQuery& TdmSys::qLandGrid() {
  ADOConnection1();
  return m_data->qLandGrid;
}

TDbQuery& TdmSys::qWellStatus() {
  ADOConnection1();
  return m_data->qWellStatus;
}

// Leaves color as it was when the name is not found; String2Color relies on this to keep its
// default.
bool TdmSys::Find_Color_Name(const std::string& name, TColor& color) {
  ADOConnection1();
  TDbQuery& query = m_data->qColorNames;
  query.ParamByName("Name").Value = TDbValue::Text(name);
  query.Open();
  // The query is shared by all calls, so it is closed on each way out, including an exception from
  // a field; the next call then opens it with its own name.
  TCloseOnExit closer(query);
  if (query.Eof()) return false;
  color = static_cast<TColor>(query.FieldByName("Color").AsInteger());
  return true;
}

bool TdmSys::String2Color(const std::string& st, TColor& color, TColor default_color) {
  color = default_color;
  std::string text = st;
  Remove_Grouping_And_Trim(text);
  if (text.empty()) return false;
  int number = 0;
  // Numbers are tried before names, so a caption that reads as a whole number cannot be reached by
  // its name.
  if (Try_Val_Integer(text, number)) {
    color = number;
    return true;
  }
  return Find_Color_Name(text, color);
}

bool TdmSys::String2Color(const std::string& st, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) {
  TColor color = clWhite;
  if (!String2Color(st, color, clWhite)) return false;
  // Red sits in the low byte: 33023 is 128 * 256 + 255 and gives red 255, green 128, blue 0.
  red = static_cast<std::uint8_t>(color & 0xFF);
  green = static_cast<std::uint8_t>((color >> 8) & 0xFF);
  blue = static_cast<std::uint8_t>((color >> 16) & 0xFF);
  return true;
}

std::string TdmSys::Color2String(std::uint8_t red, std::uint8_t green, std::uint8_t blue, int color_system,
                                 bool find_closest) {
  const TColor packed = red + green * 256 + blue * 65536;
  TDbQuery rows(ADOConnection1());
  rows.SetSQL("SELECT * FROM ColorNames WHERE ColorSystem = :System ORDER BY [Id]");
  rows.ParamByName("System").Value = TDbValue::Integer(color_system);
  rows.Open();
  // The exact match gets a full pass of its own, before any distance is considered. The query is
  // local to the call, so returning from inside the loop leaves no shared dataset open.
  for (rows.First(); !rows.Eof(); rows.Next())
    if (rows.FieldByName("Color").AsInteger() == packed) return rows.FieldByName("Caption").AsString();
  if (!find_closest) return std::to_string(packed);

  // Above any possible distance (at most 3 * 255 * 255 = 195075), so the first row is always taken
  // as the first candidate.
  double best = 1E27;
  std::string result;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    const std::int64_t color = rows.FieldByName("Color").AsInteger();
    const std::int64_t distance =
        squared(red - (color & 0xFF)) + squared(green - ((color >> 8) & 0xFF)) + squared(blue - ((color >> 16) & 0xFF));
    // Strictly less, so of several rows at the same distance the first in Id order stays.
    if (static_cast<double>(distance) < best) {
      best = static_cast<double>(distance);
      result = rows.FieldByName("Caption").AsString();
    }
  }
  return result;
}

std::string TdmSys::Color2String(TColor color, int color_system, bool find_closest) {
  return Color2String(static_cast<std::uint8_t>(color & 0xFF), static_cast<std::uint8_t>((color >> 8) & 0xFF),
                      static_cast<std::uint8_t>((color >> 16) & 0xFF), color_system, find_closest);
}

bool TdmSys::FindDlgAttribute(double Major, double Minor, LType& Line) {
  ADOConnection1();
  TDbQuery& query = m_data->qDlgAttributes;
  // The dataset stays open between calls, so later calls only rewind it with First.
  if (!query.Active()) query.Open();
  bool found = false;
  for (query.First(); !query.Eof(); query.Next()) {
    if (query.FieldByName("Major").AsFloat() != Major) continue;
    if (query.FieldByName("MinorMin").AsFloat() > Minor || Minor > query.FieldByName("MinorMax").AsFloat()) continue;
    Line.color = static_cast<TColor>(query.FieldByName("LineColor").AsInteger());
    Line.width = static_cast<std::int32_t>(query.FieldByName("LineWidth").AsInteger());
    Line.style = static_cast<TPenStyle>(query.FieldByName("LineStyle").AsInteger());
    // No break here: the scan goes on so that a later match can replace this one. With rows 200 to
    // 210 and then 205 to 205, a Minor of 205 ends with the line of the second row.
    found = true;
  }
  return found;
}

symbol_rec TdmSys::WellStatusToSymbol(const std::string& aTerm, std::string& status, bool AutoClose) {
  TDbQuery& query = qWellStatus();
  if (!query.Active()) query.Open();
  // The answer for an unknown term is set up first; a match then overwrites it.
  symbol_rec symbol{Fallback_Symbol_system_database, clBlack};
  status.clear();
  TLocateOptions options;
  options.CaseInsensitive = true;
  // The term is cut to the field size before the search, since a longer text could not equal a
  // stored term of at most 60 characters.
  if (query.Locate("Term", {TDbValue::Text(first_characters(aTerm, Term_Length))}, options)) {
    symbol.Number = static_cast<std::int32_t>(query.FieldByName("SymbolTypeId").AsInteger());
    symbol.Color = static_cast<TColor>(query.FieldByName("Color").AsInteger());
    status = query.FieldByName("Comments").AsString();
  }
  // With AutoClose false the dataset stays open, which spares a caller with many terms a reopening
  // for each one.
  if (AutoClose) query.Close();
  return symbol;
}

namespace {

// Asked at each table operation, so the land-grid table follows a replaced dmSys and raises an
// error instead of using a freed one.
TDbConnection& system_connection() {
  if (!dmSys) throw EOvError("The system database is not open.");
  return dmSys->ADOConnection1();
}

// Lives as long as the program and holds only the function pointer, not a connection, so it can
// exist before the database does.
TSystemLandGridTable system_land_grid(&system_connection);

}  // namespace

void Create_System_Data_Module(const std::string& database_file) {
  auto module = std::make_unique<TdmSys>();
  module->Set_Connection_String(System_Database_Connection_String(database_file));
  // The module gets its connection string before it becomes visible in dmSys; a module already
  // there is destroyed by this assignment.
  dmSys = std::move(module);
  Set_Color_Name_Lookup(&color_name_lookup);
  Set_Land_Grid_Table(&system_land_grid);
}

void Free_System_Data_Module() {
  // The hooks are withdrawn before the module is freed, so nothing is left registered for a module
  // that is gone.
  Set_Land_Grid_Table(nullptr);
  Set_Color_Name_Lookup(nullptr);
  dmSys.reset();
}

// Only hands over two function pointers; nothing is built or opened until the start-up checks call
// them.
void Install_System_Database_Steps() {
  TSystemDatabaseSteps steps;
  steps.Build = &Build_System_Database;
  steps.Create_Module = &Create_System_Data_Module;
  Set_System_Database_Steps(steps);
}
