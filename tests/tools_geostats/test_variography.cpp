// The variography of datasheet points: the experimental variogram along the
// spokes against gstat's directional variogram of the same points, and the
// report the built program writes from a script.

#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/text_conversions.h"
#include "modeling/gridding/geostat.h"
#include "modeling/points/particles.h"
#include "tools/geostats/vario_plex.h"
#include "modeling/modeling_fixture.h"
#include "tools/tool_batch_fixture.h"

namespace {

namespace fs = std::filesystem;

// Scattered samples of a value that grows eastwards, with noise: the
// east-west spoke sees larger differences than the north-south one.
std::vector<xyz_type> samples(int count) {
  std::uint64_t state = 88172645463325252ULL;
  const auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<double>(state % 1000003) / 1000003.0;
  };
  std::vector<xyz_type> points;
  for (int k = 0; k < count; ++k) {
    const double x = 1000 * next(), y = 1000 * next();
    const auto r3 = [](double v) { return std::round(v * 1000) / 1000; };
    points.push_back({r3(x), r3(y), r3(0.02 * x + 5 * next())});
  }
  return points;
}

TParticles particles_of(const std::vector<xyz_type>& points) {
  TParticles set;
  set.Initialize(XYZ_Particles);
  for (std::size_t k = 0; k < points.size(); ++k) set.Add_XYZ(static_cast<std::int32_t>(k) + 1, points[k]);
  set.Finalize(3, false);
  return set;
}

struct TReference_Lag {
  std::int32_t pairs;
  double gamma;
};

// gstat's variogram(..., alpha = ...) of the points: per direction and
// distance class (by the class centre) its pair count and semivariance.
std::map<std::pair<int, int>, TReference_Lag> gstat_lags(const std::vector<xyz_type>& points, double increment,
                                                         double cutoff) {
  std::ostringstream csv;
  csv.precision(17);
  csv << "x,y,z\n";
  for (const xyz_type& p : points) csv << p.X << ',' << p.Y << ',' << p.Z << '\n';
  std::ostringstream boundaries;
  boundaries.precision(17);
  boundaries << "c(0";
  for (double b = increment / 2; b < cutoff; b += increment) boundaries << ',' << b;
  boundaries << ',' << cutoff << ')';
  const std::string program =
      "suppressMessages(library(gstat))\n"
      "d <- read.csv(file('stdin'))\n"
      "v <- variogram(z~1, locations=~x+y, data=d, alpha=c(0,45,90,135), tol.hor=22.5, boundaries=" +
      boundaries.str() +
      ")\n"
      "for (i in seq_len(nrow(v))) cat(v$dir.hor[i], v$np[i], sprintf('%.17g', v$gamma[i]), "
      "sprintf('%.17g', v$dist[i]), '\\n')\n";
  QProcess r;
  r.start("Rscript", {"-e", QString::fromStdString(program)});
  r.write(csv.str().c_str());
  r.closeWriteChannel();
  r.waitForFinished(120000);
  EXPECT_EQ(r.exitCode(), 0) << r.readAllStandardError().toStdString();
  std::istringstream out(r.readAllStandardOutput().toStdString());
  std::map<std::pair<int, int>, TReference_Lag> lags;
  double direction, pairs, gamma, distance;
  while (out >> direction >> pairs >> gamma >> distance) {
    // The class below half an increment is one the spokes never take.
    if (distance < increment / 2) continue;
    lags[{static_cast<int>(std::lround(direction)), static_cast<int>(std::lround(distance / increment))}] = {
        static_cast<std::int32_t>(pairs), gamma};
  }
  return lags;
}

TVarioPlex_Options sampling(double increment, double cutoff) {
  TVarioPlex_Options o;
  o.Spoke_Spacing = 45;
  o.Spoke_Tolerance = 22.5;
  o.Distance_Increment = increment;
  o.Distance_Tolerance = increment / 2;
  o.Cutoff_Distance = cutoff;
  o.Threads = 2;
  return o;
}

// The engine in this process asks the project for its units.
class Variography : public tool_test::ToolBatchTest {
 protected:
  ov_test::TFake_Project project;

  void SetUp() override {
    ToolBatchTest::SetUp();
    project.units.Out_XY_Units = XY_LCS_Meters;
    project.units.Out_Z_Units = Linear_Meters;
    project.units.Coord_Type = XY_LCS_Meters;
    project.dimensions = {0, 1000, 100, 11, 0, 1000, 100, 11, 0, 10, 10, 2};
    Set_Modeling_Services(&project);
  }
  void TearDown() override {
    Set_Modeling_Services(nullptr);
    ToolBatchTest::TearDown();
  }
};

