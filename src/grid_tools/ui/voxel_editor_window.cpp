#include "grid_tools/ui/voxel_editor_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <exception>
#include <filesystem>
#include <functional>

#include "commands/command_run.h"
#include "commands/option_node_dialogs.h"
#include "core/angles.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/ranges.h"
#include "core/text_conversions.h"
#include "core/ui/form_style.h"
#include "core/ui/help_window.h"
#include "core/ui/interface_conveniences.h"
#include "core/zardoz.h"
#include "graphics_tables/color_helpers.h"
#include "graphics_tables/render/qpainter_canvas.h"
#include "grid_tools/voxel_fills.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* Lego_Help_Page = "solid_edit_lego.htm";

// A paint box whose drawing and mouse handling belong to the window.
class TLegoPaintBox : public QWidget {
 public:
  explicit TLegoPaintBox(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }
  std::function<void(QPainter&)> on_paint;
  std::function<void(const QPoint&)> on_move, on_press;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter canvas(this);
    if (on_paint) on_paint(canvas);
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (on_move) on_move(event->position().toPoint());
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (on_press) on_press(event->position().toPoint());
  }
};

QString qtext(const std::string& s) { return QString::fromStdString(s); }

void lego_show_color(QPushButton* box, TColor color) {
  box->setStyleSheet(QStringLiteral("background-color: %1").arg(To_QColor(color).name()));
}

// A read-out: a group with its caption around one label.
QLabel* lego_read_out(QWidget* parent, QLayout* layout, const char* caption) {
  auto* group = new QGroupBox(QString::fromUtf8(caption), parent);
  auto* inner = new QVBoxLayout(group);
  auto* label = new QLabel(group);
  inner->addWidget(label);
  layout->addWidget(group);
  return label;
}

QToolButton* lego_arrow(QWidget* parent, Qt::ArrowType direction) {
  auto* button = new QToolButton(parent);
  button->setArrowType(direction);
  button->setAutoRepeat(true);
  return button;
}

QSlider* lego_vertical_bar(QWidget* parent) {
  auto* bar = new QSlider(Qt::Vertical, parent);
  // The smallest position at the top, as the bars' positions are counted.
  bar->setInvertedAppearance(true);
  return bar;
}

std::int64_t lego_round(double value) { return static_cast<std::int64_t>(std::nearbyint(value)); }

}  // namespace

TLegoForm::TLegoForm(QWidget* parent) : QDialog(parent) {
  build();
  Apply_Form_Style(this);
}

TLegoForm::~TLegoForm() = default;

