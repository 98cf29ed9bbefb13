#include <gtest/gtest.h>

#include <fstream>
#include <tuple>
#include <sstream>
#include <string>
#include <vector>

#include "lithology_logs/batch_project.h"
#include "core/db/db_query.h"

namespace ov_test {
namespace {

// Two logs that tell the sample's lithologies apart: Gravel reads low gamma
// and high resistivity, Silt the reverse. S-1 holds one Gravel sample with
// Silt readings, which the model cannot reproduce. P-1 has the logs but no
// lithology yet (one old row, to be replaced).
class LithoPhysicsBatchTest : public LogsBatchTest {
 protected:
  int gamma = 0, resistivity = 0, P1 = 0;

  void add_rows() override {
    gamma = add_type("PointType", "Gamma");
    resistivity = add_type("PointType", "Resistivity");
    for (const int bhid : {s.S1, s.S2, s.S3, s.S4}) {
      // depth, gamma, resistivity
      for (const auto& [d, g, r] : {std::tuple{5.0, 10.0, 100.0}, std::tuple{15.0, 12.0, 110.0},
                                     std::tuple{25.0, 50.0, 20.0}, std::tuple{35.0, 52.0, 22.0}}) {
        add_point(gamma, bhid, d, g);
        add_point(resistivity, bhid, d, r);
      }
    }
    add_point(gamma, s.S1, 18, 50);
    add_point(resistivity, s.S1, 18, 20);
    db.Execute(
        "INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], "
        "[CollarElevation], [TotalDepth], [Orientation]) VALUES ('P-1', 1, 0, 200, 150, 100, 100, 20, 1)");
    P1 = static_cast<int>(Scalar("SELECT Max([BhId]) FROM [Location]").AsInteger());
    // Between its samples, so that it adds no pair to the model.
    db.Execute("INSERT INTO [Lithology] ([BhId], [LithTypeId], [Depth1], [Depth2]) VALUES (:b, :t, 16, 18)",
               {{"b", TDbValue::Integer(P1)}, {"t", TDbValue::Integer(s.Silt)}});
    // Log readings within a hundredth of a unit count as one depth.
    add_point(gamma, P1, 5, 11);
    add_point(resistivity, P1, 5.005, 105);
    add_point(gamma, P1, 15, 51);
    add_point(resistivity, P1, 15, 21);
  }

  std::vector<std::string> lines(const std::string& name) {
    std::ifstream in(site / name, std::ios::binary);
    std::vector<std::string> result;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      result.push_back(line);
    }
    return result;
  }

  // Lithology rows of a borehole in the project the program changed.
  std::vector<std::string> lithology_of(int bhid) {
    TDbConnection copy;
    const std::string source = ConnectionString();
    copy.Open(source.substr(0, source.find("Data Source=") + 12) + (site / "Logs.sqlite").string());
    TDbQuery q(copy);
    q.SetSQL("SELECT T.[Name], L.[Depth1], L.[Depth2] FROM [Lithology] L INNER JOIN [LithType] T ON "
             "T.[LithTypeId] = L.[LithTypeId] WHERE L.[BhId] = " + std::to_string(bhid) + " ORDER BY L.[Depth1]");
    q.Open();
    std::vector<std::string> rows;
    for (; !q.Eof(); q.Next()) {
      std::ostringstream row;
      row << q.Fields(0).AsString() << " " << q.Fields(1).AsFloat() << "-" << q.Fields(2).AsFloat();
      rows.push_back(row.str());
    }
    return rows;
  }

  std::string model_lines() {
    return std::string(Logs_Project_Lines) + "DEFINE: LITHOPHYSICS P1_TRACK " + std::to_string(gamma) + "\n" +
           "DEFINE: LITHOPHYSICS P2_TRACK " + std::to_string(resistivity) + "\n" +
           "DEFINE: LITHOPHYSICS MODEL_NAME Litho.OvGrd\n"
           "DEFINE: LITHOPHYSICS SYMBOL_SIZE 2\n"
           "DEFINE: GENERAL REPORT_OUTPUT Accuracy.txt\n"
           "DEFINE: GENERAL 2D_OUTPUT Cross.Ov2D\n"
           "EXECUTE: lithophysics\n";
  }

