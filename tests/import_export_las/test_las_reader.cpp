/*
 * Drives the LAS reader with fixture files and with small files written on the spot, and checks
 * what it parses, converts and refuses. The order is the same throughout: Set_Filename parses the
 * header and fills WellIdent, DataCols and WellName, the test then sets Include flags and options
 * on the reader, and ExtractData reads the rows into one flat vector. Header faults therefore
 * surface from Set_Filename as ELASException, and row faults from ExtractData as EImportFault.
 * Many expected messages quote line numbers, so adding or removing a line in a test file's text
 * changes them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import_export/las/las_reader.h"
#include "support/test_environment.h"

namespace ov_test {
namespace {

std::string Fixture(const std::string& name) { return (data_folder() / "las" / name).string(); }

// Every value of curve `col` of the extracted rows (n values per row).
std::vector<double> Column(const std::vector<double>& data, int rows, int n, int col) {
  // Rows lie one after another in the flat vector, so with n = 8 the value of curve 2 in row 2
  // sits at 2 * 8 + 2 = 18.
  std::vector<double> out;
  for (int r = 0; r < rows; ++r) out.push_back(data[r * n + col]);
  return out;
}

// ExtractData writes just the curves whose Include is set. With all of them set, a row is
// DataCols.size() values wide and a curve's index in DataCols is also its offset in the row.
void Include_All(TLASReader& las) {
  for (auto& c : las.DataCols) c->Include = true;
}

// Well and parameter items end their mnemonic at the first period, as the
// standard says. Curve mnemonics are column titles and point types, and
// files write them with periods: there the period before the units is the
// second of a doubled one, and one that opens the line is the mnemonic's.
TEST(LasHeaderLine, SplitsMnemonicUnitValueAndDescription) {
  struct Case {
    const char* line;
    const char* name;
    const char* units;
    const char* value;
    const char* desc;
    // Picks which of the two parsers the row's expectations are for; rows that leave it out are
    // checked as well or parameter items.
    bool curve = false;
  };
  // Several lines appear twice, once per parser, to hold the two rules apart: "Cond..mS/m" is
  // "Cond" with units ".mS/m" as an item, but "Cond." with units "mS/m" as a curve. The DATE and
  // TIME rows fix which colon ends a value: "13-DEC-86 10:15" keeps its own, while TIME's "10:15"
  // is cut into "10" and "15 : LOG TIME".
  const Case cases[] = {
      {"STRT.M 1670.0 : START DEPTH", "STRT", "M", "1670.0", "START DEPTH"},
      {"NULL. -999.25 : NULL VALUE", "NULL", "", "-999.25", "NULL VALUE"},
      {"GR .GAPI 45 310 01 00 : GAMMA RAY", "GR", "GAPI", "45 310 01 00", "GAMMA RAY"},
      {"DATE. 13-DEC-86 10:15 : LOG DATE", "DATE", "", "13-DEC-86 10:15", "LOG DATE"},
      {"TIME. 10:15 : LOG TIME", "TIME", "", "10", "15 : LOG TIME"},
      {"WELL.", "WELL", "", "", ""},
      {"JUSTANAME", "JUSTANAME", "", "", ""},
      {"RHOB.K/M3", "RHOB", "K/M3", "", ""},
      // A well item's mnemonic ends at its first period, whatever follows.
      {"WELL. ANY OIL CO. LTD : well", "WELL", "", "ANY OIL CO. LTD", "well"},
      {"Cond..mS/m : conductivity", "Cond", ".mS/m", "", "conductivity"},
      {"DEPT.M : depth", "DEPT", "M", "", "depth", true},
      {"GR .GAPI 45 310 01 00 : GAMMA RAY 1.5", "GR", "GAPI", "45 310 01 00", "GAMMA RAY 1.5", true},
      {"Cond..mS/m : conductivity", "Cond.", "mS/m", "", "conductivity", true},
      {"I. Res..OHMM : induction resistivity", "I. Res.", "OHMM", "", "induction resistivity", true},
      {" .ILM  : medium induction", ".ILM", "", "", "medium induction", true},
      {".ILM.OHMM : medium induction", ".ILM", "OHMM", "", "medium induction", true},
      {"SP  : spontaneous potential, 0.5 mV", "SP", "", "", "spontaneous potential, 0.5 mV", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Both objects are built from every line, and v refers to the one the case is about. The
    // FieldName check below stays on item, because a curve starts with a different default.
    const TLASVar item(c.line);
    const TLASColVar curve(c.line);
    const TLASVar& v = c.curve ? curve : item;
    EXPECT_EQ(v.Name, c.name);
    EXPECT_EQ(v.Units, c.units);
    EXPECT_EQ(v.Value, c.value);
    EXPECT_EQ(v.Desc, c.desc);
    EXPECT_EQ(item.FieldName, "Comments");
    EXPECT_FALSE(v.Include);
  }
  // The leading blank belongs to the default value, so code that compares against it must include
  // the blank.
  EXPECT_EQ(TLASColVar("DT .US/M : SONIC").FieldName, " none");
}

// The published layout of version 1.2: description before the colon in the
// well section, other-information lines, unwrapped data with a null.
TEST(LasReader, ReadsVersion12) {
  TLASReader las;
  // Everything up to the first ExtractData call is checked from the header parse alone; no curve
  // has to be chosen for it.
  las.Set_Filename(Fixture("las12_sample.las"));
  EXPECT_DOUBLE_EQ(las.Version, 1.2);
  EXPECT_FALSE(las.Wrapped());
  EXPECT_EQ(las.ErrorCode, 0);
  EXPECT_EQ(las.WellName, "ANY ET AL OIL WELL #12");
  EXPECT_EQ(las.DepthUnit, tuMeters);
  EXPECT_DOUBLE_EQ(las.Start, 1670.0);
  EXPECT_DOUBLE_EQ(las.Stop, 1669.75);
  // The step is negative because the log runs upwards: 1670.0, 1669.875, 1669.75 are the three
  // rows expected further down.
  EXPECT_DOUBLE_EQ(las.Step, -0.125);
  // Fatal on purpose, since the lines below index into the list. Well items and parameters share
  // this one list, told apart by Section: index 12 is already a parameter.
  ASSERT_EQ(las.WellIdent.size(), 19u);
  const TLASVar& comp = *las.WellIdent[4];
  EXPECT_EQ(comp.Name, "COMP");
  EXPECT_EQ(comp.Value, "ANY OIL COMPANY LTD.");
  EXPECT_EQ(comp.Desc, "COMPANY");
  // Logged upwards: the deeper end, STRT, is the total depth.
  EXPECT_EQ(las.WellIdent[0]->FieldName, "TotalDepth");
  // Just one end of the log is offered as total depth: STRT at 1670.0 is included, STOP at 1669.75
  // is not.
  EXPECT_TRUE(las.WellIdent[0]->Include);
  EXPECT_FALSE(las.WellIdent[1]->Include);
  EXPECT_EQ(las.WellIdent[0]->Desc, "Starting Depth");
  // Parameters keep value and description as written.
  EXPECT_EQ(las.WellIdent[12]->Section, "Params");
  EXPECT_EQ(las.WellIdent[12]->Value, "35.5000");
  EXPECT_EQ(las.WellIdent[12]->Desc, "BOTTOM HOLE TEMPERATURE");
  ASSERT_EQ(las.DataCols.size(), 8u);
  EXPECT_EQ(las.DataCols[0]->FieldName, "Depth");
  EXPECT_TRUE(las.DataCols[0]->Include);
  EXPECT_EQ(las.DataCols[1]->Units, "US/M");
  EXPECT_EQ(las.DataCols[1]->Value, "60 520 32 00");
  EXPECT_EQ(las.DataCols[2]->Desc, "3  BULK DENSITY");
  ASSERT_EQ(las.Comments.size(), 2u);
  EXPECT_EQ(las.Comments[1], "between 625 meters and 615 meters to be invalid.");

  Include_All(las);
  std::vector<double> data;
  ASSERT_EQ(las.ExtractData(data), 3);
  EXPECT_EQ(Column(data, 3, 8, 0), (std::vector<double>{1670.0, 1669.875, 1669.75}));
  EXPECT_EQ(Column(data, 3, 8, 2), (std::vector<double>{2550, 2550, -999.25}));
  EXPECT_EQ(Column(data, 3, 8, 7), (std::vector<double>{105.6, 105.6, 105.6}));
  // Null conversion is an option of the extraction, not of the parse, so it can be switched on
  // afterwards and the same reader asked again. The second call replaces the vector's contents:
  // index 18, which was -999.25 in the third row, is now 7.
  las.ConvertNullVals = true;
  las.NullConversion = 7;
  ASSERT_EQ(las.ExtractData(data), 3);
  EXPECT_EQ(data[2 * 8 + 2], 7);
}

// In a wrapped file one depth step spreads over several lines, so a curve's value has to be found
// by counting values across lines rather than within one.
TEST(LasReader, ReadsWrappedVersion20) {
  TLASReader las;
  las.Set_Filename(Fixture("las20_wrapped.las"));
  EXPECT_TRUE(las.Wrapped());
  EXPECT_EQ(las.WellName, "ANY ET AL 12-34-12-34");
  const TLASVar& date = *las.WellIdent[9];
  EXPECT_EQ(date.Value, "13-DEC-86 10:15:30");
  EXPECT_EQ(date.Desc, "LOG DATE");
  EXPECT_EQ(las.WellIdent[11]->FieldName, "dd_lat");
  EXPECT_EQ(las.WellIdent[12]->FieldName, "dd_lon");
  EXPECT_TRUE(las.WellIdent[12]->Include);
  ASSERT_EQ(las.DataCols.size(), 11u);
  // Depth is already included by the parse, so two more curves make rows of three values in curve
  // order: depth, RHOB, CALI. Curves left out are still counted past, otherwise CALI would pick up
  // a neighbour's value.
  las.DataCols[2]->Include = true;   // RHOB
  las.DataCols[10]->Include = true;  // CALI, on the third line of each step
  std::vector<double> data;
  ASSERT_EQ(las.ExtractData(data), 3);
  EXPECT_EQ(data, (std::vector<double>{910, 2692.7075, 204.7177, 909.75, 2712.646, 203.1093, 909.5, 2692.8137,
                                       201.9287}));
  // The argument says whether nulls are left out. Curve 1 holds nothing but nulls, so with true
  // its Min keeps the starting value 1E300, which a caller must not take for a reading; with false
  // the null itself becomes the minimum. Curves 1 and 9 are not included, yet they get their
  // ranges all the same.
  ASSERT_TRUE(las.GetMinMaxVals(true));
  EXPECT_EQ(las.DataCols[1]->Min, 1E300);  // only nulls
  EXPECT_DOUBLE_EQ(las.DataCols[9]->Min, 89.8492);
  EXPECT_DOUBLE_EQ(las.DataCols[9]->Max, 96.5306);
  ASSERT_TRUE(las.GetMinMaxVals(false));
  EXPECT_EQ(las.DataCols[1]->Min, -999.25);
}

// Version 3.0: sections named in full, comma-separated values, string
// curves, data sets other than the log skipped.
TEST(LasReader, ReadsVersion30LogDataSet) {
  TLASReader las;
  las.Set_Filename(Fixture("las30_sample.las"));
  EXPECT_DOUBLE_EQ(las.Version, 3.0);
  EXPECT_EQ(las.ErrorCode, 0);
  EXPECT_EQ(las.WellName, "ANY ET 12-34-12-34");
  ASSERT_EQ(las.DataCols.size(), 4u);
  EXPECT_EQ(las.DataCols[1]->Desc, "SONIC TRANSIT TIME");
  EXPECT_EQ(las.WellIdent.back()->Name, "BS");
  EXPECT_EQ(las.WellIdent.back()->Desc, "Bit Size");
  Include_All(las);
  std::vector<double> data;
  // The fourth curve comes out as -999.25 in all three rows but keeps its place, so the row width
  // stays at four.
  ASSERT_EQ(las.ExtractData(data), 3);
  EXPECT_EQ(data, (std::vector<double>{1500, 123.45, 2550, -999.25, 1499.75, 123.55, -999.25, -999.25, 1499.5, 124,
                                       2545.5, -999.25}));
}

// GoogleTest builds a new fixture object for each test, so no test sees the files another one
// wrote into folder.
class LasFile : public ::testing::Test {
 protected:
  TempFolder folder;
  std::string Write(const std::string& name, const std::string& text) {
    write_file(folder / name, text);
    return (folder / name).string();
  }
  static std::string Header(const std::string& well, const std::string& curves) {
    return "~V\nVERS. 2.0 : v\nWRAP. NO : w\n~W\nSTRT.FT 100 : s\nSTOP.FT 200 : s\nSTEP.FT 10 : s\nNULL. -999.25 : n\n" +
           well + "~C\nDEPT.FT : depth\n" + curves;
  }
};

TEST_F(LasFile, DataRowsEdgeCases) {
  const std::string file = Write("edge.las", Header("WELL. W1 : well\n", "A.X : a\nB.X : b\n") +
                                                 "~A\n# comment\n100 1 2\n\n110 -999.25 3\n120 3 4\n# last\n");
  TLASReader las;
  las.Set_Filename(file);
  Include_All(las);
  std::vector<double> data;
  ASSERT_EQ(las.ExtractData(data), 3);
  EXPECT_EQ(data, (std::vector<double>{100, 1, 2, 110, -999.25, 3, 120, 3, 4}));
  las.ConvertNullVals = true;
  las.NullConversion = -1;
  ASSERT_EQ(las.ExtractData(data), 3);
  // Index 4 is row 1, curve 1 in rows of three values: 1 * 3 + 1, the one null in the file.
  EXPECT_EQ(data[4], -1);
  // Two extractions have run by now and the warning is listed once, so each run must not add to
  // the warnings of the one before. The steps of 10 match the header and bring no warning of their
  // own.
  EXPECT_EQ(las.Warnings, (std::vector<std::string>{"the last depth, 120 on line 19, is not the header's STOP 200"}));
}

// A data section that cannot be read whole refuses the file: each problem
// with its line, column and curve, nothing extracted. The header is lines
// 1 to 14; the rows begin on line 15.
TEST_F(LasFile, RowsThatCannotBeReadRefuseTheFile) {
  struct Case {
    const char* rows;
    const char* problem;
  };
  // Columns count characters from 1 and point at the start of the value: in "110 abc 5" the bad
  // text starts at 5. For a value that is not there, the column is the one just past the row's
  // end, so "110 5", five characters long, gives 6. The last case has a letter O in place of the
  // first zero.
  const Case cases[] = {
      {"100 1 2\n110 5\n", "line 16, column 6 (B): is missing: the row ends after 2 of the 3 curves' values"},
      {"100 1 2\n110 abc 5\n", "line 16, column 5 (A): 'abc' is not a number"},
      {"100 2,5 3\n", "line 15, column 5 (A): '2,5' is not a number"},
      {"100 1 nan\n", "line 15, column 7 (B): 'nan' is not a number"},
      {"100 1 2 3\n", "line 15, column 9: '3' is more than the 3 curves the header names"},
      {"-999.25 1 2\n", "line 15, column 1 (DEPT): '-999.25' is the file's null value: the row has no depth"},
      {"1O0 1 2\n", "line 15, column 1 (DEPT): '1O0' is not a number"},
  };
  for (const Case& c : cases) {
    TLASReader las;
    // The header is valid in each case, so this call is outside the try block: a bad row shows up
    // when the rows are read, not here. The file name repeats, which needs the new reader made in
    // each pass, as a reader does not parse the same name twice.
    las.Set_Filename(Write("bad.las", Header("WELL. W1 : well\n", "A.X : a\nB.X : b\n") + "~A\n" + c.rows));
    Include_All(las);
    // Starts with one element so that the empty check after the refusal proves that ExtractData
    // cleared the vector, not merely that it added nothing.
    std::vector<double> data{1};
    try {
      las.ExtractData(data);
      ADD_FAILURE() << "not refused: " << c.rows;
    } catch (const EImportFault& refusal) {
      ASSERT_FALSE(refusal.Refusals().empty());
      EXPECT_EQ(refusal.Refusals().front().Text(), c.problem);
      EXPECT_NE(std::string(refusal.what()).find("\"bad.las\" was not imported"), std::string::npos);
    }
    EXPECT_TRUE(data.empty()) << c.rows;
    // The range scan reads the same rows and must refuse them too, even after an extraction has
    // already failed on this reader.
    EXPECT_THROW(las.GetMinMaxVals(false), EImportFault) << c.rows;
  }
}

// The rows' own depths are stored; a header STRT, STOP or STEP that they do
// not follow is told.
TEST_F(LasFile, HeaderDepthsTheRowsDoNotFollowAreTold) {
  TLASReader las;
  las.Set_Filename(Write("steps.las", Header("WELL. W1 : well\n", "A.X : a\n") +
                                          "~A\n100 1\n110 2\n125 3\n135 4\n150 5\n205 6\n"));
  Include_All(las);
  std::vector<double> data;
  ASSERT_EQ(las.ExtractData(data), 6);
  EXPECT_EQ(las.Warnings,
            (std::vector<std::string>{"the last depth, 205 on line 19, is not the header's STOP 200",
                                      "3 of the 5 depth steps differ from the header's STEP 10, the first on line 16 "
                                      "(125 after 110)"}));
}

// Depth is 100 + 10 * i and the value is i, so each expected pair shows directly which source row
// it came from.
TEST_F(LasFile, DecimationConversionAndFilter) {
  std::string rows;
  for (int i = 0; i < 12; ++i) rows += std::to_string(100 + 10 * i) + " " + std::to_string(i) + "\n";
  const std::string file = Write("dec.las", Header("WELL. W1 : well\n", "A.X : a\n") + "~A\n" + rows);
  TLASReader las;
  las.Set_Filename(file);
  Include_All(las);
  std::vector<double> data;
  // Keeps the first row and then each fifth one: rows 0, 5 and 10 of the twelve.
  las.DecimateInterval = 5;
  ASSERT_EQ(las.ExtractData(data), 3);
  EXPECT_EQ(data, (std::vector<double>{100, 0, 150, 5, 200, 10}));
  // The filter applies to the converted depths.
  las.DecimateInterval = 1;
  // Halving turns the depths into 50, 55, 60, 65, 70 and so on, and the range 60 to 70 keeps rows
  // 2, 3 and 4, both limits included. Applied to the unconverted depths, which start at 100, the
  // same range would keep nothing.
  las.ConvertDepths = true;
  las.DepthConversion = 0.5;
  las.FilterDepths = true;
  las.FilterMin = 60;
  las.FilterMax = 70;
  ASSERT_EQ(las.ExtractData(data), 3);
  EXPECT_EQ(data, (std::vector<double>{60, 2, 65, 3, 70, 4}));
  // Only the depth chosen: nothing.
  las.DataCols[1]->Include = false;
  // Depth without any curve is no data: the count is 0 and the rows of the previous call are
  // cleared from the vector.
  EXPECT_EQ(las.ExtractData(data), 0);
  EXPECT_TRUE(data.empty());
}

TEST_F(LasFile, WrappedStepCutShortRefusesTheFile) {
  const std::string file =
      Write("cut.las", "~V\nVERS. 2.0 : v\nWRAP. YES : w\n~W\nSTRT.M 1 : s\nSTOP.M 3 : s\nSTEP.M 1 : s\nWELL. X : w\n"
                       "~C\nDEPT.M : d\nA.X : a\nB.X : b\n~A\n1\n10\n20\n2\n11 21\n3\n12\n");
  TLASReader las;
  las.Set_Filename(file);
  Include_All(las);
  std::vector<double> data;
  try {
    las.ExtractData(data);
    FAIL() << "not refused";
  } catch (const EImportFault& refusal) {
    EXPECT_EQ(refusal.Refusals().front().Text(),
              "line 19: begins a depth step that the file cuts short: it ends after 2 of the 3 curves' values");
  }
  EXPECT_TRUE(data.empty());
  EXPECT_THROW(las.GetMinMaxVals(false), EImportFault);
}

// An empty WELL value counts as no name, so UWI is used and no error code is set. With neither,
// the reader makes up a name of W followed by digits and reports code 6 without throwing. The
// second file has another name, so the same reader parses it afresh.
TEST_F(LasFile, WellNameFallsBackToUwiThenRandom) {
  TLASReader las;
  las.Set_Filename(Write("uwi.las", Header("WELL. : well\nUWI. 100/01 : uwi\n", "A.X : a\n") + "~A\n100 1\n"));
  EXPECT_EQ(las.WellName, "100/01");
  EXPECT_EQ(las.ErrorCode, 0);
  las.Set_Filename(Write("none.las", Header("", "A.X : a\n") + "~A\n100 1\n"));
  EXPECT_EQ(las.ErrorCode, 6);
  ASSERT_GE(las.WellName.size(), 2u);
  EXPECT_EQ(las.WellName[0], 'W');
  // The search starts at index 1 to skip the W; finding nothing means that the rest is digits.
  EXPECT_EQ(las.WellName.find_first_not_of("0123456789", 1), std::string::npos);
}

TEST_F(LasFile, HeaderErrors) {
  TLASReader las;
  try {
    las.Set_Filename(Write("strt.las", "~V\nVERS. 2.0 : v\n~W\n\nSTRT.M abc : s\nSTOP.M 1 : s\n~C\nDEPT.M : d\n"));
    FAIL() << "no exception";
  } catch (const ELASException& e) {
    EXPECT_STREQ(e.what(), "Fatal Error: Missing or Invalid Start on line 5 of import file.");
  }
  // ErrorCode is set even though the call throws, so a caller can tell the causes apart: 103
  // without a version section, 104 without a curve section. The same reader stays usable for the
  // next file.
  EXPECT_THROW(las.Set_Filename(Write("nov.las", "~W\nSTRT.M 1 : s\nSTOP.M 1 : s\nSTEP.M 1 : s\nWELL. A : w\n~C\nDEPT.M : d\n~A\n1\n")), ELASException);
  EXPECT_EQ(las.ErrorCode, 103);
  EXPECT_THROW(las.Set_Filename(Write("noc.las", "~V\nVERS. 2.0 : v\n~W\nSTRT.M 1 : s\nSTOP.M 1 : s\nSTEP.M 1 : s\nWELL. A : w\n~A\n1\n")),
               ELASException);
  EXPECT_EQ(las.ErrorCode, 104);
  // Mixed depth units are a warning only.
  las.Set_Filename(Write("mix.las", "~V\nVERS. 2.0 : v\n~W\nSTRT.FT 1 : s\nSTOP.M 2 : s\nSTEP.FT 1 : s\nWELL. W : w\n"
                                    "~C\nDEPT.M : d\n~A\n1\n"));
  EXPECT_EQ(las.ErrorCode, 5);
  // A file that cannot be opened is reported by a different exception type from a file with a bad
  // header, so callers have to handle both.
  EXPECT_THROW(las.Set_Filename((folder / "missing.las").string()), EOsError);
}

namespace {

// Widens each character to two bytes by adding a zero byte, which is right for ASCII text alone:
// "A" becomes 00 41 in big-endian order and 41 00 in little-endian order. The result is full of
// zero bytes, so it must be passed on as a std::string, never as a C string.
std::string Utf16(const std::string& ascii, bool big_endian, bool mark) {
  std::string out = mark ? (big_endian ? "\xFE\xFF" : "\xFF\xFE") : "";
  for (char c : ascii) {
    out += big_endian ? '\0' : c;
    out += big_endian ? c : '\0';
  }
  return out;
}

}  // namespace

// What the standard allows reads to the same rows: a byte-order mark,
// UTF-16 either way with a mark or without, several data blocks of one
// log, a tab-delimited LAS 3.0 file whose text values hold blanks and
// commas, and mnemonics with periods.
TEST_F(LasFile, EncodingsBlocksAndDelimitersTheStandardAllows) {
  // Stops after the row of depth 110; each variant supplies the row of depth 120 in its own way,
  // so all of them must end in the same three rows.
  const std::string head = "~V\nVERS. 2.0 : v\nWRAP. NO : w\n~W\nSTRT.FT 100 : s\nSTOP.FT 120 : s\nSTEP.FT 10 : s\n"
                           "WELL. W1 : well\n~C\nDEPT.FT : depth\nCond..mS/m : conductivity\n~A\n100 1.5\n110 2.5\n";
  const std::string plain = head + "120 3.5\n";
  // The second block describes the curve as "c" instead of "conductivity" and is still joined to
  // the first, so a differing description does not make it another curve.
  const std::string two_blocks =
      head + "~V\nVERS. 2.0 : v\n~W\nWELL. W1 : well\n~C\nDEPT.FT : depth\nCond..mS/m : c\n~A\n120 3.5\n";
  // The Tops sections stand between the two runs, so the reader has to skip the line "sand" and
  // then pick up the log again for the last row.
  const std::string runs =
      "~Version\nVERS. 3.0 : v\nWRAP. NO : w\n~Well\nSTRT.FT 100 : s\nSTOP.FT 120 : s\nSTEP.FT 10 : s\n"
      "NULL. -999.25 : n\nWELL. W1 : well\n~Log_Definition[1]\nDEPT.FT : depth {F}\nCond..mS/m : c {F}\n"
      "~Log_Data[1] | Log_Definition[1]\n100 1.5\n110 2.5\n~Tops_Definition\nTOPT. : top {S}\n~Tops_Data\nsand\n"
      "~Log_Parameter[2]\nRUN. 2 : run\n~Log_Definition[2]\nDEPT.FT : depth {F}\nCond..mS/m : c {F}\n"
      "~Log_Data[2] | Log_Definition[2]\n120 3.5\n";
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"plain", plain},
      {"utf8_mark", "\xEF\xBB\xBF" + plain},
      {"utf16le_mark", Utf16(plain, false, true)},
      {"utf16be_mark", Utf16(plain, true, true)},
      {"utf16le_no_mark", Utf16(plain, false, false)},
      {"two_blocks", two_blocks},
      {"las3_runs", runs},
      {"crlf_utf16", Utf16("~V\r\nVERS. 2.0 : v\r\n~W\r\nSTRT.FT 100 : s\r\nSTOP.FT 120 : s\r\nSTEP.FT 10 : s\r\n"
                           "WELL. W1 : well\r\n~C\r\nDEPT.FT : d\r\nCond..mS/m : c\r\n~A\r\n100 1.5\r\n110 2.5\r\n"
                           "120 3.5\r\n",
                           false, true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = Write(std::string(c.name) + ".las", c.bytes);
    TLASReader las;
    las.Set_Filename(file);
    EXPECT_EQ(las.WellName, "W1");
    ASSERT_EQ(las.DataCols.size(), 2u);
    EXPECT_EQ(las.DataCols[1]->Name, "Cond.");
    Include_All(las);
    std::vector<double> data;
    ASSERT_EQ(las.ExtractData(data), 3);
    EXPECT_EQ(data, (std::vector<double>{100, 1.5, 110, 2.5, 120, 3.5}));
    // GoogleTest evaluates the streamed part when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(las.Warnings.empty()) << las.Warnings.front();
    ASSERT_TRUE(las.GetMinMaxVals(false));
    EXPECT_EQ(las.DataCols[1]->Max, 3.5);
  }
  // Tabs delimit LAS 3.0 values when DLM says so: a text holds its blanks
  // and commas, and an empty text between two tabs is a value.
  const std::string tabbed = Write(
      "tab.las", "~Version\nVERS. 3.0 : v\nWRAP. NO : w\nDLM . TAB : tabs\n~Well\nSTRT.M 1 : s\nSTOP.M 3 : s\n"
                 "STEP.M 1 : s\nNULL. -999.25 : n\nWELL. T : w\n~Curve\nDEPT.M : d {F}\nLITH. : lithology {S}\n"
                 "GR.GAPI : g {F}\n~Ascii\n1\tsandstone, fine\t45.5\n2\t\t46\n3\tclay  silty \t47\n");
  TLASReader las;
  las.Set_Filename(tabbed);
  TRawGroup group;
  // Raw rows give the values as text, which is how a string curve can be checked here; no Include
  // flags are set for it.
  ASSERT_TRUE(las.Read_Raw_Rows(group));
  ASSERT_EQ(group.Rows.size(), 3u);
  std::vector<std::string> cells;
  for (const TRawRow& row : group.Rows)
    for (size_t k = 0; k < row.Size(); ++k) cells.emplace_back(row.Text(k));
  EXPECT_EQ(cells, (std::vector<std::string>{"1", "sandstone, fine", "45.5", "2", "", "46", "3", "clay  silty", "47"}));
}

// What the standard does not allow is refused with its reason: data blocks
// of other curves or of another well, a delimiter it does not name, a curve
// without a mnemonic, values split wrongly by a tab that is no delimiter.
TEST_F(LasFile, WhatTheStandardDoesNotAllowIsRefused) {
  const std::string head = Header("WELL. W1 : well\n", "A.X : a\n") + "~A\n100 1\n";
  struct Case {
    const char* name;
    std::string text;
    const char* reason;
  };
  const Case cases[] = {
      {"other_curves", head + "~C\nDEPT.FT : d\nB.X : b\n~A\n110 2\n",
       "line 15: begins another curve section, of DEPT, B, where the first names DEPT, A: a file's data blocks must "
       "hold the same curves"},
      {"more_curves", head + "~C\nDEPT.FT : d\nA.X : a\nB.X : b\n~A\n110 2 3\n", "begins another curve section"},
      {"other_well", head + "~W\nWELL. W2 : well\n~C\nDEPT.FT : d\nA.X : a\n~A\n110 2\n",
       "line 15: begins another well section, of the well W2, where the first names W1"},
      {"tab_without_dlm", Header("WELL. W1 : well\n", "A.X : a\n") + "~A\n100\t1\t2\n",
       "is more than the 2 curves the header names"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TLASReader las;
    las.Set_Filename(Write(std::string(c.name) + ".las", c.text));
    Include_All(las);
    std::vector<double> data;
    try {
      las.ExtractData(data);
      ADD_FAILURE() << "not refused";
    } catch (const EImportFault& refusal) {
      ASSERT_FALSE(refusal.Refusals().empty());
      // Searches for a part of the message, since some cases give just its telling words. Without
      // a DLM line a tab separates like a blank, so "100\t1\t2" is three values for two curves.
      EXPECT_NE(refusal.Refusals().front().Text().find(c.reason), std::string::npos) << refusal.Refusals().front().Text();
    }
    EXPECT_TRUE(data.empty());
  }
  // These faults lie in the header, so they are thrown by Set_Filename before any row is read, and
  // as ELASException rather than EImportFault.
  const std::pair<std::string, std::string> headers[] = {
      {"~V\nVERS. 3.0 : v\nDLM. SEMICOLON : d\n~W\nSTRT.M 1 : s\nSTOP.M 1 : s\nWELL. A : w\n~C\nDEPT.M : d\n~A\n1\n",
       "Fatal Error: Delimiter (DLM) other than SPACE, COMMA or TAB on line 3 of import file."},
      {"~V\nVERS. 2.0 : v\n~W\nSTRT.M 1 : s\nSTOP.M 1 : s\nWELL. A : w\n~C\nDEPT.M : d\n : no mnemonic\n~A\n1 2\n",
       "Fatal Error: Curve without a Mnemonic on line 9 of import file."},
  };
  for (const auto& [text, message] : headers) {
    TLASReader las;
    try {
      las.Set_Filename(Write("header.las", text));
      ADD_FAILURE() << "not refused: " << text;
    } catch (const ELASException& e) {
      EXPECT_EQ(e.what(), message);
    }
  }
}

// A log written upwards ends at its top: its deeper end, STRT, is the
// hole's total depth.
TEST_F(LasFile, TotalDepthIsTheLogsDeeperEnd) {
  const auto mapped = [this](const std::string& start, const std::string& stop) {
    // A new reader for each call: both calls write to the same path, and a reader that had parsed
    // it would keep its first result.
    TLASReader las;
    las.Set_Filename(Write("td.las", "~V\nVERS. 2.0 : v\n~W\nSTRT.M " + start + " : s\nSTOP.M " + stop +
                                         " : s\nWELL. A : w\n~C\nDEPT.M : d\n~A\n1\n"));
    std::string total;
    // Joins the matches instead of stopping at the first, so if both ends were marked as total
    // depth the text would hold two entries and the comparison would fail.
    for (const auto& item : las.WellIdent)
      if (item->FieldName == "TotalDepth" && item->Include) total += item->Name + "=" + item->Value;
    return total;
  };
  EXPECT_EQ(mapped("0.5", "14.2"), "STOP=14.2");
  EXPECT_EQ(mapped("14.2", "0.5"), "STRT=14.2");
}

// Lines end in a lone CR except for one CR LF, so the mix within one file has to be read as well.
TEST_F(LasFile, SameNameParsesOnceAndAnyLineEndReads) {
  const std::string file = Write("cr.las", "~V\rVERS. 2.0 : v\r~W\r\nSTRT.M 5 : s\rWELL. CR : w\r~C\rDEPT.M : d\rA.X : a\r~A\r5 6\r");
  TLASReader las;
  las.Set_Filename(file);
  EXPECT_EQ(las.WellName, "CR");
  las.DataCols[1]->Include = true;
  std::vector<double> data;
  ASSERT_EQ(las.ExtractData(data), 1);
  EXPECT_EQ(data, (std::vector<double>{5, 6}));
  // Serves as a marker: parsing again would put "CR" back. That it survives shows that giving the
  // same name again keeps the parsed header and the caller's changes to it, so a file rewritten
  // under the same name needs a new reader.
  las.WellName = "Changed";
  las.Set_Filename(file);
  EXPECT_EQ(las.WellName, "Changed");
}

}  // namespace
}  // namespace ov_test
