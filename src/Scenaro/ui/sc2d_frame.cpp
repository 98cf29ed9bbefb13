/*
 * Shows one plot document as an image in a scroll box and handles its loading, saving on close,
 * scaling, zoom and undo. The document in OrvList gives the padded extents in header, the scale
 * methods derive x_scale and y_scale from them, and plot_file draws into Image1, which the view
 * paints with the overlay on top. Mouse positions are converted with the same scales and view
 * rectangle, so these must always match the picture drawn last. After a change of document or
 * image size the order is therefore ranges, scale, plot. initialize_frame creates the document and
 * has to run before one is loaded or shown.
 */
#include "Scenaro/ui/sc2d_frame.h"

#include <QApplication>
#include <QTabWidget>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSplitter>
#include <QTreeWidget>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "commands/command_outputs.h"
#include "commands/ui/file_dialogs.h"
#include "core/dialog_types.h"
#include "platform/errors/ov_error.h"
#include "core/file_utilities.h"
#include "core/format_settings.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/save_question.h"
#include "core/text_utilities.h"
#include "core/ui/viewer_window_services.h"
#include "core/zardoz.h"
#include "graphics_tables/raster_functions.h"
#include "graphics_tables/raster_image.h"
#include "plot2d/gprime.h"
#include "plot2d/ov_surface.h"
#include "plot2d/sc_base.h"
#include "plot2d/render/plot_rendering.h"
#include "plot2d/sc_header7.h"
#include "plot2d/ui/magnifier.h"
#include "plot2d/ui/plot_item_form.h"

namespace fs = std::filesystem;

namespace {

// The rectangle with left above right and top above bottom swapped into
// order; a dragged box may be drawn in any direction. (QRect::normalized
// works on widths, which differs for a box one pixel wide.)
QRect corners_in_order(QRect r) {
  if (r.left() > r.right()) {
    const int t = r.left();
    r.setLeft(r.right());
    r.setRight(t);
  }
  if (r.top() > r.bottom()) {
    const int t = r.top();
    r.setTop(r.bottom());
    r.setBottom(t);
  }
  return r;
}

// Process-wide viewer settings, read by every frame's initialize_frame.
std::int32_t undo_levels = 0;

// A plot without layers (an old or hand-made file) gets the "Default" layer
// its items fall back to, so that the layer tree always has an entry.
void ensure_default_layer(TGPrime& plot) {
  if (plot.Header().Layers.empty()) plot.save_layer("Default", true, false, 0);
}

// With the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
std::int32_t Round_Even(double value) { return static_cast<std::int32_t>(std::nearbyint(value)); }

}  // namespace

std::int32_t SC2D_Undo_Levels() { return undo_levels; }

// The present handle colours serve as defaults, so a missing setting leaves them unchanged, while
// a missing undo level count becomes 0.
void SC2D_Read_Viewer_Options() {
  undo_levels = GetVarInt("SC2D_OPTIONS", "UNDO_LEVELS", 0);
  Size_Drag_Handle_Color = GetVarInt("SC2D_OPTIONS", "SIZE_DRAG_HANDLE", static_cast<int>(Size_Drag_Handle_Color));
  Vertex_Handle_Color = GetVarInt("SC2D_OPTIONS", "VERTEX_HANDLE", static_cast<int>(Vertex_Handle_Color));
}

// The image of the document, drawn as it is at its own size inside the
// scroll box, with the selection and the rubber shapes over it; its mouse
// events drive the frame's tools.
class TSC2DFrame::TImageView : public QWidget {
 public:
  explicit TImageView(TSC2DFrame& frame) : QWidget(nullptr), m_frame(frame) {
    // The image covers the whole widget, so Qt need not clear the background first. This holds
    // only while the view is resized together with Image1, as Set_Image_Size and Apply_Zoom do.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setObjectName(QStringLiteral("Image1"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(0, 0, m_frame.Image1);
    // The overlay is painted at each repaint and not into Image1, so a changed selection or rubber
    // shape needs no new drawing of the plot.
    m_frame.Paint_Overlay(painter);
  }
  void mousePressEvent(QMouseEvent* event) override {
    const QPoint at = event->position().toPoint();
    Guarded([&] {
      m_frame.Image1MouseDown(event->button(), event->modifiers(), at.x(), at.y(),
                              static_cast<std::int64_t>(event->timestamp()));
    });
  }
  // The second press of a double click is a press like any other; the
  // release decides what a double click does.
  void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }
  void mouseMoveEvent(QMouseEvent* event) override {
    const QPoint at = event->position().toPoint();
    m_frame.Image1MouseMove(event->buttons(), event->modifiers(), at.x(), at.y());
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    const QPoint at = event->position().toPoint();
    Guarded([&] {
      m_frame.Image1MouseUp(event->button(), event->modifiers(), at.x(), at.y(),
                            static_cast<std::int64_t>(event->timestamp()));
    });
  }

 private:
  // A tool that fails says why; the press or release is then over.
  template <typename Step>
  void Guarded(Step step) {
    // Qt does not support exceptions leaving an event handler, so they end here. ButtonDown is
    // cleared, or the frame would go on as if a drag were in progress.
    try {
      step();
    } catch (const std::exception& failure) {
      m_frame.ButtonDown = false;
      Zardoz_Error(failure.what());
    }
  }

  TSC2DFrame& m_frame;
};

