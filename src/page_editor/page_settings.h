#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/records.h"

// The page editor's own settings: its window's place, the printer page the
// pages are laid out on, the style every new page object starts with, the
// look of handles and the snap marker, the unit, undo and the grid. One set
// serves the whole program (Editor_Settings): page objects read it when they
// are made and an accepted options dialog writes its object's style back, so
// the next object of that kind starts with the last style used. The editor
// reads the settings file when its window opens and writes it when the
// window closes.
namespace page_editor {

// The printer page in printer dots: resolution, size and printable area.
struct TPageSetup {
  std::int32_t XDPI = 300;
  std::int32_t YDPI = 300;
  std::int32_t PageWidth = 2550;
  std::int32_t PageHeight = 3300;
  std::int32_t PageLeft = 75;
  std::int32_t PageTop = 75;
  std::int32_t PageRight = 2475;
  std::int32_t PageBottom = 3225;
};

struct TDefaultDraw {
  std::string FontName = "Arial";
  std::int32_t FontSize = 12;
  std::int32_t FontHorzAlign = 0;
  std::int32_t FontVertAlign = 0;
  std::int32_t FontStyle = 0;
  TColor FontColor = 0;
  std::int32_t FontFillType = 0;
  std::int32_t FontPatIndex = 1;
  double FontPatDensity = 3.0;
  std::int32_t FontPatLineWidth = 0;
  TColor FontPatForeColor = 16711680;
  TColor FontPatBackColor = 65535;
  std::int32_t FontBrushStyle = 1;
  TColor FontBrushColor = 16777215;
  std::int32_t FontPenStyle = 0;
  TColor FontPenColor = 0;
  std::int32_t FontPenWidth = 0;

  std::int32_t ScalebarStyle = 0;
  double ScalebarScaler = 100.0;
  double ScalebarMajorInterval = 100.0;
  double ScalebarMinorInterval = 10.0;
  std::int32_t ScalebarThickness = 25;
  std::int32_t ScalebarDecimals = 0;
  std::int32_t ScalebarVertMrgn = 12;
  std::int32_t ScalebarHorzMrgn = 12;
  bool ScalebarLabels = true;
  double ScalebarStart = 0;
  TColor ScalebarColor = 8388608;

  std::int32_t RectFillStyle = 1;
  TColor RectFillColor = 65535;
  std::int32_t RectLineStyle = 0;
  TColor RectLineColor = 8388608;
  std::int32_t RectLineWidth = 0;
  std::int32_t RectFillType = 0;
  std::int32_t RectPatIndex = 1;
  double RectPatDensity = 3.0;
  std::int32_t RectPatLineWidth = 0;
  TColor RectPatForeColor = 16711680;
  TColor RectPatBackColor = 65535;

  std::int32_t LineStyle = 0;
  TColor LineColor = 8388608;
  std::int32_t LineWidth = 0;

  std::int32_t PolyFillStyle = 1;
  TColor PolyFillColor = 65535;
  std::int32_t PolyFillType = 0;
  std::int32_t PolyPatIndex = 1;
  double PolyPatDensity = 3.0;
  std::int32_t PolyPatLineWidth = 0;
  TColor PolyPatForeColor = 16711680;
  TColor PolyPatBackColor = 65535;

  std::int32_t ArrowStyle = 1;
  TColor ArrowColor = 16777215;
  std::int32_t ArrowSize = 25;
  std::int32_t ArrowAngle = 45;
  bool ArrowBiDirectional = false;

  std::int32_t LegendCols = 3;
  std::int32_t LegendWidth = 40;
  std::int32_t LegendHeight = 40;
  std::int32_t LegendVertMrgn = 12;
  std::int32_t LegendHorzMrgn = 12;

  bool RasterEqualScale = true;
  double RasterHorzMrgn = 0.12;
  double RasterVertMrgn = 0.12;

  bool ORVClip = false;
  bool ORVMono = false;
  double ORVHorzMrgn = 0.12;
  double ORVVertMrgn = 0.12;
  std::int32_t ORVPenStyle = 0;
  std::int32_t ORVPenWidth = 0;
  TColor ORVPenColor = 0;

  std::int32_t SymbolBrushStyle = 1;
  TColor SymbolBrushColor = 65535;
  std::int32_t SymbolPenStyle = 5;
  TColor SymbolPenColor = 0;
  std::int32_t SymbolType = 0;
  std::int32_t SymbolIndex = 1;
  TColor SymbolColor = 0;
  TColor SymbolFillColor = 65535;
  std::int32_t SymbolSideMargin = 12;
  std::int32_t SymbolTopMargin = 12;
  bool SymbolEqualScale = true;

  bool FixedPatternScaling = false;
  double HorizontalPatternFactor = 1.0;
  double VerticalPatternFactor = 1.0;

  bool ShowGrid = true;
  std::string ProgramFont = "Tahoma";
};

struct TEditorSettings {
  // "Main Window"
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  bool FullScreen = false;
  bool MetafileOption = false;
  // "Page"
  TPageSetup Page;
  // "Default Draw"
  TDefaultDraw Draw;
  // "Handles"
  std::int32_t HandleSize = 5;
  TColor HandleColor = 65280;
  TColor TextOrigin = 65535;
  TColor TextBounds = 12632256;
  // "Snap"
  std::int32_t SnapSize = 8;
  TColor SnapColor = 255;
  std::int32_t SnapRadius = 100;
  // "View": 0 inches, 1 centimetres.
  std::int32_t Units = 0;
  // "Undo"
  bool UndoEnabled = true;
  std::int32_t UndoLevels = 10;
};

// What the defaults depend on outside the file: the primary monitor's work
// area, the default printer (none on a machine without printers) and the
// font of the active window (empty when no window is active).
struct TPrinterPage {
  std::int32_t XDPI = 0;
  std::int32_t YDPI = 0;
  std::int32_t PageWidth = 0;
  std::int32_t PageHeight = 0;
  std::int32_t OffsetX = 0;
  std::int32_t OffsetY = 0;
  std::int32_t PrintableWidth = 0;
  std::int32_t PrintableHeight = 0;
};

struct TEditorEnvironment {
  TRect Monitor{0, 0, 1920, 1080};
  std::optional<TPrinterPage> DefaultPrinter;
  std::string ActiveWindowFont;
};

// The settings every page object and the editor share.
TEditorSettings& Editor_Settings();

// "Folivane16.ini" in the user's configuration folder of the program.
std::string Editor_Settings_File();

// Every value from the file, each absent one (or the whole file) giving its
// default. Raises EOsError when the file exists but cannot be read.
void Read_Editor_Settings(TEditorSettings& settings, const std::string& file_name, const TEditorEnvironment& environment);
// Every value to the file (written whole and renamed over the old one).
void Write_Editor_Settings(const TEditorSettings& settings, const std::string& file_name);
// Deletes the file, then reads the settings again: every value its default.
void Reset_Editor_Settings(TEditorSettings& settings, const std::string& file_name,
                           const TEditorEnvironment& environment);

}  // namespace page_editor
