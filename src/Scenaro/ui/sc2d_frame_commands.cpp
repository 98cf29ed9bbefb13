// The viewer's command set: one action per command, shared by the pull-down
// menus, the tool buttons and the right-click menus, so that enabling or
// checking an action shows everywhere.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "Scenaro/ui/sc2d_dialogs.h"
#include "Scenaro/ui/sc2d_frame.h"
#include "Scenaro/ui/sc2d_print.h"
#include "Scenaro/ui/sc2d_window.h"
#include "commands/command_execution.h"
#include "commands/command_outputs.h"
#include "core/command_type.h"
#include "commands/ui/file_dialogs.h"
#include "platform/errors/ov_error.h"
#include "core/file_utilities.h"
#include "core/message_boxes.h"
#include "core/ov_memory_stream.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/ui/help_window.h"
#include "core/ui/interface_conveniences.h"
#include "core/zardoz.h"
#include "graphics_tables/ui/clipboard_streams.h"
#include "plot2d/gprime.h"
#include "plot2d/ov_surface.h"
#include "plot2d/plot_file_version.h"
#include "plot2d/render/plot_rendering.h"
#include "plot2d/s2d_object.h"
#include "plot2d/sc_header7.h"
#include "plot2d/ui/magnifier.h"

namespace fs = std::filesystem;

namespace {

// Strips each "&" and nothing else, so "Zoom &Out" gives "Zoom Out" while "&Open ..." keeps its
// trailing dots and gives "Open ...". The result is the key that Action() looks up, so a caller
// must spell the dots and the spaces exactly as the caption has them.
std::string plain_caption(const QString& caption) {
  QString text = caption;
  text.remove(QLatin1Char('&'));
  return text.toStdString();
}

// The reason a command of the viewer cannot run yet; shown as its tip.
const char* const Legend_Reason =
    "Not available yet: the project keeps no hydrostratigraphy table to fill this legend from.";
const char* const Window_Reason = "Opens from the stand-alone 2D viewer window.";

// Besides disabling the action, this stores the reason in the dynamic property "unavailable". That
// property is what enable() tests later, so a menu that refreshes its entries as it opens cannot
// switch such an action back on. The same text serves as tool tip and status tip.
void unavailable(QAction* action, const char* reason) {
  action->setEnabled(false);
  action->setProperty("unavailable", QString::fromLatin1(reason));
  action->setToolTip(QString::fromLatin1(reason));
  action->setStatusTip(QString::fromLatin1(reason));
}

bool is_unavailable(const QAction* action) { return action->property("unavailable").isValid(); }

// Takes a null action without complaint, and leaves an action marked by unavailable() disabled
// whatever the caller asks for.
void enable(QAction* action, bool on) {
  if (action && !is_unavailable(action)) action->setEnabled(on);
}

QString sc2d_project_folder() { return QString::fromStdString(Current_Project_Folder()); }

// The windows are found by class name among the top-level widgets, and hidden ones are left out.
// Window_Menu entries and Tile_Command both rely on the order produced here.
std::vector<QWidget*> viewer_windows() {
  std::vector<QWidget*> windows;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->inherits("TSC2DFrm") && widget->isVisible()) windows.push_back(widget);
  // In the order they were opened.
  std::stable_sort(windows.begin(), windows.end(), [](const QWidget* a, const QWidget* b) {
    // Qt gives no useful order for its top-level widgets, so the serial number kept as a property
    // decides. A window without the property reads as 0 and sorts first; the stable sort keeps
    // equal serials in the order found.
    return a->property("viewer_serial").toLongLong() < b->property("viewer_serial").toLongLong();
  });
  return windows;
}

}  // namespace

// A linear search by object name that returns the first match, or null when there is none. The
// object name is fixed when the action is made, so a later change of the visible text does not
// affect the lookup. Two commands with the same plain caption need separate names, or the one
// created later could not be reached.
QAction* TSC2DFrame::Action(const std::string& caption) const {
  for (QAction* action : m_actions)
    if (action->objectName().toStdString() == caption) return action;
  return nullptr;
}

// The frame counts as embedded unless its direct parent is a TSC2DFrm. A frame without a parent is
// therefore embedded too.
bool TSC2DFrame::Is_Embedded() const { return !(parentWidget() && parentWidget()->inherits("TSC2DFrm")); }

void TSC2DFrame::Build_Tool_Bar() { Build_Commands(); }

