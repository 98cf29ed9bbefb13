#include "shell/program/service_assembly.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QTableView>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "Scenaro/ui/sc2d_frame.h"
#include "Scenaro/ui/sc2d_window.h"
#include "Scenaro3D/render/gl_fonts.h"
#include "Scenaro3D/ui/model_report_form.h"
#include "Scenaro3D/ui/s3d_frame.h"
#include "Scenaro3D/ui/dialogs2/viewer_dialogs2.h"
#include "borehole_manager/ui/bm_frame.h"
#include "borehole_manager/ui/bore_names_model.h"
#include "borehole_manager/ui/location_page.h"
#include "calculators/ui/calculators_window.h"
#include "calculators/ui/cloud_form.h"
#include "calculators/ui/coordinate_conversion_form.h"
#include "calculators/ui/geotime_tablet.h"
#include "calculators/ui/gyrolane_form.h"
#include "calculators/ui/igneous_tablet.h"
#include "calculators/ui/local_origin_dialog.h"
#include "calculators/ui/periodic_tablet.h"
#include "calculators/ui/pic_calibrate_form.h"
#include "calculators/ui/picshow_form.h"
#include "calculators/ui/raster_viewer.h"
#include "calculators/ui/tablet_launcher.h"
#include "commands/command_run.h"
#include "commands/command_outputs.h"
#include "maps/bitmap_plotting.h"
#include "scene3d_output/commands/scene_image_commands.h"
#include "Scenaro3D/exports/export_services.h"
#include "commands/command_services.h"
#include "commands/menu_value_nodes.h"
#include "core/text_conversions.h"
#include "database/outfo.h"
#include "commands/option_node_dialogs.h"
#include "commands/ui/col_config.h"
#include "commands/ui/command_windows.h"
#include "commands/ui/hosted_frames.h"
#include "commands/usage_counter.h"
#include "coords/coordinate_converter.h"
#include "coords/ui/coordinate_dialogs.h"
#include "core/text_utilities.h"
#include "core/ui/avi_compression_dialog.h"
#include "core/ui/html_message_window.h"
#include "core/ui/interface_conveniences.h"
#include "core/ui/message_box_face.h"
#include "core/ui/project_questions.h"
#include "core/ui/restore_dialog.h"
#include "core/ui/viewer_window_services.h"
#include "core/ui/zardoz_window.h"
#include "core/zardoz.h"
#include "database/collar_conversions.h"
#include "database_tools/commands/script_project_units.h"
#include "database/data_modules.h"
#include "database/dm.h"
#include "database/global_obj.h"
#include "database/misc_table_kinds.h"
#include "database/new_project_wizard.h"
#include "database/project_questions.h"
#include "database/plot_project_sources.h"
#include "database_tools/ui/ado_connection_dialog.h"
#include "database_tools/ui/database_prompts.h"
#include "database_tools/ui/edit_connection_dialog.h"
#include "database_tools/ui/fk_editor.h"
#include "database_tools/ui/new_project_wizard_dialog.h"
#include "database_tools/ui/project_units_window.h"
#include "database_tools/ui/track_name_dialog.h"
#include "datasheet_tools/engine/datasheet_engine_services.h"
#include "import_export/datasheet_exchange/commands/datasheet_exchange_commands.h"
#include "import_export/datasheet_exchange/render/datasheet_print.h"
#include "import_export/datasheet_exchange/ui/datasheet_exchange_dialogs.h"
#include "import_export/conversions/commands/datasheet_conversion_commands.h"
#include "import_export/conversions/ui/map_digitizer_form.h"
#include "import_export/exchange/ui/hide_option_dialog.h"
#include "import_export/commands/ui/export_dialog.h"
#include "import_export/exchange/blocks/ui/overwrite_dialogs.h"
#include "import_export/las/ui/las_import_services.h"
#include "page_editor/ui/page_editor_window.h"
#include "import_export/conversions/commands/plot_conversion_commands.h"
#include "import_export/conversions/ui/color_converter_form.h"
#include "import_export/conversions/ui/coord_con_2d.h"
#include "import_export/tallyra/ui/tallyra_windows.h"
#include "import_export/commands/block_import_commands.h"
#include "import_export/dispatch/ui/ascii_import_wizard.h"
#include "import_export/dispatch/ui/assay_import_form.h"
#include "import_export/vendor/ui/loc_field_map_wizard.h"
#include "import_export/ags/ags_import_wizard.h"
#include "import_export/ags/ui/ags_import_dialog.h"
#include "import_export/external_db/ui/dual_status_dialog.h"
#include "datasheet_tools/engine/delimited_text_export.h"
#include "datasheet/super_grid.h"
#include "datasheet_tools/ui/datasheet_dialog_face.h"
#include "datasheet_tools/ui/report_grid_frame.h"
#include "datasheet_tools/ui/super_grid_frame.h"
#include "datasheet_tools/ui/super_grid_view.h"
#include "graphics_tables/pattern_list.h"
#include "graphics_tables/system_database.h"
#include "graphics_tables/ui/color_dialog.h"
#include "kml/commands/kml_commands.h"
#include "kml/kml_writer.h"
#include "kml/ui/kml_window_services.h"
#include "model_building/section_engines/section_index_map.h"
#include "model_building/section_engines/strip_log_2d.h"
#include "model_building/diagram_engine/e2_object.h"
#include "model_building/ui/section_location_frame.h"
#include "model_building/ui/unit_layer_question.h"
#include "model_building/ui/fence_location_frame.h"
#include "model_building/ui/profile_location_frame.h"
#include "model_building/ui/contact_picker_form.h"
#include "maps/commands/grid_map_commands.h"
#include "diagrams/commands/diagram_commands.h"
#include "diagrams/ui/histogram_range_dialog.h"
#include "diagrams/ui/graph_options.h"
#include "maps/contour_table_reader.h"
#include "maps/ui/contour_options_dialog.h"
#include "maps/ultra_map.h"
#include "options/ui/bulk_converter_form.h"
#include "options/ui/option_frames_install.h"
#include "options/ui/project_dimensions_form.h"
#include "options/ui/color_scheme_frame.h"
#include "scene3d_output/writer/s3d_colorfill.h"
#include "modeling/block/solid_operations.h"
#include "modeling/extraction/ui/declustering_report_dialog.h"
#include "modeling/modeling_services.h"
#include "modeling/plot/plot_rescaling.h"
#include "modeling/plot/vario_matrix.h"
#include "grid_tools/ui/grid_editor_window.h"
#include "grid_tools/ui/solid_edit_form.h"
#include "grid_tools/ui/voxel_editor_window.h"
#include "modeling/ui/grid_15_to_16_dialog.h"
#include "modeling/ui/grid_size_dialog.h"
#include "modeling/ui/pick_slice_form.h"
#include "modeling/ui/solid_15_to_16_dialog.h"
#include "modeling/ui/solid_size_dialog.h"
#include "modeling/ui/variogram_editor.h"
#include "plot2d/gprime.h"
#include "plot2d/plot_defaults.h"
#include "plot2d/plot_document_maker.h"
#include "plot2d/render/plot_file_rendering.h"
#include "plot2d/render/plot_rendering.h"
#include "plot2d/ui/coordinate_system_dialog.h"
#include "database/client_dataset.h"
#include "strip_logs/borehole_object_2d.h"
#include "strip_logs/commands/strip_log_design_reader.h"
#include "shell/automation_server.h"
#include "shell/main_menus.h"
#include "shell/program/lookup_table_hooks.h"
#include "shell/program/viewer_agl_import.h"
#include "shell/project_services.h"
#include "shell/project_script_services.h"
#include "shell/section_fault_plotter.h"
#include "shell/shell_services.h"
#include "commands/ui/hosted_pages.h"
#include "shell/ui/main_window.h"
#include "shell/ui/output_info_hosting.h"
#include "shell/ui/shell_commands.h"
#include "shell/ui/update_form.h"
#include "shell/url_grabber.h"
#include "tools/measures/commands/measure_commands.h"
#include "well_tools/ui/drawdown_form.h"

