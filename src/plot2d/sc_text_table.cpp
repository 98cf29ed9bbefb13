/*
 * Holds, stores and draws a two-column table of texts. Rows come from a file or the edit dialog,
 * while the stored defaults carry the look and leave the rows alone. Drawing runs from top to
 * bottom on shared running values: the frame gives the row height, the row height gives the first
 * text size, the title may shrink that size and takes the top row, and the columns may then shrink
 * it further. Reading and writing mirror each other by flag for files and by key for defaults, so
 * the two sides must change together.
 */
#include "plot2d/sc_text_table.h"

#include <algorithm>

#include "plot2d/legend_text_fit.h"
#include "plot2d/ov_reader.h"
#include "plot2d/ov_surface.h"
#include "plot2d/ov_writer.h"
#include "plot2d/plot_defaults.h"
#include "plot2d/plot_edit_dialogs.h"
#include "plot2d/sc_text.h"

// The base class sets up its part first, then the rows are emptied, so a reused table does not
// keep texts from before.
void TSCTextTable::Init(const TSCLayer* ALayer, TGPrime* AParent) {
  TSCBaseLegend::Init(ALayer, AParent);
  LeftRightItems.clear();
}

void TSCTextTable::LoadProperty(TSCFlag flag, TOVReader& Reader) {
  switch (flag) {
    case scHorzLtype:
      fHorzDividerLtype = Reader.ReadLType();
      break;
    case scLeftColor:
      fLeftColor = Reader.ReadInteger();
      break;
    case scLeftJustify:
      fLeftJustify = Reader.ReadInteger();
      break;
    case scPlotHorzDividers:
      fPlotHorzDividers = Reader.ReadBoolean();
      break;
    case scPlotVertDividers:
      fPlotVertDividers = Reader.ReadBoolean();
      break;
    case scRightColor:
      fRightColor = Reader.ReadInteger();
      break;
    case scRightJustify:
      fRightJustify = Reader.ReadInteger();
      break;
    case scStringlist: {
      std::vector<std::string> lines;
      Reader.ReadStringlist(lines);
      // The list read replaces the rows held so far instead of adding to them. Two lines make one
      // row, so six lines give three rows.
      LeftRightItems.assign(lines.begin(), lines.end());
      break;
    }
    case scVertLtype:
      fVertDividerLtype = Reader.ReadLType();
      break;
    default:
      // Flags the table does not know belong to the base legend. Without this call the properties
      // written by the base part of Save would not be handled on reading.
      TSCBaseLegend::LoadProperty(flag, Reader);
  }
}

bool TSCTextTable::Save(TOVWriter& Writer) {
  // The row test comes first, so an empty table returns before the base class has written
  // anything. The table's own properties then follow those of the base.
  if (LeftRightItems.Population() == 0 || !TSCBaseLegend::Save(Writer)) return false;
  Writer.SaveStringlist(LeftRightItems);
  Writer.SaveBoolean(scPlotHorzDividers, fPlotHorzDividers);
  Writer.SaveLType(scHorzLtype, fHorzDividerLtype);
  Writer.SaveBoolean(scPlotVertDividers, fPlotVertDividers);
  Writer.SaveLType(scVertLtype, fVertDividerLtype);
  Writer.SaveInteger(scLeftJustify, fLeftJustify);
  Writer.SaveInteger(scLeftColor, fLeftColor);
  Writer.SaveInteger(scRightJustify, fRightJustify);
  Writer.SaveInteger(scRightColor, fRightColor);
  return true;
}

namespace {

const char* const Table_Section = "TSCTextTable";

// Alignments beyond the three a column knows place its text on the left.
std::int32_t Known_Alignment(std::int32_t justify) { return justify == 1 || justify == 2 ? justify : 0; }

}  // namespace

