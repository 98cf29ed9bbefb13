#pragma once

#include <QWidget>
#include <memory>
#include <string>

class IPlotDocument2D;
class QMenu;
class TSC2DFrame;

// The stand-alone 2D viewer: a top-level window owned by the main window
// that holds one viewer frame filling it. Any number may be open; engines,
// script runs, the main window's file opening and the project manager open
// them through the openers below (registered with the viewer services, so
// the rest of the program reaches them without knowing this module).
class TSC2DFrm : public QWidget {
  Q_OBJECT

 public:
  explicit TSC2DFrm(QWidget* owner);
  TSC2DFrame* SCFrame = nullptr;
  QMenu* File_Menu = nullptr;
  bool Showing = false;
  // The plot file the window shows (Window_File_Method).
  Q_INVOKABLE QString Document_File() const;

  // File > Open: a plot file; one of an older format is first converted
  // into a file the user names.
  void Open_Execute();
  // File > Import: a USGS Digital Line Graph (through its option menu) or an
  // Arc/Info E00 file, shown here when the viewer is empty, else in a new
  // viewer window.
  void Dlg_Import_Execute();
  void E00_Import_Execute();
  // Shows an imported (temporary) plot file as the imports do, then deletes it.
  void Show_Imported(const std::string& file_name);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
};

// A new viewer window sized to the fractions of the screen's work area,
// showing the plot file (an empty name: an empty viewer) at the vertical
// exaggeration; nullptr in a script run unless GENERAL 2D_DISPLAY is on, and
// when the window could not be made or filled (the reason is shown).
QWidget* Open_2D_Viewer_Window(const std::string& file_name, double exaggeration, double height_fraction,
                               double width_fraction);
// The same for a plot document in memory; the window shows it untitled.
QWidget* Open_2D_Viewer_Window(std::unique_ptr<IPlotDocument2D> document, double exaggeration, double height_fraction,
                               double width_fraction);

// Converts a plot file of an older format (by its version tag) into the
// current format under the new name, and lets the user set its diagram type
// and coordinates. False with a message for a file of no known format.
bool Convert_Older_Plot_File(const std::string& source, const std::string& destination);

// The DLG import (its options in section DLG_IMPORT) into a temporary plot
// file; the file's name, empty when the import failed (it said why).
std::string Import_Dlg_File();

// Registers the openers with the program's viewer services and the plot
// builders, and the DLG import command with the command switch; the
// program's assembly calls it once.
void Install_2D_Viewer_Window();
// The window's DLG import command (114): the options, the import, and the
// plot shown in the viewer that asked or in a new viewer window. A script
// runs the import of the plot exchange commands instead.
void Register_Viewer_Dlg_Import();