namespace {

// --- The faces and objects the assembly owns ----------------------------------------------

struct TWindowFaces {
  TMessageBoxFace message;
  TZardozWindowFace progress;
  THtmlMessageWindowFace html;
  // The styles a user last chose for each kind of 2D drawing item.
  TIniDefaults plot_defaults;
};

std::unique_ptr<TWindowFaces> window_faces;
// A script run has no main window: its Utilities datasheet is a sheet in
// memory, so that DATASHEET: lines load it and the commands that read it
// run as they do from the main window.
std::unique_ptr<TSuperGrid> batch_datasheet;

bool ask_archive_password(std::string& password) {
  bool accepted = false;
  const QString text = QInputDialog::getText(Main_Window(), QStringLiteral("Archive Password"),
                                             QStringLiteral("Password:"), QLineEdit::Password, QString(), &accepted);
  password = text.toStdString();
  return accepted;
}

const TProject_Origin_Access project_origin{&Project_LCS_Origin, &Set_Project_LCS_Origin};

// The column titles of a datasheet as the option trees' column selectors
// read them; one view per datasheet, kept while the program runs (there are
// only the Utilities datasheet and the report grids).
class TDatasheet_Columns : public IDatasheetColumns {
 public:
  explicit TDatasheet_Columns(TSuperGrid& sheet) : m_sheet(sheet) {}
  int Column_Count() const override { return m_sheet.ColCount(); }
  std::string Column_Title(int column) const override { return m_sheet.Column_Name(column); }

