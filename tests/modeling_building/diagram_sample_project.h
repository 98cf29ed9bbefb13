#pragma once

#include <mutex>
#include <string>

#include "core/zardoz.h"
#include "modeling/block/block_modeling_options.h"
#include "model_building/diagram_engine/commands/diagram_options_reader.h"
#include "modeling/gridding/gridding_dispatcher.h"

#include "database/sample_project.h"
#include "extraction/extraction_db_fixture.h"

namespace ov_test {

// What Build_Diagram_Sample_Project adds to the sample project.
struct TDiagramSample {
  // Four vertical boreholes at the corners of a rectangle, collar on the
  // ground, total depth 50, enabled:
  //   S-1 (50, 50), S-2 (350, 50), S-3 (50, 250), S-4 (350, 250).
  // Flat: the ground is at 100 everywhere. Tilted: it rises 0.05 per unit
  // of x, ground(x) = 100 + 0.05 (x - 50), so S-2 and S-4 stand at 115.
  int S1 = 0, S2 = 0, S3 = 0, S4 = 0;
  // Stratigraphy types Sand (G 1), Clay (G 2), Rock (G 3), all shown in the
  // legend; in each S borehole Sand 0-10, Clay 10-25, Rock 25-40.
  int Sand = 0, Clay = 0, Rock = 0;
  // Lithology types Gravel (G 1) and Silt (G 2); in each S borehole Gravel
  // 0-20 and Silt 20-40.
  int Gravel = 0, Silt = 0;
  // Temperature points (the sample's point type) in each S borehole at
  // depths 5, 15, 25 and 35, the value being the depth.
};

// The ground elevation of the sample at x.
inline double Sample_Ground(bool tilted, double x) { return tilted ? 100 + 0.05 * (x - 50) : 100; }

TDiagramSample Build_Diagram_Sample(TDbConnection& db, const TSampleProject& p, bool tilted);

// The sample project and the rows above, opened through dm; the project
// dimensions (and the modeling services' copy of them) are X 0-400 and Y 0-300
// by 50, Z 40-120 by 10, and PROJECT HARDWIRE_DIMENSIONS is on, so that
// every grid and block model is made on that lattice. Options not set take
// the shipped menu table's defaults. Plot documents get
// the QPainter drawing surface.
//
// Gridding workers report progress from their own threads, so the recording
// face is reached through a lock.
class TLockedZardozFace : public IZardozFace {
 public:
  explicit TLockedZardozFace(IZardozFace& inner) : inner_(inner) {}
  void Show_Line(const std::string& text) override {
    std::lock_guard lock(mutex_);
    inner_.Show_Line(text);
  }
  void Progress(int percent, const std::string& caption) override {
    std::lock_guard lock(mutex_);
    inner_.Progress(percent, caption);
  }
  void Clear() override {
    std::lock_guard lock(mutex_);
    inner_.Clear();
  }
  void Close() override {
    std::lock_guard lock(mutex_);
    inner_.Close();
  }
  int Show_Box(const TZardozBox& box) override {
    std::lock_guard lock(mutex_);
    return inner_.Show_Box(box);
  }
  int Confirm_Halt(const std::string& text) override {
    std::lock_guard lock(mutex_);
    return inner_.Confirm_Halt(text);
  }

 private:
  IZardozFace& inner_;
  std::mutex mutex_;
};

class DiagramProjectTest : public ExtractionDbTest {
 protected:
  TLockedZardozFace locked_face{face};
  TDiagramSample s;
  bool tilted = false;
  // The options of a fresh project as a command reads them (the menu
  // table's defaults); a test changes what it is about and hands them to
  // the engine.
  TGridding_Options gridding;
  TBlock_Modeling_Options block_modeling;

  void SetUp() override;
  void TearDown() override;
  // The project folder's grid file of a unit ("top", "base").
  std::string unit_grid(const std::string& unit, const std::string& suffix) const;
};

}  // namespace ov_test
