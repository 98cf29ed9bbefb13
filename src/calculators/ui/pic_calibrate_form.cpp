/*
 * Lets the user click three known points on a picture, then rectifies the picture with those pixel
 * and map pairs and turns the result into plots and scenes. The form shows the picture at an
 * adjustable scale, converts each click back to picture pixels, and accepts itself after the
 * third. The command function checks the file names, runs the form, copies its points into the
 * rectifier options and builds the requested outputs from the rectified file. Errors raised on the
 * way, including those from the form's constructor, end in one message and a failed result.
 */
#include "calculators/ui/pic_calibrate_form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>
#include <exception>
#include <filesystem>
#include <memory>

#include "calculators/image_rectifier.h"
#include "calculators/raster_to_plot.h"
#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "commands/command_services.h"
#include "core/command_type.h"
#include "platform/errors/ov_error.h"
#include "core/option_read_record.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/zardoz.h"
#include "graphics_tables/raster_functions.h"
#include "graphics_tables/render/raster_drawing.h"
#include "maps/commands/plot_document_output.h"
#include "plot2d/s2d_object.h"
#include "scene3d_output/commands/scene_image_commands.h"
#include "scene3d_output/writer/s3d_object.h"

namespace {

constexpr const char* calibrate_section = "PIC_CALIBRATE";

// std::to_string writes six decimals, so a point at 1234.5, 10 reads "[1234.500000 10.000000]".
QString point_text(int number, const xy_type& map) {
  return QString::fromStdString("Click on Point #" + std::to_string(number) + " (of 3) [" +
                                std::to_string(map.x) + " " + std::to_string(map.y) + "]");
}

// The paint box: the picture stretched over the box.
class TImageBox : public QWidget {
 public:
  // Keeps a pointer to the form's own picture and not a copy, so marks drawn into that picture
  // appear at the next repaint. Mouse tracking delivers moves with no button held, which the
  // coordinate display in the title needs.
  TImageBox(const QImage* picture, QWidget* parent) : QWidget(parent), m_picture(picture) {
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // Drawing into rect() does the scaling: resizing the widget is all it takes to zoom.
    painter.drawImage(rect(), *m_picture);
  }

 private:
  const QImage* m_picture;
};

}  // namespace

// Throws EOvError when the picture cannot be loaded or is empty, so a constructed form always has
// a picture to show.
TPicCalForm::TPicCalForm(const std::string& image_file, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PicCalForm"));
  setWindowTitle(QStringLiteral("Image Calibrator"));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::unique_ptr<TOvGraphic> graphic;
  try {
    graphic = Load_Graphic_File(image_file);
  } catch (...) {
    // Every exception is swallowed here so that the wait cursor is restored on all paths; the null
    // pointer then leads to the throw below.
    graphic.reset();
  }
  QApplication::restoreOverrideCursor();
  if (!graphic || graphic->Empty()) throw EOvError("Unable to open [" + image_file + "]");
  m_picture = To_QImage(*graphic);

  auto* top = new QWidget(this);
  auto* top_layout = new QHBoxLayout(top);
  StatusLabel = new QLabel(QStringLiteral("Stand-by ..."), top);
  auto* size_group = new QGroupBox(QStringLiteral("Size(%)"), top);
  auto* size_layout = new QHBoxLayout(size_group);
  Size = new QSpinBox(size_group);
  Size->setRange(1, 1000);
  Size->setSingleStep(10);
  Size->setValue(100);
  size_layout->addWidget(Size);
  top_layout->addWidget(StatusLabel, 1);
  top_layout->addWidget(size_group);
  WorkSpace = new QScrollArea(this);
  Image = new TImageBox(&m_picture, WorkSpace);
  // The form filters the events of both widgets, which is how plain widgets pass their mouse and
  // wheel input to eventFilter.
  Image->installEventFilter(this);
  WorkSpace->setWidget(Image);
  WorkSpace->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(top);
  layout->addWidget(WorkSpace, 1);
  // Connected after the initial setValue(100), so that call does not trigger a resize;
  // size_image() is called explicitly below for the first sizing.
  connect(Size, &QSpinBox::valueChanged, this, [this] { size_image(); });

  for (int k = 0; k < 3; ++k) {
    const std::string n = std::to_string(k + 1);
    // The pixel points start at -1, -1 until clicked. The map points come from the settings X1, Y1
    // to X3, Y3 and default to 0.
    Pixel_Points[k] = xy_type{-1, -1};
    Map_Points[k] = xy_type{GetVarFloat(calibrate_section, "X" + n, 0), GetVarFloat(calibrate_section, "Y" + n, 0)};
  }
  size_image();
  show_status();
  setWindowState(windowState() | Qt::WindowMaximized);
}

// Sets m_scale, which the mouse handlers divide by, together with the widget size; the two must
// change together or clicks map to the wrong pixels. The size is cut to whole pixels: a width of
// 333 at 50 percent gives 166.
void TPicCalForm::size_image() {
  m_scale = Size->value() / 100.0;
  Image->resize(m_picture.width() * Size->value() / 100, m_picture.height() * Size->value() / 100);
  Image->update();
}