// Builds the actions first and then the bars that reuse them. The order matters: the right-click
// menus and tool bars take actions created for the pull-down menus, and the drawing buttons need
// the m_tool_default entries filled by the tool lambda. The frame's parent must be set before the
// call, because the choice between embedded and stand-alone is partly made here.
void TSC2DFrame::Build_Commands() {
  // The factory for the commands: it creates the action, names it, binds the shortcut and records
  // it in m_actions. Without an explicit name the plain caption becomes the lookup key. With a
  // null function nothing is connected and "handled" stays unset, so a caller that connects the
  // action itself sets that property as well.
  const auto make = [this](const QString& caption, std::function<void()> run, const QString& keys = {},
                           const char* name = nullptr) {
    auto* action = new QAction(caption, this);
    action->setObjectName(name ? QString::fromLatin1(name) : QString::fromStdString(plain_caption(caption)));
    if (!keys.isEmpty()) action->setShortcut(QKeySequence(keys));
    // The shortcut works while the focus is in this frame or one of its children. With a
    // window-wide context, two frames in one window would both claim Ctrl+C and Qt would treat the
    // key as ambiguous.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    if (run) {
      connect(action, &QAction::triggered, this, [run] { run(); });
      action->setProperty("handled", true);
    }
    // Adding the action to the frame itself is what ties its shortcut to the frame; being in a
    // menu alone would tie it to the menu.
    addAction(action);
    m_actions.push_back(action);
    return action;
  };
  // Read once, for the parts that are fixed at build time. The menu handlers below call
  // Is_Embedded() again as they open, so their entries follow the parent the frame has at that
  // moment.
  const bool embedded = Is_Embedded();
  MenuBar = new QMenuBar(this);
  // Keeps the menu bar inside the frame on platforms that would otherwise move it to the desktop's
  // global menu, which matters for a viewer that can sit in a tab of another window.
  MenuBar->setNativeMenuBar(false);
  const auto pulldown = [this](const QString& title) {
    QMenu* menu = MenuBar->addMenu(title);
    // A QMenu does not show the tool tips of its actions by default; without this the reason set
    // by unavailable() would not appear in the menu.
    menu->setToolTipsVisible(true);
    return menu;
  };

  // File.
  QMenu* file = pulldown(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("File_Menu"));
  file->addAction(make(QStringLiteral("&Open ..."), [this] { Open_Command(); }, QStringLiteral("Ctrl+O")));
  file->addAction(make(QStringLiteral("&Save"), [this] { Save_Command(); }));
  file->addAction(make(QStringLiteral("Save &As ..."), [this] { Save_As_Command(); }));
  file->addSeparator();
  file->addAction(make(QStringLiteral("A&ppend ..."), [this] { Append_Command(); }));
  file->addSeparator();
  file->addAction(make(QStringLiteral("Op&tions ..."), [this] { Options_Command(); }));
  file->addSeparator();
  file->addAction(make(QStringLiteral("Pr&int Setup ..."), [this] {
    // The page setup works on the printer returned by SC2D_Printer(), which is also where
    // Print_Command gets its printer.
    QPageSetupDialog dialog(&SC2D_Printer(), this);
    dialog.exec();
  }));
  file->addAction(make(QStringLiteral("Pri&nt ..."), [this] { Print_Command(); }, QStringLiteral("Ctrl+P")));
  file->addSeparator();
  QMenu* imports = file->addMenu(QStringLiteral("Import"));
  imports->setToolTipsVisible(true);
  imports->addAction(make(QStringLiteral("AGL (ASCII Graphics Language) ..."), [this] { AGL_Import_Command(); }));
  QAction* dlg = make(QStringLiteral("DLG (USGS Digital Line Graph) ..."), nullptr);
  imports->addAction(dlg);
  // The import is a command of its own: its plot comes out in a result tab,
  // so the viewer does not wait for it.
  imports->addAction(make(QStringLiteral("DXF (AutoDesk Data eXchange Format) ..."),
                          [] { ExecuteCommand(dxf_import_command, nullptr, false); }));
  QAction* e00 = make(QStringLiteral("E00 (ESRI Arc/Info) ..."), nullptr);
  imports->addAction(e00);
  imports->addAction(make(QStringLiteral("SHP (ESRI ArcView Shape File) ..."), [this] { Import_Shapefile(); }));
  imports->addAction(make(QStringLiteral("Raster Image (BMP,EMF,JPG,JPEG,PCX,PNG,TGA,TIF,TIFF,WMF) ..."),
                          [this] { Import_Raster(); }));
  // These two imports have no function of their own here. In an embedded frame they are greyed
  // out, with the reason as their tip.
  if (embedded) {
    unavailable(dlg, Window_Reason);
    unavailable(e00, Window_Reason);
  }
  QMenu* exports = file->addMenu(QStringLiteral("Export"));
  exports->setToolTipsVisible(true);
  exports->addAction(make(QStringLiteral("BMP (Microsoft BitMaP) ..."), [this] { Export_Raster(1); }));
  exports->addAction(make(QStringLiteral("JPEG (Joint Photographic Experts Group) ..."), [this] { Export_Raster(4); }));
  exports->addAction(make(QStringLiteral("PNG (Portable Network Graphics) ..."), [this] { Export_Raster(6); }));
  exports->addAction(make(QStringLiteral("TIFF (Tagged Image File) ..."), [this] { Export_Raster(8); }));
  exports->addSeparator();
  exports->addAction(make(QStringLiteral("ESRI &Shape Files (shp, shx, dbf)"), [this] { Export_Shapefiles(); }));
  exports->addAction(make(QStringLiteral("MapInfo MIF/MID"), [this] { Export_MapInfo(); }));
  exports->addAction(make(QStringLiteral("DXF (AutoDESK Data eXchange Format) ..."), [this] { Export_DXF(); }));
  exports->addSeparator();
  QAction* kmz_map = make(QStringLiteral("KMZ (Google Earth) Map ..."), [this] { Google_Earth_ButtonClick(); });
  exports->addAction(kmz_map);
  QAction* kmz_section = make(QStringLiteral("KMZ (Google Earth) Section/Profile ..."), [this] { Export_KMZ_Section(); });
  exports->addAction(kmz_section);
  QMenu* chart = exports->addMenu(QStringLiteral("KMZ (Google Earth) Chart"));
  chart->setToolTipsVisible(true);
  QAction* drape = make(QStringLiteral("Drape/Float ..."), [this] { KmzDiagram1Click(); });
  chart->addAction(drape);
  QAction* upright = make(QStringLiteral("Vertical ..."), [this] { Export_KMZ_Chart(true); });
  chart->addAction(upright);
  exports->addSeparator();
  QAction* emf = make(QStringLiteral("EMF (Microsoft Enhanced MetaFile) ..."), [this] { Export_Metafile(true); });
  exports->addAction(emf);
  QAction* wmf = make(QStringLiteral("WMF (Microsoft Windows MetaFile) ..."), [this] { Export_Metafile(false); });
  exports->addAction(wmf);
  exports->addSeparator();
  exports->addAction(make(QStringLiteral("Folivane ..."), [this] { Export_Page_Editor(); }));
  exports->addAction(make(QStringLiteral("Scenaro/3D ..."), [this] { Export_3D_Scene(); }));
  exports->addAction(make(QStringLiteral("Paint Program ..."), [this] { Export_Paint_Program(); }));
  // The entries are judged each time the submenu opens, since the document may have changed in
  // between. A map with items, for example, enables the KMZ map and both metafile exports and
  // greys out the section and the two chart entries; an empty document greys out all six.
  connect(exports, &QMenu::aboutToShow, this, [this, kmz_map, kmz_section, drape, upright, emf, wmf] {
    const bool items = OrvList->Count() > 0;
    enable(kmz_map, items && OrvList->Header().Diagram == scMap);
    enable(kmz_section, items && OrvList->Header().Diagram == scSection);
    const bool chart_kind = OrvList->Header().Diagram == scChart || OrvList->Header().Diagram == scUnknown;
    enable(drape, items && chart_kind);
    enable(upright, items && chart_kind);
    enable(emf, items);
    enable(wmf, items);
  });
  file->addSeparator();
  // Closes the window only when the frame is stand-alone. Embedded, window() would be the host's
  // window, so the command does nothing there and its menu entry is hidden when the menu opens.
  QAction* exit = make(QStringLiteral("E&xit"), [this] {
    if (!Is_Embedded()) window()->close();
  });
  file->addAction(exit);
  file->addSeparator();
  // This action uses nothing of the frame, hence the empty capture. It is kept in a variable
  // because the Window menu and the left tool bar show the same action.
  QAction* to_data = make(QStringLiteral("&Switch to Data Window"), [] {
    if (QWidget* main = Main_Window()) {
      main->raise();
      main->activateWindow();
    }
  });
  file->addAction(to_data);
  file->addAction(make(QStringLiteral("Close &Orvane"), [this] { Close_Program_Command(); }));
  connect(file, &QMenu::aboutToShow, this, [this, exit] { exit->setVisible(!Is_Embedded()); });

  // Edit.
  QMenu* edit = pulldown(QStringLiteral("&Edit"));
  QAction* undo = make(QStringLiteral("&Undo"), [this] { Undo_Command(); }, QStringLiteral("Ctrl+Z"));
  edit->addAction(undo);
  edit->addSeparator();
  QAction* cut = make(QStringLiteral("&Cut"), [this] { Cut_Command(); }, QStringLiteral("Ctrl+X"));
  QAction* copy = make(QStringLiteral("C&opy"), [this] { Copy_Command(); }, QStringLiteral("Ctrl+C"));
  QAction* paste = make(QStringLiteral("&Paste"), [this] { Paste_Command(); }, QStringLiteral("Ctrl+V"));
  QAction* remove = make(QStringLiteral("&Delete"), [this] { Delete_Command(); }, QStringLiteral("Del"));
  edit->addActions({cut, copy, paste, remove});
  edit->addAction(make(QStringLiteral("&Select All"), [this] { Select_All_Command(); }, QStringLiteral("Ctrl+A")));
  edit->addSeparator();
  QAction* to_window = make(QStringLiteral("Copy To &New Window"), [this] { Copy_To_New_Window(); });
  edit->addAction(to_window);
  edit->addSeparator();
  edit->addAction(make(QStringLiteral("Cop&y Image"), [this] { Copy_Image_Command(); }, QStringLiteral("Ctrl+I")));
  // Runs as the menu opens, not on each change of the selection. Cut, copy, paste and delete are
  // greyed out in vertex mode or without something to work on: in vertex mode ClipList holds the
  // item whose vertices are being edited, so a filled list alone does not mean that whole items
  // may be cut or copied.
  connect(edit, &QMenu::aboutToShow, this, [this, undo, cut, copy, paste, remove, to_window] {
    const bool selection = !ClipList.empty() && current_mode != vertex_mode;
    undo->setEnabled(!UndoStack.empty());
    cut->setEnabled(selection);
    copy->setEnabled(selection);
    remove->setEnabled(selection);
    paste->setEnabled(Clipboard_Has_Format(CF_ORV_OBJECTS) && current_mode != vertex_mode);
    to_window->setVisible(Is_Embedded());
  });

  // View.
  QMenu* view = pulldown(QStringLiteral("&View"));
  view->addAction(make(QStringLiteral("&Stretch"), [this] { Stretch_Command(); }));
  view->addAction(make(QStringLiteral("&Best Fit"), [this] { Best_Fit_Command(); }));
  view->addSeparator();
  QAction* zoom_in = make(QStringLiteral("&Zoom In"), [this] { Zoom_In(); });
  // Checkable so that the menu entry and the tool button can both show whether the zoom tool is in
  // use; they are the same action.
  zoom_in->setCheckable(true);
  view->addAction(zoom_in);
  view->addAction(make(QStringLiteral("Zoom &Out"), [this] { Zoom_Out(); }));
  QAction* zoom_undo = make(QStringLiteral("Zoom Undo"), [this] { Zoom_Undo(); }, QStringLiteral("Ctrl+-"));
  view->addAction(zoom_undo);
  QAction* magnifier = make(QStringLiteral("&Magnifier"), [this] {
    // Mag starts as null, so until a magnifier has been assigned the command does nothing.
    if (Mag) Mag->setVisible(!Mag->isVisible());
  }, QStringLiteral("Ctrl+M"));
  view->addAction(magnifier);
  view->addSeparator();
  view->addAction(
      make(QStringLiteral("Show Snap Points"), [this] { Show_Snap_Points_Command(); }, QStringLiteral("Ctrl+Alt+S")));
  view->addSeparator();
  view->addAction(make(QStringLiteral("&Vertical Exaggeration ..."), [this] { Vertical_Exaggeration_Command(); }));
  view->addAction(make(QStringLiteral("Set Diagram &Extents ..."), [this] { Extents_Command(); }));
  view->addSeparator();
  QAction* all_visible = make(QStringLiteral("Make All Objects &Visible"), [this] { Layers_Visible_Command(true, true); });
  view->addAction(all_visible);
  view->addSeparator();
  view->addAction(to_window);
  // Zoom Undo is offered when there is history to step back through, or when the factor differs
  // from 1 although the history is empty.
  connect(view, &QMenu::aboutToShow, this, [this, zoom_undo, to_window] {
    zoom_undo->setEnabled(!ZoomStack.empty() || Zoom != 1);
    to_window->setVisible(Is_Embedded());
  });

  // Draw.
  QMenu* draw = pulldown(QStringLiteral("&Draw"));
  // Makes a drawing, measuring or digitising action. It passes a null function to make and
  // connects the action afterwards, because the handler needs the action itself as the button's
  // new default. The handler copies what it uses and does not touch make, which is gone by the
  // time it runs.
  const auto tool = [this, &make](const QString& caption, TDrawMode mode, TToolButton button) {
    QAction* action = make(caption, nullptr);
    action->setProperty("handled", true);
    connect(action, &QAction::triggered, this, [this, action, mode, button] {
      // The button repeats the tool chosen last from its drop-down.
      if (ToolButtons[button]) {
        ToolButtons[button]->setDefaultAction(action);
        // setDefaultAction copies the action's own checkable state to the button, and these
        // actions are not checkable. Without setting it again, the button could no longer show
        // that its tool is active.
        ToolButtons[button]->setCheckable(true);
      }
      Choose_Draw_Tool(mode, button);
    });
    // The first tool created for a button becomes its default: Circle for tbPoint, Arrow for
    // tbLine, Grid for tbInsert and Points for tbDigitize. Reordering the menu lines below
    // therefore changes what a fresh button does.
    if (!m_tool_default[button]) m_tool_default[button] = action;
    return action;
  };
  QMenu* points = draw->addMenu(QStringLiteral("&Point Types"));
  QMenu* lines = draw->addMenu(QStringLiteral("&Line Types"));
  QMenu* insert = draw->addMenu(QStringLiteral("&Insert"));
  insert->setToolTipsVisible(true);
  points->addAction(tool(QStringLiteral("&Circle"), dmCircle, tbPoint));
  points->addAction(tool(QStringLiteral("&Symbol"), dmSymbol, tbPoint));
  points->addAction(tool(QStringLiteral("&Text"), dmText, tbPoint));
  lines->addAction(tool(QStringLiteral("&Arrow"), dmArrow, tbLine));
  lines->addAction(tool(QStringLiteral("&Line"), dmLine, tbLine));
  lines->addAction(tool(QStringLiteral("&Polygon"), dmPolygon, tbLine));
  lines->addAction(tool(QStringLiteral("P&olyline"), dmPolyline, tbLine));
  lines->addAction(tool(QStringLiteral("&Rectangle"), dmRectangle, tbLine));
  insert->addAction(tool(QStringLiteral("&Grid"), dmGrid, tbInsert));
  insert->addAction(tool(QStringLiteral("&Image"), dmImage, tbInsert));
  insert->addAction(tool(QStringLiteral("&Scalebar"), dmScalebar, tbInsert));
  insert->addAction(tool(QStringLiteral("&Text Table"), dmTextTable, tbInsert));
  insert->addSeparator();
  insert->addAction(tool(QStringLiteral("&Color Legend"), dmColorLegend, tbInsert));
  QAction* hydro = tool(QStringLiteral("Hydrostratigraphy Legend"), dmHydroStrat, tbInsert);
  unavailable(hydro, Legend_Reason);
  // Disabled and hidden, yet still made and recorded, so Action() finds it by its caption.
  hydro->setVisible(false);
  insert->addAction(hydro);
  for (const auto& [caption, mode] : std::vector<std::pair<const char*, TDrawMode>>{
           {"&Index Legend", dmIndexLegend},
           {"&Lithology Legend", dmLithLegend},
           {"St&ratigraphy Legend", dmStratLegend},
           {"&Well Construction Legend", dmWellConstLeg},
           {"&Aquifer Legend", dmAqLegend}})
    insert->addAction(tool(QString::fromLatin1(caption), mode, tbInsert));
  // One action shown in three places: the Draw menu, the Layers menu and the right-click menu of
  // the layer tree.
  QAction* new_layer = make(QStringLiteral("&New Layer"), [this] { New_Layer_Command(); });
  draw->addAction(new_layer);

  // Measure and Digitize.
  QMenu* measure = pulldown(QStringLiteral("&Measure"));
  measure->addAction(tool(QStringLiteral("&Bearing"), dmBearing, tbMeasure));
  measure->addAction(tool(QStringLiteral("&Distance"), dmDistance, tbMeasure));
  measure->addAction(tool(QStringLiteral("&Perimeter"), dmPerimeter, tbMeasure));
  // Overrides the first-created rule of the tool lambda. Bearing was made first and had become the
  // default of the measure button; Area replaces it, although it stands last in the menu.
  m_tool_default[tbMeasure] = tool(QStringLiteral("&Area"), dmArea, tbMeasure);
  measure->addAction(m_tool_default[tbMeasure]);

  // Utilities.
  QMenu* utilities = pulldown(QStringLiteral("&Utilities"));
  utilities->addAction(make(QStringLiteral("&Annotate Border"), [this] { Annotate_Border_Command(); }));
  utilities->addAction(make(QStringLiteral("&Rescale ..."), [this] { Rescale_Command(); }));
  utilities->addSeparator();
  utilities->addAction(make(QStringLiteral("&Clip - Based on Coordinates"), [this] { Clip_By_Coordinates(); }));
  // A toggle that goes by current_mode and not by the action's check mark, because a click has
  // already flipped the mark by the time the handler runs and the mode can also change by other
  // means.
  QAction* clip = make(QStringLiteral("Clip - With &Mouse"), [this] {
    if (current_mode == clip_mode)
      Start_Tool(tbEdit);
    else
      Start_Tool(tbClip);
  });
  clip->setCheckable(true);
  utilities->addAction(clip);
  utilities->addSeparator();
  utilities->addAction(
      make(QStringLiteral("&Convert Map Coordinates ..."), [this] { Convert_Map_Coordinates_Command(); }));
  QAction* projection = make(QStringLiteral("Diagram + Projection &Info..."), [this] { Projection_Info_Command(); });
  utilities->addAction(projection);

  QMenu* digitize = pulldown(QStringLiteral("D&igitize"));
  digitize->addAction(tool(QStringLiteral("&Points"), dmCircle, tbDigitize));
  digitize->addAction(tool(QStringLiteral("&Lines"), dmLine, tbDigitize));
  digitize->addAction(tool(QStringLiteral("P&olylines"), dmPolyline, tbDigitize));
  digitize->addAction(tool(QStringLiteral("Poly&gons"), dmPolygon, tbDigitize));

  // Data.
  QMenu* data = pulldown(QStringLiteral("Da&ta"));
  data->setToolTipsVisible(true);
  // The explicit name is needed because the plain caption "Save" already belongs to the File menu;
  // without it Action("Save") would still find the File command and this one could not be looked
  // up.
  data->addAction(make(QStringLiteral("&Save"), [this] { Data_Save_Command(); }, {}, "Data Save"));
  data->addAction(make(QStringLiteral("&New"), [this] { Data_New_Command(); }, {}, "Data New"));
  data->addAction(make(QStringLiteral("&Copy All Data To Clipboard"), [this] { Data_Copy_Command(false); }));
  data->addAction(make(QStringLiteral("Co&py Numeric Data To Clipboard"), [this] { Data_Copy_Command(true); }));
  data->addAction(make(QStringLiteral("Create &Diagram based on contents of data window."),
                       [this] { Create_Data_Diagram(); }));
  data->addAction(make(QStringLiteral("&Append contents of data window to current diagram."),
                       [this] { Append_Data_Diagram(); }));

  // Layers.
  QMenu* layers = pulldown(QStringLiteral("&Layers"));
  layers->addAction(new_layer);
  layers->addSeparator();
  QAction* activate = make(QStringLiteral("&Activate All Layers"), [this] { Layers_Visible_Command(true, false); });
  QAction* deactivate =
      make(QStringLiteral("&Deactivate All Layers"), [this] { Layers_Visible_Command(false, false); });
  layers->addActions({activate, deactivate});
  layers->addSeparator();
  QAction* change_layer = make(QStringLiteral("&Change Layer"), [this] { Change_Layer_Command(); });
  layers->addAction(change_layer);
  // Change Layer works on the selection, so it is greyed out while nothing is selected. The
  // image's right-click menu shows the same action and thus the same state.
  connect(layers, &QMenu::aboutToShow, this, [this, change_layer] { change_layer->setEnabled(!ClipList.empty()); });

  // Window and Help.
  WindowMenu = pulldown(QStringLiteral("&Window"));
  QAction* tile = make(QStringLiteral("&Tile"), [this] { Tile_Command(); });
  WindowMenu->addAction(tile);
  WindowMenu->addSeparator();
  WindowMenu->addAction(to_data);
  connect(WindowMenu, &QMenu::aboutToShow, this, [this, tile] {
    // The other viewer windows, the last found on top.
    while (WindowMenu->actions().size() > 3) WindowMenu->removeAction(WindowMenu->actions().at(2));
    // Counts the other windows listed and numbers their entries. At the end it also tells whether
    // there is any other viewer to tile with.
    int k = 0;
    for (QWidget* other : viewer_windows()) {
      if (other == window()) continue;
      // Index 2 is the slot just after the fixed separator, so each new entry pushes the earlier
      // ones down. With windows A and B the menu reads Tile, separator, B, A, separator, data
      // window, while A keeps number 1 and B number 2.
      QAction* before = WindowMenu->actions().at(2);
      if (k == 0) WindowMenu->insertSeparator(before), before = WindowMenu->actions().at(2);
      ++k;
      auto* entry = new QAction(QString::asprintf("&%d. ", k) + other->windowTitle(), WindowMenu);
      // The listed window is the context object of the connection, so Qt drops the connection when
      // that window is destroyed and the entry cannot call into a deleted widget.
      connect(entry, &QAction::triggered, other, [other] {
        if (other->isMinimized()) other->showNormal();
        other->raise();
        other->activateWindow();
      });
      WindowMenu->insertAction(before, entry);
    }
    tile->setEnabled(k > 0);
  });
  QMenu* help = pulldown(QStringLiteral("&Help"));
  help->addAction(make(QStringLiteral("&Scenaro/2D Help"), [] { Show_Help_Topic("sc2d_overview.htm"); }));

  // Right-click menu of the image.
  MainEditPopup = new QMenu(this);
  MainEditPopup->setToolTipsVisible(true);
  MainEditPopup->addAction(make(QStringLiteral("Properties ..."), [this] { Properties_Command(); }));
  MainEditPopup->addAction(projection);
  MainEditPopup->addAction(make(QStringLiteral("Hide"), [this] { Hide_Command(); }));
  MainEditPopup->addAction(all_visible);
  MainEditPopup->addAction(change_layer);
  QAction* vertices = make(QStringLiteral("Edit Vertices"), nullptr);
  vertices->setCheckable(true);
  // Connected to triggered with its bool, so the handler gets the new check state. A call of
  // setChecked from code does not emit triggered, which lets Edit_Vertices_Command set the mark
  // without calling itself.
  connect(vertices, &QAction::triggered, this, [this](bool on) { Edit_Vertices_Command(on); });
  vertices->setProperty("handled", true);
  MainEditPopup->addAction(vertices);
  MainEditPopup->addSeparator();
  MainEditPopup->addAction(make(QStringLiteral("Send to Back"), [this] { Send_To_Back_Command(true); }));
  MainEditPopup->addAction(make(QStringLiteral("Bring to Front"), [this] { Send_To_Back_Command(false); }));
  MainEditPopup->addSeparator();
  MainEditPopup->addAction(make(QStringLiteral("Find Closest Borehole"), [this] { Find_Closest_Command(true); }));
  MainEditPopup->addAction(make(QStringLiteral("Find Closest Point In Utilities Datasheet ..."),
                                [this] { Find_Closest_Command(false); }));
  MainEditPopup->addAction(make(QStringLiteral("Copy Cursor Coordinates To Windows Clipboard"), [this] {
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setText(CursorPanel->text());
  }));
  MainEditPopup->addSeparator();
  // The number beside each caption is the table kind that Save_Lines_To_Table expects. The handler
  // copies it under its own name, since a structured binding cannot be captured directly in C++17
  // and the loop's value would not outlive the pass.
  for (const auto& [caption, kind] : std::vector<std::pair<const char*, std::int32_t>>{
           {"Save To Polygon Table", 10},
           {"Save To XY (Polyline) Table", 5},
           {"Save To XY Pair (Lines) Table", 6},
           {"Save To Faults Table", 8},
           {"Save To Profile", 9}})
    MainEditPopup->addAction(
        make(QString::fromLatin1(caption), [this, kind = kind] { Save_Lines_To_Table(kind); }));

  VertexPopup = new QMenu(this);
  VertexPopup->addAction(make(QStringLiteral("Add Vertex"), [this] { AddVertex1Click(); }));
  VertexPopup->addAction(make(QStringLiteral("Delete Vertex"), [this] { DeleteVertex1Click(); }));

  LayerPopup = new QMenu(this);
  // Named "Layer Edit", like the other layer commands whose captions repeat elsewhere, so that
  // Action() can tell "Layer Delete" from the Delete of the Edit menu.
  QAction* layer_edit = make(QStringLiteral("Edit"), [this] {
    if (QTreeWidgetItem* entry = Layers->currentItem()) Layers->editItem(entry, 0);
  }, {}, "Layer Edit");
  QAction* layer_delete = make(QStringLiteral("Delete"), [this] { Delete_Selected_Layers(); }, {}, "Layer Delete");
  QAction* layer_select = make(QStringLiteral("Select Layer"), [this] { Select_Layer_Items(); });
  QAction* layer_back = make(QStringLiteral("Send to Back"), [this] { Layer_To_Front(false); }, {}, "Layer Send to Back");
  QAction* layer_front =
      make(QStringLiteral("Bring to Front"), [this] { Layer_To_Front(true); }, {}, "Layer Bring to Front");
  LayerPopup->addActions({layer_edit, new_layer, layer_delete, layer_select, layer_back, layer_front});
  // Renaming needs exactly one selected row. Selecting and reordering are judged by the first
  // selected row alone: it must be checked, that is, visible. With two rows selected and the first
  // one checked, Edit is grey and the other three are enabled.
  const auto layer_popup = [this, layer_edit, layer_select, layer_back, layer_front] {
    const QList<QTreeWidgetItem*> chosen = Layers->selectedItems();
    layer_edit->setEnabled(chosen.size() == 1);
    const bool usable = !chosen.isEmpty() && chosen.front()->checkState(0) == Qt::Checked;
    layer_select->setEnabled(usable);
    layer_back->setEnabled(usable);
    layer_front->setEnabled(usable);
  };
  connect(LayerPopup, &QMenu::aboutToShow, this, layer_popup);
  connect(layers, &QMenu::aboutToShow, this, layer_popup);

  // The left column of buttons.
  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  // These names must match the plain captions given above, dots included. A name that matches
  // nothing is skipped, so a changed caption makes its button disappear without an error.
  for (const char* name : {"Open ...", "Save", "Save As ...", "Copy To New Window", "Print ...", "Best Fit", "Stretch"})
    if (QAction* action = Action(name)) ToolBar1->addAction(action);
  ToolBar1->addAction(zoom_in);
  ToolBar1->addAction(Action("Zoom Out"));
  ToolBar1->addAction(zoom_undo);
  ToolBar1->addAction(clip);
  ToolBar1->addAction(magnifier);
  ToolBar1->addAction(to_data);
  // A stand-alone window has no use for copying itself into another.
  if (!embedded) ToolBar1->removeAction(Action("Copy To New Window"));

  // The drawing tool bar.
  DrawBar = new QToolBar(this);
  DrawBar->setObjectName(QStringLiteral("DrawBar"));
  // A measurement or digitising run in progress is ended before the mode changes, so that its
  // state is not left behind for the edit tool.
  QAction* edit_tool = make(QStringLiteral("Edit mode"), [this] {
    End_Measure_Or_Digitize();
    Start_Tool(tbEdit);
  }, {}, "Edit Tool");
  edit_tool->setToolTip(QStringLiteral("Edit mode"));
  // Turns an action into a button of the drawing bar, with a drop-down when a menu is given: the
  // arrow opens the menu and the button itself runs its current default action. The button is
  // stored in ToolButtons, where the tool lambda finds it when another tool is picked.
  const auto tool_button = [this](TToolButton which, QMenu* menu, QAction* first) {
    auto* button = new QToolButton(DrawBar);
    button->setCheckable(true);
    if (menu) {
      button->setMenu(menu);
      button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    button->setDefaultAction(first);
    // The button shows the tool in use; the action itself only starts it.
    button->setCheckable(true);
    ToolButtons[which] = button;
    DrawBar->addWidget(button);
  };
  tool_button(tbEdit, nullptr, edit_tool);
  tool_button(tbPoint, points, m_tool_default[tbPoint]);
  // Looks up Line by name because the entry in m_tool_default for this button is Arrow, the first
  // line tool made. The tool tip set next belongs to the button and describes this starting
  // choice.
  tool_button(tbLine, lines, Action("Line"));
  ToolButtons[tbLine]->setToolTip(QStringLiteral("Draw Line\r\nSnap to Vertex (Ctrl)"));
  tool_button(tbInsert, insert, m_tool_default[tbInsert]);
  tool_button(tbMeasure, measure, m_tool_default[tbMeasure]);
  tool_button(tbDigitize, digitize, m_tool_default[tbDigitize]);
  ToolButtons[tbEdit]->setChecked(true);
  VEPanel = new QLabel(QStringLiteral("VE"), DrawBar);
  VEPanel->setObjectName(QStringLiteral("VEPanel"));
  VEPanel->setToolTip(QStringLiteral("Vertical Exaggeration"));
  // A QLabel has no clicked signal, so its mouse events have to reach the frame through
  // eventFilter.
  VEPanel->installEventFilter(this);
  DrawBar->addWidget(VEPanel);

  ZoomCmb = new QComboBox(DrawBar);
  ZoomCmb->setEditable(true);
  // The list is filled before any signal is connected. Adding the first items to an empty combo
  // box selects one and changes the text, which would otherwise start the zoom timer during
  // construction.
  ZoomCmb->addItems({QStringLiteral("100%"), QStringLiteral("200%"), QStringLiteral("400%"), QStringLiteral("800%")});
  ZoomCmb->setMinimumContentsLength(8);
  DrawBar->addWidget(ZoomCmb);
  // Typing waits for a pause; choosing from the list applies at once.
  connect(ZoomCmb, &QComboBox::editTextChanged, this, [this] {
    // While m_zoom_box_changing is set, the text is being changed by the program and not typed by
    // the user, so no countdown starts; otherwise showing the current factor would lead to
    // applying it again.
    if (m_zoom_box_changing) return;
    ZoomTimer->start(5000);
  });
  // A choice from the list also changes the text and so starts the 5000 ms wait. Starting the
  // timer again with 10 ms replaces that wait.
  connect(ZoomCmb, qOverload<int>(&QComboBox::activated), this, [this] { ZoomTimer->start(10); });
  // Return applies a typed value at once, without waiting for the pause. The test for a running
  // timer means that there is something to apply: Return in an untouched box does nothing.
  connect(ZoomCmb->lineEdit(), &QLineEdit::returnPressed, this, [this] {
    if (ZoomTimer->isActive()) ZoomTimerTimer();
  });
  // Leaving the box counts as finishing the entry. Return emits this signal as well as
  // returnPressed, and the same test for a pending timer guards both handlers.
  connect(ZoomCmb->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    if (ZoomTimer->isActive()) ZoomTimerTimer();
  });
  QAction* earth = make(QStringLiteral("Google Earth"), [this] { Google_Earth_ButtonClick(); });
  DrawBar->addAction(earth);
  QAction* show_layers = make(QStringLiteral("+"), [this] { Hide_Side_Panel(false); }, {}, "Show Layers");
  show_layers->setToolTip(QStringLiteral("Show the Layer and Data Windows"));
  show_layers->setVisible(false);
  DrawBar->addAction(show_layers);
}

