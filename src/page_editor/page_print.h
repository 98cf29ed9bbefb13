#pragma once

#include <cstdint>

#include "page_editor/page_settings.h"

// Taking the page off the screen: the scale a page prints at on a printer
// and the printing itself in horizontal bands.
namespace page_editor {

class TOVPage;
class TPrinterDraw;

struct TPagePrintPlan {
  // The page's printable area in the printer's dots (resolution nx, ny).
  TPageSetup Page;
  // The printable area against the printer's page, in percent per axis.
  std::int32_t H = 100;
  std::int32_t V = 100;
  // The design page is larger than the printer page: the user chooses
  // between rescaling (Fit_Scale) and full size (100).
  bool Larger() const { return H > 100 || V > 100; }
  std::int32_t Fit_Scale() const { return H > V ? H : V; }
  // The scale when the page fits: its printable width fills the printer's.
  std::int32_t Scale() const { return H; }
};

// The page's printable area converted from its own resolution to the
// printer's (nx, ny dots per inch) and measured against the printer's page
// of printer_width x printer_height dots.
TPagePrintPlan Plan_Page_Print(const TPageSetup& page, std::int32_t nx, std::int32_t ny, std::int32_t printer_width,
                               std::int32_t printer_height);

// Paints the visible layers of the page onto every band of the printer
// scaler, showing " tile <n>" for each; false when the user cancelled
// between two bands.
bool Print_Page_Bands(TOVPage& page, TPrinterDraw& printer);

// A picture of the page at `resolution` dots per inch: its size in pixels.
void Page_Image_Size(const TOVPage& page, std::int32_t resolution, std::int32_t& width, std::int32_t& height);

}  // namespace page_editor
