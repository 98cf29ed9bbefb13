#include "commands/file_menu_nodes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <utility>

#include "core/file_types.h"
#include "core/program_environment.h"
#include "core/project_file_names.h"
#include "core/text_utilities.h"
#include "core/zardoz.h"

namespace {

namespace fs = std::filesystem;

struct TFileType {
  const char* key;
  const char* filter;
  const char* extension;
};

constexpr std::array<TFileType, 50> file_types = {{
    {"AGL", "ASCII Graphics Language (*.agl)|*.agl", "agl"},
    {"AVI", "AVI Movie (*.avi)|*.avi", "avi"},
    {"BMP", "Bitmap (*.bmp)|*.bmp", "bmp"},
    {"CMOD", "Color Cell Model (*.OvCMOD)|*.OvCMOD", "OvCMOD"},
    {"CSV", "Comma Separated Files (*.csv)|*.csv", "csv"},
    {"DBF", "dBase files (*.dbf)|*.dbf", "dbf"},
    {"DLG", "Digital Line Graph (*.dlg)|*.dlg", "dlg"},
    {"DXF", "CAD DXF (*.Dxf)|*.dxf", "dxf"},
    {"EMF", "Enhanced Windows Meta File ( *.emf)|*.emf", "emf"},
    {"ENZ", "Ohio Scientific (*.enz)|*.enz", "enz"},
    {"FUGRO", "Fugro CPT (*.out)|*.out", "out"},
    {"FAULT", "Faults (*.OvFlt)|*.OvFlt", "OvFlt"},
    {"G38", "Geonics (*.g38)|*.g38", "g38"},
    {"GIF", "GIF (*.gif)|*.gif", "gif"},
    {"GDS", "GDS (*.dat)|*.dat", "dat"},
    {"GPL", "Delorme GPL (*.gpl)|*.gpl", "Gpl"},
    {"GPX", "Waypoints (*.gpx)|*.gpx", "Gpx"},
    {"GRID", "Grid Models (*.OvGrd)|*.OvGrd|Orvane 15 Grid (*.grd)|*.grd", "OvGrd"},
    {"GXF", "Geosoft (*.gxf)|*.gxf", "Gxf"},
    {"IHS", "IHS Boreholes (*.97c)|*.97c", "97c"},
    {"INI", "Vantorel Menu Settings (*.ini)|*.ini", "ini"},
    {"PPG", "JPEG (*.jpeg,*.jpg)|*.jpeg;*.jpg", "jpg"},
    {"KEY", "Tallyra Keyword File (*.key)|*.key", "key"},
    {"KML", "Google Earth (*.kml,*.kmz)|*.kml;*.kmz", "Kml"},
    {"LAS", "LAS (*.las)|*.las", "Las"},
    {"MF_DIS", "Modflow Discretization (*.dis)|*.dis", "dis"},
    {"MF_ZON", "Modflow Zone (*.zone)|*.zone", "zone"},
    {"MIF", "MapInfo (*.mif)|*.mif", "mif"},
    {"MODEL", "Block Models (*.OvMod)|*.OvMod|Orvane 15 (*.mod)|*.mod", "OvMod"},
    {"PDF", "PDF (*.pdf)|*.pdf", "pdf"},
    {"PNG", "PNG (*.png)|*.png", "png"},
    {"PAT", "Pattern File (*.OvPat)|*.OvPat", "OvPat"},
    {"OCL", "Vantorel Command Language (*.ocl)|*.ocl", "Ocl"},
    {"VTM", "Vantorel Terrain Model (*.vtm)|*.vtm", "Vtm"},
    {"OV2D", "Scenaro 2D (*.Ov2D)|*.Ov2D", "ov2D"},
    {"DU3Z", "Scenaro 3D (*.Du3Z)|*.Du3Z", "du3Z"},
    {"OVDAT", "Datasheet Files (*.ovDat)|*.ovdat", "ovDat"},
    {"SHAPE", "ESRI Shape (*.shp)|*.shp", "Shp"},
    {"SP1", "SEG P1 (*.sp1)|*.sp1", "Sp1"},
    {"SURFER", "Surfer Grid (*.grd)|*.grd", "grd"},
    {"SYM", "Symbol File (*.sym)|*.sym", "sym"},
    {"TEXT", "Text Files (*.txt)|*.txt", "txt"},
    {"TIF", "Tiff (*.tiff,*.tif)|*.tiff;*.tif", "tif"},
    {"UDL", "ADO Universal Data Link (*.udl)|*.udl", "udl"},
    {"VPRO", "VistaPro (*.grd)|*.grd", "grd"},
    {"WCS", "Tobin (*.wcs)|*.wcs", "wcs"},
    {"WMF", "Windows Meta File (*.wmf)|*.wmf", "wmf"},
    {"WRLD", "TIFF (*.tfw)|*.tfw|JPG (*.jfw,*.jgw)|*.jfw;*.jgw|BMP (*.bpw)|*.bpw|PNG (*.pgw)|*.pgw|World (*.wld)|*.wld",
     ""},
    {"XLS", "Excel Files (*.xls,*.xlsx)|*.xls;*.xlsx", "xlsx"},
    {"XML", "XML Files (*.xml)|*.xml", "xml"},
}};

const char* const all_files_filter = "All Files (*.*)|*.*";

// Names from older projects may separate folders with "\".
fs::path native(const std::string& name) {
  std::string path = name;
  std::replace(path.begin(), path.end(), '\\', '/');
  return fs::path(path);
}

std::string bare_name(const std::string& value) {
  const std::size_t separator = value.find_last_of("/\\");
  return separator == std::string::npos ? value : value.substr(separator + 1);
}

std::string with_all_files(const std::string& filter) {
  return filter.empty() ? std::string(all_files_filter) : filter + "|" + all_files_filter;
}

// Where a file dialog starts: in the value's folder with its bare name, or
// in the project folder with the value.
void place_dialog(const std::string& value, TNodeFileRequest& request) {
  const std::string folder = Value_Folder_Part(value);
  if (!folder.empty()) {
    request.Folder = folder;
    request.File_Name = bare_name(value);
  } else {
    request.Folder = Current_Project_Folder();
    request.File_Name = value;
  }
}

std::string open_title(const std::string& extension) { return "Open " + File_Type_Description(extension) + " File..."; }

int help_context_of(std::string extension) {
  int context = 0;
  Help_Context_Of_Extension(extension, context);
  return context;
}

}  // namespace