// --- View commands -------------------------------------------------------------------------------------

void TSC2DFrame::Stretch_Command() {
  // BestFit must be cleared because later commands, such as Extents_Command, choose their scaling
  // by it. The coordinate ranges come first, as the scale is worked out from them, and
  // already_plotted is reset before the redraw.
  BestFit = false;
  determine_coordinate_ranges();
  set_scale_to_screen_size();
  already_plotted = false;
  plot_file();
}

void TSC2DFrame::Show_Snap_Points_Command() {
  snap_pt_mode = !snap_pt_mode;
  // The action is still found under "Show Snap Points" after its text has changed, since the
  // lookup uses the object name, which setText leaves alone.
  if (QAction* action = Action("Show Snap Points"))
    action->setText(snap_pt_mode ? QStringLiteral("Hide Smart Snap Points") : QStringLiteral("Show Smart Snap Points"));
  plot_file();
}

void TSC2DFrame::Vertical_Exaggeration_Command() {
  double exaggeration = vertical_exaggeration;
  Edit_Vertical_Exaggeration(exaggeration);
  // An entry of 0 would squash the plot to nothing in the vertical direction, so it becomes 1; an
  // entry of 2.5 stays 2.5. The ranges and the scale are then worked out again before the redraw.
  vertical_exaggeration = exaggeration == 0 ? 1 : exaggeration;
  determine_coordinate_ranges();
  set_scale_to_best_fit(false);
  already_plotted = false;
  plot_file();
  update_form();
}

