/*
 * Puts the 2D plot frame in a top-level window and gives the rest of the program ways to open one
 * from a plot file, a document in memory or an import. Both public openers go through open_window,
 * which sizes and shows the window before its callback hands the plot to the frame. Imports write
 * a plot file first and then show it, in the viewer that asked if it is still empty, otherwise in
 * a new one. The DLG import runs as a registered command, so the requesting window reaches it
 * through the shared import_target. The two functions at the end install the openers and that
 * command.
 */
#include "Scenaro/ui/sc2d_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>
#include <exception>
#include <filesystem>

#include "Scenaro/ui/sc2d_frame.h"
#include "commands/command_execution.h"
#include "commands/command_outputs.h"
#include "commands/command_run.h"
#include "commands/ui/file_dialogs.h"
#include "core/composite_options.h"
#include "core/file_utilities.h"
#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/safe_save.h"
#include "core/ui/form_style.h"
#include "core/ui/interface_conveniences.h"
#include "core/ui/viewer_window_services.h"
#include "core/zardoz.h"
#include "plot2d_exchange/commands/viewer_plot_utilities.h"
#include "plot2d/e00_import.h"
#include "plot2d/gprime.h"
#include "plot2d/legacy_plot_converters.h"
#include "plot2d/plot_file_version.h"
#include "plot2d/render/plot_rendering.h"
#include "plot2d/s2d_object.h"