// Line types are stored as text with AsString and parsed again with SetLine in GetDefaults, so the
// key names and the text form tie the two methods together.
void TSCTextTable::SetDefaults(TCustomDefaults& store) {
  const char* s = Table_Section;
  store.WriteBool(s, "PlotBorder", fPlotBorder);
  store.WriteString(s, "BorderLtype", fBorderLtype.AsString());
  store.WriteBool(s, "PlotTitle", fPlotTitle);
  store.WriteString(s, "Title", fTitle);
  store.WriteInteger(s, "TitleColor", fTitleColor);
  store.WriteBool(s, "PlotHorzDividers", fPlotHorzDividers);
  store.WriteString(s, "HorzDividerLtype", fHorzDividerLtype.AsString());
  store.WriteBool(s, "PlotVertDividers", fPlotVertDividers);
  store.WriteString(s, "VertDividerLtype", fVertDividerLtype.AsString());
  store.WriteInteger(s, "LeftJustify", fLeftJustify);
  store.WriteInteger(s, "LeftColor", fLeftColor);
  store.WriteInteger(s, "RightJustify", fRightJustify);
  store.WriteInteger(s, "RightColor", fRightColor);
  store.WriteString(s, "Font", FFontName);
}

// The fallbacks for missing keys differ from the constructor's values: dividers are on and the
// right column is aligned right (2), where a newly constructed table has them off and aligned left
// (0).
void TSCTextTable::GetDefaults(TCustomDefaults& store) {
  const char* s = Table_Section;
  const std::string line = LType{}.AsString();
  fPlotBorder = store.ReadBool(s, "PlotBorder", true);
  fBorderLtype.SetLine(store.ReadString(s, "BorderLtype", line));
  fPlotTitle = store.ReadBool(s, "PlotTitle", true);
  fTitle = store.ReadString(s, "Title", "Title");
  fTitleColor = store.ReadInteger(s, "TitleColor", 0);
  fPlotHorzDividers = store.ReadBool(s, "PlotHorzDividers", true);
  fHorzDividerLtype.SetLine(store.ReadString(s, "HorzDividerLtype", line));
  fPlotVertDividers = store.ReadBool(s, "PlotVertDividers", true);
  fVertDividerLtype.SetLine(store.ReadString(s, "VertDividerLtype", line));
  fLeftJustify = store.ReadInteger(s, "LeftJustify", 0);
  fLeftColor = store.ReadInteger(s, "LeftColor", 0);
  fRightJustify = store.ReadInteger(s, "RightJustify", 2);
  fRightColor = store.ReadInteger(s, "RightColor", 0);
  FFontName = store.ReadString(s, "Font", Main_Window_Font_Name);
}

