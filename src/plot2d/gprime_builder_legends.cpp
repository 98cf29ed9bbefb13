/*
 * Builds the legends and the two-column text table of a plot. Each builder creates its item on the
 * given layer, copies the name of the plot's current font into it, sets two opposite corners and
 * its settings, and adds it last. The colour legend is described by its arguments alone, the index
 * legend also needs a table stream from the caller, and the pattern legend and text table use up
 * entries staged in PatLegendList and TextTableList. Those three return without adding an item
 * when their entries are absent.
 */
#include "core/ov_memory_stream.h"
#include "plot2d/gprime.h"
#include "plot2d/sc_color_legend.h"
#include "plot2d/sc_index_legend.h"
#include "plot2d/sc_pattern_legend.h"
#include "plot2d/sc_text_table.h"

namespace {

// The frame, title and cell layout every legend builder sets alike.
void Set_Frame(TSCCustomLegend& legend, bool plot_border, const LType& border_ltype, bool plot_title,
               const std::string& title, double title_width, double title_height, double cell_width,
               double cell_spacing, double left_margin, double center_margin, double right_margin) {
  // Sets no corners, font or entries, which differ between the legends and stay with the callers.
  // The text table does not come through here, so a setting added to this helper does not reach
  // it.
  legend.fPlotBorder = plot_border;
  legend.fBorderLtype = border_ltype;
  legend.fPlotTitle = plot_title;
  legend.fTitle = title;
  legend.fTitleWidth = title_width;
  legend.fTitleHeight = title_height;
  legend.fCellWidth = cell_width;
  legend.fCellSpacing = cell_spacing;
  legend.fLeftMargin = left_margin;
  legend.fCenterMargin = center_margin;
  legend.fRightMargin = right_margin;
}

}  // namespace

void TGPrime::save_color_legend(std::int64_t layer, double x_min, double y_min, double x_max, double y_max,
                                bool plot_border, const LType& border_ltype, bool plot_title, const std::string& title,
                                double title_width, double title_height, double cell_width, double cell_spacing,
                                double left_margin, double center_margin, double right_margin, double z_min,
                                double z_max, std::int32_t color_scheme, double contour_interval, TColor false_color,
                                TColor true_color, TColor min_color, TColor max_color, TColor mmm_min_color,
                                TColor mmm_mid_color, TColor mmm_max_color, std::int32_t cycles,
                                const std::string& contour_table_name, const TColorfill_Array& custom_colors,
                                bool plot_rectangles, const LType& rectangle_ltype, bool plot_ticks,
                                const LType& tick_ltype, bool manual_decimals, bool float_format,
                                std::int32_t decimals, const std::string& Prefix, const std::string& Postfix, bool) {
  TSCColorLegend* legend = Create_Item<TSCColorLegend>(this, Builder_Layer(layer));
  // The font is taken as it stands at this moment, so it must be chosen before the legend is
  // saved; changing Font.name later does not alter this copy.
  legend->FFontName = Font.name;
  // The corners are the other diagonal from the one the remaining builders here use. For x from 0
  // to 10 and y from 0 to 4 the vertices are (0, 4) and (10, 0), where an index legend would get
  // (0, 0) and (10, 4). Code that reads the vertices by position depends on this order.
  legend->AddVertex(xy_type{x_min, y_max});
  legend->AddVertex(xy_type{x_max, y_min});
  Set_Frame(*legend, plot_border, border_ltype, plot_title, title, title_width, title_height, cell_width,
            cell_spacing, left_margin, center_margin, right_margin);
  // From here to the custom colours the arguments mirror those of save_colorcon. Nothing ties the
  // two items together, so a legend matches a fill only if the caller passes both the same range,
  // scheme, interval and colours.
  legend->fZMin = z_min;
  legend->fZMax = z_max;
  legend->SetColorScheme(color_scheme);
  legend->fContourInterval = contour_interval;
  legend->fFalseColor = false_color;
  legend->fTrueColor = true_color;
  legend->fMinColor = min_color;
  legend->fMaxColor = max_color;
  legend->fmmmMinColor = mmm_min_color;
  legend->fmmmMidColor = mmm_mid_color;
  legend->fmmmMaxColor = mmm_max_color;
  legend->fCycles = cycles;
  legend->SetTableName(contour_table_name);
  legend->CustomColors = custom_colors;
  legend->fPlotRectangles = plot_rectangles;
  legend->fRectangleLtype = rectangle_ltype;
  legend->fPlotTicks = plot_ticks;
  legend->fTickLtype = tick_ltype;
  legend->fManualDecimals = manual_decimals;
  legend->fFloatFormat = float_format;
  // The two number formats exclude each other: a caller asking for float format switches
  // scientific notation off, and the reverse, so both can never be on or off together.
  legend->fSciNot = !float_format;
  legend->fDecimals = decimals;
  legend->FPrefix = Prefix;
  legend->FPostfix = Postfix;
  AddItem(legend);
}

