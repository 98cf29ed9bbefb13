// The viewer's data window commands (save, new, clipboard copies, a plot of
// what was digitised) and the writing of selected lines into the project's
// lookup tables.
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QMessageBox>
#include <QPlainTextEdit>

#include "Scenaro/ui/new_table_dialog.h"
#include "Scenaro/ui/sc2d_frame.h"
#include "Scenaro/ui/sc2d_window.h"
#include "commands/ui/file_dialogs.h"
#include "coords/commands/projection_output_reader.h"
#include "platform/errors/ov_error.h"
#include "core/file_utilities.h"
#include "core/program_variables.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/misc_table_maker.h"
#include "maps/commands/map_border_reader.h"
#include "platform/atomic_file.h"
#include "plot2d/g_object.h"
#include "plot2d/sc_header7.h"
#include "plot2d_exchange/commands/exchange_options.h"
#include "plot2d_exchange/commands/viewer_plot_utilities.h"
#include "plot2d_exchange/data_window.h"
#include "plot2d_exchange/line_tables.h"
#include "plot2d_exchange/map_coordinates.h"
#include "commands/command_execution.h"

// Takes the data window's text to a file, the clipboard or a new plot, writes selected lines to
// database tables, and makes annotated or converted versions of the shown plot. Saving, copying
// and plotting read the memo through one line splitter, so they work on the same text. Methods
// that produce another plot hand it to a viewer as a temporary file and delete that file
// afterwards. Saving, annotating and converting are split in two: a command that asks the user,
// and a method that does the work and reports errors.
std::vector<std::string> TSC2DFrame::Data_Window_Lines() const {
  std::vector<std::string> lines;
  // Empty parts are kept, so "a\nb\n" gives three lines, the last one empty, and an empty memo
  // gives one empty line.
  const QStringList text = DataMemo->toPlainText().split(QLatin1Char('\n'));
  for (const QString& line : text) lines.push_back(line.toStdString());
  return lines;
}

void TSC2DFrame::Data_Save_Command() {
  TCommandFileRequest request;
  request.Title = QStringLiteral("Save Data Window");
  request.File_Name = QString::fromStdString(data_file_name);
  request.Filter = QStringLiteral("Texts (*.txt)|*.txt|All files (*.*)|*.*");
  request.Default_Suffix = QStringLiteral("txt");
  std::string chosen;
  if (!Ask_Save_File_Name(this, request, chosen)) return;
  Data_Save_To(chosen);
}

void TSC2DFrame::Data_Save_To(const std::string& file_name) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    platform::Write_File_Atomically(file_name, Data_Window_File_Text(Data_Window_Lines()));
    // The name changes only after the write has succeeded; a failed save keeps the earlier name
    // and caption.
    data_file_name = file_name;
    caption = file_name;
  } catch (const std::exception& error) {
    Zardoz_Error("Unable to save the data window to " + file_name + ": " + error.what());
  }
  QApplication::restoreOverrideCursor();
}

void TSC2DFrame::Data_New_Command() {
  ShowDataWindow();
  // Clearing also drops the editor's undo history, so the old text cannot be brought back with
  // undo.
  DataMemo->clear();
}

void TSC2DFrame::Data_Copy_Command(bool numeric_only) {
  const std::vector<std::string> lines = Data_Window_Lines();
  const std::string text = numeric_only ? Data_Window_Copy_Numeric(lines) : Data_Window_Copy_All(lines);
  QApplication::clipboard()->setText(QString::fromStdString(text));
}

// Returns the name of a temporary plot file that the caller must remove, or an empty string once
// the error has been shown and the file removed.
std::string TSC2DFrame::Save_Data_Window_Plot() {
  const std::string file_name = Make_Temp_File_Name("layer");
  Zardoz_Show_Line("Creating " + file_name + " ...");
  // The new plot takes the diagram type of the shown one, which Append_Data_Diagram then merges it
  // with.
  g_object plot(OrvList->Header().Diagram);
  if (Data_Window_To_Plot(Data_Window_Lines(), plot, Read_Data_Window_Styles()) == 0) {
    Remove_File(file_name);
    Zardoz_Error("The data window holds no points, lines, polylines or polygons to draw.");
    return std::string();
  }
  // The header must catch up with the items just added before it is written with them.
  plot.Update_Header();
  if (!plot.SaveToFile(file_name)) {
    Remove_File(file_name);
    Zardoz_Error("Unable to save the plot to " + file_name + ".");
    return std::string();
  }
  return file_name;
}

