// The LAS imports into the project database, the bulk curve importer and
// the wizard's writer of one file, over the cases every import of the
// import layer is held to: a valid file checked by value, the file cut at
// three places, an empty file, a folder and a missing file, rows with too
// few and too many values, a value that is no number and one with a comma
// decimal, a bad row skipped, the file's null value, a re-import kept,
// added to or replaced, and a curve the user did not choose. The database
// is read back before and after each case.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "borehole_manager/borehole_operations.h"
#include "borehole_manager/manager_fixture.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "import_export/import_layer/import_formats.h"
#include "import_export/las/las_bulk_importer.h"
#include "import_export/las/las_import_format.h"
#include "import_export/las/las_reader.h"
#include "import_export/las/las_writer.h"
#include "support/test_environment.h"

namespace ov_test {
namespace {

namespace fs = std::filesystem;

// Borehole B-1's gold and copper readings; the data rows begin on line 16.
const std::string Header =
    "~VERSION INFORMATION\nVERS. 2.0 : version\nWRAP. NO : one line per depth step\n"
    "~WELL INFORMATION\nSTRT.M 0 : start\nSTOP.M 3 : stop\nSTEP.M 1 : step\nNULL. -999.25 : null value\n"
    "WELL. B-1 : well\n~CURVE INFORMATION\nDEPT.M : depth\nGOLD.PPM : gold\nCOPPER.PPM : copper\n"
    "~PARAMETER INFORMATION\n~A\n";
const std::vector<std::string> Rows_Of_File = {"0 1.5 7", "1 2.5 8", "2 4 9", "3 0.125 10"};
const std::vector<std::string> Gold = {"B-1|0|1.5", "B-1|1|2.5", "B-1|2|4", "B-1|3|0.125"};

std::string Las_Text(const std::vector<std::string>& rows) {
  std::string text = Header;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

enum class TLasOutcome { Imported, Refused };

struct TLasCase {
  const char* Name;
  // The data rows as the case has them (none: as they are).
  std::function<void(std::vector<std::string>&)> Change;
  // The file as the case leaves it, after it was written.
  std::function<void(const fs::path&)> Damage;
  TLasOutcome Outcome;
  std::vector<std::string> Gold_After;
  // A text the run tells (a problem of the bulk run, or a refusal).
  std::string Said;
  TExistingData Existing = TExistingData::Replace;
  bool Skip_Bad_Rows = false;
  bool Twice = false;
};

std::function<void(const fs::path&)> cut_before(std::string text) {
  return [text](const fs::path& file) {
    const std::string bytes = read_file(file);
    write_file(file, bytes.substr(0, bytes.find(text)));
  };
}

// The file as another program may save it: UTF-16 (with or without its
// mark, in either byte order).
std::function<void(const fs::path&)> as_utf16(bool big_endian, bool mark) {
  return [big_endian, mark](const fs::path& file) {
    std::string out = mark ? (big_endian ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (char c : read_file(file)) out += big_endian ? std::string{'\0', c} : std::string{c, '\0'};
    write_file(file, out);
  };
}

std::function<void(const fs::path&)> replaced(std::string from, std::string to) {
  return [from, to](const fs::path& file) {
    std::string bytes = read_file(file);
    for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size()))
      bytes.replace(at, from.size(), to);
    write_file(file, bytes);
  };
}

const std::vector<TLasCase>& Cases() {
  static const std::vector<TLasCase> cases = {
      {"valid", nullptr, nullptr, TLasOutcome::Imported, Gold},
      {"cut_in_the_well_section", nullptr, cut_before("STEP.M"), TLasOutcome::Refused, {}, "could not be read"},
      {"cut_before_the_data", nullptr, cut_before("~A"), TLasOutcome::Refused, {}, "it has no data section"},
      {"cut_in_the_last_row", nullptr, cut_before(" 10\n"), TLasOutcome::Refused, {},
       "line 19, column 8 (COPPER): is missing: the row ends after 2 of the 3 curves' values"},
      {"empty_file", nullptr, [](const fs::path& file) { write_file(file, ""); }, TLasOutcome::Refused, {},
       "the file is empty"},
      {"not_a_las_file", nullptr, [](const fs::path& file) { write_file(file, "Depth,Gold\n0,1.5\n"); },
       TLasOutcome::Refused, {}, "it is not a LAS well log file"},
      {"too_few_values", [](std::vector<std::string>& rows) { rows[1] = "1 2.5"; }, nullptr, TLasOutcome::Refused, {},
       "line 17, column 6 (COPPER): is missing"},
      {"too_many_values", [](std::vector<std::string>& rows) { rows[1] = "1 2.5 8 stray"; }, nullptr,
       TLasOutcome::Refused, {}, "is more than the 3 curves the header names"},
      {"non_numeric_value", [](std::vector<std::string>& rows) { rows[1] = "1 four 8"; }, nullptr,
       TLasOutcome::Refused, {}, "line 17, column 3 (GOLD): "},
      {"comma_decimal", [](std::vector<std::string>& rows) { rows[1] = "1 2,5 8"; }, nullptr, TLasOutcome::Refused,
       {}, "is not a number (the file's decimal separator is \".\")"},
      {"bad_row_skipped", [](std::vector<std::string>& rows) { rows[1] = "1 2,5 8"; }, nullptr, TLasOutcome::Imported,
       {"B-1|0|1.5", "B-1|2|4", "B-1|3|0.125"}, "1 row of gold.las could not be read and was skipped",
       TExistingData::Replace, true},
      // The null value is no reading, whether written as the NULL item
      // writes it or otherwise.
      {"null_value", [](std::vector<std::string>& rows) { rows[2] = "2 -999.25 9", rows[3] = "3 -999.2500 10"; },
       nullptr, TLasOutcome::Imported, {"B-1|0|1.5", "B-1|1|2.5"}},
      {"null_depth", [](std::vector<std::string>& rows) { rows[2] = "-999.25 4 9"; }, nullptr, TLasOutcome::Refused,
       {}, "line 18"},
      // Copper is not chosen: its values are neither read nor written.
      {"unticked_curve_not_read", [](std::vector<std::string>& rows) { rows[1] = "1 2.5 n/a"; }, nullptr,
       TLasOutcome::Imported, Gold},
      // What the standard allows: encodings by their mark (or UTF-16's zero
      // bytes), a log in two data blocks, a LAS 3.0 file delimited by tabs.
      {"utf8_byte_order_mark", nullptr,
       [](const fs::path& file) { write_file(file, "\xEF\xBB\xBF" + read_file(file)); }, TLasOutcome::Imported, Gold},
      {"utf16_little_endian_mark", nullptr, as_utf16(false, true), TLasOutcome::Imported, Gold},
      {"utf16_big_endian_mark", nullptr, as_utf16(true, true), TLasOutcome::Imported, Gold},
      {"utf16_without_mark", nullptr, as_utf16(false, false), TLasOutcome::Imported, Gold},
      {"two_data_blocks", [](std::vector<std::string>& rows) { rows[2] = "~CURVE\nDEPT.M : d\nGOLD.PPM : g\nCOPPER.PPM : c\n~A\n2 4 9"; },
       nullptr, TLasOutcome::Imported, Gold},
      {"tab_delimited_las3",
       [](std::vector<std::string>& rows) {
         for (std::string& row : rows) std::replace(row.begin(), row.end(), ' ', '\t');
       },
       replaced("VERS. 2.0 : version", "VERS. 3.0 : version\nDLM. TAB : tabs"), TLasOutcome::Imported, Gold},
      // And what it does not.
      {"block_of_other_curves",
       [](std::vector<std::string>& rows) { rows[2] = "~CURVE\nDEPT.M : d\nSILVER.PPM : s\n~A\n2 4"; }, nullptr,
       TLasOutcome::Refused, {}, "begins another curve section, of DEPT, SILVER, where the first names DEPT, GOLD, COPPER"},
      {"block_of_another_well", [](std::vector<std::string>& rows) { rows[2] = "~WELL\nWELL. B-2 : well\n~A\n2 4 9"; },
       nullptr, TLasOutcome::Refused, {}, "begins another well section, of the well B-2, where the first names B-1"},
      {"unknown_delimiter", nullptr, replaced("VERS. 2.0 : version", "VERS. 3.0 : version\nDLM. BAR : bars"),
       TLasOutcome::Refused, {}, "Delimiter (DLM) other than SPACE, COMMA or TAB on line 3"},
      {"re_import_replaces", nullptr, nullptr, TLasOutcome::Imported, Gold, "", TExistingData::Replace, false, true},
      {"re_import_skips", [](std::vector<std::string>& rows) { rows[0] = "0 99 7"; }, nullptr, TLasOutcome::Imported,
       Gold, "the file's rows not imported: B-1: P-Data GOLD", TExistingData::Skip, false,
       true},
      {"re_import_adds", nullptr, nullptr, TLasOutcome::Imported,
       {"B-1|0|1.5", "B-1|0|1.5", "B-1|1|2.5", "B-1|1|2.5", "B-1|2|4", "B-1|2|4", "B-1|3|0.125", "B-1|3|0.125"}, "",
       TExistingData::Create, false, true},
  };
  return cases;
}

class LasImportCases : public ManagerProjectTest {
 protected:
  TempFolder folder;

