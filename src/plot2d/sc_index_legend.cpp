/*
 * Keeps and draws a legend with one captioned sample per entry: a colour, a line, a pattern or a
 * symbol, depending on fIndexStyle. The captions are in one list and the matching graphic data in
 * a stream of fixed-size records, so entry i of one belongs to record i of the other and both must
 * be filled and cleared together. Entries come from the plot file or from an index table found by
 * name and style, and the style has to be set before the table is read. Draw decodes each record
 * with the offsets the Add methods wrote.
 */
#include "plot2d/sc_index_legend.h"

#include <cstring>

#include "core/text_utilities.h"
#include "plot2d/index_tables.h"
#include "plot2d/ov_reader.h"
#include "plot2d/ov_surface.h"
#include "plot2d/ov_writer.h"
#include "plot2d/plot_defaults.h"
#include "plot2d/plot_edit_dialogs.h"
#include "plot2d/sc_text.h"

namespace {

// The type of the value decides how many bytes are written, so a field must be put and got with
// the same type. memcpy avoids any demand on the alignment of the byte array.
template <typename T>
void Put(std::uint8_t* record, std::size_t offset, T value) {
  std::memcpy(record + offset, &value, sizeof(T));
}

template <typename T>
T Get(const std::uint8_t* record, std::size_t offset) {
  T value;
  std::memcpy(&value, record + offset, sizeof(T));
  return value;
}

}  // namespace

// Moves to the end first, because the stream's position may be elsewhere and writing there would
// overwrite earlier records. The caption is added in the same call to keep both stores in step.
void TSCIndexLegend::Add_Entry(const std::string& caption, const std::uint8_t (&record)[Entry_Size]) {
  IndexItems.Seek(0, TSeekOrigin::End);
  IndexItems.Write(record, Entry_Size);
  Captions.push_back(caption);
}

void TSCIndexLegend::Add_Color_Entry(const std::string& caption, TColor color) {
  // Zeroed, so fields that a style does not use have a defined value in the saved stream.
  std::uint8_t record[Entry_Size]{};
  Put(record, 24, color);
  Add_Entry(caption, record);
}

// The pen style takes a single byte at offset 4, the width four bytes at offset 8 and the colour
// starts at offset 24. Draw reads the same places for style 1.
void TSCIndexLegend::Add_Line_Entry(const std::string& caption, TPenStyle style, std::int32_t width, TColor color) {
  std::uint8_t record[Entry_Size]{};
  record[4] = style;
  Put(record, 8, width);
  Put(record, 24, color);
  Add_Entry(caption, record);
}

void TSCIndexLegend::Add_Pattern_Entry(const std::string& caption, std::int32_t number, double size,
                                       std::int32_t thickness, TColor background, TColor foreground) {
  // The fullest record: number at 0, thickness at 8, size as a double at 16, foreground at 24 and
  // background at 28. The foreground shares its place with the colour of the other styles, so Draw
  // can fetch the colour before it looks at the style.
  std::uint8_t record[Entry_Size]{};
  Put(record, 0, number);
  Put(record, 8, thickness);
  Put(record, 16, size);
  Put(record, 24, foreground);
  Put(record, 28, background);
  Add_Entry(caption, record);
}

void TSCIndexLegend::Add_Symbol_Entry(const std::string& caption, std::int32_t number, TColor color) {
  std::uint8_t record[Entry_Size]{};
  Put(record, 0, number);
  Put(record, 24, color);
  Add_Entry(caption, record);
}

void TSCIndexLegend::SetIndexFileName(const std::string& Value) {
  // An equal name leaves the entries untouched, even if the style has changed since;
  // Load_Index_Table rereads the table in that case.
  if (Texts_Equal(Value, fIndexFilename, false)) return;
  fIndexFilename = Value;
  IndexItems.Clear();
  Captions.clear();
  // Without such a table the legend keeps its new name and has no entries.
  if (Index_Table_Exists(fIndexFilename, fIndexStyle)) Load_Index_Table();
}