// Every spoke and distance class holds the pairs gstat puts in the same
// direction and class, with the same semivariance; directions are axes, so
// pairs near south count with the north spoke.
TEST_F(Variography, SpokesAndLagsMatchGstatsDirectionalVariogram) {
  const std::vector<xyz_type> points = samples(150);
  const double increment = 100, cutoff = 600;
  TVarioPlex engine(sampling(increment, cutoff));
  ASSERT_TRUE(engine.Analyse(particles_of(points)));
  const auto reference = gstat_lags(points, increment, cutoff);
  ASSERT_GE(reference.size(), 20u);
  std::size_t compared = 0;
  for (const Lag_Type& lag : engine.Geostats->Lag_Stream) {
    if (lag.Azimuth > 179) continue;  // the spoke at 180 repeats the one at 0
    const std::pair<int, int> key{static_cast<int>(std::lround(lag.Azimuth)),
                                  static_cast<int>(std::lround(lag.Distance / increment))};
    const auto found = reference.find(key);
    ASSERT_NE(found, reference.end()) << key.first << " " << key.second;
    EXPECT_EQ(lag.Population, found->second.pairs) << key.first << " " << key.second;
    EXPECT_NEAR(lag.Variance, found->second.gamma, 1e-9 * found->second.gamma) << key.first << " " << key.second;
    ++compared;
  }
  EXPECT_EQ(compared, reference.size());
  // The trend makes the east-west spoke rougher than the north-south one.
  const auto gamma = [&](int direction) { return reference.at({direction, 3}).gamma; };
  EXPECT_GT(gamma(90), 2 * gamma(0));
}

TEST_F(Variography, TheBestModelLineIsCutTo130Characters) {
  EXPECT_EQ(Best_Variogram_Line("Spherical With Nugget"),
            "Best Variogram (Variogram w/Best Correlation) ... Spherical With Nugget");
  const std::string line = Best_Variogram_Line(std::string(95, 'x'));
  EXPECT_EQ(line.size(), 130u);
  EXPECT_EQ(line.substr(50), std::string(80, 'x'));
}

class VariographyBatch : public Variography {
 protected:
  std::vector<xyz_type> points = samples(120);

  void SetUp() override {
    Variography::SetUp();
    write_points(site / "Samples.ovDat", points);
  }

  ov_test::batch_run variography(const std::string& lines) {
    return run("0 1000 100 0 1000 100 0 10 10",
               "DATASHEET: Samples.ovDat\r\n"
               "DEFINE: MAP X_COLUMN 2\r\nDEFINE: MAP Y_COLUMN 3\r\nDEFINE: MAP Z_COLUMN 4\r\n"
               "DEFINE: VARIO SPOKE_SPACING 45\r\nDEFINE: VARIO SPOKE_TOLERANCE 22.5\r\n"
               "DEFINE: VARIO DISTANCE_INCREMENT 100\r\nDEFINE: VARIO DISTANCE_TOLERANCE 50\r\n"
               "DEFINE: VARIO CUTOFF_DISTANCE 600\r\nDEFINE: VARIO PRE_GRIDDED No\r\n"
               "DEFINE: VARIO EDIT_VARIOGRAMS No\r\n"
               "DEFINE: GENERAL REPORT_OUTPUT Variograms.txt\r\nDEFINE: GENERAL 2D_OUTPUT Matrix.Ov2D\r\n" +
                   lines + "EXECUTE: varioplex\r\n");
  }

