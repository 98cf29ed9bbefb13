// The 2D plot files of the page editor's tests. Kept out of the unity batch:
// the plot's own stream reader and writer share their names with the page's.
#include "page_fixtures.h"
#include "plot2d/gprime.h"
#include "plot2d/plot_document_maker.h"
#include "plot2d/render/plot_rendering.h"

namespace page_test {

void Use_Plot_Documents(const std::string& symbol_table) {
  Set_Plot_Document_Factory([symbol_table] { return Create_Plot_Document("", symbol_table); });
}

void Stop_Plot_Documents() { Set_Plot_Document_Factory(nullptr); }

bool Write_Two_Colour_Plot(const std::string& file_name, const std::string& symbol_table, double width,
                           double height) {
  auto plot = Create_Plot_Document("", symbol_table);
  plot->save_layer("Default", true, false, 0);
  const auto fill = [&](double x0, double x1, TColor color) {
    for (const xy_type& p : {xy_type{x0, 0}, xy_type{x1, 0}, xy_type{x1, height}, xy_type{x0, height}})
      plot->XyList.Add(p);
    plot->save_polyfill(0, true, color, false, LType{}, false, 1, LType{}, 1, 100, true);
  };
  fill(0, width / 2, 0x0000FF);
  fill(width / 2, width, 0x00FFFF);
  plot->Update_Header();
  return plot->SaveToFile(file_name, false);
}

bool Write_Map_With_Legend(const std::string& file_name, const std::string& symbol_table) {
  auto plot = Create_Plot_Document("", symbol_table);
  plot->save_layer("Default", true, false, 0);
  for (const xy_type& p : {xy_type{0, 0}, xy_type{800, 0}, xy_type{800, 400}, xy_type{0, 400}}) plot->XyList.Add(p);
  plot->save_polyfill(0, true, 0x00C000, false, LType{}, false, 1, LType{}, 1, 100, true);
  // Four bands from blue (0) to red (100), as a map's ramp of two colours.
  TColorfill_Array none;
  plot->save_color_legend(0, 850, 0, 1000, 400, true, LType{psSolid, 1, clBlack}, true, "Elevation", 90, 10, 30, 5,
                          5, 5, 5, 0, 100, 0, 25, clBlack, clWhite, 0xFF0000, 0x0000FF, 0, 0, 0, 1, "", none, false,
                          LType{}, false, LType{}, false, true, 0, "", "", true);
  plot->Update_Header();
  return plot->SaveToFile(file_name, false);
}

}  // namespace page_test
