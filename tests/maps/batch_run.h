#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "plot2d/gprime.h"
#include "plot2d/render/plot_rendering.h"
#include "plot2d/sc_header7.h"
#include "plot2d/sc_layer.h"
#include "plot2d/sc_base.h"
#include "support/batch_program.h"
#include "support/test_environment.h"

namespace ov_test {

// The built program run on a script in a folder of a private home, with no
// display, as a user's batch run: the script's folder becomes its project.
class BatchMapTest : public ::testing::Test {
 protected:
  ScopedEnvironment environment;
  std::filesystem::path site = environment.root() / "Site";

  void SetUp() override {
    std::filesystem::create_directories(site);
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
  }
  batch_result run_script(const std::string& name, const std::string& script) {
    write_file(site / name, script);
    return Run_Program_Script(site / name, 600000);
  }
  std::unique_ptr<TGPrime> load_plot(const std::string& name) {
    std::unique_ptr<TGPrime> plot = Create_Plot_Document("", "");
    if (!plot->LoadFromFile((site / name).string())) return nullptr;
    return plot;
  }
};

// Whether the document's header holds a layer of that name (looking it up
// by Layer_Number would add it).
inline bool Has_Layer(TGPrime& plot, const std::string& name) { return plot.Header().FindLayer(name) != nullptr; }

// The items of a kind on the named layer, in list order; none when the
// document has no such layer.
template <typename T>
std::vector<const T*> Items_On(TGPrime& plot, const std::string& layer_name, TSCKind kind) {
  std::vector<const T*> found;
  const TSCLayer* layer = plot.Header().FindLayer(layer_name);
  if (!layer) return found;
  for (TSCBase* item : plot.Items())
    if (item->Kind() == kind && item->fLayer == layer->ID) found.push_back(static_cast<const T*>(item));
  return found;
}

}  // namespace ov_test