const char* const Picture_File_Filter =
    "All Raster Images|*.bmp;*.jpg;*.jpeg;*.tif;*.tiff;*.png|Bitmap (*.bmp)|*.bmp|JPEG (*.jpeg,*.jpg)|*.jpeg;*.jpg|PNG "
    "(*.png)|*.png|Targa (*.tga)|*.tga|Tiff (*.tiff,*.tif)|*.tiff;*.tif|All Files (*.*)|*.*";

bool File_Type_Of_Key(const std::string& key, std::string& filter, std::string& default_extension) {
  filter.clear();
  default_extension.clear();
  for (const TFileType& type : file_types)
    if (key == type.key) {
      filter = type.filter;
      default_extension = type.extension;
      return true;
    }
  return false;
}

std::string Value_Folder_Part(const std::string& value) {
  const std::size_t separator = value.find_last_of("/\\");
  if (separator == std::string::npos) return {};
  return separator == 0 ? value.substr(0, 1) : value.substr(0, separator);
}

std::string Value_Extension(const std::string& value) {
  const std::string name = bare_name(value);
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : Lower_Case(name.substr(dot + 1));
}

// --- INPUT, INPICT ------------------------------------------------------------------

TFileMenuNode::TFileMenuNode(const TMenuNodeLine& line, int icon) : TStringMenuNode(line), FileType(line.Field(0)) {
  Icon = icon;
  Default = line.Field(1);
  File_Type_Of_Key(FileType, Filter, DefaultExt);
}

void TFileMenuNode::Begin_Edit() {
  TStringMenuNode::Begin_Edit();
  OK = true;
}

TInputMenuNode::TInputMenuNode(const TMenuNodeLine& line) : TFileMenuNode(line, 270) {}

bool TInputMenuNode::Accept_Edit(const std::string& text) {
  if (!OK) return false;
  return TStringMenuNode::Accept_Edit(text);
}

std::string TInputMenuNode::Full_Path() const {
  return Has_Folder_Part(Value) ? Value : Current_Project_Folder() + "/" + Value;
}

bool TInputMenuNode::CheckNode() {
  ErrMsg.clear();
  const std::string path = Full_Path();
  std::error_code error;
  if (!Value.empty() && path.find('*') == std::string::npos && fs::is_regular_file(native(path), error)) return true;
  ErrMsg = Value.empty() ? std::string("No file was specified.") : "The file " + path + " does not exist.";
  return false;
}

TNodeFileRequest TInputMenuNode::File_Request() const {
  TNodeFileRequest request;
  request.Title = open_title(DefaultExt);
  request.Help_Context = help_context_of(DefaultExt);
  request.Filter = with_all_files(Filter);
  request.Default_Ext = DefaultExt;
  place_dialog(Value, request);
  return request;
}

bool TInputMenuNode::Take_Dialog_File(std::string file_name) {
  Strip_Project_Folder(file_name);
  Value = file_name;
  Save();
  OK = true;
  return true;
}

TInPictMenuNode::TInPictMenuNode(const TMenuNodeLine& line) : TInputMenuNode(line) {
  FileType.clear();
  Default = line.Field(0);
  Filter = Picture_File_Filter;
  DefaultExt.clear();
}