TSC2DFrame::TSC2DFrame(QWidget* owner) : QWidget(owner) {
  setFocusPolicy(Qt::StrongFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  ZoomTimer = new QTimer(this);
  Build_Tool_Bar();
  layout->setMenuBar(static_cast<QWidget*>(MenuBar));
  layout->addWidget(ToolBar1);
  layout->addWidget(DrawBar);
  VSplitter = new QSplitter(Qt::Horizontal, this);
  ScrollBox1 = new QScrollArea(VSplitter);
  // The view keeps the size of the image, and the scroll box shows scroll bars when that exceeds
  // the viewport; zooming relies on this.
  ScrollBox1->setWidgetResizable(false);
  ScrollBox1->setBackgroundRole(QPalette::Base);
  m_view = new TImageView(*this);
  ScrollBox1->setWidget(m_view);
  ScrollBox1->viewport()->installEventFilter(this);
  VSplitter->addWidget(ScrollBox1);
  Build_Side_Panel();
  VSplitter->addWidget(RightPnl);
  VSplitter->setStretchFactor(0, 1);
  VSplitter->setStretchFactor(1, 0);
  VSplitter->setSizes({600, 156});
  connect(VSplitter, &QSplitter::splitterMoved, this, [this] {
    // A side panel dragged down to 0 or 1 pixel counts as hidden, and only then is the "Show
    // Layers" action visible.
    const bool hidden = VSplitter->sizes().value(1) < 2;
    if (QAction* show = Action("Show Layers")) show->setVisible(hidden);
    ResizeImage(true);
  });
  layout->addWidget(VSplitter, 1);
  Build_Status_Bar();
  // The default is the global function of the same name; without the leading colons the name would
  // mean this member.
  Choose_Layer = [](const std::vector<std::string>& names, std::int32_t preselected) {
    return ::Choose_Layer(names, preselected);
  };
  // Once started, the timer fires a single time after five seconds and applies the text of the
  // zoom box.
  ZoomTimer->setSingleShot(true);
  ZoomTimer->setInterval(5000);
  connect(ZoomTimer, &QTimer::timeout, this, [this] { ZoomTimerTimer(); });
  Image1 = QImage(1, 1, QImage::Format_RGB32);
  Image1.fill(Qt::white);
  Ask_Save_Name = [this](const std::string& proposed, std::string& chosen) {
    TCommandFileRequest request;
    request.Title = QStringLiteral("Save As");
    // An unnamed plot is saved into the project, where the Project Manager
    // lists it, not wherever the last file dialog happened to be.
    request.Folder = QString::fromStdString(Current_Project_Folder());
    request.File_Name = QString::fromStdString(proposed);
    request.Filter = QStringLiteral("Scenaro2D (*.Ov2D)|*.Ov2D");
    request.Default_Suffix = QStringLiteral("Ov2D");
    return Ask_Save_File_Name(this, request, chosen);
  };
}

// Each undo step is a temporary file on disk, so the files have to go with the frame.
TSC2DFrame::~TSC2DFrame() { Clear_Undo(); }

// --- Life cycle -------------------------------------------------------------------------

void TSC2DFrame::initialize_frame() {
  SC2D_Read_Viewer_Options();
  Select_Item(nullptr, true);
  Discard_New_Item();
  // The setting is stored the other way round: no entry means dynamic scaling is off and manual
  // scaling is on.
  manual_pattern_scaling = !GetVarBool("SC2D_OPTIONS", "DYNAMIC_PATTERN_SCALING", false);
  horizontal_pattern_scaler = GetVarFloat("SC2D_OPTIONS", "HORIZONTAL_PATTERN_SCALER", 0);
  vertical_pattern_scaler = GetVarFloat("SC2D_OPTIONS", "VERTICAL_PATTERN_SCALER", 0);
  UndoStack.clear();
  Update_Caption("");
  FirstLoaded = false;
  graphic_file_name.clear();
  already_plotted = false;
  current_mode = edit_mode;
  vertical_exaggeration = 1;
  data_file_name = "*.txt";
  const QSize client = Client_Size();
  Set_Image_Size(client.width(), client.height());

  OrvList =
      Create_Plot_Document(GetVarString("SYS", "PATTERN_TABLE", ""), GetVarString("SYS", "SYMBOL_TABLE", ""));
  OrvList->Header().manual_pattern_scaling = manual_pattern_scaling;
  OrvList->OVSurface->horz_pattern_scaler = horizontal_pattern_scaler;
  OrvList->OVSurface->vert_pattern_scaler = vertical_pattern_scaler;
  // An empty plot takes the extents of the project, so the scales have a range to work with before
  // any plot is loaded.
  const TProjectDimensions& project = OrvList->Header().ProjectDimensions;
  OrvList->Header().X_Min = project.x_min;
  OrvList->Header().x_max = project.x_max;
  OrvList->Header().y_min = project.y_min;
  OrvList->Header().y_max = project.y_max;
  OrvList->save_layer("Default", true, false, 0);

  ensure_default_layer(*OrvList);
  Rebuild_Layer_Tree(true);
  determine_coordinate_ranges();
  set_scale_to_best_fit(false);
  Modified = false;
  update_form();
  // Made only once, however often the frame is initialised. The magnifier gets the address of the
  // Image1 member, so a new picture must be assigned to that member and never replace it by
  // another object.
  if (!Mag) {
    Mag = TMagFrm::CreateMagFrm(this, ScrollBox1->viewport(), &Image1, ScrollBox1);
    Mag->hide();
  }
}

void TSC2DFrame::display_graphic(std::unique_ptr<IPlotDocument2D> document, double exaggeration) {
  if (!document) return;
  // The document reaches the frame through a plot file, so any maker's
  // document can be shown; the frame then owns a copy of its own.
  const std::string file_name = Make_Temp_File_Name_Ext("VIEW", ".Ov2D");
  // The guard removes the temporary file on every way out, also when loading throws.
  struct TRemove {
    std::string name;
    ~TRemove() { Remove_File(name); }
  } remove{file_name};
  document->SaveToFile(file_name);
  graphic_file_name = "Untitled";
  BestFit = true;
  vertical_exaggeration = exaggeration > 0 ? exaggeration : 1;
  Load_Document_File(file_name);
  // An exaggeration of 1, 0 or less means the document's own: 4 stays 4, while 1 with a document
  // made at 2 gives 2. Loading has already ensured that this value is positive.
  if (exaggeration == 1 || exaggeration <= 0) vertical_exaggeration = OrvList->Header().Vexag;
  // The plot has no file of its own yet, so closing the viewer must ask whether to save it.
  Modified = true;
  determine_coordinate_ranges();
  set_scale_to_best_fit(false);
  show();
  if (exaggeration > 0) Best_Fit_Command();
}

void TSC2DFrame::display_graphic(TGPrime& document, double exaggeration) {
  graphic_file_name = "Untitled";
  BestFit = true;
  vertical_exaggeration = exaggeration > 0 ? exaggeration : 1;
  Select_Item(nullptr, true);
  // Here the content is taken over directly, without the detour through a plot file that the
  // overload for other documents needs.
  OrvList->Assign(document);
  ensure_default_layer(*OrvList);
  Rebuild_Layer_Tree(true);
  if (exaggeration == 1 || exaggeration <= 0) vertical_exaggeration = OrvList->Header().Vexag;
  Modified = true;
  determine_coordinate_ranges();
  set_scale_to_best_fit(false);
  show();
  if (exaggeration > 0) Best_Fit_Command();
}

void TSC2DFrame::display_graphic(const std::string& file_name, bool in_place, double exaggeration) {
  // When not shown in place, the file goes to another viewer window and this frame is left
  // untouched.
  if (!in_place) {
    Open_2D_Viewer_With_File(file_name, exaggeration, 0.9, 0.9);
    return;
  }
  // In batch mode nothing is shown unless the 2D_DISPLAY setting asks for it.
  if (DNA && DNA->Batch_Mode() && !GetVarBool("GENERAL", "2D_DISPLAY", false)) return;
  graphic_file_name = file_name;
  BestFit = true;
  vertical_exaggeration = exaggeration > 0 ? exaggeration : 1;
  std::error_code error;
  if (fs::exists(file_name, error)) {
    Load_Document_File(file_name);
    if (exaggeration == 1 || exaggeration <= 0) vertical_exaggeration = OrvList->Header().Vexag;
    // Only a plot file counts as saved. Content read from another format exists as a plot in
    // memory alone, so closing asks about it.
    Modified = Upper_Extension(file_name) != ".OV2D";
    determine_coordinate_ranges();
    set_scale_to_best_fit(false);
  }
  // The window names the plot it shows; only a plot read from another
  // format stays untitled until it is saved as a plot file.
  Update_Caption(Upper_Extension(file_name) == ".OV2D" && fs::exists(file_name, error) ? file_name : std::string());
  show();
  if (exaggeration > 0) Best_Fit_Command();
}

void TSC2DFrame::Load_Document_File(const std::string& file_name) {
  // The selection and an unfinished new item are let go before ClearList, because they may refer
  // to items it removes.
  Select_Item(nullptr, true);
  Discard_New_Item();
  OrvList->ClearList();
  const bool loaded = OrvList->LoadFromFile(file_name);
  // The tree lists the layers the plot holds now, loaded or not.
  ensure_default_layer(*OrvList);
  Rebuild_Layer_Tree(true);
  if (!loaded) throw EOvError("The plot file " + file_name + " could not be loaded.");
  // Written this way round, the test catches zero, negative values and NaN alike. The exaggeration
  // is later a divisor in the best fit.
  if (!(OrvList->Header().Vexag > 0)) OrvList->Header().Vexag = 1;
}

void TSC2DFrame::OpenFile(const std::string& file_name, bool delete_after_loading) {
  current_mode = edit_mode;
  graphic_file_name = file_name;
  vertical_exaggeration = 1;
  Select_Item(nullptr, true);
  Discard_New_Item();
  OrvList->ClearList();
  const bool loaded = OrvList->LoadFromFile(file_name);
  ensure_default_layer(*OrvList);
  Rebuild_Layer_Tree(true);
  // Unlike Load_Document_File, a failed load is no exception here: the method just ends, with the
  // layer tree already rebuilt.
  if (!loaded) return;
  ZoomStack.clear();
  vertical_exaggeration = OrvList->Header().Vexag > 0 ? OrvList->Header().Vexag : 1;
  determine_coordinate_ranges();
  set_scale_to_best_fit(false);
  already_plotted = false;
  plot_file();
  // A name containing ".vq$", in any letter case, is treated like a request to delete. The name is
  // cleared along with the file, so the frame no longer points to something that is gone.
  if (delete_after_loading || Lower_Case(file_name).find(".vq$") != std::string::npos) {
    Remove_File(file_name);
    graphic_file_name.clear();
  }
  Update_Caption(graphic_file_name);
  Modified = false;
  // The snapshots hold the previous plot; undoing into them would bring back the wrong document.
  Clear_Undo();
}

void TSC2DFrame::FormActivate() {
  // Acts on the first activation after initialize_frame only, and draws just a plot that has a
  // name but was not drawn yet.
  if (FirstLoaded) return;
  FirstLoaded = true;
  if (!graphic_file_name.empty() && !already_plotted) {
    determine_coordinate_ranges();
    if (BestFit)
      set_scale_to_best_fit(false);
    else
      set_scale_to_screen_size();
    plot_file();
  }
}

void TSC2DFrame::FrmActivate() {
  FormActivate();
  setFocus();
}

// The caption is more than display: FormCloseQuery and FormClose look for the word "untitled" in
// it to decide on asking to save and on deleting the file. A change of its wording has to be
// followed there.
void TSC2DFrame::Update_Caption(const std::string& file_name) {
  if (file_name.empty() || Upper_Extension(file_name) == ".TMP")
    caption = "Scenaro2D - Untitled";
  else
    caption = "Scenaro2D - " + fs::path(file_name).filename().string();
  // The status line names the document too: it must follow every open and
  // every save under a new name, not only the next redraw.
  if (StatusBar1) StatusBar1->setText(QString::fromStdString(caption));
  if (show_file_name_in_caption && window() != this) window()->setWindowTitle(QString::fromStdString(caption));
}

bool TSC2DFrame::OwnerIsModal() const {
  // The cast gives null when the top-level window is no dialog, and the frame then counts as not
  // modal.
  const auto* dialog = qobject_cast<const QDialog*>(window());
  return dialog && dialog->isModal();
}

bool TSC2DFrame::Save_To_File(const std::string& file_name) {
  const bool saved = OrvList->SaveToFile(file_name, true);
  // A failed save marks the plot as modified even if it was not, so closing asks again.
  Modified = !saved;
  if (saved && GetVarBool("SYS", "CREATE_PREVIEW", false)) Write_Preview(file_name);
  return saved;
}

// A preview picture of what the viewer shows, for the project's file
// browser: only in folders that hold a "System" folder.
void TSC2DFrame::Write_Preview(const std::string& file_name) {
  const fs::path folder = fs::path(file_name).parent_path();
  std::error_code error;
  if (!fs::is_directory(folder / "System", error)) return;
  const fs::path preview = Preview_Picture_File(folder.string(), fs::path(file_name).filename().string());
  fs::create_directories(preview.parent_path(), error);
  // The size is a percentage: at 25 a picture of 800 by 600 becomes 200 by 150. The lower bound of
  // one pixel keeps the image valid when the setting is 0.
  const double percent = GetVarInt("SYS", "PREVIEW_SIZE", 0) / 100.0;
  const int width = std::max(1, Round_Even(Image1.width() * percent));
  const int height = std::max(1, Round_Even(Image1.height() * percent));
  const QImage small =
      Image1.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation).convertToFormat(QImage::Format_RGB32);
  // At 32 bits per pixel the rows of the image have no padding, so its bits can be read as one run
  // of width times height values.
  const TOvGraphic graphic = TOvGraphic::From_ARGB32(small.width(), small.height(),
                                                     reinterpret_cast<const std::uint32_t*>(small.constBits()));
  Save_Jpeg_File(graphic, preview.string(), 80, ifTrueColor);
}

