#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/drawing_attributes.h"
#include "core/ov_memory_stream.h"
#include "plot2d/sc_custom_legend.h"

// A legend of the entries of one of the project's index tables: colour
// swatches, line styles, patterns or symbols, each with its caption. The
// entries are 32-byte records, one per caption, whose layout depends on the
// style (little-endian; bytes a style does not use are zero):
//   0-3 pattern or symbol number; 4 pen style; 8-11 line width or pattern
//   thickness; 16-23 pattern size; 24-27 colour, line colour or pattern
//   foreground; 28-31 pattern background.
// Naming a table (IndexFileName) replaces the entries with the table's.
class TSCIndexLegend : public TSCCustomLegend {
 public:
  static constexpr std::int32_t Entry_Size = 32;

  TSCIndexLegend() : TSCCustomLegend(TSCKind::IndexLegend) {}

  // 0 colour, 1 line style, 2 pattern, 3 symbol.
  std::int32_t fIndexStyle = 0;
  LType fCellBorderStyle{psSolid, 0, 0};
  bool fPlotCellBorder = false;
  TOVMemoryStream IndexItems{"SCLegends", "TSCIndexLegend.Init"};
  std::vector<std::string> Captions;

  const std::string& IndexFileName() const { return fIndexFilename; }
  // A new name (other than the same one in other letter case) empties the
  // entries and reloads them when the project has such a table of the
  // style's kind.
  void SetIndexFileName(const std::string& Value);
  // Replaces the entries with the rows of the named table; returns the
  // number of captions. A style outside 0..3 loads nothing.
  std::int32_t Load_Index_Table();

  void Add_Color_Entry(const std::string& caption, TColor color);
  void Add_Line_Entry(const std::string& caption, TPenStyle style, std::int32_t width, TColor color);
  void Add_Pattern_Entry(const std::string& caption, std::int32_t number, double size, std::int32_t thickness,
                         TColor background, TColor foreground);
  void Add_Symbol_Entry(const std::string& caption, std::int32_t number, TColor color);

  void Init(const TSCLayer* ALayer, TGPrime* AParent) override;
  // A legend left without captions or entries after reading is filled
  // from its named table.
  bool Load(TOVReader& Reader) override;
  void LoadProperty(TSCFlag flag, TOVReader& Reader) override;
  // Nothing is written for an empty legend.
  bool Save(TOVWriter& Writer) override;
  void SetDefaults(TCustomDefaults& store) override;
  void GetDefaults(TCustomDefaults& store) override;
  // Not drawn on GIS export surfaces.
  void Draw(TOVSurface& surface) override;
  bool EditOptions(std::vector<std::string> Layers) override;

 private:
  void Add_Entry(const std::string& caption, const std::uint8_t (&record)[Entry_Size]);
  std::string fIndexFilename;
};
