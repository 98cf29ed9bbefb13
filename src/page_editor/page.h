#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/errors/ov_error.h"
#include "core/records.h"
#include "page_editor/page_layers.h"
#include "page_editor/page_object.h"
#include "page_editor/page_scalers.h"
#include "page_editor/page_settings.h"
#include "page_editor/page_stream.h"

namespace page_editor {

enum TOVUnits : std::uint8_t { uInch, uCM };

// What the page needs of the window that shows it: the drawing surface
// inside its scroll box, the rulers beside it and the scroll box's client
// area. The editor window gives the widgets; a page without a view (a page
// script, a test) keeps its sizes and positions to itself.
class TPageView {
 public:
  virtual ~TPageView() = default;
  virtual void SetSurfaceSize(std::int32_t width, std::int32_t height) = 0;
  virtual void InvalidateSurface() = 0;
  // The scroll box's client area in pixels.
  virtual std::int32_t ClientWidth() const = 0;
  virtual std::int32_t ClientHeight() const = 0;
  virtual void SetScrollPosition(std::int32_t horizontal, std::int32_t vertical) = 0;
  // Both rulers: unzoomed pixels per screen pixel, and the unit.
  virtual void SetRulerScaler(double scaler) = 0;
  virtual void SetRulerUnits(TOVUnits units) = 0;
};

// The option dialogs of the page objects; the editor window fills them
// (page_editor/ui) when it makes its page.
struct TPageDialogs;

// A file handed to the page reader that is no page file.
class EPageNotValid : public EOvError {
 public:
  using EOvError::EOvError;
};

// The page being edited: its objects in z-order, the printer page they are
// laid out on, the screen they are shown on at a zoom, its layers and the
// selection.
class TOVPage {
 public:
  // The page size comes from the editor's "Page" settings; zoom 100.
  TOVPage(TPageView* view, std::int32_t screen_dpi_x, std::int32_t screen_dpi_y);
  ~TOVPage();
  TOVPage(const TOVPage&) = delete;
  TOVPage& operator=(const TOVPage&) = delete;

  TPageView* View;
  TOVUnits FUnits = uInch;
  TOVHeader Header;
  // Printer dots.
  TRect PageRect{0, 0, 0, 0};
  TRect PrintableRect{0, 0, 0, 0};
  std::int32_t XDPIPrn = 300;
  std::int32_t YDPIPrn = 300;
  std::int32_t XDPIScr = 96;
  std::int32_t YDPIScr = 96;
  // Zoom in percent.
  std::int32_t Scaler = 100;
  TGObjectList GObjects;
  TGObjectSelection Selecteds;
  TLayerList Layers;
  std::unique_ptr<TDraw> ScreenDraw;
  // Filled by the editor window; null while no window shows the page.
  const TPageDialogs* Dialogs = nullptr;
  // The vector symbol file of symbol objects (the program's symbol table,
  // which the editor window hands its page).
  std::string SymbolTable;
  // The pattern file of embedded 2D plots (the program's pattern table).
  std::string PatternTable;
  // The project database legends read type and colour tables from (the
  // open project's connection string; empty without a project).
  std::string ProjectConnection;

  // The drawing surface's size in pixels at the current zoom.
  std::int32_t SurfaceWidth() const { return m_surface_width; }
  std::int32_t SurfaceHeight() const { return m_surface_height; }

  // From the "Page" settings of the editor.
  void SetPageSize();
  // The printer page this page is laid out on, as the "Page" settings hold
  // it. Each page keeps its own: a page file opened in another editor window
  // changes the settings, never the size a page is saved or printed with.
  TPageSetup Page_Setup() const;
  TRect ScalePrinterToScreenRect(const TRect& r) const;
  std::int32_t ActualSize();
  // The largest zoom at which the whole page fits the scroll box.
  std::int32_t FitToPage();
  // Rulers, surface size and a repaint after a change of zoom or page.
  void Update();
  void SetUnits(TOVUnits units);
  // A click (empty rectangle) doubles the zoom about the point; a dragged
  // rectangle (surface pixels) fills the scroll box.
  void ZoomToRect(const TRect& rect);
  // Every object of a visible layer, bottom first.
  void Paint(TDraw& scaler);
  void DrawGrid(TDraw& scaler);
  // The page background, the printable area and, when asked, the grid.
  void Drawpage(TDraw& scaler, bool show_grid);
  // Frees the objects for which `doomed` holds, after the selection has
  // forgotten them.
  template <class Predicate>
  void Free_Objects_If(Predicate doomed) {
    Selecteds.Forget_If(doomed);
    GObjects.Free_If(doomed);
  }
  // To the top (front) or the bottom of the z-order.
  void Move(std::int32_t index, bool to_front, bool even_if_unselected);
  // The object's index in GObjects when the selection has such an entry
  // and its layer is shown; else -1.
  std::int32_t FindSelected(std::int32_t selection_index) const;
  // After the check of a layer entry changed: a hidden layer loses its
  // selected objects.
  void LayersChanged(std::int32_t entry);

  // Adds a new object at the top; the page owns it.
  TOVGObject* AddObject(std::unique_ptr<TOVGObject> object);

  // The page as page-file bytes (header, page size, layers, objects).
  std::string SaveToBytes() const;
  // Asked before a page read from an older file is saved in the current
  // format, with the warning's text: false keeps the file as it is. Without
  // it the page is saved.
  std::function<bool(const std::string& warning)> ConfirmFormatChange;
  // Saves to the file, written whole and renamed over the old one, whose
  // last version is kept as "<name>.old". A page read from an older file
  // asks ConfirmFormatChange first; false when it declines (nothing
  // written). Raises EOsError when the file cannot be written.
  bool SaveToFile(const std::string& file_name);
  // Asked before a page file from before the 2006 graphics is read, with
  // the question's text: true reads what it can. Without it (a page read
  // for a script or an export) the page is read, as a script answers.
  std::function<bool(const std::string& question)> ConfirmIncompleteFile;
  // Loads a page file; with `append` its layers and objects join the page's
  // and the page keeps its header. A file that is no page file (or an old
  // one the user declines) raises EPageNotValid "<name> is not a valid
  // Folivane file." before anything is read; a damaged file raises EOvError
  // with the file's name and the reason, and what was read before stays.
  bool LoadFromFile(const std::string& file_name, bool append);
  // The same from bytes; `name` serves the messages.
  bool LoadFromBytes(std::string_view bytes, const std::string& name, bool append);

 private:
  void Invalidate();
  std::int32_t m_surface_width = 0;
  std::int32_t m_surface_height = 0;
};

}  // namespace page_editor