void TLegoForm::build() {
  auto* top = new QVBoxLayout(this);
  auto* middle = new QHBoxLayout;
  top->addLayout(middle, 1);

  // The tabs on the left.
  PageControl = new QTabWidget(this);
  PageControl->setMaximumWidth(260);
  middle->addWidget(PageControl);
  FileSheet = new QWidget;
  EditSheet = new QWidget;
  ViewSheet = new QWidget;
  StatsSheet = new QWidget;
  PageControl->addTab(FileSheet, QStringLiteral("File"));
  PageControl->addTab(EditSheet, QStringLiteral("Edit"));
  PageControl->addTab(ViewSheet, QStringLiteral("View"));
  PageControl->addTab(StatsSheet, QStringLiteral("Stats"));

  auto* file_layout = new QVBoxLayout(FileSheet);
  const auto file_action = [&](const char* caption) {
    auto* action = new QAction(QString::fromUtf8(caption), this);
    auto* button = new QToolButton(FileSheet);
    button->setDefaultAction(action);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    file_layout->addWidget(button);
    return action;
  };
  Save_ = file_action("Save");
  Save_As_ = file_action("Save As ...");
  Reload_ = file_action("Reload");
  Exit_ = file_action("Exit");
  file_layout->addStretch();

  auto* edit_layout = new QVBoxLayout(EditSheet);
  PickFromGroup = new QGroupBox(QStringLiteral("Pick From"), EditSheet);
  auto* pick_layout = new QVBoxLayout(PickFromGroup);
  PickFromVoxels = new QRadioButton(QStringLiteral("Voxels"), PickFromGroup);
  PickFromLogs = new QRadioButton(QStringLiteral("Logs"), PickFromGroup);
  PickFromVoxels->setChecked(true);
  pick_layout->addWidget(PickFromVoxels);
  pick_layout->addWidget(PickFromLogs);
  edit_layout->addWidget(PickFromGroup);
  // Replacement value, mode and the multi-point buttons give way to the
  // gauge while a fill runs.
  OptionsGroup = new QGroupBox(EditSheet);
  OptionsGroup->setFlat(true);
  auto* options_layout = new QVBoxLayout(OptionsGroup);
  options_layout->setContentsMargins(0, 0, 0, 0);
  auto* replacement = new QGroupBox(QStringLiteral("Replacement Value"), OptionsGroup);
  auto* replacement_layout = new QGridLayout(replacement);
  NullButton = new QRadioButton(QStringLiteral("Null"), replacement);
  OtherButton = new QRadioButton(QStringLiteral("Other:"), replacement);
  OtherValue = new QLineEdit(QStringLiteral("0"), replacement);
  NullButton->setChecked(true);
  replacement_layout->addWidget(NullButton, 0, 0);
  replacement_layout->addWidget(OtherButton, 1, 0);
  replacement_layout->addWidget(OtherValue, 1, 1);
  options_layout->addWidget(replacement);
  auto* mode = new QGroupBox(QStringLiteral("Mode"), OptionsGroup);
  auto* mode_layout = new QVBoxLayout(mode);
  SinglePointMode = new QRadioButton(QStringLiteral("Single Point"), mode);
  MultipointMode = new QRadioButton(QStringLiteral("Multiple Points"), mode);
  SinglePointMode->setChecked(true);
  mode_layout->addWidget(SinglePointMode);
  mode_layout->addWidget(MultipointMode);
  MultiPointGroup = new QGroupBox(QStringLiteral("Multi-Point Options"), mode);
  auto* multi_layout = new QHBoxLayout(MultiPointGroup);
  DoneButton = new QPushButton(QStringLiteral("Done"), MultiPointGroup);
  ResetButton = new QPushButton(QStringLiteral("Reset"), MultiPointGroup);
  multi_layout->addWidget(DoneButton);
  multi_layout->addWidget(ResetButton);
  mode_layout->addWidget(MultiPointGroup);
  options_layout->addWidget(mode);
  edit_layout->addWidget(OptionsGroup);
  FillingGroup = new QGroupBox(QStringLiteral("Filling ..."), EditSheet);
  auto* filling_layout = new QVBoxLayout(FillingGroup);
  Gauge = new QProgressBar(FillingGroup);
  Gauge->setRange(0, 100);
  Gauge->setToolTip(QStringLiteral("This graph shows how much of the current operation has been completed."));
  filling_layout->addWidget(Gauge);
  // A fill of many picks walks the whole index box once per combination of
  // four: the user may stop it, and the model is then left as it was.
  FillCancelButton = new QPushButton(QStringLiteral("Cancel"), FillingGroup);
  filling_layout->addWidget(FillCancelButton);
  connect(FillCancelButton, &QPushButton::clicked, this, [] { Zardoz_Cancelled = true; });
  FillingGroup->hide();
  edit_layout->addWidget(FillingGroup);
  edit_layout->addStretch();

  auto* view_layout = new QVBoxLayout(ViewSheet);
  auto* size_group = new QGroupBox(QStringLiteral("Size (%)"), ViewSheet);
  auto* size_layout = new QVBoxLayout(size_group);
  Size = new QSpinBox(size_group);
  Size->setRange(100, 1000);
  Size->setSingleStep(10);
  Size->setValue(100);
  size_layout->addWidget(Size);
  view_layout->addWidget(size_group);
  auto* visible = new QGroupBox(QStringLiteral("Visible Items"), ViewSheet);
  auto* visible_layout = new QVBoxLayout(visible);
  const auto check = [&](const char* caption) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), visible);
    box->setChecked(true);
    visible_layout->addWidget(box);
    return box;
  };
  Show_Voxel_Borders_ = check("Voxel Borders");
  Show_Log_Titles_ = check("Log Titles");
  Show_Voxels_ = check("Voxels");
  Show_Logs_ = check("Logs");
  Show_Tetrahedrons_ = check("Tetrahedrons");
  Show_Boundaries_ = check("Model Borders");
  view_layout->addWidget(visible);
  auto* colors = new QGroupBox(QStringLiteral("Colors"), ViewSheet);
  auto* colors_layout = new QVBoxLayout(colors);
  const auto color_box = [&](const char* caption) {
    auto* group = new QGroupBox(QString::fromUtf8(caption), colors);
    auto* layout = new QVBoxLayout(group);
    auto* box = new QPushButton(group);
    layout->addWidget(box);
    colors_layout->addWidget(group);
    return box;
  };
  Tetrahedron_Color = color_box("Tetrahedrons");
  Voxel_Border_Color = color_box("Voxel Borders");
  Border_Color = color_box("Model Borders");
  lego_show_color(Tetrahedron_Color, tetrahedron_color);
  lego_show_color(Voxel_Border_Color, voxel_border_color);
  lego_show_color(Border_Color, border_color);
  view_layout->addWidget(colors);
  view_layout->addStretch();

  auto* stats_layout = new QVBoxLayout(StatsSheet);
  XNodesText = lego_read_out(StatsSheet, stats_layout, "X-Nodes");
  YNodesText = lego_read_out(StatsSheet, stats_layout, "Y-Nodes");
  ZNodesText = lego_read_out(StatsSheet, stats_layout, "Z-Nodes");
  LayerNodesText = lego_read_out(StatsSheet, stats_layout, "Nodes Per Layer");
  TotalNodesText = lego_read_out(StatsSheet, stats_layout, "Total Nodes");
  MemoryText = lego_read_out(StatsSheet, stats_layout, "Memory");
  stats_layout->addStretch();

  // The picture with its bars.
  auto* picture = new QGridLayout;
  middle->addLayout(picture, 1);
  WorkSpace = new QScrollArea(this);
  auto* pic = new TLegoPaintBox(WorkSpace);
  Pic = pic;
  WorkSpace->setWidget(Pic);
  WorkSpace->setWidgetResizable(false);
  picture->addWidget(WorkSpace, 0, 0);
  auto* side_bars = new QHBoxLayout;
  const auto bar_column = [&](const char* caption, QSlider* bar, QToolButton* up, QToolButton* down) {
    auto* column = new QVBoxLayout;
    column->addWidget(new QLabel(QString::fromUtf8(caption), this), 0, Qt::AlignHCenter);
    if (up) column->addWidget(up, 0, Qt::AlignHCenter);
    column->addWidget(bar, 1, Qt::AlignHCenter);
    if (down) column->addWidget(down, 0, Qt::AlignHCenter);
    side_bars->addLayout(column);
  };
  Ybar = lego_vertical_bar(this);
  Y_Up_ = lego_arrow(this, Qt::UpArrow);
  Y_Down_ = lego_arrow(this, Qt::DownArrow);
  Zbar = lego_vertical_bar(this);
  Z_Up_ = lego_arrow(this, Qt::UpArrow);
  Z_Down_ = lego_arrow(this, Qt::DownArrow);
  ExagBar = lego_vertical_bar(this);
  ExagBar->setToolTip(QStringLiteral("Vertical Exaggeration"));
  TiltBar = lego_vertical_bar(this);
  TiltBar->setToolTip(QStringLiteral("Tilt"));
  bar_column("Y", Ybar, Y_Up_, Y_Down_);
  bar_column("Z", Zbar, Z_Up_, Z_Down_);
  bar_column("V", ExagBar, nullptr, nullptr);
  bar_column("T", TiltBar, nullptr, nullptr);
  picture->addLayout(side_bars, 0, 1);
  auto* bottom_bars = new QGridLayout;
  Xbar = new QSlider(Qt::Horizontal, this);
  X_Left_ = lego_arrow(this, Qt::LeftArrow);
  X_Right_ = lego_arrow(this, Qt::RightArrow);
  SkewBar = new QSlider(Qt::Horizontal, this);
  SkewBar->setToolTip(QStringLiteral("Skew"));
  bottom_bars->addWidget(new QLabel(QStringLiteral("X "), this), 0, 0);
  bottom_bars->addWidget(X_Left_, 0, 1);
  bottom_bars->addWidget(Xbar, 0, 2);
  bottom_bars->addWidget(X_Right_, 0, 3);
  bottom_bars->addWidget(new QLabel(QStringLiteral("S"), this), 1, 0);
  bottom_bars->addWidget(SkewBar, 1, 2);
  picture->addLayout(bottom_bars, 1, 0);

  // The colour index on the right.
  IndexGroup = new QGroupBox(QStringLiteral("Index"), this);
  IndexGroup->setToolTip(QStringLiteral("Color Index"));
  IndexGroup->setFixedWidth(170);
  middle->addWidget(IndexGroup);
  auto* index_layout = new QVBoxLayout(IndexGroup);
  auto* index_buttons = new QHBoxLayout;
  Enlarge_Button_ = lego_arrow(IndexGroup, Qt::LeftArrow);
  Shrink_Button_ = lego_arrow(IndexGroup, Qt::RightArrow);
  Edit_Button_ = new QPushButton(QStringLiteral("Edit"), IndexGroup);
  index_buttons->addWidget(Enlarge_Button_);
  index_buttons->addWidget(Shrink_Button_);
  index_buttons->addWidget(Edit_Button_);
  index_layout->addLayout(index_buttons);
  auto* value_group = new QGroupBox(QStringLiteral("Color Index G-Value"), IndexGroup);
  auto* value_layout = new QVBoxLayout(value_group);
  ColorValue = new QLabel(value_group);
  value_layout->addWidget(ColorValue);
  index_layout->addWidget(value_group);
  auto* index_body = new QHBoxLayout;
  ColorTracker = lego_vertical_bar(IndexGroup);
  auto* colors_box = new TLegoPaintBox(IndexGroup);
  Colors = colors_box;
  index_body->addWidget(ColorTracker);
  index_body->addWidget(Colors, 1);
  index_layout->addLayout(index_body, 1);

  // The read-outs of the voxel under the mouse.
  auto* bottom = new QHBoxLayout;
  top->addLayout(bottom);
  XNodeText = lego_read_out(this, bottom, "X-Node");
  YNodeText = lego_read_out(this, bottom, "Y-Node");
  ZNodeText = lego_read_out(this, bottom, "Z-Node");
  XGlobalText = lego_read_out(this, bottom, "X-Global");
  YGlobalText = lego_read_out(this, bottom, "Y-Global");
  ZGlobalText = lego_read_out(this, bottom, "Z-Global");
  GValueText = lego_read_out(this, bottom, "G-Value");
  auto* help = new QPushButton(QStringLiteral("Help"), this);
  bottom->addWidget(help);

  // Wiring.
  pic->on_paint = [this](QPainter& canvas) {
    create_diagram();
    canvas.drawImage(0, 0, buffer);
  };
  pic->on_move = [this](const QPoint& at) { PicMouseMove(at); };
  pic->on_press = [this](const QPoint& at) { PicMouseDown(at); };
  colors_box->on_paint = [this](QPainter& canvas) { ColorsPaint(canvas); };
  colors_box->on_move = [this](const QPoint& at) { ColorsMouseMove(at.y()); };
  colors_box->on_press = [this](const QPoint&) { ColorsMouseDown(); };
  for (QSlider* bar : {Xbar, Ybar, Zbar, ExagBar, TiltBar, SkewBar})
    connect(bar, &QSlider::valueChanged, this, [this] { slider_change(); });
  connect(X_Left_, &QToolButton::clicked, this, [this] { X_Left_Click(); });
  connect(X_Right_, &QToolButton::clicked, this, [this] { X_Right_Click(); });
  connect(Y_Up_, &QToolButton::clicked, this, [this] { Y_Up_Click(); });
  connect(Y_Down_, &QToolButton::clicked, this, [this] { Y_Down_Click(); });
  connect(Z_Up_, &QToolButton::clicked, this, [this] { Z_Up_Click(); });
  connect(Z_Down_, &QToolButton::clicked, this, [this] { Z_Down_Click(); });
  connect(Size, &QSpinBox::valueChanged, this, [this] { SizeChange(); });
  connect(ColorTracker, &QSlider::valueChanged, this, [this] { ColorTrackerChange(); });
  connect(Edit_Button_, &QPushButton::clicked, this, [this] { Edit_Button_Click(); });
  connect(Enlarge_Button_, &QToolButton::clicked, this,
          [this] { IndexGroup->setFixedWidth(IndexGroup->width() + 50); });
  connect(Shrink_Button_, &QToolButton::clicked, this,
          [this] { IndexGroup->setFixedWidth(std::max(20, IndexGroup->width() - 50)); });
  for (QRadioButton* button : {NullButton, OtherButton, SinglePointMode, MultipointMode})
    connect(button, &QRadioButton::toggled, this, [this] { update_menu(); });
  connect(DoneButton, &QPushButton::clicked, this, [this] { DoneButtonClick(); });
  connect(ResetButton, &QPushButton::clicked, this, [this] { ResetButtonClick(); });
  connect(Save_, &QAction::triggered, this, [this] { Save_Execute(); });
  connect(Save_As_, &QAction::triggered, this, [this] { Save_As_Execute(); });
  connect(Reload_, &QAction::triggered, this, [this] { Reload_Execute(); });
  connect(Exit_, &QAction::triggered, this, [this] { close(); });
  for (QCheckBox* box : {Show_Voxel_Borders_, Show_Log_Titles_, Show_Voxels_, Show_Logs_, Show_Tetrahedrons_,
                         Show_Boundaries_})
    connect(box, &QCheckBox::toggled, this, [this] { redraw(); });
  const auto pick = [this](QPushButton* box, TColor& color) {
    const QColor chosen = QColorDialog::getColor(To_QColor(color), this);
    if (!chosen.isValid()) return;
    color = From_QColor(chosen);
    lego_show_color(box, color);
    redraw();
  };
  connect(Tetrahedron_Color, &QPushButton::clicked, this, [this, pick] { pick(Tetrahedron_Color, tetrahedron_color); });
  connect(Voxel_Border_Color, &QPushButton::clicked, this,
          [this, pick] { pick(Voxel_Border_Color, voxel_border_color); });
  connect(Border_Color, &QPushButton::clicked, this, [this, pick] { pick(Border_Color, border_color); });
  connect(help, &QPushButton::clicked, this, [] { Show_Help_Topic(Lego_Help_Page); });
  update_menu();
}

