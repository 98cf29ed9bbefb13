/*
 * Lets the user build a list of fence panels on the index map and keeps map, grid and list in
 * step. Clicks, the template tool bar, undo and reset change the `panels` list in memory, and the
 * grid is then refilled from it. Initialization loads that list from the Fence table and
 * `save_data` hands it to `Save_Fence_Panels`. The two table methods exchange panels with a
 * separate X1, Y1, X2, Y2 table. The installer at the end puts the frame into the options form's
 * factory chain.
 */
#include "model_building/ui/fence_location_frame.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QTableWidget>
#include <QToolBar>
#include <QWidget>

#include <algorithm>

#include "commands/command_execution.h"
#include "core/command_type.h"
#include "platform/errors/ov_error.h"
#include "core/program_variables.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "database/client_dataset.h"
#include "database/dm.h"
#include "database/misc_table.h"
#include "database/misc_table_kinds.h"

namespace {

// Pads to five characters, so 12 becomes three spaces and "12"; a longer number is kept whole.
QString fence_row_number_text(int k) { return QString::number(k).rightJustified(5, ' '); }

}  // namespace

TFenceLocationFrame::TFenceLocationFrame(QWidget* parent) : TIndexMapFrame(parent) {
  struct TTemplate {
    const char* caption;
    const char* hint;
    std::vector<TFencePanel> layouts;
  };
  const TTemplate templates[] = {
      {"N && S", "Northern & Southern Borders", {fpNSBorders}},
      {"E && W", "Eastern & Western Borders", {fpEWBorders}},
      {"Cross", "Cross", {fpCross}},
      {"Diagonals", "NW/SE & NE/SW Diagonals", {fpDiagonal}},
      {"Verticals", "N/S Verticals", {fpNS}},
      {"Horizontals", "E/W Horizontals", {fpEW}},
      {"Grid", "Grid", {fpNS, fpEW}},
      {"NE/SW", "NE/SW Diagonals", {fpNE_SW}},
      {"NW/SE", "NW/SE Diagonals", {fpNW_SE}},
      {"Hatch", "Hatch", {fpNE_SW, fpNW_SE}},
      {"Concentric", "Concentric Rectangles", {fpConcentric}},
  };
  for (const TTemplate& t : templates) {
    QAction* action = FenceToolBar->addAction(QString::fromUtf8(t.caption));
    action->setToolTip(QString::fromUtf8(t.hint));
    // The handler needs its own copy, since `templates` is gone once the constructor returns while
    // the action can still be clicked. An entry may hold several layouts: Grid adds fpNS and then
    // fpEW.
    const std::vector<TFencePanel> layouts = t.layouts;
    connect(action, &QAction::triggered, this, [this, layouts] {
      for (const TFencePanel layout : layouts) add_panel_template(layout);
    });
  }
}

void TFenceLocationFrame::initialize_descendant() {
  SwathPanel->hide();
  TruncatePanel->hide();
  ManualEndpointsAction->setVisible(false);
  FenceToolBar->show();
  Setup_Vertex_Grid("Panels", 142, 5);
  VertexGrid->setHorizontalHeaderLabels({"#", "X1", "Y1", "X2", "Y2"});
  // Starting from a fresh object drops the panels of an earlier run before the stored fence is
  // loaded.
  panels = ov_panel_object();
  panels.load_from_fence_table(Get_Snap_To());
  PromptPanel->setText("Click on point that represents start of panel ...");
  new_panel = true;
  Update_Vertex_Grid();
  MapImage->update();
}

void TFenceLocationFrame::add_vertex(double x, double y) {
  // `new_panel` tells which end the click gives. Clicks at (0, 0) and (100, 50) make one panel
  // between them; a third click starts a separate panel rather than continuing from (100, 50).
  if (new_panel) {
    panel.x1 = x, panel.y1 = y;
    PromptPanel->setText("Click on panel end-point ...");
    new_panel = false;
    MapImage->update();
    return;
  }
  panels.add_panel(panel.x1, panel.y1, x, y, Get_Snap_To());
  Update_Vertex_Grid();
  MapImage->update();
  PromptPanel->setText("Click on panel starting-point ...");
  new_panel = true;
}

void TFenceLocationFrame::add_panel_template(TFencePanel layout) {
  // Read at each click: the spacing form may have been changed since.
  const TPanel_Spacing spacing{GetVarBool("PANEL_SPACING", "FIXED", false), GetVarInt("PANEL_SPACING", "COUNTER", 0),
                               GetVarFloat("PANEL_SPACING", "DISTANCE", 0)};
  panels.add_panels(layout, Get_Snap_To(), spacing);
  Update_Vertex_Grid();
  MapImage->update();
}