void TSC2DFrame::FormCloseQuery(bool& can_close) {
  can_close = true;
  Closing = true;
  // The viewer closes without a question only if nothing was modified and the plot either has a
  // name or holds no items. An untitled plot with items is asked about even when unmodified.
  if (!Modified && (Lower_Case(caption).find("untitled") == std::string::npos || OrvList->Count() == 0)) {
    already_plotted = false;
    return;
  }
  // From here closing is refused until the answer allows it: only "No" or a successful save sets
  // both flags, so a cancelled question or file dialog keeps the viewer open.
  can_close = false;
  Closing = false;
  const bool untitled = graphic_file_name.empty() || Upper_Extension(graphic_file_name) != ".OV2D";
  const std::string shown = untitled ? "Untitled" : fs::path(graphic_file_name).filename().string();
  std::string target;
  // Climbs to the nearest tab widget around the frame and takes the text of the page holding it,
  // which the question passes on. Outside a tab widget the text stays empty.
  for (QWidget* widget = parentWidget(); widget; widget = widget->parentWidget())
    if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
      for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(this)) target = tabs->tabText(i).toStdString();
      break;
    }
  switch (Ask_Save_Changes(shown, target, 0)) {
    case mrYes: {
      // A plot that has its name is saved under it, as File > Save does;
      // only an untitled one asks for a name.
      std::string chosen = untitled ? std::string() : graphic_file_name;
      if (untitled && (!Ask_Save_Name || !Ask_Save_Name(std::string(), chosen))) break;
      // A save that failed keeps the viewer open: closing now would drop
      // the edits the user just asked to keep.
      std::string failure = "The plot could not be saved to " + chosen + ".";
      bool saved = false;
      // Failure comes in two forms, a false result or an exception; both end in the same message,
      // the second with its reason added.
      try {
        saved = Save_To_File(chosen);
      } catch (const std::exception& error) {
        failure += "\n" + std::string(error.what());
      }
      if (!saved) {
        Zardoz_Error(failure);
        break;
      }
      Zardoz_Show_Line("Done saving file.  Deleting temporary files ...");
      Zardoz_Close();
      can_close = Closing = true;
      break;
    }
    case mrNo: can_close = Closing = true; break;
    default: break;
  }
  already_plotted = false;
}

