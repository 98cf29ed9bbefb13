/*
 * Gives each database test a place of its own: a SQLite file in a temporary folder or a schema on
 * a PostgreSQL server. SetUp opens db on it, and TearDown closes db before dropping the schema.
 * Schemas are made and dropped over a second connection kept between tests.
 */
#include "platform_db/db_fixture.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "core/db/db_query.h"

namespace ov_test {

bool Server_Tests_Enabled() {
  const char* flag = std::getenv("OV_PG_TESTS");
  return flag && std::string(flag) == "1";
}

namespace {

// One connection for making and dropping the tests' schemas, opened once.
TDbConnection& Administration() {
  static TDbConnection admin;
  if (!admin.Connected()) admin.Open("Provider=PostgreSQL;Integrated Security=SSPI");
  return admin;
}

}  // namespace

void DbProviderTest::SetUp() {
  if (Server()) {
    if (!Server_Tests_Enabled())
      GTEST_SKIP() << "PostgreSQL tests run with OV_PG_TESTS=1 inside pg_virtualenv (./test.sh does so)";
    static std::atomic<int> counter{0};
    m_schema = "ov_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
    m_connection_string = "Provider=PostgreSQL;Integrated Security=SSPI";
    Administration().Execute("CREATE SCHEMA " + m_schema);
    m_environment = std::make_unique<ScopedEnvironment>();
    // libpq reads PGOPTIONS as it connects, so this must come before db.Open for unqualified names
    // to land in the test's schema.
    m_environment->set("PGOPTIONS", "-c search_path=" + m_schema);
  } else {
    m_folder = std::make_unique<TempFolder>();
    m_connection_string = "Provider=SQLite;Data Source=" + (m_folder->path() / "project.sqlite").string();
    TDbConnection::Create_Database(m_connection_string);
  }
  db.Open(m_connection_string);
}

void DbProviderTest::TearDown() {
  // A skipped SetUp leaves this empty, with nothing to close or drop.
  if (m_connection_string.empty()) return;
  db.Close();
  if (Server()) {
    m_environment.reset();
    Administration().Execute("DROP SCHEMA " + m_schema + " CASCADE");
  }
}

TDbValue DbProviderTest::Scalar(const std::string& sql, const TDbParams& parameters) {
  TDbQuery query(db);
  query.SetSQL(sql);
  for (const TDbParam& parameter : parameters) query.ParamByName(parameter.Name).Value = parameter.Value;
  query.Open();
  // No row gives a default value; later rows and columns are ignored.
  return query.Eof() ? TDbValue() : query.Fields(0).Value();
}

std::string Sqlite_File_Of(const std::string& connection_string) {
  const std::string key = "Data Source=";
  const size_t at = connection_string.find(key);
  // Everything after the key is taken, so Data Source must come last; text without the key comes
  // back whole.
  return at == std::string::npos ? connection_string : connection_string.substr(at + key.size());
}

std::string Provider_Test_Name(const ::testing::TestParamInfo<TDbProvider>& info) {
  return info.param == TDbProvider::SQLite ? "SQLite" : "PostgreSQL";
}

}  // namespace ov_test