bool TLegoForm::initialize(const std::string& model_name, std::int32_t type, std::int32_t track) {
  drawing_enabled = false;
  PageControl->setCurrentWidget(EditSheet);
  solid_name = model_name;
  model_type = type;
  idata_track = track;
  p.clear();
  setWindowTitle(qtext("Editing: " + solid_name));
  std::string name = solid_name;
  // An empty lattice has no block to draw or edit: the load has reported why.
  if (!solid.Load_Model(name, false) || solid.X_Nodes < 1 || solid.Y_Nodes < 1 || solid.Z_Nodes < 1) return false;
  solid_name = name;
  setWindowTitle(qtext("Editing: " + solid_name));
  m_base_width = m_base_height = 1000;
  Size->setValue(100);
  SizeChange();
  NullButton->setChecked(true);
  voxel_points.clear();
  log_points.clear();
  color_index.clear();
  log_titles.clear();

  const long long layer = static_cast<long long>(solid.X_Nodes) * solid.Y_Nodes;
  const long long total = layer * solid.Z_Nodes;
  XNodesText->setText(qtext(Integer_To_Grouped_Text(solid.X_Nodes)));
  YNodesText->setText(qtext(Integer_To_Grouped_Text(solid.Y_Nodes)));
  ZNodesText->setText(qtext(Integer_To_Grouped_Text(solid.Z_Nodes)));
  LayerNodesText->setText(qtext(Integer_To_Grouped_Text(layer)));
  TotalNodesText->setText(qtext(Integer_To_Grouped_Text(total)));
  MemoryText->setText(qtext(Integer_To_Grouped_Text(total * 8) + " bytes"));

  // The view data from the project: the type colours first, since the
  // picture colours by them.
  try {
    switch (model_type) {
      case 1:
        log_titles = Load_Log_Titles();
        rock_units = Load_Lithology_Units();
        interval_stream = Load_Log_Intervals(TVoxel_Log_Kind::Lithology, 0, solid.z_spacing);
        break;
      case 2:
        log_titles = Load_Log_Titles();
        rock_units = Load_Stratigraphy_Units();
        interval_stream = Load_Log_Intervals(TVoxel_Log_Kind::Stratigraphy, 0, solid.z_spacing);
        break;
      case 3:
        log_titles = Load_Log_Titles();
        interval_stream = Load_Log_Intervals(TVoxel_Log_Kind::Interval_Track, idata_track, solid.z_spacing);
        break;
      default:
        break;
    }
  } catch (const std::exception& error) {
    // The model can be edited without its logs.
    Zardoz_Error(std::string("The boreholes could not be read for the logs: ") + error.what());
    log_titles.clear();
    interval_stream.clear();
  }
  cutaway = std::make_unique<TVoxel_Cutaway>(solid, model_type, rock_units);

  TiltBar->setRange(0, 20);
  TiltBar->setValue(5);
  SkewBar->setRange(-20, 20);
  SkewBar->setValue(5);
  ExagBar->setRange(0, 20);
  ExagBar->setValue(5);
  Xbar->setRange(0, solid.X_Nodes - 1);
  Xbar->setValue(Xbar->maximum() / 2);
  Ybar->setRange(2 - solid.Y_Nodes, 0);
  Ybar->setValue(Ybar->minimum() / 2);
  Zbar->setRange(1 - solid.Z_Nodes, 0);
  Zbar->setValue(Zbar->minimum() / 2);
  slider_change();

  const bool types = model_type == 1 || model_type == 2;
  if (model_type == 0) {
    Show_Logs_->setChecked(false);
    Show_Logs_->hide();
    PickFromVoxels->setChecked(true);
    PickFromGroup->hide();
  }
  Edit_Button_->setVisible(types);
  ColorTracker->setVisible(!types);
  Colors->setToolTip(model_type == 1   ? QStringLiteral("Click on color to select replacement value lithology value.")
                     : model_type == 2 ? QStringLiteral("Click on color to select replacement value stratigraphy value.")
                                       : QStringLiteral("Adjust slider bar to select replacement value."));
  update_menu();
  modified = false;
  drawing_enabled = true;
  return true;
}

