#include "page_editor/page_legend.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "core/db/db_connection.h"
#include "core/db/db_query.h"
#include "core/file_utilities.h"
#include "core/message_boxes.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "graphics_tables/pattern_list.h"
#include "graphics_tables/symbol_drawing.h"
#include "page_editor/page_raster.h"
#include "page_editor/page_scenaro.h"
#include "page_editor/page_scalers.h"
#include "page_editor/page_settings.h"
#include "page_editor/page_stream.h"
#include "platform/errors/ov_error.h"
#include "platform/text_lines.h"
#include "plot2d/gprime.h"
#include "plot2d/plot_document_maker.h"
#include "plot2d/sc_color_legend.h"

namespace page_editor {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(separator, start);
    fields.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return fields;
    start = at + 1;
  }
}

bool Read_Int(const std::string& text, std::int32_t& value) {
  int number = 0;
  if (!Try_Val_Integer(Trim_Text(text), number)) return false;
  value = number;
  return true;
}

// Table files are written with "." decimals; older ones in the user's own
// conventions are read too.
bool Read_Real(const std::string& text, double& value) {
  const std::string trimmed = Trim_Text(text);
  double read = 0;
  if (!Try_Val_Double(trimmed, read) && !Try_Text_To_Real(trimmed, read)) return false;
  value = read;
  return true;
}

std::string Fixed(double value, int decimals) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return std::string(buffer, result.ptr);
}

// Reported, not shown: the reading stops or goes on as it would anyway, and
// the user hears why once the step that read the file has returned.
void Warn(const std::string& text) {
  TMessageRequest request;
  request.kind = TMessageKind::Warning;
  request.title = "Warning";
  request.text = text;
  Report_Run_Request(request);
}

void Write_Lines(const std::string& file, const std::vector<std::string>& lines) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (const std::string& line : lines) out << line << "\r\n";
  out.close();
  if (!out) throw EOsError("Unable to write " + file);
}

std::string Connection_Of(const TOVPage* page) { return page ? page->ProjectConnection : std::string(); }

// The rows of a query on the project database as lines; raises EOvError
// when there is no project database or the query fails.
std::vector<std::string> Query_Lines(const std::string& connection_string, const std::string& sql,
                                     const std::vector<std::pair<std::string, std::string>>& parameters,
                                     const std::function<std::string(TDbQuery&)>& line_of) {
  if (connection_string.empty()) throw EOvError("No project database is open.");
  TDbConnection connection;
  connection.Open(connection_string);
  TDbQuery query(connection);
  query.SetSQL(sql);
  for (const auto& [name, value] : parameters) query.ParamByName(name).Value = TDbValue::Text(value);
  query.Open();
  std::vector<std::string> lines;
  for (; !query.Eof(); query.Next()) lines.push_back(line_of(query));
  return lines;
}

}  // namespace

// --- Base ---

TOVLegend::TOVLegend(TOVPage* parent, TOVGType kind, std::int32_t layer_id) : TOVRectangle(parent, kind, layer_id) {
  const TDefaultDraw& d = Editor_Settings().Draw;
  FPen = {d.RectLineColor, d.RectLineWidth,
          d.RectLineStyle >= psSolid && d.RectLineStyle <= psClear ? static_cast<TPenStyle>(d.RectLineStyle) : psSolid};
  FBrushStyle = bsClear;
  FFillType = ftStock;
  FFont = {d.FontName, d.FontSize, d.FontStyle, d.FontColor};
  FCols = d.LegendCols;
  FWidth = d.LegendWidth;
  FHeight = d.LegendHeight;
  FVertMrgn = d.LegendVertMrgn;
  FHorzMrgn = d.LegendHorzMrgn;
}

TOVLegend::~TOVLegend() {
  if (FEmbedded && !FTempFile.empty()) {
    std::error_code error;
    fs::remove(FTempFile, error);
  }
}

bool TOVLegend::Loaded() const { return FEmbedded || File_Exists(FFilename); }

void TOVLegend::Set_Raw_Lines(const std::vector<std::string>& lines) {
  FObjList.clear();
  for (const std::string& line : lines) FObjList.push_back({line, nullptr});
}