  void SetUp() override {
    ManagerProjectTest::SetUp();
    if (IsSkipped()) return;
    Ensure_Well_Identifier_Fields(db);
  }

  std::vector<std::string> Points_Of(const std::string& type) {
    return Rows("SELECT L.[Name], P.[Depth], P.[Value] FROM ([Point] P INNER JOIN [PointType] T ON P.[PointTypeId] = "
                "T.[PointTypeId]) INNER JOIN [Location] L ON L.[BhId] = P.[BhId] WHERE T.[Name] = :t "
                "ORDER BY L.[Name], P.[Depth], P.[Value]",
                {{"t", TDbValue::Text(type)}});
  }
  // What the imports write, to compare before and after.
  std::vector<std::string> Snapshot() {
    std::vector<std::string> all = Rows("SELECT [Name] FROM [PointType] ORDER BY [Name]");
    for (const std::string& row : Rows("SELECT [Name], [NeedXYZCalc] FROM [Location] ORDER BY [Name]"))
      all.push_back(row);
    for (const std::string& row : Rows("SELECT COUNT(*) FROM [Point]")) all.push_back(row);
    return all;
  }
  void Forget_The_Curves() {
    for (const char* type : {"GOLD", "COPPER"}) {
      db.Execute("DELETE FROM [Point] WHERE [PointTypeId] IN (SELECT [PointTypeId] FROM [PointType] WHERE [Name] = :t)",
                 {{"t", TDbValue::Text(type)}});
      db.Execute("DELETE FROM [PointType] WHERE [Name] = :t", {{"t", TDbValue::Text(type)}});
    }
  }
  fs::path Write_Case(const TLasCase& c, const fs::path& where) {
    std::vector<std::string> rows = Rows_Of_File;
    if (c.Change) c.Change(rows);
    fs::create_directories(where);
    const fs::path file = where / "gold.las";
    write_file(file, Las_Text(rows));
    if (c.Damage) c.Damage(file);
    return file;
  }
  std::string Said() {
    std::string text;
    for (const std::string& message : message_texts()) text += message + "\n";
    return text;
  }
  TLasBulkResult Bulk(const fs::path& where, const TLasCase& c) {
    TLasBulkOptions o;
    o.Folder = where.string();
    o.AddCurves = true;
    o.Existing_Data = c.Existing;
    o.Skip_Bad_Rows = c.Skip_Bad_Rows;
    return Import_Las_Files(db, o, {{"GOLD", true, "PPM", "gold"}});
  }
};

TEST_P(LasImportCases, the_bulk_importer_imports_a_file_whole_or_not_at_all) {
  int round = 0;
  for (const TLasCase& c : Cases()) {
    SCOPED_TRACE(c.Name);
    Forget_The_Curves();
    messages.seen.clear();
    const fs::path where = folder / ("bulk" + std::to_string(round++));
    if (c.Twice) {
      fs::create_directories(where);
      write_file(where / "gold.las", Las_Text(Rows_Of_File));
      ASSERT_EQ(Bulk(where, c).Imported, 1);
    }
    Write_Case(c, where);
    const std::vector<std::string> before = Snapshot();
    const TLasBulkResult result = Bulk(where, c);
    EXPECT_EQ(result.Files, 1);
    std::string told = Said();
    for (const std::string& problem : result.Problems) told += problem + "\n";
    if (c.Outcome == TLasOutcome::Refused) {
      EXPECT_EQ(result.Imported, 0);
      EXPECT_EQ(Snapshot(), before);
      ASSERT_EQ(result.Problems.size(), 1u);
      EXPECT_NE(result.Problems[0].find("[gold.las]"), std::string::npos) << result.Problems[0];
    } else {
      EXPECT_EQ(result.Imported, 1) << told;
      EXPECT_EQ(Points_Of("GOLD"), c.Gold_After);
    }
    if (!c.Said.empty()) EXPECT_NE(told.find(c.Said), std::string::npos) << told;
    EXPECT_TRUE(Points_Of("COPPER").empty());
    EXPECT_TRUE(Rows("SELECT [Name] FROM [PointType] WHERE [Name] = 'COPPER'").empty());
  }
}

// The wizard's writer of one file: the same file checked before anything
// is written, then its chosen curve imported (re-imports replace, as the
// wizard always did).
TEST_P(LasImportCases, the_wizard_writer_imports_a_file_whole_or_not_at_all) {
  int round = 0;
  for (const TLasCase& c : Cases()) {
    if (c.Existing != TExistingData::Replace || c.Skip_Bad_Rows) continue;
    SCOPED_TRACE(c.Name);
    Forget_The_Curves();
    messages.seen.clear();
    const fs::path file = Write_Case(c, folder / ("single" + std::to_string(round++)));
    const auto import = [&](const fs::path& las_file) {
      // The wizard's header checks come first: the file is one of the format's.
      Check_Import_File(las_file.string(), &Las_Import_Format());
      TLASReader las;
      las.Set_Filename(las_file.string());
      for (auto& curve : las.DataCols) curve->Include = curve->Name != "COPPER";
      TLASWriter writer(*dm);
      writer.LasImp_ref = &las;
      writer.Read_File();
      return writer.Write();
    };
    if (c.Twice) ASSERT_TRUE(import(file));
    const std::vector<std::string> before = Snapshot();
    std::string refused;
    bool imported = false;
    try {
      imported = import(file);
    } catch (const EImportFault& fault) {
      refused = fault.what();
    } catch (const ELASException& fault) {
      // The wizard's box names the file above the header's fault.
      refused = file.filename().string() + ": " + fault.what();
    }
    if (c.Outcome == TLasOutcome::Refused) {
      EXPECT_FALSE(imported);
      EXPECT_EQ(Snapshot(), before);
      EXPECT_NE(refused.find("gold.las"), std::string::npos) << refused;
    } else {
      EXPECT_TRUE(imported) << refused << Said();
      EXPECT_EQ(Points_Of("GOLD"), c.Gold_After);
    }
    if (!c.Said.empty() && c.Outcome == TLasOutcome::Refused && c.Said != "could not be read")
      EXPECT_NE((refused + Said()).find(c.Said), std::string::npos) << refused;
    EXPECT_TRUE(Points_Of("COPPER").empty());
  }
}

// Cancels the run as soon as the gauge moves while the file is written.
class TCancelWhileWriting : public IZardozFace {
 public:
  explicit TCancelWhileWriting(std::string file) : fFile(std::move(file)) {}
  void Show_Line(const std::string& text) override { fWriting = fWriting || text.find("Writing " + fFile) != std::string::npos; }
  void Progress(int, const std::string&) override {
    if (fWriting) Zardoz_Cancelled = true;
  }
  void Clear() override {}
  void Close() override {}
  int Show_Box(const TZardozBox&) override { return mrOk; }
  int Confirm_Halt(const std::string&) override { return mrCancel; }