// --- The picture ------------------------------------------------------------------------------

QPoint TLegoForm::Project_To_Pixel(const xyz_type& point, const QSize& size) const {
  const Rectangle_Type extents = cutaway->Extents(view);
  const xy_type uv = TVoxel_Cutaway::Project(view, point);
  // A box without width or height (a flat model seen edge on) still maps
  // onto the picture instead of dividing by nothing.
  const double width = extents.X_Max - extents.X_Min > 0 ? extents.X_Max - extents.X_Min : 1;
  const double height = extents.Y_Max - extents.Y_Min > 0 ? extents.Y_Max - extents.Y_Min : 1;
  return {static_cast<int>(lego_round((uv.x - extents.X_Min) / width * size.width())),
          size.height() - static_cast<int>(lego_round((uv.y - extents.Y_Min) / height * size.height()))};
}

void TLegoForm::create_diagram() {
  const QSize size = Pic->size();
  buffer = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  buffer.fill(Qt::white);
  voxel_points.clear();
  log_points.clear();
  if (!cutaway) return;
  QPainter canvas(&buffer);
  const Rectangle_Type extents = cutaway->Extents(view);
  const double width = extents.X_Max - extents.X_Min > 0 ? extents.X_Max - extents.X_Min : 1;
  const double height = extents.Y_Max - extents.Y_Min > 0 ? extents.Y_Max - extents.Y_Min : 1;
  const auto pixel = [&](const xy_type& uv) {
    return QPoint(static_cast<int>(lego_round((uv.x - extents.X_Min) / width * size.width())),
                  size.height() - static_cast<int>(lego_round((uv.y - extents.Y_Min) / height * size.height())));
  };

  if (Show_Voxels_->isChecked()) {
    const bool borders = Show_Voxel_Borders_->isChecked();
    for (const TVoxel_Face& face : cutaway->Faces(view)) {
      const QColor fill = To_QColor(face.fill);
      canvas.setBrush(fill);
      canvas.setPen(QPen(borders ? To_QColor(voxel_border_color) : fill, 1));
      QPolygon polygon;
      std::int32_t sx = 0, sy = 0;
      for (const xy_type& corner : face.corners) {
        const QPoint at = pixel(corner);
        polygon << at;
        sx += at.x();
        sy += at.y();
      }
      canvas.drawPolygon(polygon);
      voxel_points.push_back({sx / 4, sy / 4, face.x, face.y, face.z});
    }
  }
  if (Show_Boundaries_->isChecked()) {
    canvas.setPen(QPen(To_QColor(border_color), 3));
    for (const TVoxel_Segment& segment : cutaway->Outline(view))
      canvas.drawLine(Project_To_Pixel(segment.a, size), Project_To_Pixel(segment.b, size));
  }
  if (Show_Logs_->isChecked() && model_type != 0) {
    for (const TVoxel_Interval& sample : interval_stream) {
      if (!cutaway->In_Cut(view, sample.p1) || !cutaway->In_Cut(view, sample.p2)) continue;
      const QColor fill = To_QColor(cutaway->Value_Color(sample.g));
      const QPoint a = Project_To_Pixel(sample.p1, size), b = Project_To_Pixel(sample.p2, size);
      const double azimuth = Azimuth_Between_Points(a.x(), a.y(), b.x(), b.y());
      const auto moved = [](const QPoint& from, double towards) {
        double x = 0, y = 0;
        Move_Along_Azimuth(x, y, from.x(), from.y(), towards, 5);
        return QPoint(static_cast<int>(lego_round(x)), static_cast<int>(lego_round(y)));
      };
      const QPoint c0 = moved(a, azimuth + 90), c1 = moved(b, azimuth + 90), c2 = moved(b, azimuth - 90),
                   c3 = moved(a, azimuth - 90);
      canvas.setBrush(fill);
      canvas.setPen(QPen(fill, 1));
      canvas.drawPolygon(QPolygon({c0, c1, c2, c3}));
      canvas.setPen(QPen(Qt::black, 1));
      canvas.drawLine(c0, c1);
      canvas.drawLine(c2, c3);
      const xyz_type middle{(sample.p1.X + sample.p2.X) / 2, (sample.p1.Y + sample.p2.Y) / 2,
                            (sample.p1.Z + sample.p2.Z) / 2};
      log_points.push_back({(c0.x() + c1.x() + c2.x() + c3.x()) / 4, (c0.y() + c1.y() + c2.y() + c3.y()) / 4,
                            solid.x_local(middle.X), solid.y_local(middle.Y), solid.z_local(middle.Z)});
    }
  }
  if (Show_Log_Titles_->isChecked() && model_type != 0) {
    canvas.setBrush(Qt::white);
    canvas.setPen(QPen(Qt::black, 1));
    canvas.setBackground(Qt::white);
    canvas.setBackgroundMode(Qt::OpaqueMode);
    const int rise = 2 * QFontMetrics(canvas.font()).height();
    for (const TLog_Title& title : log_titles) {
      if (!cutaway->In_Cut(view, title.pt)) continue;
      const QPoint collar = Project_To_Pixel(title.pt, size), end(collar.x(), collar.y() - rise);
      canvas.drawLine(collar, end);
      canvas.drawText(end, qtext(title.title));
    }
    canvas.setBackgroundMode(Qt::TransparentMode);
  }
  if (Show_Tetrahedrons_->isChecked()) Draw_Tetrahedrons(canvas, size);
}

