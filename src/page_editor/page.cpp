/*
 * Holds one page of drawing objects: scales it for the view, draws it, and saves it to and loads
 * it from a file. Sizes in printer units come from the shared editor settings through SetPageSize,
 * and Update turns them and Scaler, the zoom in percent, into the surface size, so a change of
 * either has to be followed by Update. LoadFromBytes writes a file's page size to those settings
 * first and then takes the same path. Selecteds refers to objects that GObjects owns.
 */
#include "page_editor/page.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/errors/ov_error.h"
#include "core/safe_save.h"
#include "page_editor/page_settings.h"
#include "page_editor/page_stream.h"

namespace page_editor {

namespace fs = std::filesystem;

TOVPage::TOVPage(TPageView* view, std::int32_t screen_dpi_x, std::int32_t screen_dpi_y)
    : View(view), XDPIScr(screen_dpi_x), YDPIScr(screen_dpi_y) {
  Scaler = 100;
  // Update divides by the printer resolution and uses ScreenDraw, so both must be set before
  // ActualSize calls it.
  SetPageSize();
  ScreenDraw = std::make_unique<TDraw>(nullptr, Scaler, XDPIScr, YDPIScr);
  Header.Set_Magic("OVR15");
  Header.MajVersion = 15;
  Header.MinVersion = 0;
  ActualSize();
}

TOVPage::~TOVPage() {
  // The selection refers to the objects: it goes before they are freed.
  Selecteds.Forget_If([](const TOVGObject*) { return true; });
  GObjects.Clear();
}

void TOVPage::SetPageSize() {
  const TPageSetup& page = Editor_Settings().Page;
  XDPIPrn = page.XDPI;
  YDPIPrn = page.YDPI;
  PageRect = {0, 0, page.PageWidth, page.PageHeight};
  PrintableRect = {page.PageLeft, page.PageTop, page.PageRight, page.PageBottom};
}

TPageSetup TOVPage::Page_Setup() const {
  return {XDPIPrn,           YDPIPrn,          PageRect.Right,    PageRect.Bottom,
          PrintableRect.Left, PrintableRect.Top, PrintableRect.Right, PrintableRect.Bottom};
}

// Turns printer units into screen pixels at the present zoom. With a 600 dpi printer, a 96 dpi
// screen and Scaler 50, a right edge of 5100 gives 5100 * 4800 / 60000 = 408. The factors are
// 64-bit so that their products do not overflow.
TRect TOVPage::ScalePrinterToScreenRect(const TRect& r) const {
  const std::int64_t x = static_cast<std::int64_t>(Scaler) * XDPIScr;
  const std::int64_t y = static_cast<std::int64_t>(Scaler) * YDPIScr;
  const std::int64_t xd = static_cast<std::int64_t>(XDPIPrn) * 100;
  const std::int64_t yd = static_cast<std::int64_t>(YDPIPrn) * 100;
  return {MulDiv(r.Left, x, xd), MulDiv(r.Top, y, yd), MulDiv(r.Right, x, xd), MulDiv(r.Bottom, y, yd)};
}

std::int32_t TOVPage::ActualSize() {
  Scaler = 100;
  Update();
  return Scaler;
}

std::int32_t TOVPage::FitToPage() {
  const double width = View ? View->ClientWidth() : 0;
  const double height = View ? View->ClientHeight() : 0;
  const double page_width = static_cast<double>(XDPIScr) * PageRect.Right / std::max(XDPIPrn, 1);
  const double page_height = static_cast<double>(YDPIScr) * PageRect.Bottom / std::max(YDPIPrn, 1);
  // Both quotients are zoom percentages, and the smaller one makes the whole page fit: a page of
  // 816 by 1056 pixels at 100% in a client area of 816 by 528 gives min(100, 50) = 50. Without a
  // view the sizes are 0 and the zoom stays.
  if (page_width > 0 && page_height > 0 && width > 0 && height > 0)
    Scaler = std::max(1, static_cast<std::int32_t>(std::min(100 * width / page_width, 100 * height / page_height)));
  if (View) View->SetScrollPosition(0, 0);
  Update();
  return Scaler;
}

void TOVPage::Update() {
  ScreenDraw->SetupScaling(Scaler, XDPIScr, YDPIScr);
  m_surface_width = MulDiv(PageRect.Right, static_cast<std::int64_t>(Scaler) * XDPIScr,
                           static_cast<std::int64_t>(XDPIPrn) * 100);
  m_surface_height = MulDiv(PageRect.Bottom, static_cast<std::int64_t>(Scaler) * YDPIScr,
                            static_cast<std::int64_t>(YDPIPrn) * 100);
  if (View) {
    View->SetRulerScaler(100.0 / Scaler);
    View->SetSurfaceSize(m_surface_width, m_surface_height);
  }
  Invalidate();
}

void TOVPage::Invalidate() {
  if (View) View->InvalidateSurface();
}

void TOVPage::SetUnits(TOVUnits units) {
  if (units == FUnits) return;
  FUnits = units;
  if (View) View->SetRulerUnits(units);
}

void TOVPage::ZoomToRect(const TRect& rect) {
  const std::int32_t old_zoom = Scaler;
  std::int64_t cx = 0;
  std::int64_t cy = 0;
  const std::int32_t client_width = View ? View->ClientWidth() : 0;
  const std::int32_t client_height = View ? View->ClientHeight() : 0;
  if (rect.Right == rect.Left || rect.Bottom == rect.Top) {
    // A rectangle without area doubles the zoom; the centre is half the sum of the edges, and
    // doubling it leaves the plain sum.
    Scaler = old_zoom * 2;
    cx = static_cast<std::int64_t>(rect.Left) + rect.Right;
    cy = static_cast<std::int64_t>(rect.Top) + rect.Bottom;
  } else {
    const std::int32_t w = std::abs(rect.Right - rect.Left);
    const std::int32_t h = std::abs(rect.Bottom - rect.Top);
    Scaler = w < h ? MulDiv(client_height, old_zoom, h) : MulDiv(client_width, old_zoom, w);
    Scaler = std::max(Scaler, 1);
    const double ratio = static_cast<double>(Scaler) / old_zoom;
    cx = std::lrint(ratio * (static_cast<double>(rect.Left) + rect.Right) / 2);
    cy = std::lrint(ratio * (static_cast<double>(rect.Top) + rect.Bottom) / 2);
  }
  // The surface must have its new size before the scroll position is set in terms of it.
  Update();
  if (View)
    View->SetScrollPosition(static_cast<std::int32_t>(std::max<std::int64_t>(cx - client_width / 2, 0)),
                            static_cast<std::int32_t>(std::max<std::int64_t>(cy - client_height / 2, 0)));
}

void TOVPage::Paint(TDraw& scaler) {
  for (TOVGObject* object : GObjects.Objects())
    if (Layer_Visible(Layers, object->FLayerID)) object->Draw(scaler);
}

void TOVPage::DrawGrid(TDraw& scaler) {
  TPageCanvas& canvas = *scaler.Canvas;
  const std::int32_t spacing = FUnits == uInch ? MulDiv(Scaler, XDPIScr, 100) : MulDiv(Scaler, XDPIScr, 254);
  // A zero step would keep the loops below from ending; at 96 dpi and Scaler 1 the centimetre step
  // is 96 / 254, which comes to 0.
  if (spacing <= 0) return;
  canvas.Pen = {clSilver, 0, psDot};
  for (std::int32_t x = 0; x < m_surface_width; x += spacing) canvas.Line(x, 0, x, m_surface_height);
  for (std::int32_t y = 0; y < m_surface_height; y += spacing) canvas.Line(0, y, m_surface_width, y);
}

void TOVPage::Drawpage(TDraw& scaler, bool show_grid) {
  TPageCanvas& canvas = *scaler.Canvas;
  canvas.SetNotXor(false);
  const TRect page = ScalePrinterToScreenRect(PageRect);
  canvas.Brush = {clWhite, bsSolid};
  canvas.FillRect(page);
  // The hatch covers the page, and the white printable rectangle drawn over it leaves it showing
  // just in the margins.
  canvas.Brush = {clSilver, bsDiagCross};
  canvas.FillRect(page);
  const TRect printable = ScalePrinterToScreenRect(PrintableRect);
  canvas.Brush = {clWhite, bsSolid};
  canvas.Pen = {clBlack, 1, psSolid};
  canvas.Rectangle(printable);
  if (show_grid) DrawGrid(scaler);
}

void TOVPage::Move(std::int32_t index, bool to_front, bool even_if_unselected) {
  if (index < 0 || index >= GObjects.Count()) return;
  TOVGObject* object = GObjects[index];
  if (!(object->FSelected || even_if_unselected) || !Layer_Visible(Layers, object->FLayerID)) return;
  GObjects.Restack(index, to_front);
  Invalidate();
}

std::int32_t TOVPage::FindSelected(std::int32_t selection_index) const {
  if (selection_index < 0 || selection_index >= Selecteds.Count()) return -1;
  const TOVGObject* object = Selecteds[selection_index];
  if (!Layer_Visible(Layers, object->FLayerID)) return -1;
  return GObjects.IndexOf(object);
}

void TOVPage::LayersChanged(std::int32_t entry) {
  if (entry < 0 || entry >= static_cast<std::int32_t>(Layers.Entries.size())) return;
  const TLayerEntry& layer = Layers.Entries[static_cast<std::size_t>(entry)];
  if (layer.Checked) return;
  // Goes backwards, because Remove shifts the entries after i. Objects on a hidden layer do not
  // stay selected.
  for (std::int32_t i = Selecteds.Count() - 1; i >= 0; --i) {
    if (Selecteds[i]->FLayerID == layer.ID) Selecteds.Remove(i);
  }
}

TOVGObject* TOVPage::AddObject(std::unique_ptr<TOVGObject> object) {
  // The object is dereferenced here, so it may not be null. GObjects takes ownership, and the
  // returned pointer does not carry it.
  object->Parent = this;
  return GObjects.Append(std::move(object));
}

std::string TOVPage::SaveToBytes() const {
  std::string bytes;
  TOVWriter writer(bytes);
  writer.WriteHeader();
  writer.WriteListBegin();
  writer.WriteString("PAGESIZE");
  const TPageSetup page = Page_Setup();
  writer.WritePageSize({page.XDPI, page.YDPI, page.PageWidth, page.PageHeight, page.PageLeft, page.PageTop});
  Write_Layers(writer, Layers);
  GObjects.SaveObjects(writer);
  writer.WriteListEnd();
  return bytes;
}

bool TOVPage::SaveToFile(const std::string& file_name) {
  if (Header.Magic() != "OVR15" && ConfirmFormatChange &&
      !ConfirmFormatChange("This file is not in the current format.\r\nIf you save it the format will be changed and "
                           "images may be lost."))
    return false;
  // Built before the disk is touched, so an error while writing the objects leaves the old file
  // and its backup alone.
  const std::string bytes = SaveToBytes();
  // The version the save replaces stays beside it.
  std::error_code error;
  if (fs::exists(file_name, error)) {
    const std::string backup = file_name + ".old";
    // A hard link cannot be made over an existing name, so the old backup goes first. Where
    // linking fails the file is copied, and a failed copy does not stop the save, since error is
    // not tested after it.
    fs::remove(backup, error);
    fs::create_hard_link(file_name, backup, error);
    if (error) fs::copy_file(file_name, backup, fs::copy_options::overwrite_existing, error);
  }
  Save_File_Safely(file_name, bytes);
  return true;
}

bool TOVPage::LoadFromFile(const std::string& file_name, bool append) {
  std::ifstream in(file_name, std::ios::binary);
  if (!in) throw EOsError("Unable to open " + file_name);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw EOsError("Unable to read " + file_name);
  try {
    return LoadFromBytes(bytes, file_name, append);
  } catch (const EPlotReadError& error) {
    // The reader meets the end of the bytes without knowing whose they are.
    throw EPlotReadError("The page file " + file_name + " is damaged: it ends inside its data (" + error.what() + ").");
  } catch (const EOsError&) {
    // Rethrown as it is, like EPageNotValid below, to keep the general handler from rewording it
    // as damage.
    throw;
  } catch (const EPageNotValid&) {
    throw;
  } catch (const EOvError& error) {
    throw EOvError("The page file " + file_name + " is damaged: " + error.what());
  }
}

bool TOVPage::LoadFromBytes(std::string_view bytes, const std::string& name, bool append) {
  const std::string not_valid = name + " is not a valid Folivane file.";
  if (bytes.size() < Header_Size) throw EPageNotValid(not_valid);
  TOVReader reader(bytes);
  const TOVHeader header = reader.ReadHeader();
  const std::string magic = header.Magic();
  if (magic == "OVR2004") {
    if (ConfirmIncompleteFile &&
        !ConfirmIncompleteFile("Folivane 2004 files (orv) with pre-Orvane2006 graphics (vq6) will be incomplete.\r\n\r\n"
                               "Do you want to continue?"))
      throw EPageNotValid(not_valid);
  } else if (magic != "OVR15" && magic != "OVR14" && magic != "OVR2006") {
    throw EPageNotValid(not_valid);
  }
  reader.ReadListBegin();
  bool has_page_size = false;
  TOVPageSize size;
  while (!reader.EndOfList()) {
    const std::string key = reader.ReadString();
    if (key == "LAYERS") {
      Read_Layers(reader, Layers);
    } else if (key == "OVOBJECTS") {
      GObjects.LoadObjects(reader, this);
    } else if (key == "PAGESIZE") {
      // The reader refuses a size, resolution or margin outside a page's range.
      size = reader.ReadPageSize();
      has_page_size = true;
    } else {
      throw EOvError("Invalid table or corrupted file.");
    }
  }
  // Applied after the whole list was read, so an error in the list leaves the page size in the
  // settings alone.
  if (has_page_size) {
    TPageSetup& page = Editor_Settings().Page;
    page.XDPI = size.XDPI;
    page.YDPI = size.YDPI;
    page.PageWidth = size.PageWidth;
    page.PageHeight = size.PageHeight;
    page.PageLeft = size.HorzMargin;
    page.PageTop = size.VertMargin;
    // The file holds just the left and top margins, and the right and bottom get the same: width
    // 5100 with margin 100 gives 5000.
    page.PageRight = size.PageWidth - size.HorzMargin;
    page.PageBottom = size.PageHeight - size.VertMargin;
    SetPageSize();
    Update();
  }
  // SaveToFile tests this header's magic to ask about a format change, so appending keeps that of
  // the page already open.
  if (!append) Header = header;
  return true;
}

}  // namespace page_editor
