#pragma once

#include <QImage>

#include <cstdint>
#include <memory>

#include "page_editor/page_scalers.h"

class QPainter;
class TEmfDevice;

// The page as a picture, a metafile or a printed sheet.
namespace page_editor {

class TOVPage;

// A white true-colour picture of width x height pixels at `resolution` dots
// per inch with the page's visible layers painted on it at actual size (the
// texts at that resolution too).
QImage Render_Page_Image(TOVPage& page, std::int32_t width, std::int32_t height, std::int32_t resolution);

// An enhanced metafile of the page at the screen's resolution: its size is
// the page's in screen pixels. Null when the page cannot be drawn.
std::unique_ptr<TEmfDevice> Make_Page_Metafile(TOVPage& page);

// The band maker of a printer scaler that draws each band straight onto a
// vector device (a PDF, a printer): the band is a clipped, shifted view of
// the sheet instead of a picture, so that lines stay lines at any
// resolution.
TPrinterDraw::TBandMaker Direct_Band_Maker(QPainter& printer);

}  // namespace page_editor