 private:
  TSuperGrid& m_sheet;
};

const IDatasheetColumns* columns_of(TSuperGrid* sheet) {
  static std::map<TSuperGrid*, std::unique_ptr<TDatasheet_Columns>> views;
  if (!sheet) return nullptr;
  std::unique_ptr<TDatasheet_Columns>& view = views[sheet];
  if (!view) view = std::make_unique<TDatasheet_Columns>(*sheet);
  return view.get();
}

// The column-properties dialog on a datasheet and its view. Without it a
// sheet imported from a file with one header row could not be given the
// coordinate and length units that maps and grids ask for. Every change the
// dialog stores marks the sheet modified, also when it is closed without OK,
// since the change is kept either way.
class TColumn_Config_Grid : public IColumnConfigGrid {
 public:
  explicit TColumn_Config_Grid(TSuperGrid& sheet) : m_sheet(sheet) {
    for (QWidget* widget : QApplication::allWidgets())
      if (auto* view = qobject_cast<TSuperGridView*>(widget); view && &view->Sheet() == &sheet) m_view = view;
  }
  int Column_Count() const override { return m_sheet.ColCount(); }
  int Current_Column() const override { return m_sheet.Col; }
  void Set_Current_Column(int column) override { m_sheet.Col = column; }
  void Select_Column(int column) override {
    m_sheet.Selection = {column, m_sheet.First_Data_Row(), column,
                         std::max(m_sheet.First_Data_Row(), m_sheet.RowCount() - 1)};
  }
  std::string Column_Title(int column) const override { return m_sheet.Column_Name(column); }
  void Set_Column_Title(int column, const std::string& title) override {
    if (title == m_sheet.Column_Name(column)) return;
    m_changed = true;
    m_sheet.Set_Cells(column, 0, title);
  }
  int Column_Type(int column) const override { return m_sheet.ColType(column); }
  void Set_Column_Type(int column, int type_code) override {
    if (type_code == m_sheet.ColType(column)) return;
    m_changed = true;
    m_sheet.Set_ColType(column, type_code);
  }
  TOV_Units Column_Unit(int column) const override { return m_sheet.ColUnit(column); }
  void Set_Column_Unit(int column, TOV_Units unit) override {
    if (unit == m_sheet.ColUnit(column)) return;
    m_changed = true;
    m_sheet.Set_ColUnit(column, unit);
  }
  void Go_To_First_Data_Row() override { m_sheet.Row = m_sheet.First_Data_Row(); }
  // Renew sets the sheet's modified flag to its argument: an unsaved edit
  // made before the dialog opened stays unsaved.
  void Renew() override { m_sheet.Renew(true, true, m_sheet.Col, m_sheet.Row, m_changed || m_sheet.Modified()); }
  QPoint Client_Origin() const override { return m_view ? m_view->mapToGlobal(QPoint(0, 0)) : QPoint(); }
  int Column_Width(int column) const override {
    if (column == 0 && m_view) return m_view->verticalHeader()->width();
    return m_sheet.ColWidths(column);
  }
  // The title and units rows share the view's header.
  int Row_Height(int row) const override { return row <= 1 && m_view ? m_view->horizontalHeader()->height() / 2 : 0; }
  int Grid_Line_Width() const override { return 1; }