  // The prediction from the model above, in steps of 10.
  std::string prediction_lines() {
    return std::string(Logs_Project_Lines) + "DEFINE: LITHOPREDICT P1_TRACK " + std::to_string(gamma) + "\n" +
           "DEFINE: LITHOPREDICT P2_TRACK " + std::to_string(resistivity) + "\n" +
           "DEFINE: LITHOPREDICT MODEL_NAME Litho.OvGrd\n"
           "DEFINE: LITHOPREDICT INTERVAL 10\n"
           "EXECUTE: lithopredict\n";
  }
};

TEST_P(LithoPhysicsBatchTest, TheModelReportsItsAccuracyAndPredictsTheLithologyOfEachStep) {
  run(model_lines());
  ASSERT_EQ(exit_code, 0) << errors;
  // Gravel: 8 samples reproduced, the odd one of S-1 not (8 of 9 = 89 %);
  // Silt: 8 of 8; in all 16 of 17 (94 %).
  EXPECT_EQ(lines("Accuracy.txt"),
            (std::vector<std::string>{"Prediction Accuracy Report", "",
                                      "                                 Correct    Incorrect",
                                      "                               ----------- -----------",
                                      "            Lithotype           %     #     %     #",
                                      "------------------------------ --- ------- --- -------",
                                      "Gravel .......................  89       8  11       1",
                                      "Silt ......................... 100       8   0       0",
                                      "                               --- ------- --- -------",
                                      "Total ........................  94      16   6       1"}));
  std::unique_ptr<TGrd> model = grid("Litho.OvGrd");
  EXPECT_EQ(model->X_Nodes, 100);
  EXPECT_EQ(model->Y_Nodes, 100);
  EXPECT_DOUBLE_EQ(model->X_Min, 10);
  EXPECT_NEAR(model->X_Max, 52, 1e-4);

  run(prediction_lines());
  ASSERT_EQ(exit_code, 0) << errors;
  // P-1: low gamma at 5, high at 15; its old Silt 16-18 is gone.
  EXPECT_EQ(lithology_of(P1), (std::vector<std::string>{"Gravel 0-10", "Silt 10-20"}));
  // S-1: the first kept depth of 10-20 is 15 (Gravel), not the odd 18; the
  // step 40-50 has no readings and stays empty.
  EXPECT_EQ(lithology_of(s.S1), (std::vector<std::string>{"Gravel 0-20", "Silt 20-40"}));
}

// A borehole with only one of the two logs gives no prediction; its
// lithology must survive rather than be deleted and replaced by nothing.
TEST_P(LithoPhysicsBatchTest, ABoreholeWithoutBothLogsKeepsItsLithology) {
  run(model_lines());
  ASSERT_EQ(exit_code, 0) << errors;
  int q1 = 0;
  {
    TDbConnection copy;
    const std::string source = ConnectionString();
    copy.Open(source.substr(0, source.find("Data Source=") + 12) + (site / "Logs.sqlite").string());
    copy.Execute(
        "INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], "
        "[CollarElevation], [TotalDepth], [Orientation]) VALUES ('Q-1', 1, 0, 250, 150, 100, 100, 30, 1)");
    TDbQuery id(copy);
    id.SetSQL("SELECT Max([BhId]) FROM [Location]");
    id.Open();
    q1 = static_cast<int>(id.Fields(0).AsInteger());
    copy.Execute("INSERT INTO [Lithology] ([BhId], [LithTypeId], [Depth1], [Depth2]) VALUES (:b, :t, 0, 30)",
                 {{"b", TDbValue::Integer(q1)}, {"t", TDbValue::Integer(s.Silt)}});
    // Gamma readings, but no resistivity.
    copy.Execute("INSERT INTO [Point] ([PointTypeId], [BhId], [Depth], [Value], [X], [Y], [Z]) "
                 "VALUES (:t, :b, 5, 11, 0, 0, 0)",
                 {{"t", TDbValue::Integer(gamma)}, {"b", TDbValue::Integer(q1)}});
  }
  run(prediction_lines());
  ASSERT_EQ(exit_code, 0) << errors;
  EXPECT_NE(errors.find("warning: The borehole Q-1"), std::string::npos) << errors;
  EXPECT_EQ(lithology_of(q1), (std::vector<std::string>{"Silt 0-30"}));
  // The boreholes after it are still predicted.
  EXPECT_EQ(lithology_of(s.S1), (std::vector<std::string>{"Gravel 0-20", "Silt 20-40"}));
}

// Both logs are there, but no pair of readings gives a step of the hole: the
// prediction has nothing to put in place of the lithology, which stays.
TEST_P(LithoPhysicsBatchTest, ABoreholeWithoutAPairOfReadingsInItsStepsKeepsItsLithology) {
  run(model_lines());
  ASSERT_EQ(exit_code, 0) << errors;
  struct Case {
    const char* name;
    double gamma_depth, resistivity_depth;
  } cases[] = {
      {"Q-1", 5, 7},    // the two logs never meet at one depth
      {"Q-2", 45, 45},  // they meet below the hole's total depth of 30
  };
  std::vector<int> ids;
  {
    TDbConnection copy;
    const std::string source = ConnectionString();
    copy.Open(source.substr(0, source.find("Data Source=") + 12) + (site / "Logs.sqlite").string());
    for (const Case& c : cases) {
      copy.Execute(
          "INSERT INTO [Location] ([Name], [Enabled], [NeedXYZCalc], [Easting], [Northing], [Elevation], "
          "[CollarElevation], [TotalDepth], [Orientation]) VALUES (:n, 1, 0, 250, 150, 100, 100, 30, 1)",
          {{"n", TDbValue::Text(c.name)}});
      TDbQuery id(copy);
      id.SetSQL("SELECT Max([BhId]) FROM [Location]");
      id.Open();
      const int bhid = static_cast<int>(id.Fields(0).AsInteger());
      ids.push_back(bhid);
      copy.Execute("INSERT INTO [Lithology] ([BhId], [LithTypeId], [Depth1], [Depth2]) VALUES (:b, :t, 0, 30)",
                   {{"b", TDbValue::Integer(bhid)}, {"t", TDbValue::Integer(s.Silt)}});
      for (const auto& [type, depth, value] :
           {std::tuple{gamma, c.gamma_depth, 11.0}, std::tuple{resistivity, c.resistivity_depth, 105.0}})
        copy.Execute("INSERT INTO [Point] ([PointTypeId], [BhId], [Depth], [Value], [X], [Y], [Z]) "
                     "VALUES (:t, :b, :d, :v, 0, 0, 0)",
                     {{"t", TDbValue::Integer(type)},
                      {"b", TDbValue::Integer(bhid)},
                      {"d", TDbValue::Real(depth)},
                      {"v", TDbValue::Real(value)}});
    }
  }
  run(prediction_lines());
  ASSERT_EQ(exit_code, 0) << errors;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    EXPECT_NE(errors.find(std::string("warning: The borehole ") + cases[i].name), std::string::npos) << errors;
    EXPECT_EQ(lithology_of(ids[i]), (std::vector<std::string>{"Silt 0-30"})) << cases[i].name;
  }
  EXPECT_EQ(lithology_of(P1), (std::vector<std::string>{"Gravel 0-10", "Silt 10-20"}));
}

TEST_P(LithoPhysicsBatchTest, APredictionWithoutAModelOrAStepChangesNothing) {
  for (const std::string& options : {std::string("DEFINE: LITHOPREDICT MODEL_NAME Missing.OvGrd\n"
                                                 "DEFINE: LITHOPREDICT INTERVAL 10\n"),
                                     std::string("DEFINE: LITHOPREDICT MODEL_NAME Missing.OvGrd\n"
                                                 "DEFINE: LITHOPREDICT INTERVAL 0\n")}) {
    run(std::string(Logs_Project_Lines) + options + "EXECUTE: lithopredict\n");
    EXPECT_NE(exit_code, 0) << options;
    EXPECT_EQ(lithology_of(P1), (std::vector<std::string>{"Silt 16-18"})) << options;
  }
}

INSTANTIATE_TEST_SUITE_P(SQLite, LithoPhysicsBatchTest, ::testing::Values(TDbProvider::SQLite));

}  // namespace
}  // namespace ov_test
