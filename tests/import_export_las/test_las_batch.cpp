#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

// A project folder with LAS files; the built program runs a script in batch
// mode that fills the datasheet from a file and exports it as text.
class LasBatchTest : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  fs::path project = environment.root() / "Logs";
  int exit_code = -1;
  std::string errors;

  void SetUp() override {
    fs::create_directories(project);
    for (const char* name : {"las12_sample.las", "las20_wrapped.las", "las30_sample.las"})
      fs::copy_file(ov_test::data_folder() / "las" / name, project / name);
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  }

  void run(const std::string& script) {
    ov_test::write_file(project / "run.ocl", script);
    QProcess program;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) variables.remove(name);
    program.setProcessEnvironment(variables);
    program.start(ORVANE16_PROGRAM, {QString::fromStdString((project / "run.ocl").string())});
    ASSERT_TRUE(program.waitForFinished(120000));
    exit_code = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    errors = program.readAllStandardError().toStdString();
  }

  // The exported sheet's lines without their line ends.
  std::vector<std::string> lines(const std::string& name) {
    std::istringstream text(ov_test::read_file(project / name));
    std::vector<std::string> out;
    for (std::string line; std::getline(text, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      out.push_back(line);
    }
    return out;
  }

  static std::string Import_And_Export(const std::string& file, const std::string& options, const std::string& out) {
    return "DEFINE: LAS_TO_GRID LAS_INPUT_FILE " + file + "\n" + options +
           "EXECUTE: las_import_to_grid\n"
           "DEFINE: EXPORT_TXT REPORT_NAME " + out + "\n"
           "DEFINE: EXPORT_TXT INCLUDE_COLUMN_TITLES Yes\n"
           "EXECUTE: tv_2_txt\n";
  }
};

// One script, three versions: every curve becomes a column and every depth
// step a row, nulls kept or replaced, a depth filter on the file's depths.
TEST_F(LasBatchTest, CurvesOfEachVersionFillTheDatasheet) {
  run(Import_And_Export("las12_sample.las", "DEFINE: LAS_TO_GRID LAS_NULL No\nDEFINE: LAS_TO_GRID FILTER_DEPTH No\n",
                        "v12.txt") +
      Import_And_Export("las20_wrapped.las",
                        "DEFINE: LAS_TO_GRID LAS_NULL Yes\nDEFINE: LAS_TO_GRID LAS_NULL_VALUE -1\n"
                        "DEFINE: LAS_TO_GRID FILTER_DEPTH Yes\nDEFINE: LAS_TO_GRID MIN_DEPTH 909.6\n"
                        "DEFINE: LAS_TO_GRID MAX_DEPTH 910\n",
                        "v20.txt") +
      Import_And_Export("las30_sample.las",
                        "DEFINE: LAS_TO_GRID LAS_NULL No\nDEFINE: LAS_TO_GRID FILTER_DEPTH No\n", "v30.txt"));
  ASSERT_EQ(exit_code, 0) << errors;
  EXPECT_EQ(lines("v12.txt"),
            (std::vector<std::string>{"DEPT\tDT\tRHOB\tNPHI\tSFLU\tSFLA\tILM\tILD",
                                      "LINEAR_METERS\tZVALUE\tZVALUE\tZVALUE\tZVALUE\tZVALUE\tZVALUE\tZVALUE",
                                      "1670\t123.45\t2550\t0.45\t123.45\t123.45\t110.2\t105.6",
                                      "1669.875\t123.45\t2550\t0.45\t123.45\t123.45\t110.2\t105.6",
                                      "1669.75\t123.45\t-999.25\t0.45\t123.45\t123.45\t110.2\t105.6"}));
  EXPECT_EQ(lines("v20.txt"),
            (std::vector<std::string>{"DEPT\tDT\tRHOB\tNPHI\tRX0\tRESS\tRESM\tRESD\tSP\tGR\tCALI",
                                      // Only a unit's first letter counts: MV and MM are metres, GAPI none.
                                      "LINEAR_METERS\tZVALUE\tZVALUE\tZVALUE\tZVALUE\tZVALUE\tZVALUE\tZVALUE\t"
                                      "LINEAR_METERS\tZVALUE\tLINEAR_METERS",
                                      "910\t-1\t2692.7075\t0.314\t19.4086\t19.4086\t13.1709\t12.2681\t-1.501\t96.5306\t204.7177",
                                      "909.75\t-1\t2712.646\t0.2886\t23.3987\t23.3987\t13.6129\t12.4744\t-1.472\t90.2803\t203.1093"}));
  // A text curve ({S}) keeps its texts, a comma inside quotes included.
  EXPECT_EQ(lines("v30.txt"), (std::vector<std::string>{"DEPT\tDT\tRHOB\tFACIES",
                                                         "LINEAR_METERS\tZVALUE\tZVALUE\tTEXT", "1500\t123.45\t2550\tshale, grey",
                                                         "1499.75\t123.55\t-999.25\tSAND",
                                                         "1499.5\t124\t2545.5\tSAND"}));
}