 private:
  TSuperGrid& m_sheet;
  TSuperGridView* m_view = nullptr;
  bool m_changed = false;
};

bool show_column_config(TSuperGrid& sheet, std::int32_t column) {
  TColumn_Config_Grid grid(sheet);
  grid.Set_Current_Column(column);
  return Show_Column_Config(grid);
}

// --- Sections and their index maps ---------------------------------------------------------

// The section and profile engines hand the strip-log renderer the boreholes
// already placed at their stations (ProjectX, ProjectY); the renderer draws
// the logs it is given by id, so every row of the section's borehole list
// is passed on, in the list's order. The design is the LOG2D design every
// strip-log command reads, read here when the engine asks for its logs.
class TSection_Strip_Log_Renderer : public IStrip_Log_Renderer_2D {
 public:
  bool Initialize(bool single_log, bool unwind) override {
    hand_over();
    m_logs.size_factor = size_factor;
    m_logs.minimum_text_size = minimum_text_size;
    m_logs.omit_text_columns = omit_text_columns;
    TStrip_Log_Design design = Read_Strip_Log_Design();
    if (omit_empty_columns) design.Omit_Barren_Columns = true;
    return m_logs.Initialize(design, single_log, unwind);
  }
  bool plot_logs(S2D_Object& document, std::int32_t mode, const std::string& /*log_file*/, double x1, double y1,
                 double x2, double y2, bool vertical_clip, const std::string& log_info_file,
                 double vertical_exaggeration, const std::string& borehole_name) override {
    hand_over();
    m_logs.force_vertical = force_vertical;
    m_logs.exaggeration = vertical_exaggeration > 0 ? vertical_exaggeration : exaggeration;
    m_logs.Picked.clear();
    m_logs.Inward = inward;
    if (mode == 3 && Location)
      for (Location->First(); !Location->Eof(); Location->Next())
        m_logs.Picked.push_back(static_cast<std::int32_t>(Location->FieldByName("BhId").AsInteger()));
    const bool drawn =
        m_logs.plot_logs(document, mode, borehole_name, x1, y1, x2, y2, vertical_clip, log_info_file);
    Log_Girth = m_logs.Log_Girth;
    Log_Extent = m_logs.Log_Extent;
    return drawn;
  }