void TLegoForm::Draw_Tetrahedrons(QPainter& canvas, const QSize& size) const {
  canvas.setPen(QPen(To_QColor(tetrahedron_color), 1));
  for (std::size_t i = 0; i < p.size(); ++i)
    for (std::size_t j = i + 1; j < p.size(); ++j)
      canvas.drawLine(Project_To_Pixel(p[i], size), Project_To_Pixel(p[j], size));
}

void TLegoForm::redraw() {
  if (drawing_enabled) Pic->update();
}

// --- Bars and buttons -------------------------------------------------------------------------

void TLegoForm::set_bench_hints() {
  Xbar->setToolTip(qtext(Real_To_Text(2, solid.X_Global(view.x_bench))));
  Ybar->setToolTip(qtext(Real_To_Text(2, solid.Y_Global(view.y_bench))));
  Zbar->setToolTip(qtext(Real_To_Text(2, solid.Z_Global(view.z_bench))));
}

void TLegoForm::slider_change() {
  view.skew = SkewBar->value() * 0.05;
  view.exag = (ExagBar->maximum() - ExagBar->value()) * 0.05;
  view.tilt = TiltBar->value() * 0.05;
  view.x_bench = Xbar->value();
  view.y_bench = -Ybar->value();
  view.z_bench = -Zbar->value();
  redraw();
  set_bench_hints();
}