  std::vector<std::string> report() const {
    std::ifstream in(site / "Variograms.txt", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      EXPECT_TRUE(!line.empty() && line.back() == '\r') << line;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }

  // The report the engine makes of the same points with the same sampling.
  static std::vector<std::string> expected_report(const TGeoStat& g) {
    const auto r2 = [](double v) { return Real_To_Text(2, v); };
    std::vector<std::string> lines = {
        "Spoke Spacing ............. " + r2(g.Spoke_Spacing) + " degrees.",
        "Spoke Tolerance ........... +/- " + r2(g.Spoke_Tolerance) + " degrees.",
        "Distance Increment ........ " + r2(g.Distance_Increment),
        "Distance Tolerance ........ +/- " + r2(g.Distance_Tolerance),
        "Maximum Cutoff Distance ... " + r2(g.Cutoff_Distance),
        "",
        "Best Variogram (Variogram w/Best Correlation) ... " + g.Variograms[g.best_variogram].name,
        "Correlation Coefficient of Best Variogram ....... " + r2(g.best_correlation)};
    for (const TVariogram_Rec& v : g.Variograms)
      lines.insert(lines.end(), {"", v.name, "", "   Correlation Coefficient ... " + r2(v.correlation),
                                 "   Nugget .................... " + r2(v.nugget),
                                 "   Relative Sill ............. " + r2(v.relative_sill),
                                 "   Major Axis Direction ...... N" + Real_To_Text(1, v.major_direction) + " degrees.",
                                 "   Major Axis Range .......... " + r2(v.major_range),
                                 "   Minor Axis Direction ...... N" + Real_To_Text(1, v.minor_direction) + " degrees.",
                                 "   Minor Axis Range .......... " + r2(v.minor_range)});
    return lines;
  }
};

TEST_F(VariographyBatch, TheReportHoldsTheSamplingAndTheEightFittedModels) {
  const ov_test::batch_run result = variography(
      "DEFINE: VARIO AUTOMATIC_SAMPLING No\r\nDEFINE: VARIO CREATE_VARIOGRAM_REPORT Yes\r\n"
      "DEFINE: VARIO CREATE_VARIOGRAM_MATRIX Yes\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  const std::vector<std::string> lines = report();
  ASSERT_GT(lines.size(), 8u + 8 * 10 + 4);
  EXPECT_EQ(lines[0], "Spoke Spacing ............. 45.0 degrees.");
  EXPECT_EQ(lines[1], "Spoke Tolerance ........... +/- 22.5 degrees.");
  EXPECT_EQ(lines[4], "Maximum Cutoff Distance ... 600.0");
  EXPECT_EQ(lines[9], "Exponential With Nugget");
  EXPECT_EQ(lines[79], "Spherical Without Nugget");
  TVarioPlex engine(sampling(100, 600));
  ASSERT_TRUE(engine.Analyse(particles_of(points)));
  const std::vector<std::string> models = expected_report(*engine.Geostats);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + models.size()), models);
  // Then the experimental variogram the models were fitted to: every spoke
  // and lag with the pairs and semivariance gstat finds for the same points.
  EXPECT_EQ(lines[models.size()], "");
  EXPECT_EQ(lines[models.size() + 1], "Experimental Variogram");
  EXPECT_EQ(lines[models.size() + 3], "   Direction       Lag Distance       Pairs     Semivariance");
  const auto reference = gstat_lags(points, 100, 600);
  std::size_t listed = 0;
  for (std::size_t n = models.size() + 4; n < lines.size(); ++n) {
    std::istringstream row(lines[n]);
    std::string direction;
    double distance = 0, gamma = 0;
    std::int32_t pairs = 0;
    ASSERT_TRUE(row >> direction >> distance >> pairs >> gamma) << lines[n];
    ASSERT_EQ(direction.front(), 'N') << lines[n];
    const std::pair<int, int> key{static_cast<int>(std::lround(std::stod(direction.substr(1)))),
                                  static_cast<int>(std::lround(distance / 100))};
    const auto found = reference.find(key);
    ASSERT_NE(found, reference.end()) << lines[n];
    EXPECT_EQ(pairs, found->second.pairs) << lines[n];
    EXPECT_NEAR(gamma, found->second.gamma, 1E-5 * found->second.gamma) << lines[n];
    ++listed;
  }
  EXPECT_EQ(listed, reference.size());
  const std::unique_ptr<TGPrime> matrix = ov_test::Load_Plot(site / "Matrix.Ov2D");
  ASSERT_NE(matrix, nullptr);
  EXPECT_GT(matrix->Count(), 0);
}

// Automatic sampling reports the spokes and distances the engine chose
// (spokes 90 degrees apart), not the option values; with both outputs off
// the run succeeds and writes nothing.
TEST_F(VariographyBatch, AutomaticSamplingReportsTheChosenSampling) {
  ov_test::batch_run result = variography(
      "DEFINE: VARIO AUTOMATIC_SAMPLING Yes\r\nDEFINE: VARIO CREATE_VARIOGRAM_REPORT Yes\r\n"
      "DEFINE: VARIO CREATE_VARIOGRAM_MATRIX No\r\n");
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  TVarioPlex_Options o = sampling(100, 600);
  o.Automatic_Sampling = true;
  TVarioPlex engine(o);
  ASSERT_TRUE(engine.Analyse(particles_of(points)));
  const std::vector<std::string> lines = report();
  const std::vector<std::string> models = expected_report(*engine.Geostats);
  ASSERT_GT(lines.size(), models.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + models.size()), models);
  EXPECT_EQ(lines[0], "Spoke Spacing ............. 90.0 degrees.");
  EXPECT_NE(lines[2], "Distance Increment ........ 100.0");
  EXPECT_FALSE(fs::exists(site / "Matrix.Ov2D"));

  fs::remove(site / "Variograms.txt");
  result = variography(
      "DEFINE: VARIO AUTOMATIC_SAMPLING No\r\nDEFINE: VARIO CREATE_VARIOGRAM_REPORT No\r\n"
      "DEFINE: VARIO CREATE_VARIOGRAM_MATRIX No\r\n");
  EXPECT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_FALSE(fs::exists(site / "Variograms.txt"));
  EXPECT_FALSE(fs::exists(site / "Matrix.Ov2D"));
}

