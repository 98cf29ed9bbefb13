// The finance tools: lease figures, and the break-even and loan tables both
// as functions and as the built program's commands run from a script.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "calculators/finance.h"
#include "support/batch_program.h"
#include "support/test_environment.h"

namespace {

TEST(Finance, lease_figures_solve_each_from_the_two_others) {
  double rent = 0, rate = 0, area = 0;
  ASSERT_TRUE(Lease_Rent(6, 10, false, rent));
  EXPECT_EQ(Lease_Text(rent), "5.00");
  ASSERT_TRUE(Lease_Rent(6, 10, true, rent));
  EXPECT_EQ(Lease_Text(rent), "60.00");
  ASSERT_TRUE(Lease_Footage_Rate(10, 5, false, rate));
  EXPECT_EQ(rate, 6);
  ASSERT_TRUE(Lease_Area(6, 60, true, area));
  EXPECT_EQ(area, 10);
  EXPECT_FALSE(Lease_Area(0, 60, true, area));
  EXPECT_EQ(Lease_Text(12.34), "12.00");  // two significant digits
  EXPECT_EQ(Lease_Text(1234), "1.2E+03");
}

TEST(Finance, break_even_rows_run_to_the_maximum_in_increments) {
  const std::vector<std::string> table = Break_Even_Table(10, 25, 30, 10, 100);
  ASSERT_EQ(table.size(), 4u);
  EXPECT_EQ(table[2], "       10         200.00         300.00         100.00   50.0");
  EXPECT_EQ(table[3], "       20         300.00         600.00         300.00  100.0");
  const std::vector<std::string> free = Break_Even_Table(5, 10, 3, 0, 0);
  ASSERT_EQ(free.size(), 4u);
  for (std::size_t k = 2; k < free.size(); ++k)
    EXPECT_EQ(free[k].substr(free[k].size() - 6), " 100.0") << free[k];  // no costs: every ROI is 100
}

TEST(Finance, a_loan_is_paid_off_to_the_cent) {
  std::string error;
  const std::vector<std::string> table = Loan_Amortization(12, true, 0, 12, 1000, error);
  ASSERT_TRUE(error.empty());
  // 12 payments, then the summary.
  EXPECT_EQ(table[4], "  1         921.15          10.00          10.00          78.85          78.85");
  EXPECT_EQ(table[15].substr(0, 18), " 12           0.00");
  EXPECT_NE(std::find(table.begin(), table.end(), "          Payment Amount:           88.85"), table.end());
  EXPECT_NE(std::find(table.begin(), table.end(), "Total number of payments:           12"), table.end());

  // A fixed payment that pays early stops there, the last payment reduced.
  const std::vector<std::string> early = Loan_Amortization(12, false, 600, 12, 1000, error);
  EXPECT_EQ(early[5].substr(0, 18), "  2           0.00");
  EXPECT_NE(std::find(early.begin(), early.end(), "            Last payment:          414.10"), early.end());

  EXPECT_TRUE(Loan_Amortization(12, true, 0, 0, 1000, error).empty());
  EXPECT_EQ(error, "Error: Unable to compute.");
}

TEST(Finance, break_even_and_loan_commands_write_their_reports_from_a_script) {
  ov_test::ScopedEnvironment environment;
  const std::filesystem::path site = environment.root() / "Site";
  std::filesystem::create_directories(site);
  environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  std::ofstream(site / "Run.ocl") << "DEFINE: GENERAL REPORT_OUTPUT Breakeven.txt\r\n"
                                     "DEFINE: BREAKEVEN DEVELOPMENT_COST 100\r\nDEFINE: BREAKEVEN UNIT_COST 10\r\n"
                                     "DEFINE: BREAKEVEN UNIT_PRICE 30\r\nDEFINE: BREAKEVEN MAXIMUM_UNITS 25\r\n"
                                     "DEFINE: BREAKEVEN TABLE_INCREMENTS 10\r\nEXECUTE: breakeven\r\n"
                                     "DEFINE: GENERAL REPORT_OUTPUT Loan.txt\r\n"
                                     "DEFINE: LOAN PRINCIPAL 1000\r\nDEFINE: LOAN INTEREST 12\r\n"
                                     "DEFINE: LOAN DURATION 12\r\nDEFINE: LOAN AUTOMATIC Yes\r\nEXECUTE: loan\r\n";
  const ov_test::batch_result result = ov_test::Run_Program_Script(site / "Run.ocl", 120000);
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exit_code, 0) << result.errors;
  const std::string breakeven = ov_test::read_file(site / "Breakeven.txt");
  EXPECT_NE(breakeven.find("       20         300.00         600.00         300.00  100.0\r\n"), std::string::npos)
      << breakeven;
  const std::string loan = ov_test::read_file(site / "Loan.txt");
  EXPECT_NE(loan.find("          Payment Amount:           88.85\r\n"), std::string::npos) << loan;
}

}  // namespace