void TLegoForm::X_Left_Click() {
  view.x_bench = std::max(0, view.x_bench - 1);
  Xbar->setValue(view.x_bench);
}

void TLegoForm::X_Right_Click() {
  view.x_bench = std::min(solid.X_Nodes - 1, view.x_bench + 1);
  Xbar->setValue(view.x_bench);
}

void TLegoForm::Y_Up_Click() {
  view.y_bench = std::min(solid.Y_Nodes - 2, view.y_bench + 1);
  Ybar->setValue(-view.y_bench);
}

void TLegoForm::Y_Down_Click() {
  view.y_bench = std::max(-1, view.y_bench - 1);
  // The bar cannot show -1 (no cut in y): the picture is redrawn as it is.
  if (view.y_bench == -1) {
    redraw();
    set_bench_hints();
  } else {
    Ybar->setValue(-view.y_bench);
  }
}

void TLegoForm::Z_Up_Click() {
  view.z_bench = std::min(solid.Z_Nodes - 1, view.z_bench + 1);
  Zbar->setValue(-view.z_bench);
}

void TLegoForm::Z_Down_Click() {
  view.z_bench = std::max(0, view.z_bench - 1);
  Zbar->setValue(-view.z_bench);
}

void TLegoForm::SizeChange() {
  const QSize box = WorkSpace->viewport()->size();
  if (box.width() > 0 && box.height() > 0)
    m_base_height = static_cast<int>(lego_round(static_cast<double>(m_base_width) * box.height() / box.width()));
  Pic->resize(m_base_width * Size->value() / 100, m_base_height * Size->value() / 100);
}

void TLegoForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  const int width = WorkSpace->viewport()->width();
  if (width > 0) m_base_width = width;
  SizeChange();
}

// --- The colour index -------------------------------------------------------------------------

void TLegoForm::ColorsPaint(QPainter& canvas) {
  const int H = Colors->height();
  canvas.fillRect(Colors->rect(), Colors->palette().window());
  color_index.clear();
  if (!cutaway) return;
  const double g_min = cutaway->g_min, g_max = cutaway->g_max, g_range = cutaway->g_range;
  const int h = QFontMetrics(canvas.font()).height();
  if (model_type != 1 && model_type != 2) {
    for (int i = 0; i <= H; ++i) {
      const double value = g_max - i * g_range / (H > 0 ? H : 1);
      canvas.setPen(To_QColor(Spectrum_Color(value, g_min, g_range)));
      canvas.drawLine(3, i, 15, i);
    }
    // A model of one value has no scale to tick.
    if (g_range > 0) {
      double interval = 0, major = 0;
      Nice_Contour_Interval(20, interval, major, g_min, g_max);
      if (interval > 0) {
        double value = interval;
        while (value > g_min) value -= interval;
        while (value < g_min) value += interval;
        canvas.setPen(Qt::black);
        do {
          const int y = H - static_cast<int>(lego_round((value - g_min) / g_range * H));
          canvas.drawLine(0, y, 3, y);
          canvas.drawLine(15, y, 18, y);
          const int row = y + h / 2 - 2;
          if (row > 4 && row < H - 8) canvas.drawText(20, row, qtext(Real_To_Text(6, value)));
          value += interval;
        } while (value <= g_max);
      }
    }
    QSignalBlocker quiet(ColorTracker);
    ColorTracker->setRange(0, H);
    ColorTracker->setTickInterval(H > 0 ? H : 1);
    return;
  }
  // No types, no bands.
  if (rock_units.empty()) return;
  const int band = static_cast<int>(lego_round(static_cast<double>(H - 10) / static_cast<double>(rock_units.size())));
  for (std::size_t k = 0; k < rock_units.size(); ++k) {
    const TRock_Unit& unit = rock_units[k];
    TColorIndexType record;
    record.y_min = static_cast<std::int32_t>(k) * band;
    record.y_max = record.y_min + band;
    record.color = unit.color;
    record.g = unit.g;
    record.name = unit.name;
    color_index.push_back(record);
    canvas.setBrush(To_QColor(unit.color));
    canvas.setPen(Qt::black);
    canvas.drawRect(0, record.y_min, 10, band);
    canvas.drawText(12, (record.y_min + record.y_max) / 2 + h / 2, qtext(unit.name));
  }
}