void TSC2DFrame::Extents_Command() {
  TSCHeader7& h = OrvList->Header();
  // The dialog edits copies, so a cancel leaves the header as it was and nothing is marked as
  // modified.
  double x_min = h.X_Min, y_min = h.y_min, x_max = h.x_max, y_max = h.y_max;
  if (!Edit_Diagram_Extents(x_min, y_min, x_max, y_max, *OrvList)) return;
  h.X_Min = x_min;
  h.y_min = y_min;
  h.x_max = x_max;
  h.y_max = y_max;
  Modified = true;
  determine_coordinate_ranges();
  // Keeps the kind of fit the user last chose: the new extents are either fitted in proportion or
  // stretched to the window.
  if (BestFit)
    set_scale_to_best_fit(false);
  else
    set_scale_to_screen_size();
  plot_file();
}

// Sets the flag on the layers in the document and then brings the check boxes of the tree into
// line with it. With items_too the items are made visible as well, which also brings back those
// hidden one by one; there is no matching way to hide items here, since that flag only turns them
// on.
void TSC2DFrame::Layers_Visible_Command(bool visible, bool items_too) {
  for (const auto& layer : OrvList->Header().Layers) layer->Visible = visible;
  if (items_too)
    for (TSCBase* item : OrvList->Items()) item->fVisible = true;
  // setCheckState emits a change signal for each row it alters. The flag is lowered around the
  // loop to mark these changes as the program's own, the layers having been set above, and must be
  // raised again afterwards or the user's clicks would be ignored.
  m_layer_events = false;
  for (int i = 0; i < Layers->topLevelItemCount(); ++i)
    Layers->topLevelItem(i)->setCheckState(0, visible ? Qt::Checked : Qt::Unchecked);
  m_layer_events = true;
  // With the layers hidden, a remaining selection would refer to items that are no longer on view.
  if (!visible) Select_Item(nullptr, true);
  plot_file();
}