void TFenceLocationFrame::plot_items(QPainter& painter) {
  TIndexMapFrame::plot_items(painter);
  // The red mark shows only while a start point waits for its end point.
  if (!new_panel) draw_x(painter, {panel.x1, panel.y1}, Qt::red);
  painter.setPen(QPen(QColor(255, 0, 255), 3));
  for (const xy_line_type& p : panels)
    painter.drawLine(QPointF(x_local(p.x1), y_local(p.y1)), QPointF(x_local(p.x2), y_local(p.y2)));
}

void TFenceLocationFrame::Update_Vertex_Grid() {
  const int count = static_cast<int>(panels.size());
  VertexGroup->setTitle(QString("Panels (%1)").arg(count));
  // Panel k goes to row k + 1 and row 0 gets no panel, so 3 panels need 4 rows. The minimum of 2
  // keeps row 1 present for the empty list.
  VertexGrid->setRowCount(std::max(count + 1, 2));
  if (count == 0) {
    // Going from one panel to none leaves the row count at 2, so the old coordinates would stay
    // visible without this.
    VertexGrid->clearContents();
    VertexGrid->setItem(1, 0, new QTableWidgetItem(fence_row_number_text(1)));
    return;
  }
  for (int k = 0; k < count; ++k) {
    const xy_line_type& p = panels[static_cast<std::size_t>(k)];
    const int row = k + 1;
    VertexGrid->setItem(row, 0, new QTableWidgetItem(fence_row_number_text(k + 1)));
    VertexGrid->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(Real_To_Text(x_decimals, p.x1))));
    VertexGrid->setItem(row, 2, new QTableWidgetItem(QString::fromStdString(Real_To_Text(y_decimals, p.y1))));
    VertexGrid->setItem(row, 3, new QTableWidgetItem(QString::fromStdString(Real_To_Text(x_decimals, p.x2))));
    VertexGrid->setItem(row, 4, new QTableWidgetItem(QString::fromStdString(Real_To_Text(y_decimals, p.y2))));
  }
}

// Also forgets a start point still waiting for its end. The Fence table is not written here.
void TFenceLocationFrame::reset_descendant() {
  panels.clear();
  new_panel = true;
  Update_Vertex_Grid();
  MapImage->update();
}

// Takes one panel off the end of the list per call; an empty list stays empty.
void TFenceLocationFrame::undo_descendant() {
  if (!panels.empty()) panels.pop_back();
  Update_Vertex_Grid();
}

void TFenceLocationFrame::DoOptions() {
  // The frame starts over only when the options command reports success; otherwise the current
  // panels stay.
  if (ExecuteCommand(fence_locmap_options_command, nullptr, true)) start_over();
}

// The caller owns the returned table and must expect null, which follows an `EOvError` once its
// message has been shown.
std::unique_ptr<TCustomMiscTable> TFenceLocationFrame::Vertices_To_Table() {
  try {
    auto table = std::make_unique<TXYPair>();
    table->Load("Temp Fence", nullptr);
    TClientDataSet& data = *table->Dataset();
    if (!data.Active()) data.Open();
    for (const xy_line_type& p : panels) {
      data.Append();
      data.FieldByName("X1").SetValue(TDbValue::Real(p.x1));
      data.FieldByName("Y1").SetValue(TDbValue::Real(p.y1));
      data.FieldByName("X2").SetValue(TDbValue::Real(p.x2));
      data.FieldByName("Y2").SetValue(TDbValue::Real(p.y2));
      data.Post();
    }
    return table;
  } catch (const EOvError& error) {
    Zardoz_Show_Line(std::string("The panels could not be prepared as a table: ") + error.what());
    return nullptr;
  }
}

// Fills the Fence table, not `panels`; the list picks the rows up when `initialize_descendant`
// loads that table.
void TFenceLocationFrame::Load_Vertices_From_Table(TCustomMiscTable& table) {
  table.Open();
  TClientDataSet& data = *table.Dataset();
  std::vector<xy_line_type> rows;
  for (data.First(); !data.Eof(); data.Next())
    rows.push_back({data.FieldByName("X1").AsFloat(), data.FieldByName("Y1").AsFloat(),
                    data.FieldByName("X2").AsFloat(), data.FieldByName("Y2").AsFloat()});
  // The table is read whole before the Fence table is replaced, so a table
  // without panel columns leaves the fence as it was.
  dm->WriteFence(rows);
}

bool TFenceLocationFrame::save_data() {
  TIndexMapFrame::save_data();
  bool truncated = false;
  const bool saved = Save_Fence_Panels(panels, warn_user, truncated);
  Update_Vertex_Grid();
  MapImage->update();
  return saved;
}

void Install_Fence_Location_Frames() {
  auto& create = Options_Form_Frames().Create_Location_Map;
  // Copied by value before `create` is replaced. A reference would make the new factory call
  // itself for other map kinds instead of the earlier one. With no earlier factory, those kinds
  // get null.
  auto others = create;
  create = [others](QWidget* page, TLocationMapKind kind) -> ILocationMapFrame* {
    if (kind == TLocationMapKind::Fence) return new TFenceLocationFrame(page);
    return others ? others(page, kind) : nullptr;
  };
}