// Rows of equal height share the frame with the title row; the columns
// split the width in proportion to their widest texts (each padded with a
// blank on both sides), and one size serves every cell.
void TSCTextTable::Draw(TOVSurface& surface) {
  const std::int32_t rows = LeftRightItems.Population();
  // The row count must be above zero before the height is divided by it below, and the frame needs
  // both of its corners.
  if (Empty() || surface.GISPlot || rows == 0 || Count() < 2) return;
  Draw_Border(surface);
  const xy_type p0 = Vertices()[0], p1 = Vertices()[1];
  // The two vertices may be any pair of opposite corners, so the edges are sorted out here.
  const double left = std::min(p0.x, p1.x), right = std::max(p0.x, p1.x);
  double top = std::max(p0.y, p1.y);
  const double bottom = std::min(p0.y, p1.y);
  const double W = right - left, H = top - bottom;
  // The title takes one share of the height like any row: a frame 6 high with 5 rows and a title
  // gives r = 1, without the title 1.2.
  const double r = H / (rows + (fPlotTitle ? 1 : 0));
  // Row height is in vertical units and text size in horizontal ones; the exaggeration converts
  // between them. A row 2 high at an exaggeration of 10 starts with size 20.
  double s = r * surface.VertExag;
  auto width = [&](const std::string& text, double size) { return Text_Width(surface, text, size); };

  if (fPlotTitle) {
    for (int step = 0; step < Text_Fit_Steps; ++step) {
      const double w = width(fTitle, s);
      // Each step that finds the title too wide takes 5 percent off the size, and the next step
      // measures again. A width of zero or less ends the loop, since shrinking cannot help there,
      // and Text_Fit_Steps bounds it in any case.
      if (w >= W) s *= 0.95;
      if (w < W || w <= 0) break;
    }
    Draw_Text(surface, fTitle, xy_type{(left + right) / 2, top - r / 2}, 1, fTitleColor, s, fsBold);
    // From here on, top is the upper edge of the rows. The size found for the title is kept as
    // well, so the rows start from it and can end up smaller than the title but not larger.
    top -= r;
    if (fPlotBorder) surface.plot_line(fLayer, xy_type{left, top}, xy_type{right, top}, fBorderLtype);
  }

  double wL = 0, wR = 0;
  std::string tL, tR;
  for (std::int32_t row = 0; row < rows; ++row) {
    const UNI_text_table_item_type item = LeftRightItems.Load(row);
    const std::string l = " " + item.left_text + " ", rt = " " + item.right_text + " ";
    // The comparison is strict, so of several equally wide texts the first is kept. Its text is
    // remembered with its width, because the fitting below measures it again at other sizes.
    if (const double w = width(l, s); w > wL) {
      wL = w;
      tL = l;
    }
    if (const double w = width(rt, s); w > wR) {
      wR = w;
      tR = rt;
    }
  }
  const double total = wL + wR;
  // Widest texts of 3 and 1 in a frame 8 wide give a share of 0.75: the divider K lies 6 from the
  // left edge and the right column gets 2. If nothing has a width, the frame is halved.
  const double share = total > 0 ? wL / total : 0.5;
  const double K = left + share * W, cL = share * W, cR = (1 - share) * W;
  // A second pair of blanks is added for the measuring alone; the cells are drawn with one pair,
  // which leaves some margin inside each column.
  tL = " " + tL + " ";
  tR = " " + tR + " ";
  for (int step = 0; step < Text_Fit_Steps; ++step) {
    const double aL = width(tL, s), aR = width(tR, s);
    if (aL >= cL || aR >= cR) s *= 0.95;
    // Both columns must fit before the loop stops, since they share one size.
    if (aL <= cL && aR <= cR) break;
  }

  const std::int32_t lj = Known_Alignment(fLeftJustify), rj = Known_Alignment(fRightJustify);
  // The alignment picks the anchor inside the column, its left edge, middle or right edge, and is
  // also handed to Draw_Text so that the text extends from that anchor the right way.
  const double left_x = lj == 0 ? left : lj == 1 ? (left + K) / 2 : K;
  const double right_x = rj == 0 ? K : rj == 1 ? (K + right) / 2 : right;
  double y = top;
  for (std::int32_t row = 0; row < rows; ++row) {
    const UNI_text_table_item_type item = LeftRightItems.Load(row);
    Draw_Text(surface, " " + item.left_text + " ", xy_type{left_x, y - r / 2}, lj, fLeftColor, s, 0);
    Draw_Text(surface, " " + item.right_text + " ", xy_type{right_x, y - r / 2}, rj, fRightColor, s, 0);
    y -= r;
  }
  if (fPlotHorzDividers) {
    // Dividers go between rows only: three rows get lines at top - r and top - 2r, a single row
    // gets none.
    y = top - r;
    for (std::int32_t row = 0; row + 1 < rows; ++row) {
      surface.plot_line(fLayer, xy_type{left, y}, xy_type{right, y}, fHorzDividerLtype);
      y -= r;
    }
  }
  // The line ends at the lowered top, so it does not cut through the title row.
  if (fPlotVertDividers) surface.plot_line(fLayer, xy_type{K, bottom}, xy_type{K, top}, fVertDividerLtype);
}

bool TSCTextTable::EditOptions(std::vector<std::string> Layers) {
  IPlotEditDialogs* dialogs = Plot_Edit_Dialogs("text table dialog");
  // Without a dialog provider, or when the dialog reports no change accepted, the result is false
  // and no update is made.
  if (!dialogs || !dialogs->Edit_Text_Table(*this, Layers)) return false;
  Update(1.0);
  return true;
}