 private:
  borehole_object_2d m_logs;
  void hand_over() {
    m_logs.Location = Location;
    m_logs.Strat_data = Strat_data;
  }
};

// The borehole locations of a section's index map: the map composer with
// only its borehole layer, over the traverse the index map has drawn.
bool draw_index_map_boreholes(S2D_Object& document, const std::string& layer_name, const TUltra_Map_Options& options) {
  TUltraMap map(&document, options);
  map.Options.include_perimeter_annotation = false;
  map.include_borehole_locations = true;
  return map.Process(layer_name);
}

// --- Both faces ----------------------------------------------------------------------------

// The engines' services: what a command needs whether or not windows show
// its results.
void install_engine_services() {
  // Plot documents are built, drawn on QPainter surfaces and rendered to
  // pictures in script runs too.
  Install_Plot_Document_Factory();
  Install_Diagram_Surface_Maker();
  Install_Plot_Project_Services();
  Install_Plot_Raster_Renderer();
  Set_Plot_Document_Maker([] { return New_Plot_Document(scUnknown, std::string()); });
  Install_System_Database_Steps();
  Install_Lookup_Table_Services();
  Install_Contour_Table_Reader();
  Install_Section_Fault_Plotter();
  // Engines load the colour fill of their grids and models through the
  // option frames' reader of the colour scheme.
  Set_ColorFill_Globals_Loader([](bool three_dimensional, TColorFill_Settings& s) {
    Read_Colorfill_Options(three_dimensional, s.scheme, s.min_color, s.max_color, s.mmm_min_color, s.mmm_mid_color,
                           s.mmm_max_color, s.true_color, s.false_color, s.cycles, s.color_table);
  });
  Install_Project_Services();
  Install_Project_Script_Services();
  // A script answers the units question of a project without units itself.
  Install_Script_Project_Units();
  Install_Grid_Map_Services();
  Install_Diagram_Services();
  Set_Strip_Log_Renderer_2D_Maker([]() -> std::unique_ptr<IStrip_Log_Renderer_2D> {
    return std::make_unique<TSection_Strip_Log_Renderer>();
  });
  Set_Index_Borehole_Map_Drawer(&draw_index_map_boreholes);
  // Background images of maps are placed as the scene images are.
  Set_Image_Location_Finder(&Scene_Image_Location_Setting);
  Install_Kml_Engine_Services();
  // Scene texts draw their letters in exports and script runs too.
  Install_Scene_Fonts();
  // Grids and block models are exported as point shapefiles.
  Install_Scene_Export_Services();
  // The datasheet is exported as delimited text.
  Datasheet_Engine_Services().Export_Datasheet_Text = &Export_Datasheet_Text;
  // Workbooks, dBase tables, shapefiles and data sources to and from the
  // datasheet, as scripts run them.
  Install_Datasheet_Exchange_Engine_Services();
  // The datasheet's pages as a PDF file.
  Install_Datasheet_Print_Engine();
  // The datasheet's conversions (DXF points into the sheet).
  Datasheet_Engine_Services().Run_Datasheet_Conversion = &Run_Datasheet_Conversion;
  // LAS files into the borehole database and the datasheet.
  Install_Las_Import_Services();

  TCommandServices& services = Command_Services();
  services.Change_Project_Folder = [](const std::string& folder) { return GlobalObj->Set_project_folder(folder); };
  services.Backup_Database = [](bool ask_first) { return GlobalObj->BackupDatabase(ask_first); };
  services.Post_Connection = [] {
    if (dm) dm->PostConnection();
  };
  services.Process_Sql_Statement = [](const std::string& statement, std::string& message) {
    return dm->process_sql_statement(statement, message);
  };
  services.Project_Database_Lost = [] { return dm && dm->Connection_Lost(); };
  // After a script's SQL block the project's settings are read again, in
  // both faces, so that the script's later lines see the units, origin and
  // dimensions a block stored.
  services.Refresh_Database = [] {
    if (dm) dm->Reread_Project_Settings();
  };
  services.Solid_Statistics_Report = &Show_Solid_Statistics;
  services.Merge_Usage_History = &Merge_Usage_History;
  services.Show_Point_In_Google_Earth = &Show_Point_In_Google_Earth_With_Options;
  services.Datasheet_Columns = &columns_of;

  // Registered in both faces, so that a script learns that a command needs
  // the window instead of finding it missing.
  Register_Shell_Commands();
  Register_Borehole_Manager_Commands();
  Register_Drawdown_Form_Command();
  Register_Calculator_Commands();
  Register_GeoTime_Command();
  Register_Igneous_Command();
  Register_Periodic_Command();
  Register_Tablet_Test_Command();
  Register_Local_Origin_Command();
  Register_Pic_Calibrate_Command();
  Register_Gyrolane_Command();
  Register_Raster_Viewer_Command();
  Register_PicShow_Command();
  Register_Cloud_Command();
  Register_Coordinate_Converter_Command();
  Register_Map_Digitizer_Command();
  Register_Color_Converter_Command();
}

// --- The window face -----------------------------------------------------------------------

// What the block imports ask of the window: the Borehole Manager's Location
// page and optional fields, the stratigraphy order, and the project
// dimensions after new boreholes came in.
void install_block_import_window() {
  TBlockImportWindow& window = Block_Import_Window();
  window.Show_Location_Page = [] {
    if (TBM* frame = Borehole_Manager()) frame->Show_Location_Page(false);
  };
  window.Add_Optional_Fields = [] {
    if (TBM* frame = Borehole_Manager()) frame->AddOptionalFields();
  };
  window.Ask_Sort_Stratigraphy = [] {
    TMessageRequest question;
    question.kind = TMessageKind::Question;
    question.title = "Sort Stratigraphy?";
    question.text =
        "Stratigraphy appears in the Borehole Manager sorted by the Order field in the Stratigraphy Types Table.  \r\n"
        "We recommend that you edit the Stratigraphy order.  \r\nDo you wish to do that now?";
    question.yes_no = true;
    question.default_answer = TMessageAnswer::No;
    if (Show_Message_Request(question) == TMessageAnswer::Yes && Shell_Services().Edit_Type_Table)
      Shell_Services().Edit_Type_Table("STRATIGRAPHY_TYPE_TABLE", true);
  };
  window.Show_Output_Dimensions_For_Scan = [] { Show_Output_Dimensions_For_Scan(false); };
}

// The dialogs through which the data modules ask the user.
void install_data_module_dialogs() {
  Set_Choose_Backup_Dialog(&Choose_Backup_Dialog);
  Set_Archive_Password_Prompt(&ask_archive_password);
  Set_Project_Question(&Ask_Project_Question);
  Set_Project_Html_Question(&Ask_Project_Html_Question);
  Set_Project_Origin_Access(&project_origin);
  Set_Location_Default_Writer(&Write_Location_Field_Default);
  Set_LCS_Origin_Prompt(&Set_LCS_Origin_Dialog);
  Install_Project_Units_Dialog();
  Install_Edit_Database_Settings();
  Install_New_Project_Wizard();
  Install_Overwrite_Dialogs();
  Install_Export_Options_Dialog();
  install_block_import_window();
  Install_Ascii_Import_Wizard();
  Install_Assay_Import_Form();
  Install_Loc_Field_Map_Wizard();
  Install_External_Db_Import_Dialogs();
  Install_Ags_Import_Dialog();
  Install_Connection_Dialog();
  Install_Lookup_Table_Hooks();
  Install_Database_Prompts();
  Set_Hide_Option_Dialog(&Show_Hide_Option_Dialog);
}


// The main window as the automation object sees it.
void install_automation_window(TOV& window) {
  TAutomationWindow& hooks = Automation_Window();
  hooks.Window_State = [&window] {
    const Qt::WindowStates state = window.windowState();
    if (state & Qt::WindowMinimized) return 1;
    return (state & Qt::WindowMaximized) ? 2 : 0;
  };
  hooks.Set_Window_State = [&window](int state) {
    if (state == 1)
      window.showMinimized();
    else if (state == 2)
      window.showMaximized();
    else
      window.showNormal();
  };
  hooks.Window_Handle = [&window] { return static_cast<std::uint64_t>(window.winId()); };
  // Viewers, options forms and page editors, the most recent first.
  hooks.Close_Viewer_Windows = [] {
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
      if ((*it)->inherits("TSC2DFrm") || (*it)->inherits("TSC3DMainFrm") || (*it)->inherits("TSuperMenuForm") ||
          (*it)->inherits("TOVReportFrm"))
        (*it)->close();
  };
  hooks.Set_Project_Folder = [&window](const std::string& folder) { window.Set_Project_Folder(folder); };
}

}  // namespace