 private:
  std::string fFile;
  bool fWriting = false;
};

// A cancel while a file is written undoes that file, its borehole and its
// new types with it; the files before it stay, and the run says it stopped.
TEST_P(LasImportCases, a_cancel_while_a_file_is_written_undoes_that_file_only) {
  const auto well = [](const std::string& name) {
    std::string text = Header;
    text.replace(text.find("B-1"), 3, name);
    for (int r = 0; r < 40; ++r) text += std::to_string(r) + " " + std::to_string(r + 1) + " 7\n";
    return text;
  };
  write_file(folder / "a.las", well("NEW-A"));
  write_file(folder / "b.las", well("NEW-B"));
  TLasBulkOptions o;
  o.Folder = folder.path().string();
  o.AddWells = true;
  o.AddCurves = true;
  TCancelWhileWriting cancel("b.las");
  Set_Zardoz_Face(&cancel);
  const TLasBulkResult result = Import_Las_Files(db, o, {{"GOLD", true, "PPM", "gold"}, {"SILVER", true, "", ""}});
  Set_Zardoz_Face(&face);
  const bool cancelled = Zardoz_Cancelled;
  Zardoz_Cancelled = false;
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(result.Imported, 1);
  EXPECT_EQ(result.Problems, (std::vector<std::string>{"LAS Import canceled by user."}));
  EXPECT_EQ(Points_Of("GOLD").size(), 40u);
  EXPECT_EQ(Points_Of("GOLD").front(), "NEW-A|0|1");
  EXPECT_TRUE(Rows("SELECT [Name] FROM [Location] WHERE [Name] = 'NEW-B'").empty());
  // The borehole the file added is as deep as its log, not 0.
  EXPECT_EQ(Rows("SELECT [TotalDepth] FROM [Location] WHERE [Name] = 'NEW-A'"), (std::vector<std::string>{"39"}));
  EXPECT_EQ(Rows("SELECT [Name] FROM [PointType] WHERE [Name] = 'GOLD'"), (std::vector<std::string>{"GOLD"}));
  // A listed curve no file brings gets no type.
  EXPECT_TRUE(Rows("SELECT [Name] FROM [PointType] WHERE [Name] = 'SILVER'").empty());
}

// A folder or a missing file given as the file is refused before any
// reader opens it; the LAS row of the formats' table knows a LAS file by
// its first section, after comment lines.
TEST_P(LasImportCases, the_las_row_of_the_formats_table_checks_the_file_first) {
  fs::create_directories(folder / "folder.las");
  const auto refusal = [](const fs::path& file) {
    try {
      Check_Import_File(file.string(), &Las_Import_Format());
    } catch (const EImportFault& fault) {
      return fault.Reason();
    }
    return std::string();
  };
  EXPECT_EQ(refusal(folder / "folder.las"), "folder.las: it is a folder, not a file.");
  EXPECT_EQ(refusal(folder / "gone.las"), "gone.las: the file does not exist.");
  write_file(folder / "commented.las", "# written by hand\n\n~Version\nVERS. 2.0 : v\n");
  EXPECT_EQ(refusal(folder / "commented.las"), "");
  EXPECT_FALSE(Las_Head("~W\n"));
  EXPECT_EQ(&Import_Format(Las_Format), &Las_Import_Format());
}

OV_DB_PROVIDERS(LasImportCases);

}  // namespace
}  // namespace ov_test
