#pragma once

#include <string>
#include <vector>

class TLst;

// The borehole tables that have a page in the Borehole Manager: the
// visible tab rows of the data dictionary other than Location, in tab
// order.
std::vector<std::string> Table_Page_Tables();

// The total-depth consistency check: every borehole's deepest depth in the
// given tables against its TotalDepth. FixMode 1 raises the total depth to
// deeper data, 2 sets it whenever the two differ, anything else only
// reports. Appends HTML lines to List.
void FixTD(const std::vector<std::string>& tables, int FixMode, std::vector<std::string>& List);

// "Check Database Integrity": the dictionary brought up to date, the
// database checked against it, the type tables completed; the report lines
// go to Report.
void Check_Database_Integrity(TLst& Report);

// The switches of "Check Data Integrity ...".
struct TDataIntegrityOptions {
  bool DbStruct = false;
  bool CheckTD = false;
  int FixTDD = 0;
  bool Lith = false, Strat = false;
  bool DupTData = false, DupIData = false, DupIText = false, DupPData = false, DupPText = false;
  bool FixDups = true;
};

// "Check Data Integrity ...": the checks the options switch on, in their
// fixed order, with the report in Report (its plain lines in Plain). The
// plain report is saved as CheckDataIntegrityResults.txt and the HTML one
// as CheckDataIntegrityResults.html in the project folder; Shown receives
// the HTML lines as they are to be shown (with the line naming the file).
void Check_Data_Integrity(const TDataIntegrityOptions& options, const std::string& project_folder,
                          const std::string& project_name, TLst& Report, std::vector<std::string>& Shown);
