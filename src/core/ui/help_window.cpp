#include "core/ui/help_window.h"

#include <QApplication>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include <utility>

#include "core/program_environment.h"
#include "core/ui/assist_frame.h"
#include "core/ui/interface_conveniences.h"

void Show_Help_Topic(const std::string& page) {
  static QPointer<QWidget> window;
  static QPointer<TAssistFrame> pane;
  // Asked from a modal dialog, the window belongs to that dialog: a window
  // of the main window's would take no clicks while the dialog is open.
  QWidget* owner = QApplication::activeModalWidget();
  if (owner == nullptr) owner = Main_Window();
  if (window && window->parentWidget() != owner) {
    window->close();
    window = nullptr;
  }
  if (!window) {
    window = new QWidget(owner, Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Orvane16 Help"));
    window->resize(760, 600);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    pane = new TAssistFrame(window);
    layout->addWidget(pane);
    if (DNA) DNA->SetAssist(pane->Batch_Mode, pane->Tables_Folder, pane->Help_File_Path, pane->Help_URL);
    pane->Init_Assist("index.htm", true);
  }
  pane->Nav(pane->Help_File_Path, page);
  window->show();
  window->raise();
}

namespace {

// The dialogs' help context numbers and the pages (and sections) of the
// help that describe them.
constexpr std::pair<int, const char*> context_pages[] = {
    // The datasheet's row and column dialogs and its column properties.
    {58, "datasheet_dialogs.htm#row_range"},
    {59, "datasheet_dialogs.htm#row_number"},
    {2250, "datasheet_dialogs.htm#columns"},
    {6059, "datasheet_dialogs.htm#insert_delete_columns"},
    {6088, "datasheet_dialogs.htm#insert_rows"},
    // The 2D viewer: imports, picture exports and the attribute dialogs.
    {70, "sc2d_export.htm#e00"},
    {717, "sc2d_export.htm#bmp"},
    {718, "sc2d_export.htm#jpeg"},
    {719, "sc2d_export.htm#png"},
    {720, "sc2d_export.htm#tiff"},
    {741, "sc2d_attributes.htm#circle"},
    {742, "sc2d_attributes.htm#symbol"},
    {748, "sc2d_attributes.htm#scalebar"},
    {749, "sc2d_attributes.htm#text_table"},
    {750, "sc2d_attributes.htm#pattern_legend"},
    {751, "sc2d_attributes.htm#color_legend"},
    {752, "sc2d_attributes.htm#raster"},
    {753, "sc2d_attributes.htm#grid"},
    {797, "sc2d_attributes.htm#colorfill"},
    {798, "sc2d_attributes.htm#rectangle"},
    {799, "sc2d_attributes.htm#index_legend"},
    // Projects and the Borehole Manager.
    {310, "borehole_manager.htm#change_sort"},
    {319, "bm_optional_fields.htm#fields"},
    {349, "new_project.htm"},
    // The field-map wizards of the vendors' well files.
    {343, "bm_import_vendor.htm#tobin"},
    {406, "bm_import_vendor.htm#gds"},
    {407, "bm_import_vendor.htm#ihs"},
    {408, "bm_import_vendor.htm#kgs"},
    // The option dialogs of the commands' option trees.
    {1005, "option_dialogs.htm#gridding"},
    {1024, "option_dialogs.htm#contour_line_options"},
    {1027, "option_dialogs.htm#cellmapform"},
    {1028, "option_dialogs.htm#map_border"},
    {1029, "option_dialogs.htm#colorization_options_2d"},
    {1030, "option_dialogs.htm#surfopsform"},
    {1033, "option_dialogs.htm#calloutform"},
    {1035, "option_dialogs.htm#background_image"},
    {1077, "option_dialogs.htm#solid_modeling"},
    {1093, "option_dialogs.htm#spatial_filter"},
    {1094, "option_dialogs.htm#gfilteropsform"},
    {1095, "option_dialogs.htm#resampling"},
    {1110, "option_dialogs.htm#prosecopsform"},
    {1322, "option_dialogs.htm#striplog_3d"},
    {1481, "contact_picker.htm"},
    {2704, "option_dialogs.htm#ternopsform"},
    {13542, "option_dialogs.htm#solid_dimensions"},
    // The graphics tables: symbols and patterns.
    {1010, "graphics_tables.htm#symbols"},
    {1011, "graphics_tables.htm#move_symbols"},
    {1012, "graphics_tables.htm#symbol_editor"},
    {1013, "graphics_tables.htm#symbol_index"},
    {2510, "graphics_tables.htm#patterns"},
    {2520, "graphics_tables.htm#pattern_index"},
    {2521, "graphics_tables.htm#import_patterns"},
    // Google Earth and the 3D viewer.
    {3001, "ge_quick_locator.htm"},
    {12526, "sc3d_objects.htm#world_grid"},
    // The page-layout editor.
    {9508, "rep_dialogs.htm#export"},
    {9509, "rep_dialogs.htm#export"},
    {9514, "rep_dialogs.htm#lines"},
    {9516, "rep_dialogs.htm#lines"},
    {9517, "rep_dialogs.htm#shapes"},
    {9518, "rep_dialogs.htm#shapes"},
    {9519, "rep_dialogs.htm#text"},
    {9520, "rep_dialogs.htm#text"},
};

}  // namespace

std::string Help_Page_Of_Context(int context) {
  for (const auto& [number, page] : context_pages)
    if (number == context) return page;
  return {};
}