// --- File commands --------------------------------------------------------------------------------------

void TSC2DFrame::Open_Command() {
  current_mode = edit_mode;
  TCommandFileRequest request;
  request.Title = QStringLiteral("File to Open");
  request.Folder = sc2d_project_folder();
  request.Filter = QStringLiteral("Scenaro2D (*.Ov2D)|*.Ov2D|Import (*.vq6,*.orv)|*.vq6;*.orv|All files (*.*)|*.*");
  request.Default_Suffix = QStringLiteral("Ov2D");
  // The loop ends with a cancel, an opened file or a failed conversion. Only a file of an unknown
  // version, after its error message, leads back to the file dialog.
  for (;;) {
    std::string chosen;
    if (!Ask_Open_File_Name(this, request, chosen)) return;
    const TSCVersion version = Read_Plot_File_Version(chosen);
    if (version == Current_Plot_Version()) {
      OpenFile(chosen, false);
      return;
    }
    // Three earlier versions can be converted. They are not opened directly: the user names a
    // target file first, and the converted file is what gets loaded, leaving the chosen one as it
    // is.
    const bool older = version == Older_Plot_Version("OV32D") || version == Older_Plot_Version("OV32E") ||
                       version == Older_Plot_Version("OV32F");
    if (!older) {
      ShowError("Scenaro2D", chosen + " is an old Scenaro (pre 7/21/99).  Unable to process.");
      continue;
    }
    TCommandFileRequest target;
    target.Title = QStringLiteral("Save Converted File As");
    target.Folder = sc2d_project_folder();
    // Proposes the same folder and base name with the new extension: "maps/site.orv" becomes
    // "maps/site.Ov2D".
    target.File_Name = QString::fromStdString(fs::path(chosen).replace_extension(".Ov2D").string());
    target.Filter = QStringLiteral("Scenaro2D (*.Ov2D)|*.Ov2D");
    target.Default_Suffix = QStringLiteral("Ov2D");
    std::string converted;
    if (!Ask_Save_File_Name(this, target, converted)) return;
    if (!Convert_Older_Plot_File(chosen, converted)) return;
    OpenFile(converted, false);
    return;
  }
}

