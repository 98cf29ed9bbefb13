#include "page_editor/page_print.h"

#include "graphics_tables/canvas.h"
#include "core/zardoz.h"
#include "page_editor/page.h"
#include "page_editor/page_scalers.h"

namespace page_editor {

TPagePrintPlan Plan_Page_Print(const TPageSetup& page, std::int32_t nx, std::int32_t ny, std::int32_t printer_width,
                               std::int32_t printer_height) {
  TPagePrintPlan plan;
  const std::int32_t xdpi = page.XDPI > 0 ? page.XDPI : 1;
  const std::int32_t ydpi = page.YDPI > 0 ? page.YDPI : 1;
  const std::int32_t width = MulDiv(page.PageRight - page.PageLeft, nx, xdpi);
  const std::int32_t height = MulDiv(page.PageBottom - page.PageTop, ny, ydpi);
  plan.Page = page;
  plan.Page.XDPI = nx;
  plan.Page.YDPI = ny;
  // The whole sheet keeps its size in inches at the new resolution too.
  plan.Page.PageWidth = MulDiv(page.PageWidth, nx, xdpi);
  plan.Page.PageHeight = MulDiv(page.PageHeight, ny, ydpi);
  plan.Page.PageLeft = MulDiv(page.PageLeft, nx, xdpi);
  plan.Page.PageTop = MulDiv(page.PageTop, ny, ydpi);
  plan.Page.PageRight = plan.Page.PageLeft + width;
  plan.Page.PageBottom = plan.Page.PageTop + height;
  plan.H = printer_width > 0 ? MulDiv(width, 100, printer_width) : 100;
  plan.V = printer_height > 0 ? MulDiv(height, 100, printer_height) : 100;
  return plan;
}

bool Print_Page_Bands(TOVPage& page, TPrinterDraw& printer) {
  std::int32_t band = 1;
  do {
    Zardoz_Show_Line(" tile " + std::to_string(band));
    page.Paint(printer);
    printer.NextTile();
    ++band;
    if (Zardoz_Cancelled) return false;
  } while (!printer.EOPrint());
  return true;
}

void Page_Image_Size(const TOVPage& page, std::int32_t resolution, std::int32_t& width, std::int32_t& height) {
  width = MulDiv(page.PageRect.Right, resolution, page.XDPIPrn > 0 ? page.XDPIPrn : 1);
  height = MulDiv(page.PageRect.Bottom, resolution, page.YDPIPrn > 0 ? page.YDPIPrn : 1);
}

}  // namespace page_editor
