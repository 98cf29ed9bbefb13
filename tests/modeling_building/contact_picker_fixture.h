#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "database/client_dataset.h"
#include "database/dm.h"
#include "model_building/contact_picker/picker.h"
#include "model_building/section_engines/strip_log_2d.h"
#include "modeling_building/diagram_sample_project.h"
#include "core/db/db_query.h"
#include "plot2d/s2d_object.h"

namespace ov_test {

// Strip logs as plain boxes, 20 wide around the axis, from the collar to the
// total depth: enough for the picker to have a page whose geometry the
// tests know, without the strip-log design.
class TBox_Log_Renderer : public IStrip_Log_Renderer_2D {
 public:
  bool Initialize(bool, bool) override { return true; }
  bool plot_logs(S2D_Object& document, std::int32_t, const std::string&, double, double, double, double, bool,
                 const std::string&, double, const std::string&) override {
    Log_Girth = {-10, 10};
    const std::int64_t layer = document.Layer_Number("Logs");
    for (Location->First(); !Location->Eof(); Location->Next()) {
      const double x = Location->FieldByName("ProjectX").AsFloat(), z = Location->FieldByName("ProjectZ").AsFloat();
      const double td = Location->FieldByName("ProjectTD").AsFloat();
      document.save_rectangle(layer, LType{}, Rectangle_Type{x - 10, z - td, x + 10, z}, false, clWhite, false, 0,
                              LType{}, 0, 0, true);
    }
    return true;
  }
};

// The diagram sample with the section traverse through S-1 and S-2 (300
// apart on the ground at 100), the box logs and, per test, the window.
class ContactPickerProjectTest : public DiagramProjectTest {
 protected:
  void SetUp() override {
    DiagramProjectTest::SetUp();
    if (IsSkipped()) return;
    Set_Strip_Log_Renderer_2D_Maker(
        []() -> std::unique_ptr<IStrip_Log_Renderer_2D> { return std::make_unique<TBox_Log_Renderer>(); });
    dm->WriteSection({{50, 50}, {350, 50}});
    // Units of their own colours, so that a drawn pick shows which unit it is.
    for (const auto& [type, color] : {std::pair{s.Sand, 0x00FFFF}, {s.Clay, 0x0000FF}, {s.Rock, 0x808080}})
      db.Execute("UPDATE [StratType] SET [Background] = :c WHERE [StratTypeId] = :t",
                 {{"c", TDbValue::Integer(color)}, {"t", TDbValue::Integer(type)}});
  }
  void TearDown() override {
    Set_Contact_Picker_Window(nullptr);
    Set_Strip_Log_Renderer_2D_Maker(nullptr);
    DiagramProjectTest::TearDown();
  }
  // (type, top, base) of a borehole's rows of a table, in depth order; a
  // null depth reads as -1.
  std::vector<std::tuple<int, double, double>> rows(const std::string& table, const std::string& type_column,
                                                    int bhid) {
    std::vector<std::tuple<int, double, double>> found;
    auto q = std::make_unique<TDbQuery>(dm->ADOConnection1);
    q->SetSQL(dm->ProviderSupp().AdjustQueryString("SELECT [" + type_column + "], [Depth1], [Depth2] FROM [" + table +
                                                   "] WHERE [BhId] = :b"));
    q->ParamByName("b").Value = TDbValue::Integer(bhid);
    q->Open();
    for (q->First(); !q->Eof(); q->Next())
      found.emplace_back(static_cast<int>(q->Fields(0).AsInteger()),
                         q->Fields(1).IsNull() ? -1 : q->Fields(1).AsFloat(),
                         q->Fields(2).IsNull() ? -1 : q->Fields(2).AsFloat());
    // Equal depths come in no fixed order from every provider.
    std::sort(found.begin(), found.end(), [](const auto& l, const auto& r) {
      return std::tie(std::get<1>(l), std::get<2>(l), std::get<0>(l)) <
             std::tie(std::get<1>(r), std::get<2>(r), std::get<0>(r));
    });
    return found;
  }
  // Whether an error box said the text.
  bool said(const std::string& text) const {
    for (const TZardozBox& box : face.boxes)
      for (const std::string& line : box.lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
  }
};

}  // namespace ov_test
