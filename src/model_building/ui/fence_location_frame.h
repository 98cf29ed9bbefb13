#pragma once

#include "model_building/fence_engines/fence_panels.h"
#include "model_building/ui/section_location_frame.h"

// The fence panels drawn on the project map: clicks alternate between a
// panel's start and end point, whole layouts come from the template tool
// bar, and the panels are stored in the Fence table when the command runs.
class TFenceLocationFrame : public TIndexMapFrame {
  Q_OBJECT
 public:
  explicit TFenceLocationFrame(QWidget* parent);
  xy_line_type panel{};
  bool new_panel = true;
  ov_panel_object panels;

  void add_vertex(double x, double y) override;
  void plot_items(QPainter& painter) override;
  bool save_data() override;
  void add_panel_template(TFencePanel layout);
  void Update_Vertex_Grid();

 protected:
  void initialize_descendant() override;
  void reset_descendant() override;
  void undo_descendant() override;
  void DoOptions() override;
  std::unique_ptr<TCustomMiscTable> Vertices_To_Table() override;
  void Load_Vertices_From_Table(TCustomMiscTable& table) override;
};

// Registers the fence frame with the options form (other location maps are
// left to the factories installed before).
void Install_Fence_Location_Frames();