bool TSC2DFrame::Create_Data_Diagram() {
  const std::string file_name = Save_Data_Window_Plot();
  if (file_name.empty()) return false;
  Open_2D_Viewer_Window(file_name, vertical_exaggeration, 0.8, 0.8);
  // The viewer has to be done with the file when the call above returns, because it is deleted
  // here.
  Remove_File(file_name);
  return true;
}

bool TSC2DFrame::Append_Data_Diagram() {
  const std::string layer_file = Save_Data_Window_Plot();
  if (layer_file.empty()) return false;
  const std::string copy_file = Make_Temp_File_Name("apnd");
  // Stays false until the merged plot has been handed to a viewer, so an exception at an earlier
  // step returns false.
  bool shown = false;
  try {
    // The viewer's own document stays as it is: the merge works on a copy.
    if (!OrvList->SaveToFile(copy_file)) throw EOvError("Unable to save the plot to " + copy_file + ".");
    g_object copy(scUnknown);
    copy.LoadFromFile(copy_file);
    g_object layer(scUnknown);
    layer.LoadFromFile(layer_file);
    if (!copy.Append(layer)) throw EOvError("The data window could not be added to the diagram.");
    copy.Update_Header();
    if (!copy.SaveToFile(copy_file)) throw EOvError("Unable to save the plot to " + copy_file + ".");
    Open_2D_Viewer_Window(copy_file, vertical_exaggeration, 0.8, 0.8);
    shown = true;
  } catch (const std::exception& error) {
    Zardoz_Error(error.what());
  }
  // Placed after the catch so that both temporary files go after a success and after a reported
  // error alike.
  Remove_File(layer_file);
  Remove_File(copy_file);
  return shown;
}