void TSC2DFrame::FormClose() {
  // A document shown under a temporary name goes with its viewer; the
  // in-memory placeholder "Untitled" names no file.
  if (Lower_Case(caption).find("untitled") != std::string::npos && !graphic_file_name.empty() &&
      graphic_file_name != "Untitled")
    Remove_File(graphic_file_name);
}

// --- Scale model ---------------------------------------------------------------------------

double TSC2DFrame::Ppi() const { return std::max(1, logicalDpiX()); }

// At least one pixel each way, so the scales computed from it never divide by zero.
QSize TSC2DFrame::Client_Size() const {
  const QSize size = ScrollBox1->viewport()->size();
  return QSize(std::max(1, size.width()), std::max(1, size.height()));
}

void TSC2DFrame::Set_Image_Size(std::int32_t width, std::int32_t height) {
  // The new image is complete before it replaces the old one, so a failure leaves the old picture
  // in place. x_pixels, y_pixels and the scales still describe the old size afterwards; callers
  // have to set them before drawing.
  QImage image(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
  if (image.isNull()) throw EOvError("Unable to make the viewer's image.");
  image.fill(Qt::white);
  Image1 = std::move(image);
  m_view->resize(Image1.size());
}

// Drawing and mouse conversion both ask here for the visible rectangle, which keeps them in step
// in either zoom mode.
const Rectangle_Type& TSC2DFrame::Current_View() const { return ZoomMode == zmSuperZoom ? gZoomBounds : shown_view; }

void TSC2DFrame::determine_coordinate_ranges() {
  const TSCHeader7& h = OrvList->Header();
  // Adds half a percent of the extent on each side: x from 0 to 1000 gives dx 5 and a header from
  // -5 to 1005, with an x_range of 1010.
  const double dx = std::fabs(h.x_max - h.X_Min) / 200, dy = std::fabs(h.y_max - h.y_min) / 200;
  header.X_Min = h.X_Min - dx;
  header.Y_Min = h.y_min - dy;
  header.X_Max = h.x_max + dx;
  header.Y_Max = h.y_max + dy;
  shown_view = header;
  OrvList->OVSurface->CurrView = header;
  x_range = header.X_Max - header.X_Min;
  y_range = header.Y_Max - header.Y_Min;
}

void TSC2DFrame::Update_Handle_Size() {
  // The division is between integers: 96 pixels per inch give a handle of 4 pixels. At 240 plot
  // units per inch that is 4 * 240 / 96 = 10 units.
  const double h = static_cast<int>(Ppi()) / 24;
  HandleSz = xy_type{h * x_scale / Ppi(), h * y_scale / Ppi()};
}

void TSC2DFrame::set_scale_to_screen_size() {
  x_pixels = Image1.width();
  y_pixels = Image1.height();
  shown_view = header;
  // A scale is plot units per inch of screen: 960 pixels at 96 per inch are 10 inches, so 1010
  // units give 101. Each axis is filled on its own here; only the best fit ties the two together.
  x_scale = (header.X_Max - header.X_Min) / (x_pixels / Ppi());
  y_scale = (header.Y_Max - header.Y_Min) / (y_pixels / Ppi());
  Update_Handle_Size();
}

void TSC2DFrame::set_scale_to_best_fit(bool from_zoom) {
  BestFit = true;
  OrvList->OVSurface->VertExag = vertical_exaggeration;
  // For an exaggerated plot the header is replaced by the extents of the document with a twentieth
  // added on each side. When zooming this is skipped, so the ranges stay those the zoom was
  // computed from.
  if (!from_zoom && vertical_exaggeration > 1) {
    double x_min, y_min, x_max, y_max;
    OrvList->GetExtents(x_min, y_min, x_max, y_max);
    const double w = x_max - x_min, h = y_max - y_min;
    header = Make_Rectangle(x_min - w / 20, y_min - h / 20, x_max + w / 20, y_max + h / 20);
    x_range = w;
    y_range = h;
  }
  if (ZoomMode == zmScrollBars) set_scale_to_screen_size();
  // The coarser axis decides, so that both ranges fit. With x_scale 100, y_scale 50 and
  // exaggeration 4, y becomes 200, x is raised to 200, and y is set to 200 / 4 = 50: a vertical
  // unit is drawn four times as long as a horizontal one.
  y_scale *= vertical_exaggeration;
  if (x_scale < y_scale) x_scale = y_scale;
  y_scale = x_scale / vertical_exaggeration;
  Update_Handle_Size();
  // In super zoom the view is gZoomBounds, so there is nothing to centre.
  if (ZoomMode != zmScrollBars) return;
  // One scale for both axes leaves room on one of them; anchored at the
  // lower left, the plot stood in a corner with the room above or beside it.
  const double spare_x = x_pixels / Ppi() * x_scale - (header.X_Max - header.X_Min);
  const double spare_y = y_pixels / Ppi() * y_scale - (header.Y_Max - header.Y_Min);
  shown_view = header;
  // Example: 10 inches at 200 units hold 2000 units; a header 1000 wide leaves 1000 spare, and the
  // view grows by 500 on each side.
  if (spare_x > 0) {
    shown_view.X_Min -= spare_x / 2;
    shown_view.X_Max += spare_x / 2;
  }
  if (spare_y > 0) {
    shown_view.Y_Min -= spare_y / 2;
    shown_view.Y_Max += spare_y / 2;
  }
}

void TSC2DFrame::plot_file() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Disabling keeps input away while the image is being drawn, but costs the frame its keyboard
  // focus, which is why setFocus follows at the end.
  setEnabled(false);
  Image1.fill(Qt::white);
  if (OrvList && OrvList->Count() > 0) {
    // The exaggeration is worked out again from the scales actually used and written to the
    // header, so a later save stores what was shown.
    vertical_exaggeration = y_scale != 0 ? x_scale / y_scale : 0;
    OrvList->Header().Vexag = vertical_exaggeration;
    OrvList->Header().manual_pattern_scaling = manual_pattern_scaling;
    OrvList->OVSurface->horz_pattern_scaler = horizontal_pattern_scaler;
    OrvList->OVSurface->vert_pattern_scaler = vertical_pattern_scaler;
    x_range = x_pixels * x_scale / Ppi();
    y_range = y_pixels * y_scale / Ppi();
    // The negated comparison also rejects NaN, which "<= 0" would let through.
    if (!(x_range > 0) || !(y_range > 0)) {
      Zardoz_Error("This diagram has 0 width and/or height and cannot be displayed.");
    } else {
      TPlotPage page;
      page.Width = Image1.width();
      page.Height = Image1.height();
      page.Dpi = static_cast<std::int32_t>(Ppi());
      page.View = Current_View();
      page.X_Scale = x_scale;
      page.Y_Scale = y_scale;
      page.VertExag = vertical_exaggeration;
      QPainter painter(&Image1);
      Draw_Plot(*OrvList, painter, page);
      // Drawing on Image1 must be finished before the view or anything else uses the image.
      painter.end();
      Update_Handle_Size();
      already_plotted = true;
    }
  }
  m_view->update();
  setEnabled(true);
  // The exaggeration is what the drawing was just made with: a document
  // shown with its own exaggeration (a section at 4) left the panel at the
  // 1.00 of the empty frame.
  update_form();
  Update_Caption(graphic_file_name);
  setFocus();
  QApplication::restoreOverrideCursor();
}