void TGPrime::save_index_legend(std::int64_t layer, double x_min, double y_min, double x_max, double y_max,
                                bool plot_border, const LType& border_ltype, bool plot_title, const std::string& title,
                                double title_width, double title_height, double cell_width, double cell_spacing,
                                double left_margin, double center_margin, double right_margin,
                                std::int32_t index_scheme, TOVMemoryStream* index_table,
                                const std::vector<std::string>& Captions, const std::string& table_name,
                                bool plot_rectangles, const LType& rectangle_ltype, bool) {
  // Tests the pointer before the size, so a null table is accepted and treated like an empty one:
  // no legend, and no error.
  if (!index_table || index_table->Get_Size() == 0) return;
  TSCIndexLegend* legend = Create_Item<TSCIndexLegend>(this, Builder_Layer(layer));
  legend->FFontName = Font.name;
  legend->AddVertex(xy_type{x_min, y_min});
  legend->AddVertex(xy_type{x_max, y_max});
  Set_Frame(*legend, plot_border, border_ltype, plot_title, title, title_width, title_height, cell_width,
            cell_spacing, left_margin, center_margin, right_margin);
  legend->fIndexStyle = index_scheme;
  legend->SetIndexFileName(table_name);
  // The caller may have left the stream anywhere, for instance at its end after filling it, so it
  // is rewound before the copy. The stream stays the caller's, but its position is changed.
  index_table->Set_Position(0);
  // Drops whatever the new item already holds, including anything put there since its creation, so
  // that the entries come from the caller's table alone.
  legend->IndexItems.Clear();
  legend->IndexItems.CopyFrom(*index_table, 0);
  legend->Captions = Captions;
  legend->fPlotCellBorder = plot_rectangles;
  legend->fCellBorderStyle = rectangle_ltype;
  AddItem(legend);
}

void TGPrime::save_pattern_legend(std::int64_t layer, double x_min, double y_min, double x_max, double y_max,
                                  bool fill_background, bool plot_border, const LType& border_ltype, bool plot_title,
                                  const std::string& title, bool plot_patterns, double title_width,
                                  double title_height, double cell_width, double cell_spacing, double left_margin,
                                  double center_margin, double right_margin, bool plot_dividers, bool) {
  // The staged entries are the whole content of this legend, so without them neither frame nor
  // title is drawn, even if plot_border or plot_title is set.
  if (PatLegendList.Count() == 0) return;
  TSCPatternLegend* legend = Create_Item<TSCPatternLegend>(this, Builder_Layer(layer));
  legend->FFontName = Font.name;
  legend->AddVertex(xy_type{x_min, y_min});
  legend->AddVertex(xy_type{x_max, y_max});
  legend->fFillBG = fill_background;
  Set_Frame(*legend, plot_border, border_ltype, plot_title, title, title_width, title_height, cell_width,
            cell_spacing, left_margin, center_margin, right_margin);
  legend->fPlotPatterns = plot_patterns;
  legend->fPlotDividers = plot_dividers;
  // Moves the entries instead of copying them, so PatLegendList has to be filled again before
  // another pattern legend is saved. This comes after the early return, so the item to receive
  // them exists.
  PatLegendList.Move_Items_To(legend->Items);
  AddItem(legend);
}

void TGPrime::save_text_table(std::int64_t layer, double x_min, double y_min, double x_max, double y_max,
                              bool plot_border, const LType& border_ltype, bool plot_title, const std::string& title,
                              TColor title_color, bool plot_horiz_dividers, const LType& horiz_divider_ltype,
                              bool plot_vert_dividers, const LType& vert_divider_ltype,
                              std::int32_t left_justification, TColor left_color, std::int32_t right_justification,
                              TColor right_color, bool) {
  // Like the pattern legend, a table without staged rows is dropped together with its border and
  // title.
  if (TextTableList.Population() == 0) return;
  TSCTextTable* table = Create_Item<TSCTextTable>(this, Builder_Layer(layer));
  table->FFontName = Font.name;
  table->AddVertex(xy_type{x_min, y_min});
  table->AddVertex(xy_type{x_max, y_max});
  // The frame is set field by field because the table has no cell sizes or margins to pass to
  // Set_Frame, and it carries a title colour instead.
  table->fPlotBorder = plot_border;
  table->fBorderLtype = border_ltype;
  table->fPlotTitle = plot_title;
  table->fTitle = title;
  table->fTitleColor = title_color;
  table->fPlotHorzDividers = plot_horiz_dividers;
  table->fHorzDividerLtype = horiz_divider_ltype;
  table->fPlotVertDividers = plot_vert_dividers;
  table->fVertDividerLtype = vert_divider_ltype;
  table->fLeftJustify = left_justification;
  table->fLeftColor = left_color;
  table->fRightJustify = right_justification;
  table->fRightColor = right_color;
  // Copies the staged rows in their order before the list is cleared; swapping these two steps
  // would give an empty table.
  table->LeftRightItems.assign(TextTableList.begin(), TextTableList.end());
  // Leaves the list ready for the next table, so saving twice without staging new rows adds only
  // one item.
  TextTableList.clear();
  AddItem(table);
}