void TLegoForm::ColorsMouseMove(int y) {
  if (!cutaway) return;
  if (model_type != 1 && model_type != 2) {
    const int H = Colors->height() > 0 ? Colors->height() : 1;
    ColorValue->setText(qtext(Real_To_Text(6, cutaway->g_min + (1 - static_cast<double>(y) / H) * cutaway->g_range)));
    return;
  }
  for (const TColorIndexType& band : color_index)
    if (y >= band.y_min && y <= band.y_max) {
      ColorValue->setText(qtext(Real_To_Text(2, band.g)));
      return;
    }
}

void TLegoForm::ColorsMouseDown() {
  OtherButton->setChecked(true);
  OtherValue->setText(ColorValue->text());
}

void TLegoForm::ColorTrackerChange() {
  if (!cutaway) return;
  const int maximum = ColorTracker->maximum() > 0 ? ColorTracker->maximum() : 1;
  const QString value = qtext(Real_To_Text(
      6, cutaway->g_min + (1 - static_cast<double>(ColorTracker->value()) / maximum) * cutaway->g_range));
  ColorTracker->setToolTip(value);
  ColorValue->setText(value);
  OtherValue->setText(value);
}

void TLegoForm::Edit_Button_Click() {
  const auto& edit = Option_Node_Dialogs().Edit_Type_Table;
  if (!edit) {
    Report_Dialog_Not_Available("The type table editor");
    return;
  }
  if (model_type == 1) {
    edit("LITHOLOGY_TYPE_TABLE", true);
    rock_units = Load_Lithology_Units();
    cutaway->Set_Units(rock_units);
    Colors->update();
    redraw();
  } else if (model_type == 2) {
    edit("STRATIGRAPHY_TYPE_TABLE", true);
  }
}

// --- Reading and editing ----------------------------------------------------------------------

namespace {

const TPointType* lego_nearest(const std::vector<TPointType>& records, const QPoint& at) {
  std::vector<std::array<std::int32_t, 2>> centres;
  centres.reserve(records.size());
  for (const TPointType& r : records) centres.push_back({r.x_local, r.y_local});
  const std::int32_t k = Nearest_Voxel_Record(centres, at.x(), at.y());
  return k < 0 ? nullptr : &records[static_cast<std::size_t>(k)];
}

}  // namespace

void TLegoForm::PicMouseMove(const QPoint& at) {
  const TPointType* r = lego_nearest(voxel_points, at);
  if (!r) return;
  XNodeText->setText(QString::number(r->x_node));
  YNodeText->setText(QString::number(r->y_node));
  ZNodeText->setText(QString::number(r->z_node));
  XGlobalText->setText(qtext(Real_To_Text(2, solid.X_Global(r->x_node))));
  YGlobalText->setText(qtext(Real_To_Text(2, solid.Y_Global(r->y_node))));
  ZGlobalText->setText(qtext(Real_To_Text(2, solid.Z_Global(r->z_node))));
  const double g = solid.node(r->x_node, r->y_node, r->z_node);
  GValueText->setText(Is_No_Data(g) ? QStringLiteral("NULL") : qtext(Real_To_Text(6, g)));
}

float TLegoForm::replacement_value() const {
  if (NullButton->isChecked()) return -1E27f;
  const double value = Text_To_Real_Def(OtherValue->text().toStdString(), -1.7E308);
  // A text that is no number writes a null, as every reader would take it.
  if (Is_No_Data(value) || !std::isfinite(value)) return -1E27f;
  return static_cast<float>(value);
}

void TLegoForm::PicMouseDown(const QPoint& at) {
  const bool from_logs = model_type != 0 && PickFromLogs->isChecked();
  const TPointType* r = lego_nearest(from_logs ? log_points : voxel_points, at);
  if (!r) return;
  if (SinglePointMode->isChecked()) {
    solid.Save_Node(r->x_node, r->y_node, r->z_node, replacement_value());
    modified = true;
    redraw();
    return;
  }
  if (p.size() >= Most_Picks) {
    QMessageBox::information(this, windowTitle(),
                             QStringLiteral("At most 101 points can be picked; press Done to fill or Reset."));
    return;
  }
  p.push_back({solid.X_Global(r->x_node), solid.Y_Global(r->y_node), solid.Z_Global(r->z_node)});
  MultipointMode->setText(QStringLiteral("Multipoint (%1)").arg(p.size()));
  redraw();
}