void TPicCalForm::show_status() {
  // m_mode is the number of the point awaited, from 1 to 3; with any other value the label keeps
  // its text.
  if (m_mode >= 1 && m_mode <= 3) StatusLabel->setText(point_text(m_mode, Map_Points[m_mode - 1]));
}

// Shows the position in picture pixels, independent of zoom: at 200 percent a cursor at 300 reads
// 150.
void TPicCalForm::Image_Mouse_Move(const QPoint& position) {
  setWindowTitle(QStringLiteral("Image Rectifier: X-Local = %1 Y-Local = %2")
                     .arg(std::lround(position.x() / m_scale))
                     .arg(std::lround(position.y() / m_scale)));
}

// Records the click for the point awaited, marks it and moves on to the next one. Clicks outside
// points 1 to 3 are ignored, so nothing is overwritten once the third is taken.
void TPicCalForm::Image_Mouse_Down(const QPoint& position) {
  if (m_mode < 1 || m_mode > 3) return;
  const int x = static_cast<int>(std::lround(position.x() / m_scale));
  const int y = static_cast<int>(std::lround(position.y() / m_scale));
  Pixel_Points[m_mode - 1] = xy_type{double(x), double(y)};
  // The mark goes into the picture itself: the pixel, four strokes from 3
  // to 10 pixels away from it and the point's number.
  {
    // The braces around the painter end it before the picture is changed directly by
    // setPixelColor(). Since coordinates are picture pixels, the marks scale with the zoom.
    QPainter painter(&m_picture);
    painter.setPen(QPen(Qt::red, 1));
    painter.drawLine(x - 10, y, x - 3, y);
    painter.drawLine(x + 3, y, x + 10, y);
    painter.drawLine(x, y - 10, x, y - 3);
    painter.drawLine(x, y + 3, x, y + 10);
    painter.drawText(QPoint(x + 3, y + 3 + painter.fontMetrics().ascent()), QStringLiteral("#%1").arg(m_mode));
  }
  // Rounding can land one past the edge: in a picture 100 pixels wide at 400 percent, position 399
  // gives 99.75 and so 100, while the last column is 99.
  if (m_picture.rect().contains(x, y)) m_picture.setPixelColor(x, y, Qt::red);
  Image->update();
  // Advanced only after the point is stored and its number drawn, as both use the old value.
  ++m_mode;
  if (m_mode <= 3) {
    show_status();
    return;
  }
  Image->unsetCursor();
  // Closes the dialog as accepted, which tells the command that all three points are set.
  accept();
}

