#include "commands/style_menu_nodes.h"

#include "commands/option_node_dialogs.h"
#include "core/composite_options.h"
#include "core/format_text.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "core/text_conversions.h"
#include "core/text_utilities.h"
#include "graphics_tables/system_database.h"

namespace {

const char* const provider_names[] = {"MS Access (Jet)", "MS SQL Server", "Other Provider"};

// The name of the colour in the basic colour system, or its number.
std::string colour_name(TColor colour) { return dmSys ? dmSys->Color2String(colour, 1, false) : std::to_string(colour); }

std::string join_folder(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  const char last = folder.back();
  return (last == '/' || last == '\\') ? folder + name : folder + "/" + name;
}

}  // namespace

// --- FPICK -------------------------------------------------------------------------------

TFpickMenuNode::TFpickMenuNode(const TMenuNodeLine& line) : TStringMenuNode(line) {}

bool TFpickMenuNode::EditValue() {
  const auto& pick = Option_Node_Dialogs().Pick_From_List_File_Dialog;
  if (!pick) {
    Report_Dialog_Not_Available("The pick list of \"" + Caption + "\"");
    return false;
  }
  const std::string list_file = join_folder(DNA ? DNA->Orvane_Tables_Folder : std::string("."), "locations.txt");
  std::string chosen = Value;
  if (!pick(list_file, Caption, chosen)) return false;
  Value = chosen;
  Save();
  return true;
}

// --- FONTNAME ------------------------------------------------------------------------------

TFontNameMenuNode::TFontNameMenuNode(const TMenuNodeLine& line) : TStringMenuNode(line) { Default = "Arial"; }

bool TFontNameMenuNode::LoadFontNames(bool reload) {
  if (reload) m_loaded = false;
  if (!m_loaded) {
    FontNames.clear();
    const auto& source = Option_Node_Dialogs().Screen_Font_Names;
    m_source_missing = !source;
    if (source)
      for (std::string& name : source())
        if (!name.empty() && name.front() != '@') FontNames.push_back(std::move(name));
    m_loaded = true;
  }
  return !FontNames.empty();
}

bool TFontNameMenuNode::CheckNode() {
  ErrMsg.clear();
  LoadFontNames(false);
  if (m_source_missing) {
    ErrMsg = "The list of screen fonts is not available yet in this build.";
    return false;
  }
  for (const std::string& name : FontNames)
    if (Texts_Equal(name, Value, false)) return true;
  ErrMsg = Format_Text("'%s' was not found for %s.", Value, Caption);
  return false;
}

std::vector<std::string> TFontNameMenuNode::Pick_List() const {
  const_cast<TFontNameMenuNode*>(this)->LoadFontNames(false);
  return FontNames;
}

bool TFontNameMenuNode::Accept_Edit(const std::string& text) {
  ErrMsg.clear();
  LoadFontNames(false);
  for (const std::string& name : FontNames)
    if (Texts_Equal(name, text, false)) return TStringMenuNode::Accept_Edit(name);
  ErrMsg = Format_Text("'%s' was not found for %s.", text, Caption);
  return false;
}

// --- FONT2D, FONT3D ------------------------------------------------------------------------

TFont2dMenuNode::TFont2dMenuNode(const TMenuNodeLine& line) : TStringMenuNode(line) { Icon = 266; }

std::string TFont2dMenuNode::Cell_Button_Caption() const {
  const font2d font = Parse_Font2D(Value);
  if (font.angle == 90) return Format_Text("Size=%f, Color=%s", font.size, colour_name(font.color));
  return Format_Text("Size=%f, Color=%s, Angle=%d", font.size, colour_name(font.color), font.angle);
}

std::string TFont2dMenuNode::Hint() const {
  const font2d font = Parse_Font2D(Value);
  if (font.angle == 90) return Format_Text("Size=%.6f, Color=%d", font.size, font.color);
  return Format_Text("Size=%.6f, Color=%d, Angle=%d", font.size, font.color, font.angle);
}

bool TFont2dMenuNode::EditValue() {
  const auto& edit = Option_Node_Dialogs().Edit_Font_2D;
  if (!edit) {
    Report_Dialog_Not_Available("The 2D font dialog");
    return false;
  }
  edit(Value);
  Save();
  return true;
}

TFont3dMenuNode::TFont3dMenuNode(const TMenuNodeLine& line) : TStringMenuNode(line) { Icon = 266; }

std::string TFont3dMenuNode::Cell_Button_Caption() const {
  const font3d font = Parse_Font3D(Value);
  return Format_Text("Name=%s, Size=%d, Color=%s", font.name, font.size, colour_name(font.color));
}