void TSC2DFrame::ResizeImage(bool rescale) {
  if (!isVisible() || !OrvList) return;
  const QSize client = Client_Size();
  // The image only has to cover the viewport. At 800 by 600 a viewport of 700 by 500 changes
  // nothing, while 900 by 500 makes a new image of just that size.
  if (Image1.width() >= client.width() && Image1.height() >= client.height()) return;
  Set_Image_Size(client.width(), client.height());
  if (rescale) {
    if (BestFit)
      set_scale_to_best_fit(false);
    else
      set_scale_to_screen_size();
  }
  plot_file();
}

void TSC2DFrame::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // An item dialog asks the window it sits on to redraw after each Apply.
  if (window() != this) window()->installEventFilter(this);
  ResizeImage(true);
}

bool TSC2DFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window() && event->type() == Plot_Redraw_Message) {
    plot_file();
    return true;
  }
  if (watched == VEPanel && event->type() == QEvent::MouseButtonRelease) {
    Vertical_Exaggeration_Command();
    return true;
  }
  // The zero timer lets the scroll box finish its own resizing first, and the frame as context
  // drops the call if it is destroyed meanwhile. Super zoom keeps its picture.
  if (ScrollBox1 && watched == ScrollBox1->viewport() && event->type() == QEvent::Resize && ZoomMode == zmScrollBars)
    QTimer::singleShot(0, this, [this] { ResizeImage(true); });
  return QWidget::eventFilter(watched, event);
}

