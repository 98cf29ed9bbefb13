#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QDialog>
#include <QImage>

#include "core/records.h"
#include "grid_tools/voxel_cutaway.h"
#include "grid_tools/voxel_view_data.h"
#include "modeling/block/solid.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class QSpinBox;
class QTabWidget;
class QToolButton;

// A drawn face or log bar: its pixel centre and the voxel it stands for.
struct TPointType {
  std::int32_t x_local = 0, y_local = 0;
  std::int32_t x_node = 0, y_node = 0, z_node = 0;
};

// A band of the type index: its rows, colour, G value and name.
struct TColorIndexType {
  std::int32_t y_min = 0, y_max = 0;
  TColor color = 0;
  double g = 0;
  std::string name;
};

// The modal voxel editor: a block model shown as a cut-away stack of
// bricks seen from the south with the project's boreholes as log bars in
// the cut, the cut moved with sliders and buttons, voxels read under the
// mouse and overwritten one at a time or by filling the point, line,
// triangle or tetrahedra of up to 101 picks. Edits stay in memory until
// Save or Save As, which replace the file in one step; closing asks first.
class TLegoForm : public QDialog {
  Q_OBJECT

 public:
  explicit TLegoForm(QWidget* parent = nullptr);
  ~TLegoForm() override;

  // Reads the options, loads the model and the view data; false when the
  // model could not be loaded (the window then has nothing to show).
  bool initialize(const std::string& model_name, std::int32_t type, std::int32_t track);

  // --- State ---
  std::int32_t model_type = 0;
  std::int32_t idata_track = 0;
  std::string solid_name;
  TSolid solid;
  std::unique_ptr<TVoxel_Cutaway> cutaway;
  TVoxel_View view;
  std::vector<TRock_Unit> rock_units;
  std::vector<TLog_Title> log_titles;
  std::vector<TVoxel_Interval> interval_stream;
  std::vector<TPointType> voxel_points, log_points;
  std::vector<TColorIndexType> color_index;
  std::vector<xyz_type> p;
  static constexpr std::size_t Most_Picks = 101;
  bool drawing_enabled = false;
  // Edits not yet written to solid_name.
  bool modified = false;
  QImage buffer;
  TColor tetrahedron_color = 0x0000FF, voxel_border_color = 0xC0C0C0, border_color = 0x000000;

  // --- Controls ---
  QScrollArea* WorkSpace = nullptr;
  QWidget* Pic = nullptr;
  QSlider *Xbar = nullptr, *Ybar = nullptr, *Zbar = nullptr;
  QSlider *ExagBar = nullptr, *TiltBar = nullptr, *SkewBar = nullptr;
  QToolButton *X_Left_ = nullptr, *X_Right_ = nullptr, *Y_Up_ = nullptr, *Y_Down_ = nullptr, *Z_Up_ = nullptr,
              *Z_Down_ = nullptr;
  QGroupBox* IndexGroup = nullptr;
  QToolButton *Enlarge_Button_ = nullptr, *Shrink_Button_ = nullptr;
  QPushButton* Edit_Button_ = nullptr;
  QLabel* ColorValue = nullptr;
  QSlider* ColorTracker = nullptr;
  QWidget* Colors = nullptr;
  QTabWidget* PageControl = nullptr;
  QWidget *FileSheet = nullptr, *EditSheet = nullptr, *ViewSheet = nullptr, *StatsSheet = nullptr;
  QAction *Save_ = nullptr, *Save_As_ = nullptr, *Reload_ = nullptr, *Exit_ = nullptr;
  QGroupBox* PickFromGroup = nullptr;
  QRadioButton *PickFromVoxels = nullptr, *PickFromLogs = nullptr;
  QRadioButton *NullButton = nullptr, *OtherButton = nullptr;
  QLineEdit* OtherValue = nullptr;
  QRadioButton *SinglePointMode = nullptr, *MultipointMode = nullptr;
  QGroupBox *OptionsGroup = nullptr, *MultiPointGroup = nullptr, *FillingGroup = nullptr;
  QPushButton *DoneButton = nullptr, *ResetButton = nullptr;
  QProgressBar* Gauge = nullptr;
  QPushButton* FillCancelButton = nullptr;
  QSpinBox* Size = nullptr;
  QCheckBox *Show_Voxel_Borders_ = nullptr, *Show_Log_Titles_ = nullptr, *Show_Voxels_ = nullptr,
            *Show_Logs_ = nullptr, *Show_Tetrahedrons_ = nullptr, *Show_Boundaries_ = nullptr;
  QPushButton *Tetrahedron_Color = nullptr, *Voxel_Border_Color = nullptr, *Border_Color = nullptr;
  QLabel *XNodesText = nullptr, *YNodesText = nullptr, *ZNodesText = nullptr, *LayerNodesText = nullptr,
         *TotalNodesText = nullptr, *MemoryText = nullptr;
  QLabel *XNodeText = nullptr, *YNodeText = nullptr, *ZNodeText = nullptr, *XGlobalText = nullptr,
         *YGlobalText = nullptr, *ZGlobalText = nullptr, *GValueText = nullptr;

  // --- The picture ---
  // Draws the whole picture into the buffer (faces, outline, logs, titles,
  // wires, each as its switch says) and rewrites the face and bar records.
  void create_diagram();
  // The pixel of a world point in a picture of the given size.
  QPoint Project_To_Pixel(const xyz_type& point, const QSize& size) const;
  void Draw_Tetrahedrons(QPainter& canvas, const QSize& size) const;

  // --- Handlers ---
  void slider_change();
  void X_Left_Click();
  void X_Right_Click();
  void Y_Up_Click();
  void Y_Down_Click();
  void Z_Up_Click();
  void Z_Down_Click();
  void SizeChange();
  void ColorsPaint(QPainter& canvas);
  void ColorsMouseMove(int y);
  void ColorsMouseDown();
  void ColorTrackerChange();
  void Edit_Button_Click();
  void PicMouseMove(const QPoint& at);
  void PicMouseDown(const QPoint& at);
  void update_menu();
  void DoneButtonClick();
  void ResetButtonClick();
  // False when the model could not be written (the edits stay unsaved).
  bool Save_Execute();
  // False when the dialog was cancelled or the model could not be written.
  bool Save_As_Execute();
  void Reload_Execute();
  // The value a click or a fill writes.
  float replacement_value() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void build();
  void set_bench_hints();
  void redraw();
  // Asks whether to save before the window closes; false when it stays.
  bool close_query();
  bool m_close_confirmed = false;
  int m_base_width = 1000, m_base_height = 1000;
};

// Command 630: the editor on the model the SOLID_EDIT_LEGO options name;
// false when the model could not be loaded (no window opens).
bool Show_Lego_Editor(const std::string& model_name, std::int32_t model_type, std::int32_t idata_track);
void Register_Voxel_Editor_Command();