bool TFont3dMenuNode::EditValue() {
  const auto& edit = Option_Node_Dialogs().Edit_Font_3D;
  if (!edit) {
    Report_Dialog_Not_Available("The 3D font dialog");
    return false;
  }
  edit(Value);
  Save();
  return true;
}

// --- PROVIDER --------------------------------------------------------------------------------

TProviderMenuNode::TProviderMenuNode(const TMenuNodeLine& line) : TStringMenuNode(line) { Icon = 366; }

std::vector<std::string> TProviderMenuNode::Pick_List() const {
  return std::vector<std::string>(std::begin(provider_names), std::end(provider_names));
}

// --- LTYPE, PATTERN, SYMBOL --------------------------------------------------------------------

bool TStyleMenuNode::Accept_Edit(const std::string&) {
  ErrMsg.clear();
  return false;
}

void TStyleMenuNode::Read() {
  TStringMenuNode::Read();
  Parse_Value();
}

void TStyleMenuNode::SetToDefault() {
  TStringMenuNode::SetToDefault();
  Parse_Value();
}

TLTypeMenuNode::TLTypeMenuNode(const TMenuNodeLine& line) : TStyleMenuNode(line) {
  Icon = 331;
  Default = line.Field(1).empty() ? std::string("Solid/1/Black") : line.Field(1);
}

void TLTypeMenuNode::Parse_Value() { line = Parse_Line_Type(Value); }

void TLTypeMenuNode::Take_Line(const LType& chosen) {
  line = chosen;
  Value = LType_To_Text(line);
  Save();
}

TPatternMenuNode::TPatternMenuNode(const TMenuNodeLine& line) : TStyleMenuNode(line) {
  Icon = 460;
  Default = line.Field(1).empty() ? std::string("20/1.5/Blue/Black") : line.Field(1);
}

void TPatternMenuNode::Parse_Value() { pattern = Parse_Fill_Pattern(Value); }

void TPatternMenuNode::Take_Pattern(const pattern_rec& chosen) {
  pattern = chosen;
  Value = Pattern_Rec_To_Text(pattern);
  Save();
}

TSymbolMenuNode::TSymbolMenuNode(const TMenuNodeLine& line) : TStyleMenuNode(line) {
  Icon = 404;
  Default = line.Field(1).empty() ? std::string("14/Black") : line.Field(1);
}

void TSymbolMenuNode::Parse_Value() {
  const TSizeColor parsed = Parse_Size_Color(Value);
  symbol = parsed.size;
  color = parsed.color;
}

std::string TSymbolMenuNode::Symbol_File() { return GetVarFileName("SYS", "SYMBOL_TABLE", ""); }

void TSymbolMenuNode::Take_Symbol(const std::string& symbol_file, int number, TColor colour) {
  SetVarFileName("SYS", "SYMBOL_TABLE", symbol_file);
  symbol = number;
  color = colour;
  Value = Int_Pair_To_Text(symbol, color);
  Save();
}

// --- RAS_SYM ------------------------------------------------------------------------------------

TRasterSymbolMenuNode::TRasterSymbolMenuNode(const TMenuNodeLine& line) : TUIntMenuNode(line) { Icon = 404; }

std::string TRasterSymbolMenuNode::Raster_Symbols_Folder() { return DNA ? DNA->Raster_Symbols_Folder : std::string(); }

std::string TRasterSymbolMenuNode::Symbol_File_Name() const {
  return join_folder(Raster_Symbols_Folder(), Format_Text("%.4d.bmp", Value));
}

void TRasterSymbolMenuNode::Take_Raster_Symbol(int number) {
  Value = number;
  Save();
}

// --- Registration ---------------------------------------------------------------------------------

void Register_Style_Node_Classes() {
  Register_Menu_Node_Kind<TFpickMenuNode>(mntFpick);
  Register_Menu_Node_Kind<TFontNameMenuNode>(mntFontName);
  Register_Menu_Node_Kind<TFont2dMenuNode>(mntFont2d);
  Register_Menu_Node_Kind<TFont3dMenuNode>(mntFont3d);
  Register_Menu_Node_Kind<TProviderMenuNode>(mntProvider);
  Register_Menu_Node_Kind<TLTypeMenuNode>(mntLType);
  Register_Menu_Node_Kind<TPatternMenuNode>(mntPattern);
  Register_Menu_Node_Kind<TSymbolMenuNode>(mntSymbol);
  Register_Menu_Node_Kind<TRasterSymbolMenuNode>(mntRasterSymbol);
}