void TSC2DFrame::Save_Command() {
  std::error_code error;
  // The file is written in place only when it has a name, still exists on disk and carries the
  // native extension in any mixture of case. A plot opened from "site.orv", or one never saved,
  // goes through the Save As dialog instead. The error code keeps the existence test from
  // throwing.
  const std::string extension = Upper_Extension(graphic_file_name);
  if (!graphic_file_name.empty() && fs::exists(graphic_file_name, error) && extension == ".OV2D") {
    if (!Save_To_File(graphic_file_name)) Zardoz_Error("The plot could not be saved to " + graphic_file_name + ".");
    return;
  }
  Save_As_Command();
}

void TSC2DFrame::Save_As_Command() {
  if (OrvList->Count() == 0) {
    QApplication::beep();
    Zardoz_Error("No Scenaro file has been loaded.");
    return;
  }
  TCommandFileRequest request;
  request.Title = QStringLiteral("Save As");
  request.Folder = sc2d_project_folder();
  request.Filter = QStringLiteral("Scenaro2D (*.Ov2D)|*.Ov2D");
  request.Default_Suffix = QStringLiteral("Ov2D");
  std::string chosen;
  if (!Ask_Save_File_Name(this, request, chosen)) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool saved = Save_To_File(chosen);
  QApplication::restoreOverrideCursor();
  if (!saved) {
    Zardoz_Error("The plot could not be saved to " + chosen + ".");
    return;
  }
  // The name, the caption and the Modified flag change only after a successful write. When saving
  // fails, the frame still refers to its earlier file and closing still sees unsaved changes.
  graphic_file_name = chosen;
  Update_Caption(graphic_file_name);
  Modified = false;
}

void TSC2DFrame::Append_Command() {
  TCommandFileRequest request;
  request.Title = QStringLiteral("File to Append");
  request.Folder = sc2d_project_folder();
  request.Filter = QStringLiteral("Scenaro2D (*.Ov2D)|*.Ov2D|Import (*.vq6,*.orv)|*.vq6;*.orv|All files (*.*)|*.*");
  request.Default_Suffix = QStringLiteral("Ov2D");
  std::string chosen;
  if (!Ask_Open_File_Name(this, request, chosen)) return;
  if (Read_Plot_File_Version(chosen) != Current_Plot_Version()) {
    Zardoz_Warning(chosen + " is not a current Scenaro2D file.\nTry opening and converting it first.");
    return;
  }
  auto source = Create_Plot_Document(GetVarString("SYS", "PATTERN_TABLE", ""), GetVarString("SYS", "SYMBOL_TABLE", ""));
  if (!source->LoadFromFile(chosen)) return;
  // The shown document is copied through a memory stream and the chosen file is merged into that
  // copy, so the plot in this frame is not altered and needs no undo step. Merged layers and
  // extents appear in the new window alone.
  auto master = Create_Plot_Document(GetVarString("SYS", "PATTERN_TABLE", ""), GetVarString("SYS", "SYMBOL_TABLE", ""));
  std::string stream;
  OrvList->SaveToStream(stream);
  master->LoadFromStream(stream.data(), stream.size());
  master->Append(*source);
  master->Update_Header();
  const std::string file_name = Make_Temp_File_Name_Ext("master", ".Ov2D");
  if (master->SaveToFile(file_name)) Open_2D_Viewer_Window(file_name, vertical_exaggeration, 0.9, 0.9);
  // The temporary file goes as soon as the window call returns, so Open_2D_Viewer_Window must have
  // finished reading it by then.
  Remove_File(file_name);
  Zardoz_Close();
}

void TSC2DFrame::Options_Command() {
  if (!ExecuteCommand(sc2d_options_command, nullptr, true)) return;
  SC2D_Read_Viewer_Options();
  // The option is stored the other way round: fixed scaling is on when DYNAMIC_PATTERN_SCALING is
  // off. Fixed scaling also needs dimensions embedded in the plot; without them the user is warned
  // and the document falls back to dynamic scaling.
  const bool manual = !GetVarBool("SC2D_OPTIONS", "DYNAMIC_PATTERN_SCALING", false);
  const double h = GetVarFloat("SC2D_OPTIONS", "HORIZONTAL_PATTERN_SCALER", 0);
  const double v = GetVarFloat("SC2D_OPTIONS", "VERTICAL_PATTERN_SCALER", 0);
  bool scaling = manual;
  if (scaling && !OrvList->Header().imbedded_dimensions) {
    Zardoz_Warning("Imbedded Project Dimensions are required for Fixed Pattern Scaling.");
    scaling = false;
  }
  // Compared before the new values are written, so that confirming the dialog with unchanged
  // settings does not make the document ask to be saved.
  if (scaling != OrvList->Header().manual_pattern_scaling || h != OrvList->OVSurface->horz_pattern_scaler ||
      v != OrvList->OVSurface->vert_pattern_scaler)
    Modified = true;
  manual_pattern_scaling = scaling;
  horizontal_pattern_scaler = h;
  vertical_pattern_scaler = v;
  OrvList->Header().manual_pattern_scaling = scaling;
  OrvList->OVSurface->horz_pattern_scaler = h;
  OrvList->OVSurface->vert_pattern_scaler = v;
  plot_file();
}

