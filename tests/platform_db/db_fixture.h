#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/db/db_connection.h"
#include "support/test_environment.h"

namespace ov_test {

// A fresh, empty database on one provider for one test, removed afterwards:
// an SQLite file in a temporary folder, or on the server a schema of its
// own in the database the environment names (PGOPTIONS puts it first on the
// search path; a whole database per test would cost a checkpoint each).
// The server runs only when OV_PG_TESTS=1 (./test.sh starts a throw-away
// cluster with pg_virtualenv, which exports PGHOST, PGPORT, PGUSER,
// PGPASSWORD and PGDATABASE); otherwise the server's tests are skipped.
class DbProviderTest : public ::testing::TestWithParam<TDbProvider> {
 protected:
  void SetUp() override;
  void TearDown() override;

  bool Server() const { return GetParam() == TDbProvider::PostgreSQL; }
  // The connection string of this test's database.
  const std::string& ConnectionString() const { return m_connection_string; }
  // Runs a statement and reads the first column of its first row.
  TDbValue Scalar(const std::string& sql, const TDbParams& parameters = {});

  TDbConnection db;

 private:
  std::unique_ptr<TempFolder> m_folder;
  std::unique_ptr<ScopedEnvironment> m_environment;
  std::string m_connection_string;
  std::string m_schema;
};

std::string Provider_Test_Name(const ::testing::TestParamInfo<TDbProvider>& info);

bool Server_Tests_Enabled();

// The database file an SQLite connection string names.
std::string Sqlite_File_Of(const std::string& connection_string);

}  // namespace ov_test

#define OV_DB_PROVIDERS(Suite)                                                                                \
  INSTANTIATE_TEST_SUITE_P(Providers, Suite, ::testing::Values(TDbProvider::SQLite, TDbProvider::PostgreSQL), \
                           ::ov_test::Provider_Test_Name)