// A script has no window to show the imported curves in: they go to the
// file it names as its datasheet output, as the other sheet commands' do.
TEST_F(LasBatchTest, CurvesGoToTheScriptsDatasheetOutput) {
  run("DEFINE: LAS_TO_GRID LAS_INPUT_FILE las12_sample.las\nDEFINE: LAS_TO_GRID LAS_NULL No\n"
      "DEFINE: LAS_TO_GRID FILTER_DEPTH No\nDEFINE: GENERAL DATASHEET_OUTPUT Curves.ovDat\n"
      "EXECUTE: las_import_to_grid\n");
  ASSERT_EQ(exit_code, 0) << errors;
  const std::string sheet = ov_test::read_file(project / "Curves.ovDat");
  EXPECT_NE(sheet.find("<TITLE>ILD</TITLE>"), std::string::npos);
  EXPECT_NE(sheet.find("1669.75\t123.45\t-999.25\t0.45\t123.45\t123.45\t110.2\t105.6"), std::string::npos) << sheet;
}

TEST_F(LasBatchTest, FileWithoutRowsInTheFilterFailsTheRun) {
  run(Import_And_Export("las12_sample.las",
                        "DEFINE: LAS_TO_GRID FILTER_DEPTH Yes\nDEFINE: LAS_TO_GRID MIN_DEPTH 0\n"
                        "DEFINE: LAS_TO_GRID MAX_DEPTH 10\n",
                        "none.txt"));
  EXPECT_NE(exit_code, 0);
  EXPECT_NE(errors.find("No data extracted from [las12_sample.las]."), std::string::npos) << errors;
}

// What the LAS standard allows fills the sheet through the real program: a
// UTF-16 file with its mark, a LAS 3.0 file delimited by tabs whose text
// curve holds blanks and commas, a log in two data blocks, mnemonics with
// periods.
TEST_F(LasBatchTest, FilesTheStandardAllowsFillTheSheet) {
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string("~V\r\nVERS. 2.0 : v\r\n~W\r\nSTRT.M 1 : s\r\nSTOP.M 2 : s\r\nSTEP.M 1 : s\r\n"
                            "WELL. U : w\r\n~C\r\nDEPT.M : d\r\nCond..mS/m : c\r\n~A\r\n1 0.5\r\n2 0.75\r\n"))
    utf16 += std::string{c, '\0'};
  ov_test::write_file(project / "utf16.las", utf16);
  ov_test::write_file(project / "tabs.las",
                      "~Version\nVERS. 3.0 : v\nWRAP. NO : w\nDLM . TAB : d\n~Well\nSTRT.M 1 : s\nSTOP.M 2 : s\n"
                      "STEP.M 1 : s\nNULL. -999.25 : n\nWELL. T : w\n~Curve\nDEPT.M : d {F}\nLITH. : lith {S}\n"
                      "GR.GAPI : g {F}\n~Ascii\n1\tsandstone, fine\t45.5\n2\tclay and silt\t-999.25\n");
  ov_test::write_file(project / "blocks.las",
                      "~V\nVERS. 2.0 : v\n~W\nSTRT.M 1 : s\nSTOP.M 3 : s\nSTEP.M 1 : s\nWELL. B : w\n~C\nDEPT.M : d\n"
                      "I. Res..OHMM : r\n~A\n1 10\n2 11\n~C\nDEPT.M : d\nI. Res..OHMM : r\n~A\n3 12\n");
  run(Import_And_Export("utf16.las", "", "utf16.txt") + Import_And_Export("tabs.las", "", "tabs.txt") +
      Import_And_Export("blocks.las", "", "blocks.txt"));
  ASSERT_EQ(exit_code, 0) << errors;
  EXPECT_EQ(lines("utf16.txt"),
            (std::vector<std::string>{"DEPT\tCond.", "LINEAR_METERS\tLINEAR_METERS", "1\t0.5", "2\t0.75"}));
  EXPECT_EQ(lines("tabs.txt"), (std::vector<std::string>{"DEPT\tLITH\tGR", "LINEAR_METERS\tTEXT\tZVALUE",
                                                          "1\tsandstone, fine\t45.5", "2\tclay and silt\t-999.25"}));
  EXPECT_EQ(lines("blocks.txt"),
            (std::vector<std::string>{"DEPT\tI. Res.", "LINEAR_METERS\tZVALUE", "1\t10", "2\t11", "3\t12"}));
}

