#pragma once

#include "model_building/ui/section_location_frame.h"

// The straight profile placed on the map: the first click sets the start,
// the second the end of the traverse; the swath band and, for a series,
// every parallel traverse are drawn over the map. Reads and writes the
// profile options (PROFILE X1 .. Y2, LOG_PROFILE CLIP_DISTANCE, TRUNCATE).
class TProfileLocationFrame : public TIndexMapFrame {
  Q_OBJECT
 public:
  explicit TProfileLocationFrame(QWidget* parent);

  bool new_panel = true;
  xy_line_type panel{0, 0, 0, 0};

  void add_vertex(double x, double y) override;
  void plot_items(QPainter& painter) override;
  bool save_data() override;
  void Fill_Vertex_Grid();
  void DoManual() override;

 protected:
  void initialize_descendant() override;
  void reset_descendant() override;
  void undo_descendant() override;
  void DoOptions() override;
  std::unique_ptr<TCustomMiscTable> Vertices_To_Table() override;

 public:
  // A profile table's first row becomes the traverse and swath; a table
  // without rows clears the traverse.
  void Load_Vertices_From_Table(TCustomMiscTable& table) override;

 private:
  void load_panel();
  // The traverse with its band; false when the band has no width.
  void draw_band(QPainter& painter, const xy_type& a, const xy_type& b, const QBrush& brush);
};

// Puts the frame on the location page of the straight-profile commands.
void Install_Profile_Location_Frame();