void Install_Batch_Services() {
  install_engine_services();
  batch_datasheet = std::make_unique<TSuperGrid>(Generic_Personality);
  TCommandServices& services = Command_Services();
  services.Utilities_Datasheet = [] { return batch_datasheet.get(); };
  services.Load_Datasheet = [](const std::string& file_name) { batch_datasheet->XML_Load(file_name); };
  // In the window the Borehole Manager has an opened project's data version
  // checked (and an earlier one upgraded) as soon as its database opens; a
  // script has no Borehole Manager, so its project changes do it here.
  services.Change_Project_Folder = [](const std::string& folder) {
    if (!GlobalObj->Set_project_folder(folder)) return false;
    if (!dm || !dm->Connected()) return true;
    try {
      GlobalObj->CheckDatabaseVersion();
    } catch (const EChangeFolderError& refused) {
      Zardoz_Error(refused.what());
      return false;
    }
    return true;
  };
  // A script run from a terminal that has a display shows the plots and
  // scenes GENERAL 2D_DISPLAY and 3D_DISPLAY ask for in viewer windows of
  // their own, which stay open until the user closes them; off screen there
  // is nothing to show them on, and the outputs say so.
  if (QGuiApplication::platformName() != QStringLiteral("offscreen")) {
    Install_2D_Viewer_Frame();
    Install_2D_Viewer_Window();
    Install_3D_Viewer();
    services.Open_2D_Viewer_With_File = [](const std::string& file_name, double exaggeration) {
      Open_2D_Viewer_With_File(file_name, exaggeration, 0.9, 0.9);
    };
    services.Open_2D_Viewer_With_Document = [](std::unique_ptr<IPlotDocument2D> document, double exaggeration) {
      Open_2D_Viewer_Window(std::move(document), exaggeration, 0.9, 0.9);
    };
  }
  // The commands whose cases the window's faces register (an editor window,
  // a dialog, the 2D viewer) say in a script run that they need the window,
  // not that they are missing from the program.
  for (const TOvCommandType command : {grid_edit_command, solid_edit_command, solid_edit_lego_command,
                                       project_dimensions_command})
    if (!Command_Registered(command))
      Register_Window_Command(command, [](TCommandContext&) { return TCommandResult::Failed(); });
}