// Returns true only when the table has been written. A refusal, a cancelled dialog or an error
// gives false.
bool TSC2DFrame::Save_Lines_To_Table(std::int32_t kind_number) {
  const auto kind = static_cast<TMTableType>(kind_number);
  if (!CurrObj && ClipList.empty()) return false;
  std::vector<const TSCBase*> lines;
  bool all_lines = true;
  for (const TSCBase* item : ClipList)
    if (item->Is_Line())
      lines.push_back(item);
    else
      all_lines = false;
  if (kind == mttPolygon) {
    // The whole selection is counted, not just its lines, so one line plus one text is refused as
    // two items.
    if (ClipList.size() > 1) {
      Zardoz_Warning("Only 1 item can be selected for a polygon table.");
      return false;
    }
    // The empty test must come first, since front() needs an element; it also catches a single
    // selected item that is not a line. Two points are refused, three are enough.
    if (lines.empty() || lines.front()->Count() < 3) {
      Zardoz_Warning("The selected line does not enough points to make a polygon");
      return false;
    }
  } else if (!all_lines &&
             QMessageBox::question(this, QStringLiteral("Save To Table"),
                                   QStringLiteral("Not all selected items can be exported.\r\nDo you want to quit?"),
                                   QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
    // The question is whether to quit, so Yes leaves and No goes on with the lines alone.
    return false;
  }
  if (!dm || !dm->Connected()) {
    Zardoz_Error("Lines can only be saved to a table while a project database is open.");
    return false;
  }
  TMTableMaker maker(dm->ADOConnection1);
  std::vector<std::string> existing;
  maker.GetTableList(kind, existing);
  std::string name = Proposed_Line_Table_Name(kind, existing);
  bool replace = false;
  // A callback set on the frame takes the place of the dialog, so a name can be given without user
  // input.
  const auto ask = Ask_New_Table_Name ? Ask_New_Table_Name
                                      : [this](const std::string& word, std::string& chosen,
                                               const std::vector<std::string>& names, bool& overwrite) {
                                          // The leading :: is needed because the member of the
                                          // same name hides the free function here.
                                          return ::Ask_New_Table_Name(this, word, chosen, names, overwrite);
                                        };
  if (!ask(Line_Table_Kind_Word(kind), name, existing, replace)) return false;
  const double swath = GetVarFloat("LOG_PROFILE", "CLIP_DISTANCE", 0);
  try {
    // Rows are built before the table is touched, so an error while building them leaves the
    // database as it was.
    const std::vector<std::vector<double>> rows = Line_Table_Rows(kind, lines, swath);
    Write_Line_Table(dm->ADOConnection1, kind, name, replace, rows);
    // Only the last row is remembered as the current profile. With rows starting 0, 0, 10, 0 and
    // 10, 0, 10, 20, the stored ends are X1=10, Y1=0, X2=10, Y2=20. This follows the write, so a
    // failed one keeps the old profile, and the empty test protects back().
    if (kind == mttProfile && !rows.empty()) {
      const std::vector<double>& last = rows.back();
      SetVarFloat("PROFILE", "X1", last[0]);
      SetVarFloat("PROFILE", "Y1", last[1]);
      SetVarFloat("PROFILE", "X2", last[2]);
      SetVarFloat("PROFILE", "Y2", last[3]);
    }
  } catch (const std::exception& error) {
    Zardoz_Error("The " + Line_Table_Kind_Word(kind) + " table \"" + name + "\" could not be written: " + error.what());
    return false;
  }
  return true;
}

void TSC2DFrame::Projection_Info_Command() {
  if (OrvList->SetCoordinates()) {
    Modified = true;
    update_form();
  }
}

// --- Border annotation and map coordinates -------------------------------------------------


void TSC2DFrame::Annotate_Border_Command() {
  if (!ExecuteCommand(map_border_command, nullptr, true)) return;
  Annotate_Border();
}

bool TSC2DFrame::Annotate_Border() {
  const std::string file_name = Make_Temp_File_Name("ann");
  Zardoz_Show_Line("Copying " + graphic_file_name + " to " + file_name + " ...");
  bool done = false;
  // Read before the try block so that both the normal path and the catch can put the user's
  // setting back.
  const bool remembered = GetVarBool("MAP_BORDER", "PLOT_BORDER", false);
  try {
    if (!OrvList->SaveToFile(file_name)) throw EOvError("Unable to save the plot to " + file_name + ".");
    Zardoz_Show_Line("Done copying,");
    // Forced on just for the annotation call, whatever the user has stored.
    SetVarBool("MAP_BORDER", "PLOT_BORDER", true);
    Add_Border_Annotation(file_name);
    SetVarBool("MAP_BORDER", "PLOT_BORDER", remembered);
    // The undo step is taken after the annotation has succeeded but before the document is
    // replaced; earlier, a failure would leave a needless step, and later, the old plot would be
    // gone.
    Push_Undo();
    // The annotated copy replaces the document; the plot keeps its own file.
    const std::string own_file = graphic_file_name;
    display_graphic(file_name, true, vertical_exaggeration);
    // Without this the plot could stay named after the temporary file, which is deleted below.
    graphic_file_name = own_file;
    Modified = true;
    update_form();
    done = true;
  } catch (const std::exception& error) {
    SetVarBool("MAP_BORDER", "PLOT_BORDER", remembered);
    Zardoz_Error(error.what());
  }
  Remove_File(file_name);
  return done;
}

void TSC2DFrame::Convert_Map_Coordinates_Command() {
  // Adding coordinates leads back to the top, so diagram type and unit are tested again before the
  // converter's settings are asked for.
  for (;;) {
    if (OrvList->Header().Diagram != scMap) {
      Zardoz_Warning("Only a map diagram can be converted.");
      return;
    }
    if (Is_Convertible_Map_Unit(OrvList->Header().CoordinateSystem.FCoordUnits)) break;
    if (QMessageBox::question(this, QStringLiteral("Convert Map Coordinates"),
                              QStringLiteral("The file must have a coordinate setting to be converted\r\nDo you "
                                             "want to add projection information now?"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
      return;
    // A dialog closed without a change would only bring the question back.
    if (!OrvList->SetCoordinates()) return;
    // The coordinates went into the viewer's own plot, so it counts as changed even if the
    // conversion is then cancelled.
    Modified = true;
  }
  if (!ExecuteCommand(map_coord_converter_command, nullptr, true)) return;
  Show_Converted_Copy();
}

bool TSC2DFrame::Show_Converted_Copy() {
  const std::string file_name = Make_Temp_File_Name("~UTM");
  bool shown = false;
  try {
    if (!OrvList->SaveToFile(file_name)) throw EOvError("Unable to save the plot to " + file_name + ".");
    // The file is converted in place; the open document keeps its old coordinates.
    Convert_Plot_File_Map_Coordinates(file_name);
    Open_2D_Viewer_Window(file_name, 1, 0.8, 0.8);
    shown = true;
  } catch (const std::exception& error) {
    Zardoz_Error(std::string("Unable to process conversion - ") + error.what());
  }
  Remove_File(file_name);
  return shown;
}