namespace {

// A script run opens viewers only when its options ask for them.
bool viewer_wanted() { return !(DNA && DNA->Batch_Mode()) || GetVarBool("GENERAL", "2D_DISPLAY", false); }

// Uses the main window's screen, then the primary one; the fixed 1024 by 768 rectangle keeps the
// size arithmetic valid when there is no screen at all.
QRect work_area() {
  QWidget* owner = Main_Window();
  const QScreen* screen = owner && owner->screen() ? owner->screen() : QApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// Makes, sizes and shows the window, then lets fill() put the plot in it.
// A window that cannot be filled is freed again and the reason shown.
template <typename Fill>
QWidget* open_window(double height_fraction, double width_fraction, Fill fill) {
  // Callers get null both here, where no viewer is wanted, and after a failed fill, so null alone
  // does not mean an error was shown.
  if (!viewer_wanted()) return nullptr;
  auto* window = new TSC2DFrm(Main_Window());
  try {
    const QRect area = work_area();
    // On a work area 1000 pixels wide, a fraction of 0.8 gives a width of 800, and the centring
    // below leaves 100 on each side.
    const int width = static_cast<int>(std::lround(area.width() * width_fraction));
    const int height = static_cast<int>(std::lround(area.height() * height_fraction));
    window->resize(width, height);
    window->move(area.x() + (area.width() - width) / 2, area.y() + (area.height() - height) / 2);
    window->SCFrame->initialize_frame();
    window->show();
    fill(*window->SCFrame);
    return window;
  } catch (const std::exception& failure) {
    delete window;
    Zardoz_Error(failure.what());
    return nullptr;
  }
}

// Open_2D_Viewer_Window is overloaded; this wrapper has a single signature whose address can be
// installed as the file opener.
QWidget* open_file_window(const std::string& file_name, double exaggeration, double height_fraction,
                          double width_fraction) {
  return Open_2D_Viewer_Window(file_name, exaggeration, height_fraction, width_fraction);
}

// The viewer whose File menu started the DLG import; the command from
// anywhere else shows its result in a new viewer window.
QPointer<TSC2DFrm> import_target;

// Runs the viewer's import command: its options first (nothing happens when
// they are cancelled), then the import, and the result shown.
TCommandResult dlg_import(TCommandContext&) {
  const std::string imported = Import_Dlg_File();
  if (imported.empty()) return TCommandResult::Failed();
  // The QPointer turns null if the viewer is destroyed while the import runs, so the result then
  // goes to a new window.
  if (import_target) {
    import_target->Show_Imported(imported);
  } else {
    Open_2D_Viewer_Window(imported, 1, 0.9, 0.9);
    // The plot has been read by the time the opener returns, so the imported file can go.
    Remove_File(imported);
  }
  return {};
}

// The plot builders pass the fractions the other way round.
void open_for_builder(const std::string& file_name, double exaggeration, double width_fraction,
                      double height_fraction) {
  Open_2D_Viewer_Window(file_name, exaggeration, height_fraction, width_fraction);
}

}  // namespace

TSC2DFrm::TSC2DFrm(QWidget* owner) : QWidget(owner, Qt::Window) {
  // Closing the window frees it, so a plain pointer to a viewer must not be kept past its close.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("TSC2DFrm"));
  setProperty(Window_Kind_Property, QStringLiteral("2D viewer"));
  // The counter is shared by all viewers and only rises: the first gets 1, and a closed viewer's
  // number is not given out again.
  static qlonglong opened = 0;
  setProperty("viewer_serial", ++opened);
  setWindowTitle(QStringLiteral("Scenaro/2D"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  SCFrame = new TSC2DFrame(this);
  SCFrame->show_file_name_in_caption = true;
  layout->addWidget(SCFrame);

  // The frame's own menus serve the window; the imports that show their
  // result here or in a new window are the window's.
  File_Menu = SCFrame->MenuBar->findChild<QMenu*>(QStringLiteral("File_Menu"));
  // Actions are looked up by their caption, so these strings must stay identical to the frame's
  // menu texts.
  connect(SCFrame->Action("DLG (USGS Digital Line Graph) ..."), &QAction::triggered, this,
          [this] { Dlg_Import_Execute(); });
  connect(SCFrame->Action("E00 (ESRI Arc/Info) ..."), &QAction::triggered, this, [this] { E00_Import_Execute(); });
  SCFrame->Action("DLG (USGS Digital Line Graph) ...")->setProperty("handled", true);
  SCFrame->Action("E00 (ESRI Arc/Info) ...")->setProperty("handled", true);
  Apply_Form_Style(this);
}

void TSC2DFrm::Open_Execute() { SCFrame->Open_Command(); }

QString TSC2DFrm::Document_File() const {
  return SCFrame ? QString::fromStdString(SCFrame->graphic_file_name) : QString();
}

void TSC2DFrm::Show_Imported(const std::string& file_name) {
  // An empty viewer takes the plot itself and the file is not removed here; the other path opens a
  // second window and then deletes the file.
  if (SCFrame->OrvList->Count() == 0) {
    SCFrame->OpenFile(file_name, true);
    return;
  }
  Open_2D_Viewer_Window(file_name, SCFrame->vertical_exaggeration, 0.8, 0.8);
  Remove_File(file_name);
}

void TSC2DFrm::Dlg_Import_Execute() {
  // Set only while the command runs, and cleared on an exception too; otherwise a later import
  // started elsewhere would land in this window.
  import_target = this;
  try {
    ExecuteCommand(dlg_import_command, nullptr, true);
  } catch (...) {
    import_target = nullptr;
    throw;
  }
  import_target = nullptr;
}

void TSC2DFrm::E00_Import_Execute() {
  TCommandFileRequest request;
  request.Title = tr("File to Import");
  request.Folder = QString::fromStdString(Current_Project_Folder());
  request.Filter = QStringLiteral("E00 Arc/Info (*.e00)|*.e00|All files (*.*)|*.*");
  request.Default_Suffix = QStringLiteral("e00");
  std::string input;
  // Cancelling either dialog returns before a temporary name is made, so there is nothing to clean
  // up.
  if (!Ask_Open_File_Name(this, request, input)) return;
  TColor color = 0;
  TPenStyle style = psSolid;
  std::int32_t width = 1;
  if (!Ask_E00_Import_Options(color, style, width)) return;
  const std::string imported = Make_Temp_File_Name("~E00");
  bool done = false;
  {
    // The inner block destroys the importer before its output is removed or opened.
    TOVArcImport importer(input, imported, color, style, width);
    done = importer.ProcessE00File();
  }
  if (!done) {
    Remove_File(imported);
    ShowError("Scenaro2D", "EOO Conversion.");
    return;
  }
  Show_Imported(imported);
}

void TSC2DFrm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only the first show resizes the image; hiding and showing the window again leaves it alone.
  if (Showing) return;
  Showing = true;
  SCFrame->ResizeImage(false);
}

void TSC2DFrm::keyReleaseEvent(QKeyEvent* event) {
  SCFrame->FormKeyUp(event->key(), event->modifiers());
  // Accepting the event keeps the key from travelling on to the parent widget.
  event->accept();
}

void TSC2DFrm::closeEvent(QCloseEvent* event) {
  bool can_close = true;
  // The frame can veto the close by clearing can_close; FormClose runs only once the close is
  // certain.
  SCFrame->FormCloseQuery(can_close);
  if (!can_close) {
    event->ignore();
    return;
  }
  SCFrame->FormClose();
  event->accept();
}

QWidget* Open_2D_Viewer_Window(const std::string& file_name, double exaggeration, double height_fraction,
                               double width_fraction) {
  // Capturing by reference works because open_window calls the lambda before it returns. An empty
  // name gives a blank viewer.
  return open_window(height_fraction, width_fraction, [&](TSC2DFrame& frame) {
    if (file_name.empty())
      frame.Update_Caption(std::string());
    else
      frame.display_graphic(file_name, true, exaggeration);
  });
}

// Takes ownership of the document; if no viewer is wanted, it is destroyed when the call ends.
QWidget* Open_2D_Viewer_Window(std::unique_ptr<IPlotDocument2D> document, double exaggeration, double height_fraction,
                               double width_fraction) {
  return open_window(height_fraction, width_fraction, [&](TSC2DFrame& frame) {
    frame.display_graphic(std::move(document), exaggeration);
    frame.Update_Caption(std::string());
  });
}

bool Convert_Older_Plot_File(const std::string& source, const std::string& destination) {
  try {
    if (!Convert_Older_Plot_File_Through_Temporary(source, destination)) {
      ShowError("Scenaro2D", source + " is not a plot file of a known format.");
      return false;
    }
  } catch (const std::exception& failure) {
    ShowError("Scenaro2D", failure.what());
    return false;
  }
  std::unique_ptr<TGPrime> document =
      Create_Plot_Document(GetVarString("SYS", "PATTERN_TABLE", ""), GetVarString("SYS", "SYMBOL_TABLE", ""));
  // The converted file is loaded and written back with its coordinates set. The return value
  // reports the conversion, not this second pass.
  if (document->LoadFromFile(destination)) {
    document->SetCoordinates();
    document->SaveToFile(destination);
  }
  return true;
}

std::string Import_Dlg_File() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The destructor restores the cursor on every way out, exceptions included, which keeps Qt's
  // stack of override cursors balanced.
  struct TRestore {
    ~TRestore() { QApplication::restoreOverrideCursor(); }
  } restore;
  return Import_Dlg_To_Plot_File();
}

void Install_2D_Viewer_Window() {
  Set_Open_2D_Viewer_Window(&open_file_window);
  // This hook passes width before height, hence its own adapter.
  Set_2D_Viewer_Opener(&open_for_builder);
}

void Register_Viewer_Dlg_Import() { Register_Command(dlg_import_command, &dlg_import); }