void Install_Window_Services() {
  install_engine_services();
  // The sections' "Project Elevations" stands for the project's Z range,
  // which the option table cannot know: the form shows it beside the choice.
  Set_Choice_Note("PROFILE_OPTIONS", "DIMENSION_METHOD", 0, [] {
    if (!Outfo) return std::string();
    return Real_To_Text(7, Outfo->Z_Min) + " / " + Real_To_Text(7, Outfo->Z_Max);
  });
  window_faces = std::make_unique<TWindowFaces>();
  Set_Message_Face(&window_faces->message);
  Set_Zardoz_Face(&window_faces->progress);
  Set_Html_Message_Face(&window_faces->html);
  Set_Program_Defaults(&window_faces->plot_defaults);
  Install_Graphics_Tables_Faces();
  install_data_module_dialogs();
  Install_Plot2d_Dialogs();
  Install_2D_Viewer_Frame();
  Install_2D_Viewer_Window();
  Register_Viewer_Dlg_Import();
  page_editor::Install_Page_Layout_Editor();
  Install_Viewer_AGL_Import();
  Install_3D_Viewer();
  Install_Pick_Slice_Form();
  Install_Contour_Interval_Dialog();
  Install_Histogram_Range_Dialog();
  Install_Graph_Option_Forms();
  Install_AVI_Compression_Dialog();
  Install_3D_Viewer_Small_Dialogs();
  Install_Datasheet_Dialogs();
  Install_Datasheet_Exchange_Dialogs();
  Install_Report_Grid_Frame();
  Set_Column_Config_Dialog(&show_column_config);
  Install_Download_Windows();
  Install_Variogram_Editor();
  Install_Variogram_Matrix([](const std::string& file_name) { Open_2D_Viewer_With_File(file_name, 1, 0.95, 0.95); });
  Install_Solid15to16_Dialogs();
  Install_Grid15to16_Dialog();
  Install_Grid_Size_Dialog();
  Install_PicShow_Window();
  Register_Grid_Editor_Command();
  Register_Voxel_Editor_Command();
  Register_Solid_Edit_Command();
  Install_Solid_Size_Dialog();
  Install_Model_Report_Window();
  Set_Declustering_Report_Dialog([](const TDeclustering_Report& report) {
    return Show_Declustering_Report(static_cast<TDeclustering_Method>(report.Algorithm), !report.Three_Dimensional,
                                    report.Horizontal_Resolution, report.Vertical_Resolution, report.Points_Before,
                                    report.Points_After, report.Points ? *report.Points : TParticles());
  });

  // The type-table editor, the type and track-name pickers of the option
  // nodes and the project manager's entries.
  Install_Type_Table_Hooks();

  TCommandServices& services = Command_Services();
  services.Open_2D_Viewer_With_File = [](const std::string& file_name, double exaggeration) {
    Open_2D_Viewer_With_File(file_name, exaggeration, 0.9, 0.9);
  };
  services.Open_2D_Viewer_With_Document = [](std::unique_ptr<IPlotDocument2D> document, double exaggeration) {
    Open_2D_Viewer_Window(std::move(document), exaggeration, 0.9, 0.9);
  };
  // The window's pages show the tables a block changed: the database is
  // opened again. Its settings are read first, so that the dimensions
  // written back as the connection closes are the ones the block stored.
  services.Refresh_Database = [] {
    if (!dm) return;
    dm->Reread_Project_Settings();
    dm->RefreshDatabase();
  };

  Register_Borehole_Manager();
  Install_Tallyra_Windows();
  Register_Borehole_Manager_Frame([](QWidget* parent) -> IBoreholeManagerFrame* { return new TBM(parent); });
  Install_Output_Dimensions();
  Install_Option_Frames();
  Set_Bulk_Coordinate_Converter_Dialog(&Show_Bulk_Coordinate_Converter);
  Set_Plot_Coordinate_Dialog(&Choose_Plot_Coordinate_System);
  Install_Kml_Window_Services();
  Install_Section_Location_Frames();
  Install_Fence_Location_Frames();
  Install_Profile_Location_Frame();
  Install_Contact_Picker_Window();
  Install_Unit_Layer_Question();
}