// --- Zoom ------------------------------------------------------------------------------------

void TSC2DFrame::Show_Zoom_Factor() {
  // The flag marks the change of text as the program's own. A Zoom of 1.5 shows as 150.00%, in red
  // during super zoom and blue otherwise.
  m_zoom_box_changing = true;
  ZoomCmb->setEditText(QString::asprintf("%.2f%%", Zoom * 100));
  QPalette palette = ZoomCmb->palette();
  palette.setColor(QPalette::Text, ZoomMode == zmSuperZoom ? Qt::red : Qt::blue);
  ZoomCmb->setPalette(palette);
  m_zoom_box_changing = false;
}

void TSC2DFrame::Apply_Zoom() {
  const QSize client = Client_Size();
  // With a viewport of 1000 by 800, zoom 20 needs 3.2E8 pixels and is still held as one image;
  // zoom 25 needs 5E8, which is over the limit below.
  const double w = std::round(client.width() * Zoom), h = std::round(client.height() * Zoom);
  QImage image;
  // A picture too large to hold keeps the window's size and zooms the view
  // rectangle instead.
  if (w * h <= 4.0E8) image = QImage(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB32);
  // The image is also null when the memory could not be had, so that case falls back to super zoom
  // as well.
  if (!image.isNull()) {
    ZoomMode = zmScrollBars;
    image.fill(Qt::white);
    Image1 = std::move(image);
    m_view->resize(Image1.size());
  } else {
    ZoomMode = zmSuperZoom;
    Set_Image_Size(client.width(), client.height());
    x_range = gZoomBounds.X_Max - gZoomBounds.X_Min;
    y_range = gZoomBounds.Y_Max - gZoomBounds.Y_Min;
  }
  x_pixels = Image1.width();
  y_pixels = Image1.height();
  // The same range over more pixels gives a smaller scale, and that is the magnification.
  x_scale = x_range / (x_pixels / Ppi());
  y_scale = y_range / (y_pixels / Ppi());
  if (BestFit) set_scale_to_best_fit(true);
  already_plotted = false;
  plot_file();
  Show_Zoom_Factor();
}

