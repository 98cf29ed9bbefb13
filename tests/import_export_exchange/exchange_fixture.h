#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/zardoz.h"
#include "import_export/exchange/error_obj.h"
#include "support/test_environment.h"

namespace ov_test {

// A private home, a temporary folder and an import reporter that writes its
// reports to a log in that folder, as the import controllers set it up.
class ExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Zardoz_Cancelled = false;
    ErrorObj = std::make_unique<TErrorObj>(log_file().string());
    ErrorObj->SetMode(elmFile);
  }
  void TearDown() override {
    ErrorObj.reset();
    Zardoz_Cancelled = false;
  }
  std::filesystem::path file(const std::string& name) const { return m_folder / name; }
  std::filesystem::path log_file() const { return m_folder / "ImportError.log"; }
  // What the reporter wrote so far.
  std::string log_text() {
    ErrorObj->SetMode(elmScreen);  // closes the log so that it can be read
    const std::string text = std::filesystem::exists(log_file()) ? read_file(log_file()) : std::string();
    ErrorObj->SetMode(elmFile);
    return text;
  }
  std::filesystem::path write(const std::string& name, const std::string& bytes) {
    write_file(file(name), bytes);
    return file(name);
  }

  ScopedEnvironment m_environment;
  TempFolder m_folder;
};

}  // namespace ov_test
