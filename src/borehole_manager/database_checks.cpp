/*
 * Compares boreholes with their data tables, runs the project's integrity checks and turns the
 * results into report lines and files. Check_Data_Integrity updates the dictionary, checks type
 * tables, symbols and positions, and then runs the checks its options switch on. Its depth check
 * gets the table list from Table_Page_Tables and hands it to FixTD, which may also write to
 * Location. The work goes through the shared globals dm and dmDict: a missing dmDict skips the
 * dictionary steps, while dm has to be set before a check starts.
 */
#include "borehole_manager/database_checks.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "platform/errors/ov_error.h"
#include "core/format_text.h"
#include "core/html_message.h"
#include "core/safe_save.h"
#include "database/client_dataset.h"
#include "database/dict_data.h"
#include "database/dm.h"
#include "database/global_obj.h"
#include "core/db/db_query.h"

namespace {

// Tells whether rows carry Depth1 and Depth2 or a single Depth. Five known names are settled
// without looking at the probe; for other tables the probe must already be open, and the lack of a
// Depth column marks an interval table.
bool is_interval_table(const std::string& table, TDbQuery& probe) {
  if (table == "TmInterval" || table == "Interval" || table == "IText") return true;
  if (table == "Point" || table == "PText") return false;
  return probe.FindField("Depth") == nullptr;
}

// Writes the lines as UTF-8 text through a temporary file in the same folder.
void save_lines(const std::string& file, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  Save_File_Safely(file, text);
}

// Without the global object the program number is shown as 0, and a missing data module or
// dictionary also counts as version 0.
std::string version_line() {
  return GlobalObj ? GlobalObj->VersionStr()
                   : Format_Text("Version Info - Program %d, Data %d, Dictionary %d", 0, dm ? dm->Version() : 0,
                                 dmDict ? dmDict->Version() : 0);
}

void update_dictionary() {
  if (dmDict && !dmDict->Config_Folder.empty()) dmDict->UpdateDictionary(dmDict->Config_Folder);
}

}  // namespace