bool TSC2DFrame::Zoom_Pending() const { return ZoomTimer->isActive(); }

void TSC2DFrame::ZoomTimerTimer() {
  ZoomTimer->stop();
  ZoomTimer->setInterval(5000);
  // The redraw disables the frame, which takes the focus from the zoom box
  // and so reports its editing finished: that must not apply the value twice.
  if (m_applying_zoom) return;
  m_applying_zoom = true;
  struct TDone {
    bool& flag;
    ~TDone() { flag = false; }
  } done{m_applying_zoom};
  const QString separator = QString::fromStdString(Local_Format_Settings().DecimalSeparator);
  std::string text;
  // Keeps ASCII digits and the decimal separator and drops the rest: with a comma as separator
  // "150,5 %" is read as 150.5 and gives a Zoom of 1.505.
  for (const QChar c : ZoomCmb->currentText()) {
    if (c.isDigit() && c.unicode() < 128)
      text += static_cast<char>(c.unicode());
    else if (!separator.isEmpty() && c == separator.front())
      text += '.';
  }
  bool ok = false;
  const double value = QString::fromStdString(text).toDouble(&ok);
  if (!ok || text.empty()) return;
  QScrollBar* horizontal = ScrollBox1->horizontalScrollBar();
  QScrollBar* vertical = ScrollBox1->verticalScrollBar();
  // The scroll position is kept as a fraction, since the zoom changes the maximum: 200 of 800 is
  // 0.25, which becomes 400 when the maximum grows to 1600.
  const double fx = horizontal->maximum() > 0 ? static_cast<double>(horizontal->value()) / horizontal->maximum() : 0;
  const double fy = vertical->maximum() > 0 ? static_cast<double>(vertical->value()) / vertical->maximum() : 0;
  ZoomStack.push_back(TZoom{Zoom, QPoint(horizontal->value(), vertical->value())});
  // Zoom 1 is the smallest; an entry of 100 or less shows the plot at window size.
  Zoom = value > 100 ? value / 100 : 1;
  Apply_Zoom();
  horizontal->setValue(Round_Even(horizontal->maximum() * fx));
  vertical->setValue(Round_Even(vertical->maximum() * fy));
}

void TSC2DFrame::set_scale_to_zoom_size() {
  QScrollBar* horizontal = ScrollBox1->horizontalScrollBar();
  QScrollBar* vertical = ScrollBox1->verticalScrollBar();
  ZoomStack.push_back(TZoom{Zoom, QPoint(horizontal->value(), vertical->value())});
  QRect r = corners_in_order(ZoomRect);
  ZoomRect = r;
  const QSize client = Client_Size();
  // Remembered now, because Apply_Zoom replaces the image these coordinates belong to.
  const int w0 = Image1.width(), h0 = Image1.height();
  // ZoomRect holds press and current points: its extent is right - left.
  const int width = r.right() - r.left(), height = r.bottom() - r.top();
  // The distance from the centre of the box to the centre of the viewport, in pixels of the old
  // image.
  const int sx = client.width() / 2 + horizontal->value() - (r.left() + r.right()) / 2;
  const int sy = client.height() / 2 + vertical->value() - (r.top() + r.bottom()) / 2;
  if (width == 0 || height == 0) {
    // A click, or a box without width or height, enlarges by half instead of dividing by zero.
    Zoom *= 1.5;
  } else {
    const double z = std::min(static_cast<double>(w0) / width, static_cast<double>(h0) / height);
    // With scroll bars the image holds the whole plot, so its ratio to the box is already the
    // total zoom: 1600 pixels over a box of 200 give 8, whatever the zoom before. In super zoom
    // the image shows just a part, so the factor is multiplied on.
    Zoom = ZoomMode == zmScrollBars ? z : Zoom * z;
  }
  xy_type lower_right{}, upper_left{};
  // Must come before Apply_Zoom, which changes the scales this conversion uses.
  Screen_Rect_To_XY(r, false, lower_right, upper_left);
  const double cx = (upper_left.x + lower_right.x) / 2, cy = (upper_left.y + lower_right.y) / 2;
  const double half_w = (header.X_Max - header.X_Min) / (2 * Zoom), half_h = (header.Y_Max - header.Y_Min) / (2 * Zoom);
  // Set in both modes, since only Apply_Zoom decides whether the new size still fits into an
  // image. At zoom 4 a header 1010 wide gives 126.25 units on each side of the centre.
  gZoomBounds = Make_Rectangle(cx - half_w, cy - half_h, cx + half_w, cy + half_h);
  Apply_Zoom();
  if (ZoomMode == zmScrollBars) {
    horizontal->setValue(Round_Even(horizontal->maximum() * ((r.left() + r.right()) / 2.0 / w0)) - sx);
    vertical->setValue(Round_Even(vertical->maximum() * ((r.top() + r.bottom()) / 2.0 / h0)) - sy);
  }
}

void TSC2DFrame::Best_Fit_Command() {
  Zoom = 1;
  ZoomMode = zmScrollBars;
  const QSize client = Client_Size();
  Set_Image_Size(client.width(), client.height());
  // Rebuilds the header from the document, since an earlier best fit may have put other extents
  // there.
  determine_coordinate_ranges();
  set_scale_to_best_fit(false);
  already_plotted = false;
  plot_file();
  Show_Zoom_Factor();
}