// A kriged grid whose options ask for the variogram editor, run from a
// script: no window is there to edit in, so the fitted model is used and the
// run says so as a warning; the grid is made and the run succeeds (an error
// box with Halt once ended it as failed).
TEST_F(VariographyBatch, AKrigedGridAskingForTheEditorInAScriptWarnsAndUsesTheFittedModel) {
  const ov_test::batch_run result = run(
      "0 1000 100 0 1000 100 0 10 10",
      "DATASHEET: Samples.ovDat\r\nDEFINE: MAP X_COLUMN 2\r\nDEFINE: MAP Y_COLUMN 3\r\nDEFINE: MAP Z_COLUMN 4\r\n"
      "DEFINE: GRIDMAP CREATE_NEW_GRID Yes\r\nDEFINE: GRIDMAP 2D No\r\nDEFINE: GRIDMAP 3D No\r\n"
      "DEFINE: GRIDMAP REPORT No\r\nDEFINE: GRIDDING METHOD 5\r\nDEFINE: VARIO EDIT_VARIOGRAMS Yes\r\n"
      "DEFINE: GRIDMAP NEW_GRID_NAME Kriged.OvGrd\r\nEXECUTE: gridmap\r\n");
  EXPECT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_NE(result.errors.find("The variogram editor needs the program's window; the fitted model is used as it is."),
            std::string::npos)
      << result.errors;
  EXPECT_TRUE(fs::exists(site / "Kriged.OvGrd"));
}

// Values without variance have no variogram: every semivariance is 0 and
// the models fitted to that would be noise (sills of 1E24). The run says
// so, fails and writes no report; so does a set whose only differences lie
// beyond the cutoff.
TEST_F(VariographyBatch, ValuesWithoutVarianceAreRefusedWithTheReason) {
  const struct {
    const char* name;
    std::vector<xyz_type> points;
    const char* reason;
  } cases[] = {
      {"one value", {{0, 0, 5}, {100, 0, 5}, {0, 100, 5}, {300, 300, 5}, {500, 100, 5}},
       "The 5 points all hold the value 5.0: values without variance have no variogram"},
      // Two clusters 900 m apart, each of one value: within 600 m no pair differs.
      {"no difference within the cutoff", {{0, 0, 1}, {100, 0, 1}, {0, 100, 1}, {900, 900, 2}, {1000, 900, 2},
                                           {900, 1000, 2}},
       "No two points within the cutoff distance (600.0) differ in value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_points(site / "Samples.ovDat", c.points);
    fs::remove(site / "Variograms.txt");
    const ov_test::batch_run result = variography(
        "DEFINE: VARIO AUTOMATIC_SAMPLING No\r\nDEFINE: VARIO CREATE_VARIOGRAM_REPORT Yes\r\n"
        "DEFINE: VARIO CREATE_VARIOGRAM_MATRIX No\r\n");
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.errors.find(c.reason), std::string::npos) << result.errors;
    EXPECT_FALSE(fs::exists(site / "Variograms.txt"));
  }
}

TEST_F(VariographyBatch, FewerThanThreePointsEndTheRunWithoutAReport) {
  write_points(site / "Samples.ovDat", {{0, 0, 1}, {10, 10, 2}});
  const ov_test::batch_run result = variography(
      "DEFINE: VARIO AUTOMATIC_SAMPLING No\r\nDEFINE: VARIO CREATE_VARIOGRAM_REPORT Yes\r\n");
  EXPECT_NE(result.exit_code, 0);
  EXPECT_NE(result.errors.find("at least 3"), std::string::npos) << result.errors;
  EXPECT_FALSE(fs::exists(site / "Variograms.txt"));
}

}  // namespace