// Walks the dictionary's own tab dataset, so its cursor is left at the end. Without a dictionary
// the list is empty.
std::vector<std::string> Table_Page_Tables() {
  std::vector<std::pair<int, std::string>> tabs;
  if (!dmDict) return {};
  TClientDataSet& sheets = dmDict->cdTabSheet;
  for (sheets.First(); !sheets.Eof(); sheets.Next()) {
    const std::string table = sheets.FieldByName("TableName").AsString();
    const TField& visible = sheets.FieldByName("Visible");
    const TField& kind = sheets.FieldByName("CreateTab");
    if (table.empty() || table == "Location" || visible.IsNull() || !visible.AsBoolean()) continue;
    if (kind.IsNull() || kind.AsInteger() <= 0) continue;
    const TField& index = sheets.FieldByName("TabIndex");
    // A row without a TabIndex sorts as 0. The sort below is stable, so rows with equal indexes
    // keep their dataset order: 2, null, 2 come out as second, first, third.
    tabs.emplace_back(index.IsNull() ? 0 : static_cast<int>(index.AsInteger()), table);
  }
  std::stable_sort(tabs.begin(), tabs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> tables;
  for (const auto& tab : tabs) tables.push_back(tab.second);
  return tables;
}

void FixTD(const std::vector<std::string>& tables, int FixMode, std::vector<std::string>& List) {
  // The list may already hold the caller's lines; this mark lets the end of the function tell
  // whether it added any itself.
  const size_t first_line = List.size();
  // Mode 3 matches neither change rule below, so an out-of-range value such as 0 reports
  // differences without editing.
  if (FixMode < 1 || FixMode > 3) FixMode = 3;
  std::map<int, double> deepest;
  std::set<int> with_data;
  {
    TDbQuery locations(dm->ADOConnection1);
    locations.SetSQL("SELECT [BhId] FROM [Location]");
    locations.Open();
    // Each borehole starts at 0, so negative depths never become the deepest, and a borehole
    // without data is compared as 0.
    for (; !locations.Eof(); locations.Next()) deepest[static_cast<int>(locations.Fields(0).AsInteger())] = 0;
  }
  for (const std::string& table : tables) {
    // The name is placed between square brackets in the SQL text, where a bracket of its own would
    // end the quoting early.
    if (table.find_first_of("[]") != std::string::npos) throw EOvError("Invalid table name " + table);
    TDbQuery probe(dm->ADOConnection1);
    // The condition is never true, so the query yields the table's columns without reading rows.
    probe.SetSQL("SELECT * FROM [" + table + "] WHERE 1 = 0");
    probe.Open();
    const bool interval = is_interval_table(table, probe);
    TDbQuery query(dm->ADOConnection1);
    query.SetSQL(interval ? "SELECT [BhId], Max([Depth1]) AS MaxDepth1, Max([Depth2]) AS MaxDepth2 FROM [" + table +
                                "] GROUP BY [BhId]"
                          : "SELECT [BhId], Max([Depth]) AS MaxDepth FROM [" + table + "] GROUP BY [BhId]");
    query.Open();
    for (; !query.Eof(); query.Next()) {
      auto it = deepest.find(static_cast<int>(query.Fields(0).AsInteger()));
      // Rows whose BhId has no Location row are left out of the comparison.
      if (it == deepest.end()) continue;
      // Column 0 is BhId, the rest are maxima. Both interval columns count: a greatest Depth1 of
      // 12 with a null Depth2 still gives 12.
      for (int i = 1; i < query.FieldCount(); ++i)
        if (!query.Fields(i).IsNull()) {
          it->second = std::max(it->second, query.Fields(i).AsFloat());
          with_data.insert(it->first);
        }
    }
  }

  TDbQuery locations(dm->ADOConnection1);
  locations.SetSQL("SELECT [BhId], [Name], [TotalDepth] FROM [Location] ORDER BY [BhId]");
  locations.Open();
  bool headed = false;
  for (; !locations.Eof(); locations.Next()) {
    const int id = static_cast<int>(locations.FieldByName("BhId").AsInteger());
    const double depth = deepest[id];
    const TDbField& total_field = locations.FieldByName("TotalDepth");
    const double total = total_field.IsNull() ? 0 : total_field.AsFloat();
    // The comparison is exact. A null total counts as 0, so a borehole with neither a total nor
    // any depths gets no line.
    if (depth == total) continue;
    if (!headed) List.push_back("<p><u>Total Depth Consistency</u></p>");
    headed = true;
    std::string line = Format_Text("Borehole '%s': Total Depth is set to %g, data extends to %g.",
                                   locations.FieldByName("Name").AsString(), total, depth);
    // A borehole without a depth in any of the tables has nothing to set its
    // total depth to: the 0 it is reported with is no depth of its data.
    const bool change = (FixMode == 2 && with_data.count(id)) || (FixMode == 1 && depth > total);
    // With a total of 50, data to 62.5 is written in modes 1 and 2; data to 40 is written only in
    // mode 2, and mode 1 just reports it.
    if (change) {
      locations.Edit();
      locations.FieldByName("TotalDepth").SetValue(TDbValue::Real(depth));
      locations.Post();
      line += Format_Text(" - changed to %g<br>", depth);
    } else {
      line += " - was not changed.<br>";
    }
    List.push_back(line);
  }
  if (List.size() == first_line) List.push_back("<p>No change was necessary to Total Depth fields.</p>");
}

void Check_Database_Integrity(TLst& Report) {
  Report.Add("<p><b><u>Check Database Integrity Results</u></b></p>");
  // The dictionary is updated first because CheckDb compares the database with what it holds.
  update_dictionary();
  if (dmDict) dmDict->CheckDb(dm->ADOConnection1, &Report);
  dm->CheckTypeTables(Report);
  // After the structure check, which may have rebuilt a table (and with it
  // dropped the table's marks of stale positions).
  dm->Check_Positions(Report);
  Report.Add("");
  Report.Add(version_line());
}

void Check_Data_Integrity(const TDataIntegrityOptions& o, const std::string& project_folder,
                          const std::string& project_name, TLst& Report, std::vector<std::string>& Shown) {
  Report.AddLn("<b><u>Check Data Integrity Results</u></b>");
  Report.AddLn("<b><u>Project: " + project_name + "</u></b>");
  update_dictionary();
  if (o.DbStruct && dmDict) dmDict->CheckDb(dm->ADOConnection1, &Report);
  dm->CheckTypeTables(Report);
  dm->CheckLocationSymbol(Report);
  // A cancelled coordinate calculation is reported, not raised: the
  // remaining checks do not need the coordinates and still run.
  dm->Check_Positions(Report);
  if (o.CheckTD) {
    Report.AddLn("");
    // FixTD fills a plain list, so its lines are copied here to both forms of the report: with
    // tags to View, and without them to Lst when there is one.
    std::vector<std::string> lines;
    FixTD(Table_Page_Tables(), o.FixTDD, lines);
    for (const std::string& line : lines) {
      Report.View.push_back(line);
      if (Report.Lst) Report.Lst->push_back(TLst::StripHTMLTags(line));
    }
  }
  if (o.Lith) dm->CheckLithology(Report);
  if (o.Strat) dm->CheckStratigraphy(Report);
  if (o.DupTData) dm->CheckDupTData(Report, o.FixDups);
  if (o.DupIData) dm->CheckDupIData(Report, o.FixDups);
  if (o.DupIText) dm->CheckDupITData(Report, o.FixDups);
  if (o.DupPData) dm->CheckDupPData(Report, o.FixDups);
  if (o.DupPText) dm->CheckDupPTData(Report, o.FixDups);
  Report.AddLn("");
  Report.AddLn(Format_Text("<br><i>%s</i>", version_line()));

  const std::filesystem::path folder(project_folder);
  const std::string text_file = (folder / "CheckDataIntegrityResults.txt").string();
  if (Report.Lst) save_lines(text_file, *Report.Lst);
  Shown = Report.View;
  Shown.push_back("<br><b>Saved to file: <br>&#160;&#160;<i>" + text_file + "</i></b>");
  // Built from the report's own lines rather than from Shown, so the saved page does not contain
  // the line naming the text file.
  std::vector<std::string> html = Report.View;
  html.insert(html.begin(),
              "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 3.2//EN\"><html><head><title>Check Data Integrity "
              "Results</title></head><body>");
  html.push_back("</body>");
  save_lines((folder / "CheckDataIntegrityResults.html").string(), html);
}