void TLegoForm::update_menu() {
  OtherValue->setVisible(OtherButton->isChecked());
  MultiPointGroup->setVisible(MultipointMode->isChecked());
}

void TLegoForm::DoneButtonClick() {
  OptionsGroup->hide();
  FillingGroup->show();
  QApplication::processEvents();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  Gauge->setValue(0);
  // Nothing else may touch the model while it is filled.
  PageControl->setEnabled(false);
  Pic->setEnabled(false);
  const float value = replacement_value();
  Zardoz_Cancelled = false;
  try {
    Fill_Voxel_Picks(solid, p, value, [this](std::int64_t done, std::int64_t total) {
      const int percent = static_cast<int>(lego_round(static_cast<double>(done) / static_cast<double>(total) * 100));
      if (percent != Gauge->value()) {
        Gauge->setValue(percent);
        Gauge->repaint();
      }
      // Lets a click on Cancel reach the fill.
      QApplication::processEvents();
    });
    if (!p.empty()) modified = true;
  } catch (const EZardozAbort&) {
    // The fill has put back every voxel it wrote; the model is unchanged.
    Zardoz_Cancelled = false;
  }
  PageControl->setEnabled(true);
  Pic->setEnabled(true);
  OptionsGroup->show();
  FillingGroup->hide();
  QApplication::restoreOverrideCursor();
  ResetButtonClick();
  update();
}

void TLegoForm::ResetButtonClick() {
  p.clear();
  MultipointMode->setText(QStringLiteral("Multiple Points"));
  redraw();
}

// --- Files ------------------------------------------------------------------------------------

bool TLegoForm::Save_Execute() {
  bool saved = false;
  try {
    // The file is replaced in one step: a failed write leaves it as it was.
    saved = solid.save_model(solid_name);
  } catch (const std::exception& error) {
    QMessageBox::critical(this, windowTitle(),
                          qtext("The block model was not saved (" + solid_name + "): " + error.what()));
  }
  if (saved) modified = false;
  Zardoz_Close();
  return saved;
}

bool TLegoForm::Save_As_Execute() {
  QFileDialog dialog(this, QStringLiteral("Save As"), qtext(fs::path(solid_name).parent_path().string()),
                     QStringLiteral("Block Models (*.OvMod)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("OvMod"));
  dialog.selectFile(qtext(fs::path(solid_name).filename().string()));
  const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  bool saved = false;
  if (chosen) {
    fs::path name = dialog.selectedFiles().front().toStdString();
    // The model is written in this version's format; under a previous
    // version's extension it would be taken for one and converted on the
    // next load.
    std::string extension = name.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".mod") name.replace_extension(".OvMod");
    solid_name = name.string();
    saved = Save_Execute();
    setWindowTitle(qtext("Editing: " + solid_name));
  }
  Zardoz_Close();
  return saved;
}

void TLegoForm::Reload_Execute() {
  if (modified && QMessageBox::question(this, windowTitle(),
                                        QStringLiteral("Discard your changes and reload the model?"),
                                        QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  TSolid fresh;
  std::string name = solid_name;
  if (fresh.Load_Model(name, false)) {
    if (fresh.X_Nodes != solid.X_Nodes || fresh.Y_Nodes != solid.Y_Nodes || fresh.Z_Nodes != solid.Z_Nodes) {
      // The picture's box and the bars were set for the model as opened.
      QMessageBox::warning(this, windowTitle(),
                           qtext("The block model file (" + solid_name +
                                ") now has other dimensions; close the editor and open it again."));
    } else {
      solid = std::move(fresh);
      modified = false;
      redraw();
    }
  }
  Zardoz_Close();
}

bool TLegoForm::close_query() {
  const auto answer = QMessageBox::question(this, windowTitle(), QStringLiteral("Save your changes?"),
                                            QMessageBox::Yes | QMessageBox::No);
  // A save that was cancelled or failed keeps the window, and the edits, open.
  if (answer == QMessageBox::Yes) return Save_As_Execute();
  return true;
}

void TLegoForm::closeEvent(QCloseEvent* event) {
  if (!m_close_confirmed && !close_query()) {
    event->ignore();
    return;
  }
  m_close_confirmed = true;
  QDialog::closeEvent(event);
}

void TLegoForm::reject() {
  if (!m_close_confirmed && !close_query()) return;
  m_close_confirmed = true;
  QDialog::reject();
}

// --- The command ------------------------------------------------------------------------------

bool Show_Lego_Editor(const std::string& model_name, std::int32_t model_type, std::int32_t idata_track) {
  TLegoForm window(Main_Window());
  const bool opened = window.initialize(model_name, model_type, idata_track);
  Zardoz_Close();
  if (opened) window.exec();
  return opened;
}

void Register_Voxel_Editor_Command() {
  Register_Window_Command(solid_edit_lego_command, [](TCommandContext& context) {
    if (context.Form) context.Form->Hide();
    if (!Input_File_Exists("SOLID_EDIT_LEGO", "MODEL_NAME", "block model")) return TCommandResult::Failed();
    const std::string name = GetVarFileName("SOLID_EDIT_LEGO", "MODEL_NAME", std::string());
    const std::int32_t type = GetVarInt("SOLID_EDIT_LEGO", "MODEL_TYPE", 0);
    const std::int32_t track = GetVarInt("SOLID_EDIT_LEGO", "IDATA_TRACK", 0);
    // A model that cannot be loaded has been reported and opens no window.
    return Show_Lego_Editor(name, type, track) ? TCommandResult{} : TCommandResult::Failed();
  });
}
