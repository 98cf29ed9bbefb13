#pragma once

// Steps a user takes in the running program that more than one walk
// through the window needs: finding a menu command, the shown options form,
// a single strip log, a plain CSV of stations, a viewer printed to a PDF and
// the PDF read back as a picture or as its words.

#include <QImage>
#include <QString>

#include <filesystem>
#include <string>
#include <vector>

#include "core/command_type.h"

class QAction;
class QMenu;
class QWidget;
class TOV;
class TSC2DFrame;
class TSuperMenuForm;

namespace ov_program {

class TDialogAnswerer;

// With OV_WALK_SCREENSHOTS naming a folder, saves the widget's picture there
// under the name (a walk's steps leave their pictures for the docs).
void Save_Walk_Picture(QWidget& widget, const char* name);

// The item of the menu (or of one of its submenus) that runs the command.
QAction* Find_Menu_Command(QMenu* menu, TOvCommandType command);
// The item of any of the main window's pull-downs that runs the command.
QAction* Find_Pulldown_Command(TOV& main, TOvCommandType command);
// The options form on the screen; null when none shows.
TSuperMenuForm* Shown_Options_Form();
// The titles the input-column pickers of an options form propose.
std::vector<std::string> Proposed_Columns(TSuperMenuForm& form);

// The named borehole's single strip log drawn from the Borehole Logs menu as
// a user draws it: the options form, the borehole's name, Execute. The form
// showing the log in its 2D tab, or null with the failure recorded.
TSuperMenuForm* Draw_Single_Log(TOV& main, TDialogAnswerer& dialogs, const std::string& hole);

// The share of dark pixels inside the picture's yellow area: the pattern of
// a sand interval drawn over its yellow fill. The box of the yellow pixels is
// shrunk by a few pixels so that the interval's outline does not count;
// -1 when the picture holds no yellow area.
double Pattern_Share(const QImage& picture);

// A new user's plain CSV of 302 stations: a one-row header of Station,
// Easting, Northing, Elevation and no units; UTM metres around (500000,
// 4000000), elevations 391 on the first station, 493 on the last, between
// them elsewhere.
std::string Plain_Stations_Csv();
// The plain CSV of stations written to the file and imported in a new UTM
// project (metres) with File > Import > CSV of the datasheet, as a new user
// does it: the one title row read as the header, the offered update of the
// project dimensions answered Yes, the dimensions dialog's Scan Datasheet
// run at 20 elevation nodes and 5 % margins, then OK. The titles the scan's
// column pickers proposed; empty, with the failure recorded, when the
// import's form did not open.
std::vector<std::string> Import_Plain_Stations_Csv(TOV& main, TDialogAnswerer& dialogs,
                                                   const std::filesystem::path& file);

// Prints the viewer's plot with its Print command to the PDF file, as the
// user picks "Print to File (PDF)" in the print options and names the file;
// whether the print options started on the viewer's own pattern sizing
// (dynamic) goes to dynamic_sizing when given.
void Print_Viewer_To_Pdf(TSC2DFrame& viewer, TDialogAnswerer& dialogs, const std::filesystem::path& pdf,
                         bool* dynamic_sizing = nullptr);
// The PDF's first page drawn by poppler at the resolution; a null picture
// when it cannot be drawn.
QImage Render_Pdf(const std::filesystem::path& pdf, int dots_per_inch);
// The words of the PDF's first page, as poppler reads them, each with its
// box in points from the page's top left corner.
struct TPdfWord {
  QString text;
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
};
std::vector<TPdfWord> Pdf_Words(const std::filesystem::path& pdf);

}  // namespace ov_program