std::int32_t TSCIndexLegend::Load_Index_Table() {
  // Cleared first, so a repeated call replaces the entries instead of doubling them.
  Captions.clear();
  IndexItems.Clear();
  for (const TIndexRow& row : Read_Index_Table(fIndexFilename, fIndexStyle)) {
    switch (fIndexStyle) {
      case 0:
        Add_Color_Entry(row.caption, row.color);
        break;
      case 1:
        Add_Line_Entry(row.caption, row.pen_style, row.width, row.color);
        break;
      case 2:
        Add_Pattern_Entry(row.caption, row.number, row.size, row.width, row.background, row.color);
        break;
      case 3:
        Add_Symbol_Entry(row.caption, row.number, row.color);
        break;
      // A style outside 0 to 3 adds nothing, so the returned count is 0 even when the table has
      // rows.
      default:
        break;
    }
  }
  return static_cast<std::int32_t>(Captions.size());
}

void TSCIndexLegend::Init(const TSCLayer* ALayer, TGPrime* AParent) {
  TSCCustomLegend::Init(ALayer, AParent);
  IndexItems.Clear();
  Captions.clear();
}

bool TSCIndexLegend::Load(TOVReader& Reader) {
  const bool loaded = TSCCustomLegend::Load(Reader);
  // Captions without records, or records without captions, cannot be drawn as entries, so when
  // either is missing both are rebuilt from the table. The result stays that of the base class,
  // whether or not the table gave any rows.
  if (loaded && (Captions.empty() || IndexItems.Get_Size() == 0)) Load_Index_Table();
  return loaded;
}

void TSCIndexLegend::LoadProperty(TSCFlag flag, TOVReader& Reader) {
  switch (flag) {
    case scCellBorder:
      fPlotCellBorder = Reader.ReadBoolean();
      break;
    case scCellLStyle:
      fCellBorderStyle = Reader.ReadLType();
      break;
    case scName:
      SetIndexFileName(Reader.ReadString());
      break;
    case scStringlist:
      Reader.ReadStringlist(Captions);
      break;
    case scStyle:
      // Has to be known before scName arrives, because setting the name reads the table in the
      // current style. Save writes the two in that order.
      fIndexStyle = Reader.ReadInteger();
      break;
    case scTable:
      Reader.ReadMemoryStream(IndexItems);
      break;
    default:
      TSCCustomLegend::LoadProperty(flag, Reader);
  }
}

bool TSCIndexLegend::Save(TOVWriter& Writer) {
  // Empty is tested first, so that an empty legend does not even get the base class's tags into
  // the file.
  if (Empty() || !TSCCustomLegend::Save(Writer)) return false;
  Writer.SaveInteger(scStyle, fIndexStyle);
  Writer.SaveStream(scTable, IndexItems);
  Writer.SaveStringlist(Captions);
  Writer.SaveString(scName, fIndexFilename);
  Writer.SaveBoolean(scCellBorder, fPlotCellBorder);
  Writer.SaveLType(scCellLStyle, fCellBorderStyle);
  return true;
}

namespace {

const char* const Index_Legend_Section = "TSCIndexLegend";

}  // namespace

void TSCIndexLegend::SetDefaults(TCustomDefaults& store) {
  const char* s = Index_Legend_Section;
  Write_Frame_Defaults(store, s);
  store.WriteInteger(s, "IndexScheme", fIndexStyle);
  store.WriteString(s, "IndexFilename", fIndexFilename);
  store.WriteBool(s, "PlotCellBorder", fPlotCellBorder);
  store.WriteString(s, "CellBorderStyle", fCellBorderStyle.AsString());
  store.WriteString(s, "Font Name", FFontName);
}

void TSCIndexLegend::GetDefaults(TCustomDefaults& store) {
  const char* s = Index_Legend_Section;
  Read_Frame_Defaults(store, s, "Color Index");
  // Read before the file name, since SetIndexFileName loads the table with the style in force at
  // that moment.
  fIndexStyle = store.ReadInteger(s, "IndexScheme", 0);
  SetIndexFileName(store.ReadString(s, "IndexFilename", ""));
  fPlotCellBorder = store.ReadBool(s, "PlotCellBorder", true);
  fCellBorderStyle.SetLine(store.ReadString(s, "CellBorderStyle", LType{}.AsString()));
  FFontName = store.ReadString(s, "Font Name", Main_Window_Font_Name);
}