void Install_Main_Window_Services(TOV& window) {
  Install_Command_Windows(&window);
  // A project whose units were never set asks for them (the units-only
  // wizard) before its first borehole is written or when it is opened.
  if (dm)
    dm->OnAskProjectUnits = [](Tdm& module) {
      if (!module.GetProjUnitsReassign()) return false;
      // What shows the units shows the answer at once: the database is not
      // opened anew (that would drop the borehole being entered).
      if (TBM* frame = Borehole_Manager()) frame->Location_Page->Set_Unit_Captions();
      if (const auto& refresh = Command_Services().Refresh_Dimensions_Frame) refresh();
      return true;
    };
  install_automation_window(window);
  if (window_faces) window_faces->progress.Window()->Set_Popup_Parent(&window);

  Set_Utilities_Datasheet_Source([&window]() -> TSuperGrid* {
    if (QAction* blank = window.RU ? window.RU->Action("File_New_Blank_") : nullptr) blank->trigger();
    window.Change_Page(Utilities_Page_Index);
    return window.Datasheet();
  });
  Set_Globrix_Page_Query([] { return OV_Main_Window() && OV_Main_Window()->Active_Page() == Globrix_Page_Index; });
  Set_Landgrid_Download([] {
    if (TOV* main = OV_Main_Window()) main->download_landgrid();
  });
  Options_Form_Frames().Show_Download_List = [&window](const std::string& item) {
    if (Shell_Services().Is_Internet_Connected()) window.Get_Url_Grabber()->ShowDownloadList(item);
  };

  // The Borehole Manager's borehole list, which commands that move through
  // the boreholes keep and give back.
  if (auto* frame = dynamic_cast<TBM*>(window.BM)) {
    TCommandServices& services = Command_Services();
    services.Current_Borehole_Id = [frame] {
      const int row = frame->dbgBoreList->currentIndex().row();
      const auto& rows = frame->Names->Rows();
      return row >= 0 && row < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(row)].BhId : -1;
    };
    services.Enable_Borehole_List = [frame](bool enabled) { frame->dbgBoreList->setEnabled(enabled); };
    services.Go_To_Borehole = [frame](int borehole_id) {
      const int row = borehole_id > 0 ? frame->Names->RowOf(borehole_id) : -1;
      frame->Select_Row(row >= 0 ? row : 0);
    };
    services.Save_Borehole_Tab_Settings = [frame](const std::string& table) { frame->SaveTabSettings(table); };
  }
}

void Remove_Services() {
  Automation_Window() = TAutomationWindow();
  Remove_Overwrite_Dialogs();
  Block_Import_Window() = TBlockImportWindow();
  Remove_Ascii_Import_Wizard();
  Remove_Loc_Field_Map_Wizard();
  Remove_External_Db_Import_Dialogs();
  Set_Ags_Import_Wizard_Window(nullptr);
  Set_Layer_Failed_Question(nullptr);
  Set_Assay_Import_Form(nullptr);
  Remove_Project_Services();
  Remove_Project_Script_Services();
  Set_Declustering_Report_Dialog(nullptr);
  Set_Plot_Coordinate_Dialog(nullptr);
  Set_Column_Config_Dialog(nullptr);
  Set_Hide_Option_Dialog(nullptr);
  Set_Utilities_Datasheet_Source(nullptr);
  if (dm) dm->OnAskProjectUnits = nullptr;
  Set_Globrix_Page_Query(nullptr);
  Set_Landgrid_Download(nullptr);
  Options_Form_Frames().Show_Download_List = nullptr;
  Options_Form_Frames().Create_Location_Map = nullptr;
  TCommandServices& services = Command_Services();
  services.Change_Project_Folder = nullptr;
  services.Backup_Database = nullptr;
  services.Post_Connection = nullptr;
  services.Process_Sql_Statement = nullptr;
  services.Project_Database_Lost = nullptr;
  services.Solid_Statistics_Report = nullptr;
  services.Merge_Usage_History = nullptr;
  services.Show_Point_In_Google_Earth = nullptr;
  services.Datasheet_Columns = nullptr;
  services.Open_2D_Viewer_With_File = nullptr;
  services.Open_2D_Viewer_With_Document = nullptr;
  services.Show_Scene_File = nullptr;
  services.Ask_Window_Question = nullptr;
  services.Ask_Window_Warning = nullptr;
  services.Ask_Window_Go_On = nullptr;
  services.Ask_Window_Go_On_Or_Halt = nullptr;
  services.Ask_Window_Yes_To_All = nullptr;
  Set_Open_3D_Viewer_Window(nullptr);
  Options_Form_Frames().Create_3D_Viewer_Frame = nullptr;
  Options_Form_Frames().Create_Report_Grid_Frame = nullptr;
  services.Refresh_Database = nullptr;
  services.Current_Borehole_Id = nullptr;
  services.Enable_Borehole_List = nullptr;
  services.Go_To_Borehole = nullptr;
  services.Save_Borehole_Tab_Settings = nullptr;
  if (batch_datasheet) {
    services.Utilities_Datasheet = nullptr;
    services.Load_Datasheet = nullptr;
    batch_datasheet.reset();
  }
  Kml_Services() = TKmlServices();
  Free_Global_Pattern_List();
  if (window_faces) {
    Set_Program_Defaults(nullptr);
    Set_Html_Message_Face(nullptr);
    Set_Zardoz_Face(nullptr);
    Set_Message_Face(nullptr);
    window_faces.reset();
  }
}
