#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/zardoz.h"
#include "import_export/exchange/error_obj.h"
#include "platform/process.h"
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

// Reads a workbook with openpyxl: one line "sheet|row|column|type|value" per cell.
inline std::vector<std::string> Openpyxl_Cells(const std::filesystem::path& workbook,
                                               const std::filesystem::path& folder) {
  const std::filesystem::path script = folder / "cells.py", listing = folder / "cells.txt";
  write_file(script,
                      "import sys, openpyxl\n"
                      "wb = openpyxl.load_workbook(sys.argv[1])\n"
                      "with open(sys.argv[2], 'w', encoding='utf-8') as out:\n"
                      "    for ws in wb.worksheets:\n"
                      "        out.write(ws.title + '\\n')\n"
                      "        for row in ws.iter_rows():\n"
                      "            for c in row:\n"
                      "                if c.value is not None:\n"
                      "                    out.write('%s|%d|%d|%s|%r\\n' % (ws.title, c.row, c.column, "
                      "type(c.value).__name__, c.value))\n");
  const auto started = platform::Start_Process({"/usr/bin/python3", script.string(), workbook.string(), listing.string()});
  EXPECT_EQ(started.error, 0);
  EXPECT_EQ(platform::Wait_Process(started.pid), 0);
  std::vector<std::string> lines;
  std::string text = read_file(listing), line;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  return lines;
}

}  // namespace ov_test
