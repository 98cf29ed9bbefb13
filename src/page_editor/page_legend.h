#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"
#include "page_editor/page.h"
#include "page_editor/page_shapes.h"

// Legends on a page: a grid of entries, each a swatch (a fill pattern, a
// vector symbol or a colour) and its description, read from a table (a
// table file, a key-word file, or a type or colour table of the project
// database). The table travels inside the page file, so a page keeps its
// legends when their sources are gone.
namespace page_editor {

// Where a legend's table comes from.
enum TLegendType : std::uint8_t {
  ltFile,
  ltLithology,
  ltStratigraphy,
  ltWellConstruction,
  ltHydroStratigraphy,
  ltAquifers,
  ltColor,
  ltBitmap
};

// What a table row shows beside its description.
struct TLegendEntry {
  virtual ~TLegendEntry() = default;
};
struct TPatEntry : TLegendEntry {
  pattern_rec pat{1, 3.0, clWhite, clBlack, 0};
};
struct TSymEntry : TLegendEntry {
  std::int32_t Index = 1;
  TColor Color = clBlack;
  double Size = 0.5;
};
struct TColorEntry : TLegendEntry {
  TColor Color = clBlack;
};

// One row of a legend's table: its description (or, before the entries
// are parsed, the raw line) and the entry it shows, when it has one.
struct TLegendLine {
  std::string Text;
  std::unique_ptr<TLegendEntry> Entry;
};

class TOVLegend : public TOVRectangle {
 public:
  // Starts with the font, columns, swatch size and margins last applied in
  // any legend dialog.
  TOVLegend(TOVPage* parent, TOVGType kind, std::int32_t layer_id);
  ~TOVLegend() override;

  // The table came from a key-word file.
  bool TLKey = false;
  // A file path, or for a colour legend of the database its table's name.
  std::string FFilename;
  std::string FTempFile;
  std::vector<TLegendLine> FObjList;
  TOVFont FFont;
  std::int32_t FCols = 3;
  // Swatch size and margins in inch100.
  std::int32_t FWidth = 40;
  std::int32_t FHeight = 40;
  std::int32_t FVertMrgn = 12;
  std::int32_t FHorzMrgn = 12;
  TLegendType FLegendType = ltFile;
  // Why the last drawing left the swatches empty; empty when it did not.
  std::string FDrawError;

  // The table as text, a line per row: its values, a tab, its description.
  virtual std::vector<std::string> FormatEntries() const = 0;
  // The raw lines of FObjList become descriptions with their entries.
  virtual void ParseEntries() = 0;
  // Fills the list from the source; true when it holds a line.
  virtual bool LoadTable(const std::string& name) = 0;

  // The file-name rule: a missing table file is searched for on request;
  // with FChanged set the table is (re)loaded from the new name.
  void SetFilename(const std::string& name);
  bool Loaded() const;

  void Draw(TDraw& scaler) override;
  void Save(TOVWriter& writer) override;
  bool Load(TOVReader& reader) override;
  bool OptionsDialog(TPoint screen_position) override;

 protected:
  bool LoadKey(const std::string& key, TOVReader& reader) override;
  void LoadDone() override;
  // The swatch of a line into its device box.
  virtual void Draw_Swatch(TDraw& scaler, const TLegendLine& line, const TRect& box) = 0;
  // Descriptions stand with their baseline at the swatch's middle (or with
  // their top there).
  virtual bool Text_On_Baseline() const { return true; }
  // The kind's name in its dialog: "Pattern", "Symbol" or "Color".
  virtual const char* Kind_Name() const = 0;
  // The table file's lines (UTF-8, any line ends); false when it is missing.
  static bool Read_Table_Lines(const std::string& name, std::vector<std::string>& lines);
  // The list as table text into a new temporary working copy.
  void Write_Working_Copy();
  void Set_Raw_Lines(const std::vector<std::string>& lines);

 private:
  std::string m_loaded_name;
  std::string m_embedded_bytes;
  bool m_has_embedded = false;
  bool m_load_failed = false;
};

class TOVPatternLegend : public TOVLegend {
 public:
  TOVPatternLegend(TOVPage* parent, TOVGType kind, std::int32_t layer_id);
  // The divisor of every entry's pattern scale.
  double FPatDensity = 1.0;

  std::vector<std::string> FormatEntries() const override;
  void ParseEntries() override;
  bool LoadTable(const std::string& name) override;
  void Save(TOVWriter& writer) override;

 protected:
  bool LoadKey(const std::string& key, TOVReader& reader) override;
  void Draw_Swatch(TDraw& scaler, const TLegendLine& line, const TRect& box) override;
  const char* Kind_Name() const override { return "Pattern"; }
};

class TOVSymbolLegend : public TOVLegend {
 public:
  TOVSymbolLegend(TOVPage* parent, TOVGType kind, std::int32_t layer_id);
  // The range of the entries' sizes, set when the table is loaded.
  double min_size = 0;
  double max_size = 0;
  double size_range = 0;

  std::vector<std::string> FormatEntries() const override;
  void ParseEntries() override;
  bool LoadTable(const std::string& name) override;
  // The symbol's box in the swatch: the whole swatch, or scaled by the
  // entry's size within the range and centred.
  TRect Symbol_Box(const TSymEntry& entry, const TRect& swatch) const;

 protected:
  void Draw_Swatch(TDraw& scaler, const TLegendLine& line, const TRect& box) override;
  bool Text_On_Baseline() const override { return false; }
  const char* Kind_Name() const override { return "Symbol"; }
};

class TOVColorLegend : public TOVLegend {
 public:
  TOVColorLegend(TOVPage* parent, TOVGType kind, std::int32_t layer_id);

  std::vector<std::string> FormatEntries() const override;
  void ParseEntries() override;
  bool LoadTable(const std::string& name) override;
  // The table of the first colour legend of a 2D plot file (a map's own
  // colours against its value ranges, highest first as the map's legend
  // stands): the legend then travels in the page with the plot's name as
  // its source. False, the table left as it was, when the plot cannot be
  // read or holds no colour legend with cells (the reason is reported).
  bool Load_Plot_Legend(const std::string& plot_file);

 protected:
  void Draw_Swatch(TDraw& scaler, const TLegendLine& line, const TRect& box) override;
  const char* Kind_Name() const override { return "Color"; }
};

// The plot files of the page's placed plots that hold a colour legend, in
// page order (a plot embedded in the page by its working copy).
std::vector<std::string> Page_Plots_With_Color_Legends(const TOVPage& page);

// The names of the project's colour tables, in order; empty without a
// project database.
std::vector<std::string> Project_Color_Tables(const std::string& connection_string);

}  // namespace page_editor