bool TPicCalForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Image) {
    if (event->type() == QEvent::MouseButtonPress) {
      Image_Mouse_Down(static_cast<QMouseEvent*>(event)->position().toPoint());
      // A press is consumed here, whereas a move is only observed and goes on to the normal
      // handling.
      return true;
    }
    if (event->type() == QEvent::MouseMove) Image_Mouse_Move(static_cast<QMouseEvent*>(event)->position().toPoint());
  }
  if (event->type() == QEvent::Wheel && (watched == Image || watched == WorkSpace)) {
    // The wheel zooms in steps of 25 percent. A step that would reach zero or less is skipped, so
    // 25 stays at 25 on the way down; at the top the spin box limits the value to 1000. Returning
    // true keeps the event from also scrolling the area.
    const int step = static_cast<QWheelEvent*>(event)->angleDelta().y() > 0 ? 25 : -25;
    if (Size->value() + step > 0) Size->setValue(Size->value() + step);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

namespace {

// Command 493.
TCommandResult pic_calibrate(TCommandContext&) {
  const std::string input = GetVarFileName(calibrate_section, "INPUT_FILE", "");
  std::error_code error;
  // This overload reports trouble through the error code instead of throwing, so an unreadable
  // path is treated like a missing file.
  if (!std::filesystem::is_regular_file(input, error)) {
    Zardoz_Error(Missing_Input_File_Text(input, "picture", calibrate_section + std::string(" INPUT_FILE")));
    return TCommandResult::Failed();
  }
  const std::string output = GetVarFileName(calibrate_section, "OUTPUT_FILE", "");
  // Checked before the form opens, so a bad extension is reported before the user has clicked any
  // points.
  if (Image_Type_From_Extension(output) == rsUnknown) {
    Zardoz_Warning("The output file has a missing or invalid file extension [" +
                   std::filesystem::path(output).extension().string() + "].");
    return TCommandResult::Failed();
  }
  TRectifierOptions o;
  try {
    TPicCalForm form(input, QApplication::activeWindow());
    // Cancelling gives a default result and not a failed one, and nothing is written.
    if (form.exec() != QDialog::Accepted) return TCommandResult{};
    o.pixels = form.Pixel_Points;
    o.map = form.Map_Points;
  } catch (const std::exception& failure) {
    Zardoz_Error(failure.what());
    return TCommandResult::Failed();
  }
  o.input_file = input;
  o.output_file = output;
  o.report_file = Report_File_1;
  o.list_dimensions = GetVarBool(calibrate_section, "LIST_DIMENSIONS", true);
  o.crop = GetVarBool(calibrate_section, "CLIP", false);
  // The project's dimensions are used only when the setting asks for them and the service is
  // installed; otherwise the bounds come from the settings rectangle. The bounds are filled in
  // either way, and o.crop is set separately from CLIP.
  if (GetVarBool(calibrate_section, "CLIP_TO_PROJECT", false) && Command_Services().Read_Project_Dimensions) {
    const TProject_Output_Dimensions d = Command_Services().Read_Project_Dimensions();
    o.crop_west = d.X_Minimum;
    o.crop_east = d.X_Maximum;
    o.crop_south = d.Y_Minimum;
    o.crop_north = d.Y_Maximum;
  } else {
    const char* r = "RECTANGLE_DIMENSIONS";
    o.crop_west = GetVarFloat(r, "X_MIN", 0);
    o.crop_south = GetVarFloat(r, "Y_MIN", 0);
    o.crop_east = GetVarFloat(r, "X_MAX", 0);
    o.crop_north = GetVarFloat(r, "Y_MAX", 0);
  }
  o.world_file = GetVarBool("WORLD_OUTPUT", "CREATE_WORLD_FILE", false);
  o.long_world_file_name = GetVarBool("WORLD_OUTPUT", "ADD_W", false);

  TCommandResult result;
  try {
    // Comes before the outputs because they use its results: the bounds in rectified and the image
    // under the output name.
    const TRectifierResult rectified = Rectify_Image(o);
    if (!rectified.success) return TCommandResult::Failed();
    if (o.list_dimensions) result.Outputs.push_back(TCommandOutput::Report("Image Dimensions", 1));
    if (GetVarBool(calibrate_section, "SCENARO2D", true)) {
      TRaster2Orv raster;
      raster.Input_File = output;
      raster.UseInputCoords = true;
      raster.MinX = rectified.west;
      raster.MinY = rectified.south;
      raster.MaxX = rectified.east;
      raster.MaxY = rectified.north;
      // A null plot adds no output and does not fail the command.
      if (std::unique_ptr<S2D_Object> plot = raster.Process())
        result.Outputs.push_back(TCommandOutput::Plot_2D(std::make_unique<TPlotDocumentOutput>(std::move(plot)),
                                                         "Rectified Image", 1));
    }
    const bool cage = GetVarBool("CAGE", "PLOT_CAGE", false);
    if (GetVarBool(calibrate_section, "DRAPE", false)) {
      const char* d = "DRAPE";
      auto scene = std::make_unique<s3d_object>("", true);
      // The scene is handed over only when drape() succeeds; otherwise it is destroyed at the end
      // of the block and the command goes on.
      if (scene->drape(scene->DataNode, output, GetVarFileName(d, "GRID_NAME", ""), GetVarString(d, "LAYER_NAME", ""),
                       GetVarBool(d, "TRANSPARENT", false), static_cast<TColor>(GetVarInt(d, "TRANSPARENT_COLOR", 0)),
                       GetVarFloat(d, "VERTICAL_OFFSET", 0), false))
        result.Outputs.push_back(TCommandOutput::Scene_3D(std::move(scene), "Draped Image", cage));
    }
    if (GetVarBool(calibrate_section, "FLOAT", false)) {
      // Later image placements use the rectified image's rectangle.
      SetVarInt("IMAGE_LOCATION", "METHOD", 3);
      // These settings stay changed after the command. They are the same ones read above as crop
      // bounds, so a later run that takes its bounds from the settings starts from this rectangle.
      SetVarFloat("RECTANGLE_DIMENSIONS", "X_MIN", rectified.west);
      SetVarFloat("RECTANGLE_DIMENSIONS", "X_MAX", rectified.east);
      SetVarFloat("RECTANGLE_DIMENSIONS", "Y_MIN", rectified.south);
      SetVarFloat("RECTANGLE_DIMENSIONS", "Y_MAX", rectified.north);
      auto scene = std::make_unique<s3d_object>("", true);
      if (scene->Float(scene->DataNode, GetVarString(calibrate_section, "FLOAT_LAYER_NAME", ""), output,
                       GetVarBool(calibrate_section, "FLOAT_TRANSPARENT", false),
                       static_cast<TColor>(GetVarInt(calibrate_section, "FLOAT_COLOR", 0)),
                       GetVarFloat(calibrate_section, "FLOAT_ELEVATION", 0), Read_Image_Location_Options()))
        result.Outputs.push_back(TCommandOutput::Scene_3D(std::move(scene), "Floating Image", cage));
    }
  } catch (const std::exception& failure) {
    // An exception in any of these steps drops the outputs already gathered in result, since a
    // failed result is returned in its place.
    Zardoz_Error(failure.what());
    return TCommandResult::Failed();
  }
  return result;
}

}  // namespace

void Register_Pic_Calibrate_Command() { Register_Window_Command(pic_calibrate_command, &pic_calibrate); }
