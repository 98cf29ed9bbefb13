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
  EXPECT_EQ(lines("v30.txt"), (std::vector<std::string>{"DEPT\tDT\tRHOB\tFACIES",
                                                         "LINEAR_METERS\tZVALUE\tZVALUE\tZVALUE", "1500\t123.45\t2550\t-999.25",
                                                         "1499.75\t123.55\t-999.25\t-999.25",
                                                         "1499.5\t124\t2545.5\t-999.25"}));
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

// Files the datasheet's LAS import cannot read whole fail the script's line
// with the reason on stderr and in ImportError.log, and leave the sheet as
// it was (here the curves of a good file imported before).
TEST_F(LasBatchTest, FilesThatCannotBeReadWholeLeaveTheSheetAsItWas) {
  ov_test::write_file(project / "short.las",
                      "~V\nVERS. 2.0 : v\nWRAP. NO : w\n~W\nSTRT.M 1 : s\nSTOP.M 2 : s\nSTEP.M 1 : s\nNULL. -999.25 : n\n"
                      "WELL. W : w\n~C\nDEPT.M : d\nGR.GAPI : g\nRHOB.K/M3 : r\n~A\n1 10 2.5\n2 11\n");
  ov_test::write_file(project / "empty.las", "");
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
  };
  const Case cases[] = {
      {"short.las", "\"short.las\" was not imported: line 16, column 5 (RHOB): is missing: the row ends after 2 of the 3 "
                    "curves' values."},
      {"gone.las", "\"gone.las\" was not imported: the file does not exist (LAS_TO_GRID LAS_INPUT_FILE)."},
      {"folder.las", "\"folder.las\" was not imported: it is a folder, not a file."},
      {"empty.las", "\"empty.las\" was not imported: the file is empty."},
      {"table.las", "\"table.las\" was not imported: it is not a LAS well log file."},
      {"wide.las", "\"wide.las\" was not imported: the file has 200 curves, and a datasheet holds at most 198."},
  };
  for (const Case& c : cases) {
    run(Import_And_Export("las12_sample.las", "", "good.txt") +
        "DEFINE: LAS_TO_GRID LAS_INPUT_FILE " + c.file + "\nEXECUTE: las_import_to_grid\n" +
        "DEFINE: EXPORT_TXT REPORT_NAME after.txt\nEXECUTE: tv_2_txt\n");
    EXPECT_EQ(exit_code, 1) << c.file;
    EXPECT_NE(errors.find("run.ocl:7: error: " + std::string(c.error)), std::string::npos) << errors;
    EXPECT_EQ(lines("after.txt"), lines("good.txt")) << c.file;
    EXPECT_NE(ov_test::read_file(project / "ImportError.log").find(std::string(c.error).substr(std::string(c.error).find(": ") + 2, 15)),
              std::string::npos)
        << c.file;
  }
}

}  // namespace
