#pragma once

#include <filesystem>
#include <string>

#include "modeling_building/batch_run.h"
#include "modeling_building/section_sample.h"

namespace ov_test {

// A batch test's project folder: the sample project's SQLite file copied to
// <root>/<name>/<name>.sqlite, and what the last script run there left.
class SectionBatchSiteTest : public SectionSampleTest {
 protected:
  std::filesystem::path site;
  int exit_code = -1;
  std::string errors;

  // Again after the sample was changed, to copy it afresh.
  void Make_Site(const std::string& name) {
    site = environment->root() / name;
    std::filesystem::create_directories(site);
    const std::string source = ConnectionString().substr(ConnectionString().find("Data Source=") + 12);
    std::filesystem::copy_file(source, site / (name + ".sqlite"), std::filesystem::copy_options::overwrite_existing);
  }

  void run(const std::string& script, const std::filesystem::path& scratch = {}) {
    const TBatchResult result = Run_Batch_Script(site, script, scratch);
    exit_code = result.exit_code;
    errors = result.errors;
  }
};

}  // namespace ov_test
