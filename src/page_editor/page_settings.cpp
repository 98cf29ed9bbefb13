/*
 * Loads, saves and resets the page editor's settings through an ini file held in memory.
 * Visit_Settings names each stored value once and hands it to a visitor: TReader replaces the
 * value with what the file holds, TWriter puts it into the file. Reading starts from a fresh
 * settings object filled by Apply_Environment_Defaults, so a key the file lacks keeps a default
 * fitted to the monitor, printer and window font. The caller's object is replaced only after the
 * whole read has succeeded.
 */
#include "page_editor/page_settings.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "platform/errors/ov_error.h"
#include "core/program_environment.h"
#include "graphics_tables/canvas.h"
#include "platform/mem_ini_file.h"

namespace page_editor {

namespace {

// One walk over every value of the file serves reading and writing, so the
// two can never disagree on a key, a section or a scale. Reals are kept as
// integers of the value times the scale.
template <class Settings, class Visitor>
void Visit_Settings(Settings& s, Visitor&& v) {
  // Settings is deduced as const when writing and as plain when reading, so one body serves both.
  // The reader binds integers and colours alike to a std::int32_t reference, which means a new
  // field passed to Integer has to be of exactly that type.
  const std::string main = "Main Window";
  v.Integer(main, "Width", s.Width);
  v.Integer(main, "Height", s.Height);
  v.Integer(main, "Left", s.Left);
  v.Integer(main, "Top", s.Top);
  v.Boolean(main, "Full Screen", s.FullScreen);
  v.Boolean(main, "MetafileOption", s.MetafileOption);

  const std::string page = "Page";
  v.Integer(page, "X DPI", s.Page.XDPI);
  v.Integer(page, "Y DPI", s.Page.YDPI);
  v.Integer(page, "Page Width", s.Page.PageWidth);
  v.Integer(page, "Page Height", s.Page.PageHeight);
  v.Integer(page, "Page Left", s.Page.PageLeft);
  v.Integer(page, "Page Top", s.Page.PageTop);
  v.Integer(page, "Page Right", s.Page.PageRight);
  v.Integer(page, "Page Bottom", s.Page.PageBottom);

  const std::string draw = "Default Draw";
  auto& d = s.Draw;
  v.Text(draw, "Font Name", d.FontName);
  v.Integer(draw, "Font Size", d.FontSize);
  v.Integer(draw, "Font Horz Align", d.FontHorzAlign);
  v.Integer(draw, "Font Vert Align", d.FontVertAlign);
  v.Integer(draw, "Font Style", d.FontStyle);
  v.Integer(draw, "Font Color", d.FontColor);
  v.Integer(draw, "Font Fill Type", d.FontFillType);
  v.Integer(draw, "Font Pat Index", d.FontPatIndex);
  // Two decimals survive at scale 100: a density of 3.0 is kept as 300, while 0.125 becomes 12.5,
  // is rounded to the even 12 and comes back as 0.12.
  v.Real(draw, "Font Pat Density", d.FontPatDensity, 100);
  v.Integer(draw, "Font Pat Line Width", d.FontPatLineWidth);
  v.Integer(draw, "Font Pat Fore Color", d.FontPatForeColor);
  v.Integer(draw, "Font Pat Back Color", d.FontPatBackColor);
  v.Integer(draw, "Font Brush Style", d.FontBrushStyle);
  v.Integer(draw, "Font Brush Color", d.FontBrushColor);
  v.Integer(draw, "Font Pen Style", d.FontPenStyle);
  v.Integer(draw, "Font Pen Color", d.FontPenColor);
  v.Integer(draw, "Font Pen Width", d.FontPenWidth);

  v.Integer(draw, "Scalebar Style", d.ScalebarStyle);
  // Six decimals survive at scale 1000000, at the cost of range: the product has to fit in 32
  // bits, so values up to about 2147 can be kept. The default 100.0 is stored as 100000000.
  v.Real(draw, "Scalebar Scaler", d.ScalebarScaler, 1000000);
  v.Real(draw, "Scalebar Major Interval", d.ScalebarMajorInterval, 1000000);
  v.Real(draw, "Scalebar Minor Interval", d.ScalebarMinorInterval, 1000000);
  v.Integer(draw, "Scalebar Thickness", d.ScalebarThickness);
  v.Integer(draw, "Scalebar Decimals", d.ScalebarDecimals);
  v.Integer(draw, "Scalebar Vert Mrgn", d.ScalebarVertMrgn);
  v.Integer(draw, "Scalebar Horz Mrgn", d.ScalebarHorzMrgn);
  v.Boolean(draw, "Scalebar Labels", d.ScalebarLabels);
  v.Real(draw, "Scalebar Start", d.ScalebarStart, 1000000);
  v.Integer(draw, "Scalebar Color", d.ScalebarColor);

  v.Integer(draw, "Rect Fill Style", d.RectFillStyle);
  v.Integer(draw, "Rect Fill Color", d.RectFillColor);
  v.Integer(draw, "Rect Line Style", d.RectLineStyle);
  v.Integer(draw, "Rect Line Color", d.RectLineColor);
  v.Integer(draw, "Rect Line Width", d.RectLineWidth);
  v.Integer(draw, "Rect Fill Type", d.RectFillType);
  v.Integer(draw, "Rect Pat Index", d.RectPatIndex);
  v.Real(draw, "Rect Pat Density", d.RectPatDensity, 100);
  v.Integer(draw, "Rect Pat Line Width", d.RectPatLineWidth);
  v.Integer(draw, "Rect Pat Fore Color", d.RectPatForeColor);
  v.Integer(draw, "Rect Pat Back Color", d.RectPatBackColor);

  v.Integer(draw, "Line Style", d.LineStyle);
  v.Integer(draw, "Line Color", d.LineColor);
  v.Integer(draw, "Line Width", d.LineWidth);

  v.Integer(draw, "Poly Fill Style", d.PolyFillStyle);
  v.Integer(draw, "Poly Fill Color", d.PolyFillColor);
  v.Integer(draw, "Poly Fill Type", d.PolyFillType);
  v.Integer(draw, "Poly Pat Index", d.PolyPatIndex);
  v.Real(draw, "Poly Pat Density", d.PolyPatDensity, 100);
  v.Integer(draw, "Poly Pat Line Width", d.PolyPatLineWidth);
  v.Integer(draw, "Poly Pat Fore Color", d.PolyPatForeColor);
  v.Integer(draw, "Poly Pat Back Color", d.PolyPatBackColor);

  v.Integer(draw, "Arrow Style", d.ArrowStyle);
  v.Integer(draw, "Arrow Color", d.ArrowColor);
  v.Integer(draw, "Arrow Size", d.ArrowSize);
  v.Integer(draw, "Arrow Angle", d.ArrowAngle);
  v.Boolean(draw, "Arrow DiDirectional", d.ArrowBiDirectional);

  v.Integer(draw, "Legend Cols", d.LegendCols);
  v.Integer(draw, "Legend Width", d.LegendWidth);
  v.Integer(draw, "Legend Height", d.LegendHeight);
  v.Integer(draw, "Legend Vert Mrgn", d.LegendVertMrgn);
  v.Integer(draw, "Legend Horz Mrgn", d.LegendHorzMrgn);

  v.Boolean(draw, "Raster Equal Scale", d.RasterEqualScale);
  v.Real(draw, "Raster Horz Mrgn", d.RasterHorzMrgn, 100);
  v.Real(draw, "Raster Vert Mrgn", d.RasterVertMrgn, 100);

  v.Boolean(draw, "ORV Clip", d.ORVClip);
  v.Boolean(draw, "ORV Mono", d.ORVMono);
  v.Real(draw, "ORV Horz Mrgn", d.ORVHorzMrgn, 100);
  v.Real(draw, "ORV Vert Mrgn", d.ORVVertMrgn, 100);
  v.Integer(draw, "ORV Pen Style", d.ORVPenStyle);
  v.Integer(draw, "ORV Pen Width", d.ORVPenWidth);
  v.Integer(draw, "ORV Pen Color", d.ORVPenColor);

  v.Integer(draw, "Symbol Brush Style", d.SymbolBrushStyle);
  v.Integer(draw, "Symbol Brush Color", d.SymbolBrushColor);
  v.Integer(draw, "Symbol Pen Style", d.SymbolPenStyle);
  v.Integer(draw, "Symbol Pen Color", d.SymbolPenColor);
  v.Integer(draw, "Symbol Type", d.SymbolType);
  v.Integer(draw, "Symbol Index", d.SymbolIndex);
  v.Integer(draw, "Symbol Color", d.SymbolColor);
  v.Integer(draw, "Symbol Fill Color", d.SymbolFillColor);
  v.Integer(draw, "Symbol Side Margin", d.SymbolSideMargin);
  v.Integer(draw, "Symbol Top Margin", d.SymbolTopMargin);
  v.Boolean(draw, "Symbol Equal Scale", d.SymbolEqualScale);

  v.Boolean(draw, "Fixed Pattern Scaling", d.FixedPatternScaling);
  v.Real(draw, "Horizontal Pattern Factor", d.HorizontalPatternFactor, 100);
  v.Real(draw, "Vertical Pattern Factor", d.VerticalPatternFactor, 100);
  v.Boolean(draw, "Show Grid", d.ShowGrid);
  // The font has a visitor method of its own because reading it depends on the active window and
  // writing it does not.
  v.ProgramFont(draw, "Program Font", d.ProgramFont);

  v.Integer("Handles", "Handle Size", s.HandleSize);
  v.Integer("Handles", "Handle Color", s.HandleColor);
  v.Integer("Handles", "Text Origin", s.TextOrigin);
  v.Integer("Handles", "Text Bounds", s.TextBounds);
  v.Integer("Snap", "Snap Size", s.SnapSize);
  v.Integer("Snap", "Snap Color", s.SnapColor);
  v.Integer("Snap", "Snap Radius", s.SnapRadius);
  v.Integer("View", "Units", s.Units);
  v.Boolean("Undo", "Enabled", s.UndoEnabled);
  v.Integer("Undo", "Levels", s.UndoLevels);
}

// The settings' current values are the defaults of what the file lacks.
struct TReader {
  const platform::TMemIniFile& ini;
  bool has_active_window;
  void Integer(const std::string& section, const std::string& key, std::int32_t& value) const {
    // The value goes in as the fallback and comes out as the result, so a field must hold its
    // default before the walk reaches it.
    value = ini.ReadInteger(section, key, value);
  }
  void Boolean(const std::string& section, const std::string& key, bool& value) const {
    value = ini.ReadBool(section, key, value);
  }
  void Text(const std::string& section, const std::string& key, std::string& value) const {
    value = ini.ReadString(section, key, value);
  }
  void Real(const std::string& section, const std::string& key, double& value, double scale) const {
    // The fallback takes the same rounding as a stored number, so a default with more decimals
    // than the scale holds comes back rounded even when the key is absent. The scale is a double,
    // which makes the division a real one: 12 / 100.0 gives 0.12, not 0.
    value = ini.ReadInteger(section, key, static_cast<std::int32_t>(std::nearbyint(value * scale))) / scale;
  }
  // Without an active window the font is the fixed one and the file is not
  // asked.
  void ProgramFont(const std::string& section, const std::string& key, std::string& value) const {
    // When this is skipped, Read_Editor_Settings ends up with the Tahoma of TDefaultDraw.
    if (has_active_window) Text(section, key, value);
  }
};

// Offers the same method names as TReader, as Visit_Settings needs, but takes values instead of
// changeable references. Nothing is saved here; that waits for UpdateFile in
// Write_Editor_Settings.
struct TWriter {
  platform::TMemIniFile& ini;
  void Integer(const std::string& section, const std::string& key, std::int32_t value) const {
    ini.WriteInteger(section, key, value);
  }
  void Boolean(const std::string& section, const std::string& key, bool value) const {
    ini.WriteBool(section, key, value);
  }
  void Text(const std::string& section, const std::string& key, const std::string& value) const {
    ini.WriteString(section, key, value);
  }
  void Real(const std::string& section, const std::string& key, double value, double scale) const {
    ini.WriteInteger(section, key, static_cast<std::int32_t>(std::nearbyint(value * scale)));
  }
  void ProgramFont(const std::string& section, const std::string& key, const std::string& value) const {
    Text(section, key, value);
  }
};

// Sets the values that depend on the machine and leaves the others at their struct defaults. It
// has to run before the file is read, since it would overwrite what the file gave.
void Apply_Environment_Defaults(TEditorSettings& settings, const TEditorEnvironment& environment) {
  const TRect& m = environment.Monitor;
  const std::int32_t width = m.Right - m.Left;
  const std::int32_t height = m.Bottom - m.Top;
  // The window takes 80 percent of the work area and leaves 10 percent on each side: 1920 by 1080
  // at the origin gives 1536 by 864 at 192, 108. Adding m.Left and m.Top keeps it on a monitor
  // whose area does not start at 0, 0.
  settings.Width = MulDiv(width, 80, 100);
  settings.Height = MulDiv(height, 80, 100);
  settings.Left = m.Left + MulDiv(width, 10, 100);
  settings.Top = m.Top + MulDiv(height, 10, 100);
  // Without a printer the page stays the one of TPageSetup, 2550 by 3300 dots at 300 DPI, which is
  // 8.5 by 11 inches.
  if (environment.DefaultPrinter) {
    const TPrinterPage& p = *environment.DefaultPrinter;
    settings.Page.XDPI = p.XDPI;
    settings.Page.YDPI = p.YDPI;
    settings.Page.PageWidth = p.PageWidth;
    settings.Page.PageHeight = p.PageHeight;
    settings.Page.PageLeft = p.OffsetX;
    settings.Page.PageTop = p.OffsetY;
    // Right and bottom are positions, not sizes: an offset of 75 with 2400 printable dots ends at
    // 2475.
    settings.Page.PageRight = p.OffsetX + p.PrintableWidth;
    settings.Page.PageBottom = p.OffsetY + p.PrintableHeight;
  }
  if (!environment.ActiveWindowFont.empty()) settings.Draw.ProgramFont = environment.ActiveWindowFont;
}

}  // namespace

TEditorSettings& Editor_Settings() {
  // Built on the first call with the struct defaults; it holds the file's values only after it has
  // been passed to Read_Editor_Settings.
  static TEditorSettings settings;
  return settings;
}

std::string Editor_Settings_File() {
  if (!DNA) throw EOvError("The program environment is not set up.");
  return (std::filesystem::path(DNA->Orvane_Config_Folder) / "Folivane16.ini").string();
}

void Read_Editor_Settings(TEditorSettings& settings, const std::string& file_name,
                          const TEditorEnvironment& environment) {
  // Working on a fresh object keeps the caller's earlier values from serving as defaults, and an
  // exception while the file is read leaves settings untouched.
  TEditorSettings fresh;
  Apply_Environment_Defaults(fresh, environment);
  const platform::TMemIniFile ini(file_name);
  Visit_Settings(fresh, TReader{ini, !environment.ActiveWindowFont.empty()});
  settings = fresh;
}

void Write_Editor_Settings(const TEditorSettings& settings, const std::string& file_name) {
  platform::TMemIniFile ini(file_name);
  // Clear drops what the constructor loaded, so keys that Visit_Settings does not name do not
  // linger in the file.
  ini.Clear();
  Visit_Settings(settings, TWriter{ini});
  ini.UpdateFile();
}

void Reset_Editor_Settings(TEditorSettings& settings, const std::string& file_name,
                           const TEditorEnvironment& environment) {
  std::error_code error;
  // With an error code, remove treats a missing file as no error, so a reset without a file goes
  // on to the defaults. Another failure throws before settings is touched.
  std::filesystem::remove(file_name, error);
  if (error) throw EOsError("Unable to delete " + file_name + ": " + error.message());
  Read_Editor_Settings(settings, file_name, environment);
}

}  // namespace page_editor