void TSC2DFrame::Print_Rectangle(Rectangle_Type& rectangle) const {
  // While zoomed, the part seen in the window is printed. Pixel rows count downwards and plot
  // coordinates upwards, so the lower edge comes from the larger pixel: scrolled to 200 in a
  // window 600 high, Y_Min comes from pixel 800 and Y_Max from pixel 200.
  if (Zoom != 1) {
    const QScrollBar* horizontal = ScrollBox1->horizontalScrollBar();
    const QScrollBar* vertical = ScrollBox1->verticalScrollBar();
    const QSize client = Client_Size();
    rectangle.X_Min = Screen_To_X(horizontal->value());
    rectangle.X_Max = Screen_To_X(horizontal->value() + client.width());
    rectangle.Y_Min = Screen_To_Y(vertical->value() + client.height());
    rectangle.Y_Max = Screen_To_Y(vertical->value());
  } else {
    // Without zoom this is the plot's own rectangle, not shown_view, so the margins added to
    // centre a best fit are not printed.
    rectangle = header;
  }
}

void TSC2DFrame::Print_Command() {
  Rectangle_Type rectangle{};
  Print_Rectangle(rectangle);
  QPrinter& printer = SC2D_Printer();
  printer.setDocName(QStringLiteral("Scenaro - ") +
                     QString::fromStdString(fs::path(graphic_file_name).filename().string()));
  Print_Diagram_At_Scale(*OrvList, rectangle, vertical_exaggeration, printer);
  already_plotted = true;
}

void TSC2DFrame::Close_Program_Command() {
  if (GetVarBool("SYS", "REMINDERS", false) && !AskYesNo("Orvane16", "Do you want to close the entire program?", false))
    return;
  // The close is put off to the next turn of the event loop, so that this menu handler has
  // returned before windows begin to go away. With the main window as context, the call is dropped
  // if that window is destroyed first.
  if (QWidget* main = Main_Window()) QTimer::singleShot(0, main, [main] { main->close(); });
}

// --- Edit commands ----------------------------------------------------------------------------------------

void TSC2DFrame::Undo_Command() {
  // Restoring a snapshot replaces the items and layers, so pointers held by the selection must be
  // dropped first, and the layer tree is rebuilt afterwards from the restored layers.
  Select_Item(nullptr, true);
  // An undo after a save leaves the document unlike its file: closing must
  // ask again, or the file keeps the edit the user took back.
  if (!UndoStack.empty()) Modified = true;
  Pop_Undo(true);
  Rebuild_Layer_Tree(true);
}

void TSC2DFrame::Copy_Command() {
  if (current_mode == vertex_mode || ClipList.empty()) return;
  // The whole plot copied, then every item not selected dropped: the
  // copy keeps the header and layers the items refer to.
  const Rectangle_Type bounds = OrvList->Header().GetBounds();
  std::string stream;
  OrvList->SaveToStream(stream);
  // Writes back the bounds noted before the save, so that copying cannot alter the extents of the
  // shown document.
  OrvList->Header().SetBounds(bounds);
  auto copy = Create_Plot_Document(GetVarString("SYS", "PATTERN_TABLE", ""), GetVarString("SYS", "SYMBOL_TABLE", ""));
  if (!copy->LoadFromStream(stream.data(), stream.size())) return;
  // Both documents hold the same items in the same order, so an index in one is valid in the
  // other. Going backwards keeps it so: with A, B, C, D and B selected, D and C go first, B is
  // kept and then A goes, and no removal shifts an index still to be visited.
  for (std::int32_t k = OrvList->Count() - 1; k >= 0; --k)
    if (!Selected(OrvList->Item(k))) {
      TSCBase* item = copy->Item(k);
      copy->Remove_Item(k);
      TSCBase::Free_Item(item);
    }
  std::string selected;
  copy->SaveToStream(selected);
  TOVMemoryStream memory("SC2DFrame", "Copy");
  memory.Write(selected.data(), static_cast<std::int64_t>(selected.size()));
  // Remembers that the originals are still in the plot. Paste_Stream then shifts the pasted items
  // so that they do not land exactly on top of them.
  if (Stream_To_Clipboard(CF_ORV_OBJECTS, &memory)) ClipBoardCopy = true;
}

void TSC2DFrame::Cut_Command() {
  Push_Undo();
  if (current_mode == vertex_mode) return;
  Copy_Command();
  // The items leave the document only when the clipboard holds plot objects. Remove_Item merely
  // detaches an item, so each one is freed explicitly; the pointers left in the selection are
  // invalid from then on and are cleared before the redraw.
  if (Clipboard_Has_Format(CF_ORV_OBJECTS)) {
    for (TSCBase* item : ClipList) {
      const std::int32_t index = OrvList->IndexOf(item);
      if (index < 0) continue;
      OrvList->Remove_Item(index);
      TSCBase::Free_Item(item);
    }
    // After a cut there are no originals to cover, so a paste puts the items back at their old
    // place.
    ClipBoardCopy = false;
  }
  Select_Item(nullptr, true);
  Modified = true;
  plot_file();
}

void TSC2DFrame::Paste_Stream(const std::string& stream) {
  const Rectangle_Type bounds = OrvList->Header().GetBounds();
  // An extent without width means that the plot had no usable bounds yet. In that case the pasted
  // items determine the extents and the view is fitted to them; otherwise the old bounds are put
  // back and the view stays where it was.
  const bool had_bounds = bounds.X_Min < bounds.X_Max;
  auto pasted = Create_Plot_Document(GetVarString("SYS", "PATTERN_TABLE", ""), GetVarString("SYS", "SYMBOL_TABLE", ""));
  if (!pasted->LoadFromStream(stream.data(), stream.size())) return;
  if (!fCurrLayer && !OrvList->Header().Layers.empty()) fCurrLayer = OrvList->Header().Layers.front().get();
  const std::int64_t layer = fCurrLayer ? fCurrLayer->ID : 0;
  // Every pasted item goes to the current layer, whatever layer it left.
  pasted->Header().Layers.clear();
  for (TSCBase* item : pasted->Items()) item->fLayer = layer;
  // Append adds at the end, so the former count marks the first new item. With 12 items before and
  // 3 pasted, items 12 to 14 become the selection.
  const std::int32_t first = OrvList->Count();
  OrvList->Append(*pasted);
  if (had_bounds) OrvList->Header().SetBounds(bounds);
  ClipList.clear();
  for (std::int32_t k = first; k < OrvList->Count(); ++k) ClipList.push_back(OrvList->Item(k));
  CurrObj = ClipList.empty() ? nullptr : ClipList.back();
  if (ClipBoardCopy) {
    const TSCHeader7& h = OrvList->Header();
    // The shift is 5% of the extents, to the right and downwards. For a plot 1000 wide and 400
    // high, the items move by 50 and by -20 plot units.
    const double dx = (h.x_max - h.X_Min) * 0.05, dy = (h.y_max - h.y_min) * 0.05;
    for (TSCBase* item : ClipList) item->EndMove(dx, -dy);
  }
  // A selection is of use in edit mode; with another tool active, the pasted items are left
  // unselected.
  if (current_mode != edit_mode) Select_Item(nullptr, true);
  OrvList->Update_Header();
  if (!had_bounds) {
    determine_coordinate_ranges();
    set_scale_to_best_fit(false);
  }
  Modified = true;
  plot_file();
}

void TSC2DFrame::Paste_Command() {
  if (current_mode == vertex_mode || !Clipboard_Has_Format(CF_ORV_OBJECTS)) return;
  Select_Item(nullptr, true);
  Push_Undo();
  std::unique_ptr<TOVMemoryStream> memory = Clipboard_To_Stream(CF_ORV_OBJECTS);
  if (!memory || memory->Get_Size() == 0) return;
  Paste_Stream(std::string(reinterpret_cast<const char*>(memory->Memory()),
                           static_cast<std::size_t>(memory->Get_Size())));
}