// Files the datasheet's LAS import cannot read whole fail the script's line
// with the reason on stderr and in ImportError.log, and leave the sheet as
// it was (here the curves of a good file imported before).
TEST_F(LasBatchTest, FilesThatCannotBeReadWholeLeaveTheSheetAsItWas) {
  ov_test::write_file(project / "short.las",
                      "~V\nVERS. 2.0 : v\nWRAP. NO : w\n~W\nSTRT.M 1 : s\nSTOP.M 2 : s\nSTEP.M 1 : s\nNULL. -999.25 : n\n"
                      "WELL. W : w\n~C\nDEPT.M : d\nGR.GAPI : g\nRHOB.K/M3 : r\n~A\n1 10 2.5\n2 11\n");
  ov_test::write_file(project / "empty.las", "");
  const std::string two_curves = "~V\nVERS. 2.0 : v\nWRAP. NO : w\n~W\nSTRT.M 1 : s\nSTOP.M 2 : s\nSTEP.M 1 : s\n"
                                 "NULL. -999.25 : n\nWELL. W : w\n~C\nDEPT.M : d\nGR.GAPI : g\n~A\n";
  ov_test::write_file(project / "text.las", two_curves + "1 10\n2 abc\n");
  ov_test::write_file(project / "nodepth.las", two_curves + "-999.25 10\n2 11\n");
  ov_test::write_file(project / "blocks.las", two_curves + "1 10\n~C\nDEPT.M : d\nSP.MV : s\n~A\n2 11\n");
  ov_test::write_file(project / "dlm.las", "~V\nVERS. 3.0 : v\nDLM. PIPE : d\n~W\nSTRT.M 1 : s\nSTOP.M 1 : s\n"
                                           "WELL. W : w\n~C\nDEPT.M : d\n~A\n1\n");
  ov_test::write_file(project / "table.las", "Depth,GR\n1,10\n");
  fs::create_directories(project / "folder.las");
  // More curves than a sheet has columns for: refused, not cut to fit.
  std::string wide = "~V\nVERS. 2.0 : v\nWRAP. NO : w\n~W\nSTRT.M 1 : s\nSTOP.M 1 : s\nSTEP.M 1 : s\n"
                     "NULL. -999.25 : n\nWELL. W : w\n~C\nDEPT.M : d\n";
  std::string row = "1";
  for (int c = 1; c < 200; ++c) {
    wide += "C" + std::to_string(c) + ".GAPI : c\n";
    row += " " + std::to_string(c);
  }
  ov_test::write_file(project / "wide.las", wide + "~A\n" + row + "\n");
  struct Case {
    const char* file;
    const char* error;
    const char* detail = "";
  };
  const Case cases[] = {
      {"short.las", "Import refused: short.las: line 16, column 5 (RHOB): is missing: the row ends after 2 of the 3 "
                    "curves' values. Nothing was imported."},
      {"gone.las", "Import refused: gone.las: the file does not exist (LAS_TO_GRID LAS_INPUT_FILE). Nothing was imported."},
      {"folder.las", "Import refused: folder.las: it is a folder, not a file. Nothing was imported."},
      {"empty.las", "Import refused: empty.las: the file is empty. Nothing was imported."},
      {"table.las", "Import refused: table.las: it is not a LAS well log file. Nothing was imported."},
      {"wide.las", "Import refused: wide.las: the file has 200 curves, and a datasheet holds at most 198. Nothing was "
                   "imported."},
      // A value that is no number in a number curve, and a row without a
      // depth, are the rows the layer refuses, each named below the outcome.
      {"text.las", "Import refused: 1 row of text.las cannot be read. Nothing was imported.",
       "text.las, line 15, column 3 (GR): \"abc\" is not a number"},
      {"nodepth.las", "Import refused: 1 row of nodepth.las cannot be read. Nothing was imported.",
       "nodepth.las, line 14: is the file's null value: the row has no depth"},
      {"blocks.las", "Import refused: blocks.las: line 15: begins another curve section, of DEPT, SP, where the first "
                     "names DEPT, GR: a file's data blocks must hold the same curves. Nothing was imported."},
      {"dlm.las", "Import refused: dlm.las: Fatal Error: Delimiter (DLM) other than SPACE, "
                  "COMMA or TAB on line 3 of import file. Nothing was imported."},
  };
  for (const Case& c : cases) {
    run(Import_And_Export("las12_sample.las", "", "good.txt") +
        "DEFINE: LAS_TO_GRID LAS_INPUT_FILE " + c.file + "\nEXECUTE: las_import_to_grid\n" +
        "DEFINE: EXPORT_TXT REPORT_NAME after.txt\nEXECUTE: tv_2_txt\n");
    EXPECT_EQ(exit_code, 1) << c.file;
    EXPECT_NE(errors.find("run.ocl:7: error: " + std::string(c.error)), std::string::npos) << errors;
    EXPECT_EQ(lines("after.txt"), lines("good.txt")) << c.file;
    const std::string log = ov_test::read_file(project / "ImportError.log");
    EXPECT_NE(log.find(std::string(c.error).substr(std::string(c.error).find(": ") + 2, 15)), std::string::npos)
        << c.file;
    if (*c.detail) {
      EXPECT_NE(errors.find(c.detail), std::string::npos) << errors;
      EXPECT_NE(log.find(c.detail), std::string::npos) << log;
    }
  }
}

}  // namespace