TNodeFileRequest TInPictMenuNode::File_Request() const {
  TNodeFileRequest request;
  const std::string extension = Value_Extension(Value);
  request.Title = open_title(extension);
  request.Help_Context = help_context_of(extension);
  request.Filter = Picture_File_Filter;
  request.Picture = true;
  place_dialog(Value, request);
  return request;
}

bool TInPictMenuNode::Take_Dialog_File(std::string file_name) {
  const std::string extension = Value_Extension(file_name);
  if (extension.empty() || Lower_Case(Picture_File_Filter).find("." + extension) == std::string::npos) {
    Zardoz_Warning(file_name + " does not have a valid graphics extension.");
    return false;
  }
  return TInputMenuNode::Take_Dialog_File(std::move(file_name));
}

// --- OUTPUT, OUTPICT ----------------------------------------------------------------

TOutputMenuNode::TOutputMenuNode(const TMenuNodeLine& line) : TFileMenuNode(line, 271) {}

bool TOutputMenuNode::Accept_Edit(const std::string& text) {
  if (!OK) return false;
  ErrMsg.clear();
  Value = text;
  // "*" stands for any extension: nothing to add then.
  if (Value_Extension(Value).empty() && !Value.empty() && !DefaultExt.empty() && DefaultExt != "*")
    Value += "." + DefaultExt;
  Save();
  return true;
}

bool TOutputMenuNode::CheckNode() {
  ErrMsg.clear();
  if (!OK) return true;
  const std::string folder = Value_Folder_Part(Value);
  if (!folder.empty()) {
    fs::path path = native(folder);
    if (path.is_relative()) path = fs::path(Current_Project_Folder()) / path;
    std::error_code error;
    if (!fs::is_directory(path, error) && !fs::create_directory(path, error)) {
      ErrMsg = "The directory " + folder + " does not exist. (see \"" + Caption + "\" item)";
      return false;
    }
  }
  if (Value.find('*') != std::string::npos) {
    ErrMsg = "The " + Caption + " cannot use the wildcard '*'.";
    return false;
  }
  return true;
}

TNodeFileRequest TOutputMenuNode::File_Request() const {
  TNodeFileRequest request;
  request.Save = true;
  std::string extension = DefaultExt;
  std::string description;
  if (extension == "*") {
    extension.clear();
    description = "Data";
  } else {
    description = File_Type_Description(extension);
  }
  request.Title = "Save " + description + " File...";
  request.Help_Context = help_context_of(extension);
  request.Filter = with_all_files(Filter);
  request.Default_Ext = extension;
  std::string resolved = Value;
  if (!resolved.empty()) Resolve_Project_Subfolder(resolved);
  place_dialog(resolved, request);
  return request;
}

bool TOutputMenuNode::Take_Dialog_File(std::string file_name) {
  Strip_Project_Folder(file_name);
  Value = file_name;
  Save();
  OK = true;
  return true;
}

TOutPictMenuNode::TOutPictMenuNode(const TMenuNodeLine& line) : TOutputMenuNode(line) {
  FileType.clear();
  Default = line.Field(0);
  Filter = Picture_File_Filter;
  DefaultExt.clear();
}

TNodeFileRequest TOutPictMenuNode::File_Request() const {
  TNodeFileRequest request;
  request.Save = true;
  const std::string extension = Value_Extension(Value);
  request.Title = "Save " + File_Type_Description(extension) + " File...";
  request.Help_Context = help_context_of(extension);
  request.Filter = Picture_File_Filter;
  request.Picture = true;
  std::string resolved = Value;
  if (!resolved.empty()) Resolve_Project_Subfolder(resolved);
  place_dialog(resolved, request);
  return request;
}

// --- FOLDER ---------------------------------------------------------------------------

TFolderMenuNode::TFolderMenuNode(const TMenuNodeLine& line) : TStringMenuNode(line) {
  Icon = 359;
  Default = Current_Project_Folder();
}

bool TFolderMenuNode::EditValue() {
  std::string folder = Value.empty() ? Current_Project_Folder() : Value;
  if (!Browse_For_Folder(Caption, true, folder)) return false;
  Value = folder;
  Save();
  return true;
}

// --- Registration ---------------------------------------------------------------------

void Register_File_Node_Classes() {
  Register_Menu_Node_Kind<TFolderMenuNode>(mntFolder);
  Register_Menu_Node_Kind<TInputMenuNode>(mntInput);
  Register_Menu_Node_Kind<TInPictMenuNode>(mntInPict);
  Register_Menu_Node_Kind<TOutputMenuNode>(mntOutput);
  Register_Menu_Node_Kind<TOutPictMenuNode>(mntOutPict);
}