void TSC2DFrame::Delete_Command() {
  if (ClipList.empty()) return;
  Push_Undo();
  // CurrObj can point to one of the items freed below, so it is cleared first. The index test
  // skips a selected item that the document no longer contains.
  CurrObj = nullptr;
  for (TSCBase* item : ClipList) {
    const std::int32_t index = OrvList->IndexOf(item);
    if (index < 0) continue;
    OrvList->Remove_Item(index);
    TSCBase::Free_Item(item);
  }
  ClipList.clear();
  Modified = true;
  plot_file();
}

// Takes the items a user could have clicked: not empty, visible themselves and on a visible layer.
// The last of them becomes the current item, as after a paste.
void TSC2DFrame::Select_All_Command() {
  ClipList.clear();
  for (TSCBase* item : OrvList->Items())
    if (!item->Empty() && item->fVisible && OrvList->LayerVisible(item->fLayer)) ClipList.push_back(item);
  CurrObj = ClipList.empty() ? nullptr : ClipList.back();
  plot_file();
}

void TSC2DFrame::Copy_To_New_Window() {
  // The copy is a new, unsaved plot: the new window shows it untitled, so
  // closing it asks whether to keep it, instead of naming it after a
  // temporary file that goes with the window and dropping it without a word.
  class TCopy final : public IPlotDocument2D {
   public:
    // Keeps a reference to the frame's own plot and not a copy, so the object must not be used
    // after that plot is gone.
    explicit TCopy(TGPrime& plot) : m_plot(plot) {}
    void SaveToFile(const std::string& file_name) override {
      // The interface returns nothing, so a failed save is reported by an exception, which the
      // handler around the window call below turns into an error box.
      if (!m_plot.SaveToFile(file_name)) throw EOvError("The plot could not be copied to " + file_name + ".");
    }

   private:
    TGPrime& m_plot;
  };
  try {
    Open_2D_Viewer_Window(std::make_unique<TCopy>(*OrvList), vertical_exaggeration, 0.8, 0.8);
  } catch (const std::exception& failure) {
    Zardoz_Error(failure.what());
  }
}

void TSC2DFrame::Copy_Image_Command() {
  const QSize client = Client_Size();
  const QRect visible(ScrollBox1->horizontalScrollBar()->value(), ScrollBox1->verticalScrollBar()->value(),
                      client.width(), client.height());
  // Cut to the image because QImage::copy fills any part outside it with blank pixels. In a window
  // of 1000 by 700, a picture of 800 by 600 is copied at its own size.
  QApplication::clipboard()->setImage(Image1.copy(visible.intersected(Image1.rect())));
}

void TSC2DFrame::FrmEdit(TEditCommand command) {
  switch (command) {
    case ecDelete: Delete_Command(); break;
    case ecCut: Cut_Command(); break;
    case ecCopy: Copy_Command(); break;
    case ecPaste: Paste_Command(); break;
    case ecSelectAll: Select_All_Command(); break;
  }
}

// --- Layer and object commands ----------------------------------------------------------------------------

void TSC2DFrame::New_Layer_Command() {
  Push_Undo();
  // The number is the count of rows before the addition, so with three layers in the tree the new
  // one is called "New Layer3".
  AddNewLayer("New Layer" + std::to_string(Layers->topLevelItemCount()));
  ShowDataWindow();
  Modified = true;
}

void TSC2DFrame::Change_Layer_Command() {
  if (ClipList.empty()) return;
  const std::vector<std::string> names = Layer_Name_List();
  const TSCHeader7& h = OrvList->Header();
  std::int32_t preselected = 0;
  // The dialog opens on the layer of the first selected item, even when the selection spans
  // several layers. If no layer has that ID, the first one is preselected.
  for (std::size_t k = 0; k < h.Layers.size(); ++k)
    if (h.Layers[k]->ID == ClipList.front()->fLayer) preselected = static_cast<std::int32_t>(k);
  const std::int32_t chosen = Choose_Layer(names, preselected);
  // The answer is used as an index into the header's layers, so the names must be listed in the
  // same order. A cancel gives -1, and since Choose_Layer can be replaced, values beyond the end
  // are rejected too. The undo snapshot is taken only after this test, so a cancel adds no undo
  // step.
  if (chosen < 0 || chosen >= static_cast<std::int32_t>(h.Layers.size())) return;
  Push_Undo();
  for (TSCBase* item : ClipList) item->fLayer = h.Layers[static_cast<std::size_t>(chosen)]->ID;
  Modified = true;
  plot_file();
}

void TSC2DFrame::Properties_Command() {
  if (!CurrObj) return;
  // The snapshot has to be taken before the dialog, which edits the item itself. On cancel,
  // Pop_Undo(false) discards it without restoring, so no empty undo step remains.
  Push_Undo();
  if (Edit_Item_Options(CurrObj)) {
    Modified = true;
    // The dialog can make the item invisible; it is then deselected, so that no handles are drawn
    // for something that is not shown.
    if (!CurrObj->fVisible) Select_Item(nullptr, true);
    plot_file();
  } else {
    Pop_Undo(false);
  }
}

void TSC2DFrame::Hide_Command() {
  // The items stay in the document with their flag cleared. "Make All Objects Visible" shows them
  // again.
  for (TSCBase* item : ClipList) item->fVisible = false;
  Select_Item(nullptr, true);
  Modified = true;
  plot_file();
}

void TSC2DFrame::Edit_Vertices_Command(bool on) {
  if (QAction* vertices = Action("Edit Vertices")) vertices->setChecked(on);
  if (on) {
    // One snapshot on entering the mode lets the user go back to the state before the vertex
    // editing. The selection is cut down to the current item, as vertices are edited on one item
    // at a time.
    Push_Undo();
    current_mode = vertex_mode;
    ClipList.clear();
    if (CurrObj) ClipList.push_back(CurrObj);
  } else {
    current_mode = edit_mode;
  }
  // A handle index from the previous mode could refer to a corner of the frame around an item
  // where a vertex is now meant, or the reverse, so both are reset on each switch.
  EditMode = emNone;
  HandleIndex = -1;
  plot_file();
  update_form();
}

void TSC2DFrame::Send_To_Back_Command(bool back) {
  if (!CurrObj) return;
  const std::int32_t index = OrvList->IndexOf(CurrObj);
  if (index < 0) return;
  // Remove_Item detaches the item without freeing it, which is why the same pointer can go back
  // into the list. The back is index 0 and the front is the end of the list.
  OrvList->Remove_Item(index);
  if (back)
    OrvList->Insert_Item(0, CurrObj);
  else
    OrvList->Append_Item(CurrObj);
  Select_Item(nullptr, true);
  Modified = true;
  plot_file();
}

// --- Window ---------------------------------------------------------------------------------------------------

void TSC2DFrame::Tile_Command() {
  const std::vector<QWidget*> windows = viewer_windows();
  const int n = static_cast<int>(windows.size());
  // Besides having nothing to do, going on without windows would divide by zero below.
  if (n == 0) return;
  const int root = static_cast<int>(std::sqrt(static_cast<double>(n)));
  // The smallest number of columns whose square holds the windows, with as many rows as are then
  // needed. Five windows give root 2, so 3 columns and 1 + 1 = 2 rows; four windows give 2 by 2.
  const int c = root * root == n ? root : root + 1;
  const int r = n / c + (n % c != 0 ? 1 : 0);
  const QScreen* screen = window()->screen() ? window()->screen() : QApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  const int w = area.width() / c, h = area.height() / r;
  int x = area.left(), y = area.top();
  for (QWidget* viewer : windows) {
    // QRect::right() is the last pixel inside the area, hence the + 1. On an area 1920 wide with
    // three columns of 640, the third window ends exactly at 1920 and fits; the fourth would end
    // at 2560 and starts the next row.
    if (x + w > area.right() + 1) {
      x = area.left();
      y += h;
    }
    // A minimised or maximised window has to return to its normal state first, or the geometry set
    // next would not show.
    if (viewer->isMinimized() || viewer->isMaximized()) viewer->showNormal();
    viewer->setGeometry(x, y, w, h);
    x += w;
    viewer->raise();
  }
}