bool TOVLegend::Read_Table_Lines(const std::string& name, std::vector<std::string>& lines) {
  lines.clear();
  if (!File_Exists(name)) return false;
  std::ifstream in(name, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line.push_back(c);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return true;
}

void TOVLegend::Write_Working_Copy() {
  if (FTempFile.empty()) FTempFile = Make_Temp_File_Name_Ext("legend", ".tab");
  Write_Lines(FTempFile, FormatEntries());
}

void TOVLegend::SetFilename(const std::string& name) {
  std::string chosen = name;
  if (FLegendType == ltFile && !FEmbedded && !File_Exists(name)) {
    const TPageDialogs* dialogs = Parent ? Parent->Dialogs : nullptr;
    if (dialogs && dialogs->SearchMissingFile)
      chosen = dialogs->SearchMissingFile(name, "Pattern Legend (*.tab)|*.tab|All Files (*.*)|*.*", "tab");
  }
  if (FChanged) LoadTable(chosen);
  FFilename = chosen;
}

void TOVLegend::Draw(TDraw& scaler) {
  TPageCanvas& canvas = *scaler.Canvas;
  const TRect R = scaler.ScaleInch100ToRect(FBoundRect);
  if (!FObjList.empty()) {
    canvas.SetFont(Device_Font_Of(FFont, scaler));
    double label = 0;
    if (FCols > 1)
      for (const TLegendLine& line : FObjList) {
        double w = 0, h = 0;
        canvas.TextSize(line.Text, w, h);
        label = std::max(label, w);
      }
    const std::int32_t L = static_cast<std::int32_t>(std::ceil(label));
    const std::int32_t vm = scaler.ScaleSizeY(FVertMrgn);
    const std::int32_t sh = scaler.ScaleSizeY(FHeight);
    const std::int32_t hm = scaler.ScaleSizeX(FHorzMrgn);
    const std::int32_t sw = scaler.ScaleSizeX(FWidth);
    const std::int32_t columns = std::max(FCols, 1);
    std::int32_t y = R.Top + (FGType == gtPatternLegend ? vm : hm);
    FDrawError.clear();
    for (std::size_t i = 0; i < FObjList.size();) {
      std::int32_t x = R.Left + hm;
      for (std::int32_t c = 0; c < columns && i < FObjList.size(); ++c, ++i) {
        canvas.SetNotXor(false);
        // A swatch that cannot be drawn (its pattern or symbol table
        // missing) leaves its square empty; the descriptions still stand.
        if (FDrawError.empty()) try {
            Draw_Swatch(scaler, FObjList[i], {x, y, x + sw, y + sh});
          } catch (const EOvError& error) {
            canvas.RemoveClip();
            FDrawError = error.what();
          }
        canvas.DrawRotatedText({x + sw + hm, y + sh / 2}, FObjList[i].Text, 0, Text_On_Baseline(), 0);
        x += sw + hm + L + hm;
      }
      y += sh + vm;
    }
  }
  // The reason is shown on the screen only, never printed or exported.
  if (!FDrawError.empty() && scaler.DrawHandles) {
    canvas.SetFont({"Arial", std::max(scaler.ScaleFont(12), 6), 0, clRed});
    canvas.DrawWrappedText(R, FDrawError, 1);
  }
  Outline_Device_Rect(scaler, R);
  DrawHandlesOf(scaler);
}

bool TOVLegend::LoadKey(const std::string& key, TOVReader& reader) {
  if (key == "COLUMNS") {
    FCols = reader.ReadInteger();
  } else if (key == "FONT") {
    reader.ReadFont(FFont);
  } else if (key == "NAME") {
    m_loaded_name = reader.ReadString();
  } else if (key == "HEIGHT") {
    FHeight = reader.ReadInteger();
  } else if (key == "WIDTH") {
    FWidth = reader.ReadInteger();
  } else if (key == "VMARGIN") {
    FVertMrgn = reader.ReadInteger();
  } else if (key == "HMARGIN") {
    FHorzMrgn = reader.ReadInteger();
  } else if (key == "LEGENDTYPE") {
    const std::int32_t type = reader.ReadInteger();
    FLegendType = type >= ltFile && type <= ltBitmap ? static_cast<TLegendType>(type) : ltFile;
  } else if (key == "EMBEDDED") {
    m_embedded_bytes = std::string(reader.ReadEmbeddedFile());
    m_has_embedded = true;
  } else {
    return TOVRectangle::LoadKey(key, reader);
  }
  return true;
}

void TOVLegend::LoadDone() {
  // The table is the embedded text or, without it, the file the legend
  // names; from here on it travels in the page.
  try {
    std::string bytes = m_embedded_bytes;
    if (!m_has_embedded) {
      if (!File_Exists(m_loaded_name)) throw EOvError("Unable to find [" + m_loaded_name + "]");
      std::ifstream in(m_loaded_name, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    m_embedded_bytes.clear();
    FTempFile = Save_Stream_To_Temp_File(bytes, ".tab");
    std::vector<std::string> lines;
    Read_Table_Lines(FTempFile, lines);
    Set_Raw_Lines(lines);
    ParseEntries();
    FChanged = true;
    FEmbedded = true;
    FFilename = m_loaded_name;
  } catch (const std::exception&) {
    m_load_failed = true;
  }
  UpdateHandles();
}

bool TOVLegend::Load(TOVReader& reader) { return TOVRectangle::Load(reader) && !m_load_failed; }

void TOVLegend::Save(TOVWriter& writer) {
  TOVRectangle::Save(writer);
  writer.WriteString("COLUMNS");
  writer.WriteInteger(FCols);
  writer.WriteFont(FFont);
  writer.WriteString("NAME");
  const bool embedded = FEmbedded || FGType == gtPatternLegend;
  writer.WriteString(embedded && FLegendType != ltColor ? fs::path(FFilename).filename().string() : FFilename);
  writer.WriteString("HEIGHT");
  writer.WriteInteger(FHeight);
  writer.WriteString("WIDTH");
  writer.WriteInteger(FWidth);
  writer.WriteString("VMARGIN");
  writer.WriteInteger(FVertMrgn);
  writer.WriteString("HMARGIN");
  writer.WriteInteger(FHorzMrgn);
  writer.WriteString("LEGENDTYPE");
  writer.WriteInteger(static_cast<std::int32_t>(FLegendType));
  // A pattern legend always travels with its table, and so does every
  // embedded legend, even one whose source gave no table: without the
  // block it would come back from the page as nothing, or as the table of a
  // file that has changed since.
  if (FEmbedded || FGType == gtPatternLegend) {
    Write_Working_Copy();
    writer.WriteFile(FTempFile);
  }
}

bool TOVLegend::OptionsDialog(TPoint screen_position) {
  const TPageDialogs* dialogs = Page_Dialogs_Of(*this);
  if (!dialogs || !dialogs->Legend || !dialogs->Legend(Kind_Name(), screen_position, *this)) return false;
  TDefaultDraw& d = Editor_Settings().Draw;
  d.FontName = FFont.Name;
  d.FontSize = FFont.Size;
  d.FontStyle = FFont.Style;
  d.FontColor = FFont.Color;
  d.LegendCols = FCols;
  d.LegendWidth = FWidth;
  d.LegendHeight = FHeight;
  d.LegendVertMrgn = FVertMrgn;
  d.LegendHorzMrgn = FHorzMrgn;
  return true;
}

// --- Pattern legend ---

TOVPatternLegend::TOVPatternLegend(TOVPage* parent, TOVGType kind, std::int32_t layer_id)
    : TOVLegend(parent, kind, layer_id) {
  FLegendType = ltStratigraphy;
}

bool TOVPatternLegend::LoadTable(const std::string& name) {
  FObjList.clear();
  struct TSource {
    TLegendType type;
    const char* table;
    const char* order;
  };
  static const TSource sources[] = {{ltLithology, "LithType", "GValue"},
                                    {ltStratigraphy, "StratType", "GValue"},
                                    {ltWellConstruction, "WellConstructionType", "Name"},
                                    {ltAquifers, "AquiferType", "GValue"},
                                    {ltBitmap, "BitmapType", "GValue"}};
  const auto source = std::find_if(std::begin(sources), std::end(sources),
                                   [&](const TSource& s) { return s.type == FLegendType; });
  std::vector<std::string> lines;
  if (source != std::end(sources)) {
    try {
      lines = Query_Lines(Connection_Of(Parent),
                          std::string("SELECT * FROM [") + source->table + "] WHERE ShowInLegend = True ORDER BY [" +
                              source->order + "]",
                          {}, [](TDbQuery& q) {
                            return q.FieldByName("Name").AsString() + "\t" +
                                   q.FieldByName("PatternTypeId").AsString() + "/" +
                                   Real_To_Full_Text(q.FieldByName("PatternSize").AsFloat()) + "/" +
                                   q.FieldByName("Background").AsString() + "/" +
                                   q.FieldByName("Foreground").AsString() + "/0";
                          });
    } catch (const std::exception& error) {
      Report_Run_Error("Error", error.what());
      return false;
    }
    TLKey = false;
  } else {
    if (!Read_Table_Lines(name, lines)) {
      Report_Run_Error("Error", "Unable to find [" + name + "]. Select another file.");
      return false;
    }
    TLKey = !lines.empty() && lines.front() == "<KEY99>";
    if (TLKey) lines.erase(lines.begin());
  }
  Set_Raw_Lines(lines);
  ParseEntries();
  Write_Working_Copy();
  return !FObjList.empty();
}

void TOVPatternLegend::ParseEntries() {
  const auto first = std::find_if(FObjList.begin(), FObjList.end(), [](const TLegendLine& l) { return !l.Text.empty(); });
  if (first == FObjList.end()) return;
  const std::vector<std::string> fields = Split(first->Text, '\t');
  const auto slashes = [](const std::string& s) { return std::count(s.begin(), s.end(), '/'); };
  bool values_first = false;
  if (slashes(fields[0]) >= 3) {
    values_first = true;
  } else if (fields.size() >= 2 && slashes(fields[1]) >= 3) {
    values_first = false;
  } else {
    Warn("Unknown file type.");
    return;
  }
  for (TLegendLine& line : FObjList) {
    const std::size_t tab = line.Text.find('\t');
    if (line.Text.empty() || tab == std::string::npos) continue;
    std::string values, description;
    if (values_first) {
      values = line.Text.substr(0, tab);
      description = line.Text.substr(tab + 1);
    } else {
      description = line.Text.substr(0, tab);
      values = Split(line.Text.substr(tab + 1), '\t').front();
    }
    auto entry = std::make_unique<TPatEntry>();
    std::vector<std::string> v = Split(values, '/');
    // A key-word file has two more fields before the thickness.
    if (TLKey && v.size() > 4) v.erase(v.begin() + 4, v.begin() + std::min<std::size_t>(6, v.size()));
    pattern_rec& p = entry->pat;
    [&] {
      if (v.size() < 1 || !Read_Int(v[0], p.Number)) return;
      if (v.size() < 2 || !Read_Real(v[1], p.Size)) return;
      if (v.size() < 3 || !Read_Int(v[2], p.Background)) return;
      if (v.size() < 4 || !Read_Int(v[3], p.Foreground)) return;
      if (v.size() < 5 || !Read_Int(v[4], p.Thickness)) return;
    }();
    line.Text = description;
    line.Entry = std::move(entry);
  }
}

std::vector<std::string> TOVPatternLegend::FormatEntries() const {
  std::vector<std::string> lines;
  for (const TLegendLine& line : FObjList) {
    const auto* entry = dynamic_cast<const TPatEntry*>(line.Entry.get());
    if (!entry) {
      lines.push_back(line.Text);
      continue;
    }
    const pattern_rec& p = entry->pat;
    lines.push_back(std::to_string(p.Number) + "/" + Fixed(p.Size, 6) + "/" + std::to_string(p.Background) + "/" +
                    std::to_string(p.Foreground) + "/" + std::to_string(p.Thickness) + "\t" + line.Text);
  }
  return lines;
}

void TOVPatternLegend::Draw_Swatch(TDraw& scaler, const TLegendLine& line, const TRect& box) {
  const auto* entry = dynamic_cast<const TPatEntry*>(line.Entry.get());
  if (!entry) return;
  const double screen = Screen_Pixels_Per_Inch();
  const double density = FPatDensity > 0 ? FPatDensity : 1.0;
  pattern_rec p = entry->pat;
  p.Thickness = MulDiv(std::max(entry->pat.Thickness, 1), scaler.VertDPI, static_cast<std::int64_t>(screen));
  p.Size = scaler.VertDPI * entry->pat.Size / (screen * density);
  TPageCanvas& canvas = *scaler.Canvas;
  canvas.Pen = {entry->pat.Foreground, 0, psSolid};
  Draw_Pattern_In_Rect(canvas, p, box.Left, box.Top, box.Right, box.Bottom, true, true);
  canvas.RemoveClip();
}

bool TOVPatternLegend::LoadKey(const std::string& key, TOVReader& reader) {
  if (key != "PATDENSITY") return TOVLegend::LoadKey(key, reader);
  FPatDensity = reader.ReadInteger() / 100.0;
  return true;
}

void TOVPatternLegend::Save(TOVWriter& writer) {
  TOVLegend::Save(writer);
  writer.WriteString("PATDENSITY");
  writer.WriteInteger(Round_To_Int(FPatDensity * 100));
}

// --- Symbol legend ---

TOVSymbolLegend::TOVSymbolLegend(TOVPage* parent, TOVGType kind, std::int32_t layer_id)
    : TOVLegend(parent, kind, layer_id) {}

bool TOVSymbolLegend::LoadTable(const std::string& name) {
  FObjList.clear();
  std::vector<std::string> lines;
  if (!Read_Table_Lines(name, lines)) {
    Report_Run_Error("Error", "Unable to find [" + name + "]. Select another file.");
    return false;
  }
  if (lines.empty()) return false;
  min_size = std::numeric_limits<double>::max();
  max_size = -std::numeric_limits<double>::max();
  const std::size_t count = Split(lines.front(), '\t').size();
  std::vector<TLegendLine> kept;
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    const std::vector<std::string> fields = Split(*it, '\t');
    if (count < 2 || fields.size() < 2) continue;
    std::string symbol, description;
    double size = 1.0;
    if (count <= 3) {
      symbol = fields[0];
      description = fields[1];
    } else {
      if (fields.size() < 4) continue;
      description = fields[0] + " to " + fields[1];
      symbol = fields[2];
      if (!Read_Real(fields[3], size)) continue;
    }
    auto entry = std::make_unique<TSymEntry>();
    entry->Size = size;
    const std::string trimmed = Trim_Text(symbol);
    if (trimmed.empty()) {
      entry->Index = 14;
      entry->Color = clBlack;
    } else {
      const std::vector<std::string> parts = Split(trimmed, '/');
      if (!Read_Int(parts[0], entry->Index) || entry->Index < 1) continue;
      if (parts.size() > 1 && !Read_Int(parts[1], entry->Color)) continue;
    }
    min_size = std::min(min_size, size);
    max_size = std::max(max_size, size);
    kept.push_back({description, std::move(entry)});
  }
  std::reverse(kept.begin(), kept.end());
  FObjList = std::move(kept);
  Write_Working_Copy();
  if (FObjList.empty()) return false;
  size_range = max_size - min_size;
  return true;
}

void TOVSymbolLegend::ParseEntries() {
  for (TLegendLine& line : FObjList) {
    const std::size_t tab = line.Text.find('\t');
    if (tab == std::string::npos) continue;
    auto entry = std::make_unique<TSymEntry>();
    const std::vector<std::string> v = Split(line.Text.substr(0, tab), '/');
    [&] {
      if (v.size() < 1 || !Read_Int(v[0], entry->Index)) return;
      if (v.size() < 2 || !Read_Int(v[1], entry->Color)) return;
      if (v.size() < 3 || !Read_Real(v[2], entry->Size)) return;
    }();
    line.Text = Trim_Text(line.Text.substr(tab + 1));
    line.Entry = std::move(entry);
  }
}

std::vector<std::string> TOVSymbolLegend::FormatEntries() const {
  std::vector<std::string> lines;
  for (const TLegendLine& line : FObjList) {
    const auto* entry = dynamic_cast<const TSymEntry*>(line.Entry.get());
    if (!entry) {
      lines.push_back(line.Text);
      continue;
    }
    lines.push_back(std::to_string(entry->Index) + "/" + std::to_string(entry->Color) + "/" + Fixed(entry->Size, 4) +
                    "\t" + line.Text);
  }
  return lines;
}

TRect TOVSymbolLegend::Symbol_Box(const TSymEntry& entry, const TRect& swatch) const {
  if (size_range <= 0) return swatch;
  const double f = (entry.Size - min_size) / (2 * size_range) + 0.5;
  const std::int32_t w = Round_To_Int((swatch.Right - swatch.Left) * f);
  const std::int32_t h = Round_To_Int((swatch.Bottom - swatch.Top) * f);
  const std::int32_t left = swatch.Left + (swatch.Right - swatch.Left - w) / 2;
  const std::int32_t top = swatch.Top + (swatch.Bottom - swatch.Top - h) / 2;
  return {left, top, left + w, top + h};
}

void TOVSymbolLegend::Draw_Swatch(TDraw& scaler, const TLegendLine& line, const TRect& box) {
  const auto* entry = dynamic_cast<const TSymEntry*>(line.Entry.get());
  if (!entry) return;
  TPageCanvas& canvas = *scaler.Canvas;
  canvas.Brush = {clWindowColor, bsSolid};
  canvas.FillRect(box);
  const TRect r = Symbol_Box(*entry, box);
  const std::int32_t pen = std::max(
      1, MulDiv(static_cast<std::int64_t>(scaler.FScaler) * scaler.VertDPI, 1, Screen_Pixels_Per_Inch() * 100));
  canvas.Pen = {entry->Color, pen, psSolid};
  const std::string file = Parent ? Parent->SymbolTable : std::string();
  // Symbol coordinates run upwards: the box goes with its top and bottom exchanged.
  Draw_Vector_Symbol_Fitted(file, entry->Index, entry->Color, false, canvas, {r.Left, r.Bottom, r.Right, r.Top}, false,
                            pen);
}

// --- Colour legend ---

TOVColorLegend::TOVColorLegend(TOVPage* parent, TOVGType kind, std::int32_t layer_id)
    : TOVLegend(parent, kind, layer_id) {}

bool TOVColorLegend::LoadTable(const std::string& name) {
  FObjList.clear();
  std::vector<std::string> lines;
  if (FLegendType == ltColor && !name.empty()) {
    try {
      // The table's name travels as a bound value, never as SQL text.
      lines = Query_Lines(Connection_Of(Parent),
                          "SELECT C.* FROM [tMinMaxColor] C INNER JOIN [ProjectTables] P ON "
                          "C.ProjectTablesID=P.ProjectTablesID WHERE P.TableName=:TableName",
                          {{"TableName", name}}, [](TDbQuery& q) {
                            return q.FieldByName("MinValue").AsString() + "\t" + q.FieldByName("MaxValue").AsString() +
                                   "\t" + q.FieldByName("Color").AsString();
                          });
    } catch (const std::exception& error) {
      Report_Run_Error("Error", error.what());
      return false;
    }
  } else if (!Read_Table_Lines(name, lines)) {
    Report_Run_Error("Error", "Unable to find [" + name + "]. Select another file.");
    return false;
  }
  Set_Raw_Lines(lines);
  if (!FObjList.empty()) ParseEntries();
  Write_Working_Copy();
  return !FObjList.empty();
}

void TOVColorLegend::ParseEntries() {
  const auto first = std::find_if(FObjList.begin(), FObjList.end(), [](const TLegendLine& l) { return !l.Text.empty(); });
  if (first == FObjList.end()) return;
  const std::vector<std::string> fields = Split(first->Text, '\t');
  std::int32_t probe = 0;
  const bool colour_first = fields.size() <= 2 && Read_Int(fields[0], probe);
  const bool ranges = !colour_first && fields.size() >= 3 && Read_Int(fields[2], probe);
  if (!colour_first && !ranges) {
    Warn("Invalid format.");
    return;
  }
  for (TLegendLine& line : FObjList) {
    if (line.Text.empty()) continue;
    const std::vector<std::string> f = Split(line.Text, '\t');
    auto entry = std::make_unique<TColorEntry>();
    entry->Color = 0;
    if (colour_first) {
      if (!Read_Int(f[0], entry->Color)) entry->Color = 0;
      line.Text = f.size() > 1 ? Trim_Text(f[1]) : std::string();
    } else {
      if (f.size() < 3 || !Read_Int(f[2], entry->Color)) entry->Color = 0;
      line.Text = f[0] + " - " + (f.size() > 1 ? f[1] : std::string());
    }
    line.Entry = std::move(entry);
  }
}

std::vector<std::string> TOVColorLegend::FormatEntries() const {
  std::vector<std::string> lines;
  for (const TLegendLine& line : FObjList) {
    const auto* entry = dynamic_cast<const TColorEntry*>(line.Entry.get());
    lines.push_back(entry ? std::to_string(entry->Color) + "\t" + line.Text : line.Text);
  }
  return lines;
}

void TOVColorLegend::Draw_Swatch(TDraw& scaler, const TLegendLine& line, const TRect& box) {
  const auto* entry = dynamic_cast<const TColorEntry*>(line.Entry.get());
  TPageCanvas& canvas = *scaler.Canvas;
  canvas.Brush = {entry ? entry->Color : clWhite, bsSolid};
  canvas.Pen = {clBlack, 0, psSolid};
  canvas.Rectangle(box);
}

namespace {

// The first colour legend of a plot with cells to show; nullptr when none.
const TSCColorLegend* First_Color_Legend(const TGPrime& plot) {
  for (TSCBase* item : plot.Items())
    if (item->Kind() == TSCKind::ColorLegend) {
      const auto* legend = static_cast<const TSCColorLegend*>(item);
      if (!legend->Bands().empty()) return legend;
    }
  return nullptr;
}

}  // namespace

bool TOVColorLegend::Load_Plot_Legend(const std::string& plot_file) {
  std::unique_ptr<TGPrime> plot = Read_Plot_Document(plot_file);
  const TSCColorLegend* legend = plot ? First_Color_Legend(*plot) : nullptr;
  if (!legend) {
    Report_Run_Error("Error", plot ? "The 2D plot [" + plot_file + "] holds no colour legend."
                                   : "The 2D plot file [" + plot_file + "] cannot be read.");
    return false;
  }
  std::vector<TSCColorLegend::TBandEntry> bands = legend->Bands();
  // As the map's legend stands: the highest value at the top unless it says otherwise.
  if (legend->fDescending) std::reverse(bands.begin(), bands.end());
  std::vector<std::string> lines;
  for (const TSCColorLegend::TBandEntry& band : bands)
    lines.push_back(std::to_string(static_cast<std::int32_t>(band.color)) + "\t" + band.text);
  Set_Raw_Lines(lines);
  ParseEntries();
  FLegendType = ltFile;
  FFilename = plot_file;
  FEmbedded = true;
  Write_Working_Copy();
  return true;
}

std::vector<std::string> Page_Plots_With_Color_Legends(const TOVPage& page) {
  std::vector<std::string> files;
  for (std::int32_t i = 0; i < page.GObjects.Count(); ++i) {
    const auto* placed = dynamic_cast<const TOVScenaro*>(page.GObjects[i]);
    if (!placed) continue;
    const std::string& file = File_Exists(placed->FTempFile) ? placed->FTempFile : placed->FOVFileName;
    if (std::find(files.begin(), files.end(), file) != files.end()) continue;
    std::unique_ptr<TGPrime> plot = Read_Plot_Document(file);
    if (plot && First_Color_Legend(*plot)) files.push_back(file);
  }
  return files;
}

std::vector<std::string> Project_Color_Tables(const std::string& connection_string) {
  if (connection_string.empty()) return {};
  try {
    return Query_Lines(connection_string,
                       "SELECT TableName FROM [ProjectTables] WHERE TableType='MinMaxColor' ORDER BY TableName", {},
                       [](TDbQuery& q) { return q.FieldByName("TableName").AsString(); });
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace page_editor