// The title band is fTitleHeight percent of the width; the entries share
// the height below it with the spacing above, between and below them.
void TSCIndexLegend::Draw(TOVSurface& surface) {
  // Both corners are read below, so fewer than two vertices end the drawing here.
  if (Empty() || surface.GISPlot || Count() < 2) return;
  Draw_Border(surface);
  TLayout l = Layout(true);
  // May enlarge l.titleH or set it to 0, so the top of the entries is worked out only after it.
  Draw_Band_Title(surface, l);
  const auto n = static_cast<std::int32_t>(Captions.size());
  if (n == 0) return;
  const xy_type p0 = Vertices()[0], p1 = Vertices()[1];
  const double top = p0.y - l.titleH;
  // n entries need n + 1 gaps. With 80 units below the title, a spacing of 2 and 3 entries, e is
  // (80 - 8) / 3 = 24: the cells span 78 to 54, 52 to 28 and 26 to 2, which leaves the last gap of
  // 2 at the bottom.
  const double e = (top - p1.y - (n + 1) * l.sp) / n;
  // Symbols are as wide as they are high, so the smaller side of the cell sets their size.
  const double z = e < l.cellW ? e : l.cellW;
  // Fitted once to the longest caption and used for all of them, so the captions have one common
  // size, starting from the cell height.
  const double s = Fit_Size(surface, Longest(Captions), e * surface.VertExag, l.textW, true);
  const double xl = p0.x + l.mL, xr = xl + l.cellW;
  double cell_top = top - l.sp;
  for (std::int32_t i = 0; i < n; ++i) {
    std::uint8_t record[Entry_Size]{};
    const std::int64_t offset = static_cast<std::int64_t>(i) * Entry_Size;
    // When the stream holds fewer records than there are captions, the rest are drawn from the
    // zeroed record and nothing is read past the end.
    if (offset + Entry_Size <= IndexItems.Get_Size()) std::memcpy(record, IndexItems.Memory() + offset, Entry_Size);
    const double bottom = cell_top - e, mid = (cell_top + bottom) / 2;
    const TColor color = Get<TColor>(record, 24);
    switch (fIndexStyle) {
      case 0: {
        const xy_type quad[4] = {{xl, bottom}, {xl, cell_top}, {xr, cell_top}, {xr, bottom}};
        surface.plot_quad(fLayer, quad, 100, color);
        break;
      }
      case 1:
        surface.plot_line(fLayer, xy_type{xl, mid}, xy_type{xr, mid},
                          Make_LType(color, Get<std::int32_t>(record, 8), static_cast<TPenStyle>(record[4])));
        break;
      case 2: {
        // The outline repeats its first corner as the fifth point to close the ring.
        const xy_type ring[5] = {{xl, bottom}, {xl, cell_top}, {xr, cell_top}, {xr, bottom}, {xl, bottom}};
        const pattern_rec pattern = Make_Pattern_Rec(Get<std::int32_t>(record, 0), Get<TColor>(record, 28), color,
                                                     Get<double>(record, 16), Get<std::int32_t>(record, 8));
        surface.plot_patternfill(fLayer, 5, ring, pattern, Make_Rectangle(xl, bottom, xr, cell_top));
        break;
      }
      case 3:
        surface.plot_symbol(fLayer, xy_type{(xl + xr) / 2, mid}, Make_LType(color, 0, psSolid),
                            Get<std::int32_t>(record, 0), z, z, 0);
        break;
      default:
        break;
    }
    if (fPlotCellBorder)
      surface.plot_rectangle(fLayer, xy_type{xl, bottom}, xy_type{xr, cell_top}, fCellBorderStyle);
    Draw_Text(surface, Captions[static_cast<std::size_t>(i)], xy_type{xr + l.mC, mid}, 0, clBlack, s, 0);
    // Steps one gap below the cell just drawn; the next entry hangs from there.
    cell_top = bottom - l.sp;
  }
}

bool TSCIndexLegend::EditOptions(std::vector<std::string> Layers) {
  IPlotEditDialogs* dialogs = Plot_Edit_Dialogs("index legend dialog");
  // Without dialogs, or when the edit is not accepted, the result is false and Update is not
  // called.
  if (!dialogs || !dialogs->Edit_Index_Legend(*this, Layers)) return false;
  Update(1.0);
  return true;
}