// The zoom tool: a box dragged on the image is zoomed to; the command again
// (or the edit tool) leaves it.
void TSC2DFrame::Zoom_In() {
  if (current_mode == zoom_mode) {
    Start_Tool(tbEdit);
    return;
  }
  Start_Tool(tbZoom);
  ZoomRect = Image1.rect();
  update_form();
}

void TSC2DFrame::Zoom_Out() {
  Zoom = 1;
  Apply_Zoom();
}

void TSC2DFrame::Zoom_Undo() {
  // With no earlier zoom left, undoing means the plain window size.
  if (ZoomStack.empty()) {
    Zoom = 1;
    Apply_Zoom();
    return;
  }
  const TZoom last = ZoomStack.back();
  ZoomStack.pop_back();
  Zoom = last.Zoom;
  Apply_Zoom();
  // Restored after Apply_Zoom, because the range of the scroll bars follows from the image size
  // and would cut off a position set too early.
  ScrollBox1->horizontalScrollBar()->setValue(last.ScrollPos.x());
  ScrollBox1->verticalScrollBar()->setValue(last.ScrollPos.y());
}

// --- Coordinates -------------------------------------------------------------------------------

double TSC2DFrame::Screen_To_X(double px) const { return (px - 1) / Ppi() * x_scale + Current_View().X_Min; }

double TSC2DFrame::Screen_To_Y(double py) const {
  // Pixels count downwards and plot coordinates upwards, hence the subtraction: in an image 600
  // high, row 599 gives exactly Y_Min.
  return (y_pixels - py - 1) / Ppi() * y_scale + Current_View().Y_Min;
}

std::int32_t TSC2DFrame::X_To_Screen(double x) const {
  // At 100 units and 96 pixels per inch, a point 50 units right of X_Min lands on pixel 48.
  return Round_Even((x - Current_View().X_Min) / x_scale * Ppi());
}

std::int32_t TSC2DFrame::Y_To_Screen(double y) const {
  return Round_Even(y_pixels - (y - Current_View().Y_Min) / y_scale * Ppi());
}

void TSC2DFrame::Screen_Rect_To_XY(QRect& rectangle, bool normalise, xy_type& lower_right,
                                   xy_type& upper_left) const {
  // The rectangle is the caller's own, so asking for order changes it there too. Without it the
  // corners are converted as dragged and may be swapped.
  if (normalise) rectangle = corners_in_order(rectangle);
  upper_left = xy_type{Screen_To_X(rectangle.left()), Screen_To_Y(rectangle.top())};
  lower_right = xy_type{Screen_To_X(rectangle.right()), Screen_To_Y(rectangle.bottom())};
}

// --- Undo ------------------------------------------------------------------------------------------

void TSC2DFrame::Push_Undo() {
  // A step is a whole copy of the plot in a temporary file, with the newest at the front. If
  // saving fails, the exception comes before the stack is touched.
  const std::string file_name = Make_Temp_File_Name("UNDO");
  if (!OrvList->SaveToFile(file_name)) throw EOvError("Unable to save the undo snapshot " + file_name + ".");
  UndoStack.insert(UndoStack.begin(), file_name);
  // With two levels, a third step removes the entry at position 2, the oldest. With 0 levels the
  // file just written is deleted again and the stack stays empty.
  while (static_cast<std::int32_t>(UndoStack.size()) > undo_levels) {
    const auto position = UndoStack.begin() + undo_levels;
    Remove_File(*position);
    UndoStack.erase(position);
  }
}

void TSC2DFrame::Pop_Undo(bool restore) {
  if (UndoStack.empty()) return;
  const std::string top = UndoStack.front();
  // Without restore the newest snapshot is merely thrown away and the plot stays as it is.
  if (restore) {
    Select_Item(nullptr, true);
    OrvList->ClearList();
    if (!OrvList->LoadFromFile(top))
      Zardoz_Error(std::to_string(UndoStack.size()) + " :: " + top);
    vertical_exaggeration = OrvList->Header().Vexag > 0 ? OrvList->Header().Vexag : 1;
    ensure_default_layer(*OrvList);
    Rebuild_Layer_Tree(true);
  }
  Remove_File(top);
  UndoStack.erase(UndoStack.begin());
  // Vertex editing ends with either kind of pop, and the menu entry is unchecked so that it agrees
  // with the mode.
  if (current_mode == vertex_mode) {
    current_mode = edit_mode;
    if (QAction* vertices = Action("Edit Vertices")) vertices->setChecked(false);
  }
  if (restore) plot_file();
}

void TSC2DFrame::Clear_Undo() {
  for (const std::string& file_name : UndoStack) Remove_File(file_name);
  UndoStack.clear();
}

// --- Registration --------------------------------------------------------------------------------------

void Install_2D_Viewer_Frame() {
  Install_Viewer_Frame_Finder();
  // Hands out a factory, so other forms can create the viewer through its interface without
  // knowing this class. The page is the Qt parent and deletes the frame.
  Options_Form_Frames().Create_2D_Viewer_Frame = [](QWidget* page) -> IViewer2DFrame* {
    auto* frame = new TSC2DFrame(page);
    // Has to precede initialize_frame, which updates the caption and would otherwise rename the
    // window around the page.
    frame->show_file_name_in_caption = false;
    frame->initialize_frame();
    return frame;
  };
}
