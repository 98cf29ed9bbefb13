/*
 * Reads and writes the XML of a base grid and loads its nodes into a single-level lattice, from
 * values embedded in the scene or from a separate grid file. XMLRead comes first: it either
 * decodes an embedded lattice on the spot or leaves ModelName for ReadModel to locate and load.
 * Values held as text go through ParseGridLines, while Base64 data is copied in directly. Both
 * routes need the header fields set first, since StartSingleLevelLattice derives the extents from
 * them. Nodes are ordered with Y running fastest, on reading and on writing.
 */
#include "Scenaro3D/base_grid.h"

#include <bit>
#include <cstring>
#include <fstream>

#include "Scenaro3D/scene_xml_values.h"
#include "core/format_text.h"
#include "core/run_messages.h"
#include "core/text_conversions.h"
#include "core/text_file_reader.h"
#include "modeling/base64.h"
#include "modeling/grid/grd.h"
#include "platform/errors/ov_error.h"

// WriteEmbeddedGrid encodes the doubles by their bytes in memory, with no swapping, so the stored
// form depends on the byte order of the machine.
static_assert(std::endian::native == std::endian::little, "embedded lattices are raw little-endian doubles");

namespace {

// Throws when a field still holds a starting value from ReadEmbeddedGrid (1E27 for an origin, -1
// for a count or spacing), so a missing header element stops the load. It must run before counts
// are cast to std::size_t, where -1 would become a huge number. Zero counts and spacings pass.
void base_grid_header_check(double x, double y, std::int32_t nx, std::int32_t ny, double sx, double sy) {
  if (x == 1E27 || y == 1E27 || nx < 0 || ny < 0 || sx < 0 || sy < 0)
    throw EOvError(Format_Text(
        "The grid header is incomplete:\r\n  minimum x=%f  y=%f\r\n  nodes   x=%d  y=%d\r\n  spacing x=%f  y=%f", x, y,
        nx, ny, sx, sy));
}

// True when the file is the program's XML grid file rather than the plain
// text form (six header lines, then one value per line).
bool base_grid_is_xml_file(const std::string& file_name) {
  // The first character that is neither white space nor part of a UTF-8 byte order mark decides. A
  // file that is empty or cannot be opened gives false, which sends ReadModel down the plain text
  // route.
  std::ifstream in(file_name, std::ios::binary);
  char c = 0;
  while (in.get(c))
    if (!std::isspace(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) != 0xEF &&
        static_cast<unsigned char>(c) != 0xBB && static_cast<unsigned char>(c) != 0xBF)
      return c == '<';
  return false;
}

bool base_grid_is_base64(const std::string& encoding) {
  // The length test keeps the index inside both strings below. Letter case does not matter, so
  // "base64" matches too.
  if (encoding.size() != 6) return false;
  for (std::size_t i = 0; i < 6; ++i)
    if (std::toupper(static_cast<unsigned char>(encoding[i])) != "BASE64"[i]) return false;
  return true;
}

}  // namespace

void T3DBaseGrid::StartSingleLevelLattice() {
  base_grid_header_check(xmin, ymin, xnodes, ynodes, xspacing, yspacing);
  // The first and last nodes lie on the edges, so n nodes span n - 1 spacings: 5 nodes from 100 at
  // spacing 10 end at 140.
  xmax = xmin + (xnodes - 1) * xspacing;
  ymax = ymin + (ynodes - 1) * yspacing;
  // Z settings that ReadLatticeChild took from the scene before DATA are replaced here, as the
  // lattice has one flat level.
  zmin = zmax = zspacing = 0;
  znodes = 1;
  SizeLattice();
  // The limits start inverted, so that an ordinary first value is below the minimum and above the
  // maximum.
  abs_gmin = 1E308;
  abs_gmax = -1E308;
}

// Takes one value per line from index first onward and ignores lines beyond the node count. It
// returns true or throws, never false.
bool T3DBaseGrid::ParseGridLines(const std::vector<std::string>& lines, std::size_t first) {
  base_grid_header_check(xmin, ymin, xnodes, ynodes, xspacing, yspacing);
  const std::size_t needed = static_cast<std::size_t>(xnodes) * static_cast<std::size_t>(ynodes);
  // The first test keeps the unsigned subtraction from wrapping. Checking before
  // StartSingleLevelLattice means that short data throws while the old lattice is still in place.
  if (lines.size() < first || lines.size() - first < needed) throw EOvError("Insufficient data for grid.");
  StartSingleLevelLattice();
  bool any = false;
  TNxMxLArray& values = *Model;
  for (std::size_t k = 0; k < needed; ++k) {
    const double v = Text_To_Real_Strict(Trim_Text(lines[first + k]));
    // X is the quotient and Y the remainder: with ynodes = 3, value k = 4 goes to node (1, 1).
    values(static_cast<std::int32_t>(k / static_cast<std::size_t>(ynodes)),
           static_cast<std::int32_t>(k % static_cast<std::size_t>(ynodes)), 0) = v;
    TakeNodeValue(v, any);
  }
  if (any) FinishDataRange();
  // A lattice of nulls only still counts as read; its ranges stay as they were.
  ModelLoaded = true;
  return true;
}

// Errors while reading a grid file are reported here and not passed on, leaving ModelLoaded false;
// embedded damage is thrown to the caller instead.
void T3DBaseGrid::ReadModel() {
  // Damaged embedded nodes are no reason to look for a grid file: the scene
  // is told what is wrong with them.
  if (Embedded) {
    if (!EmbeddedDamage.empty()) throw EOvError(EmbeddedDamage);
    return;
  }
  znodes = 1;
  ModelLoaded = false;
  // The search works on a copy, so ModelName changes only once a file has been located.
  std::string name = ModelName;
  if (!LocateDataFile(name, "*.OvGrd")) return;
  ModelName = name;
  try {
    if (base_grid_is_xml_file(name)) {
      // The program's own grid file: read through the grid model.
      TGrd grid;
      std::string file = name;
      if (!grid.Load(file, "")) throw EOvError("Invalid grid file");
      xmin = grid.X_Min;
      ymin = grid.Y_Min;
      xnodes = grid.X_Nodes;
      ynodes = grid.Y_Nodes;
      xspacing = grid.x_spacing;
      yspacing = grid.y_spacing;
      // The nodes are turned into text so that both file forms share the checks and the range
      // handling of ParseGridLines. The loop order, Y inside X, has to match its indexing.
      std::vector<std::string> lines;
      lines.reserve(static_cast<std::size_t>(xnodes) * static_cast<std::size_t>(ynodes));
      for (std::int32_t i = 0; i < xnodes; ++i)
        for (std::int32_t j = 0; j < ynodes; ++j) lines.push_back(Real_To_Str_Text(grid.data[i][j]));
      ParseGridLines(lines, 0);
      return;
    }
    const std::vector<std::string> lines = Read_Text_File_Lines(name);
    if (lines.size() < 6) throw EOvError("Invalid grid file");
    xmin = Text_To_Real_Strict(Trim_Text(lines[0]));
    ymin = Text_To_Real_Strict(Trim_Text(lines[1]));
    xnodes = Text_To_Integer_Strict(Trim_Text(lines[2]));
    ynodes = Text_To_Integer_Strict(Trim_Text(lines[3]));
    xspacing = Text_To_Real_Strict(Trim_Text(lines[4]));
    yspacing = Text_To_Real_Strict(Trim_Text(lines[5]));
    ParseGridLines(lines, 6);
  } catch (const std::exception& error) {
    ModelLoaded = false;
    // A bad value may turn up after part of the lattice is filled, so the nodes stored so far are
    // dropped.
    Model->Clear();
    Report_Run_Error("Error", std::string(error.what()) + " - Unable to load grid " + ModelName + " in object " + ID);
  }
}

// Stores one header element and returns true, or returns false so that the caller can try the
// element as DATA.
bool T3DBaseGrid::ReadLatticeChild(pugi::xml_node part) {
  if (Scene_Name_Is(part, "X")) xmin = XMLReadFloat(part);
  else if (Scene_Name_Is(part, "X_NODES")) xnodes = XMLReadInteger(part);
  else if (Scene_Name_Is(part, "X_SPACING")) xspacing = XMLReadFloat(part);
  else if (Scene_Name_Is(part, "Y")) ymin = XMLReadFloat(part);
  else if (Scene_Name_Is(part, "Y_NODES")) ynodes = XMLReadInteger(part);
  else if (Scene_Name_Is(part, "Y_SPACING")) yspacing = XMLReadFloat(part);
  else if (Scene_Name_Is(part, "Z")) zmin = XMLReadFloat(part);
  else if (Scene_Name_Is(part, "Z_NODES")) znodes = XMLReadInteger(part);
  else if (Scene_Name_Is(part, "Z_SPACING")) zspacing = XMLReadFloat(part);
  else return false;
  return true;
}

bool T3DBaseGrid::ReadEmbeddedGrid(pugi::xml_node grid) {
  // These values cannot pass base_grid_header_check, so a header element absent from the scene is
  // noticed instead of keeping a value from an earlier read.
  xmin = ymin = 1E27;
  xnodes = ynodes = -1;
  xspacing = yspacing = -1.0;
  EmbeddedDamage.clear();
  Embedded = YNToBool(XMLReadAttributeText(grid, "Embedded"));
  std::int32_t children = 0;
  for (pugi::xml_node c : grid.children())
    if (c.type() == pugi::node_element) ++children;
  // Seven elements are the least that can hold a lattice: origin, node count and spacing for both
  // X and Y, plus DATA.
  if (!Embedded || children < 7) return false;
  bool read = false;
  for (pugi::xml_node child : grid.children()) {
    if (ReadLatticeChild(child)) continue;
    if (Scene_Name_Is(child, "DATA")) {
      const std::string encoding = XMLReadAttributeText(child, "Encoded");
      if (base_grid_is_base64(encoding)) {
        // DATA is decoded as soon as it is met, so the header elements have to come before it in
        // the scene.
        base_grid_header_check(xmin, ymin, xnodes, ynodes, xspacing, yspacing);
        const std::size_t count = static_cast<std::size_t>(xnodes) * static_cast<std::size_t>(ynodes);
        // Short or garbled data would show as a surface of zeros, or as none
        // at all without a word: the damage is kept for the scene's reader.
        std::vector<double> buffer;
        const std::string damage = Decode_Embedded_Lattice(child.child_value(), count, buffer);
        if (!damage.empty()) {
          EmbeddedDamage = "The grid embedded in the scene is damaged: " + damage + ".";
          ModelLoaded = false;
          // Damaged data still counts as read. Embedded then stays true, and ReadModel throws the
          // kept message instead of searching for a file.
          read = true;
          continue;
        }
        EmbeddedDamage.clear();
        StartSingleLevelLattice();
        TNxMxLArray& values = *Model;
        bool any = false;
        for (std::size_t k = 0; k < count; ++k) {
          const double v = buffer[k];
          values(static_cast<std::int32_t>(k / static_cast<std::size_t>(ynodes)),
                 static_cast<std::int32_t>(k % static_cast<std::size_t>(ynodes)), 0) = v;
          TakeNodeValue(v, any);
        }
        if (!any) {
          // With no value taken in, a narrow range around zero replaces the inverted starting
          // limits before FinishDataRange runs.
          abs_gmin = -1E-6;
          abs_gmax = 1E-6;
        }
        FinishDataRange();
        ModelLoaded = true;
        read = true;
      } else {
        std::vector<std::string> lines;
        std::string text = Trim_Text(child.child_value());
        std::size_t start = 0;
        // The loop runs one step past the end to pick up the last line, which has no break after
        // it. CR LF counts as one break, so "1\r\n2" gives two lines; a blank line in between is
        // kept as an empty entry.
        for (std::size_t i = 0; i <= text.size(); ++i) {
          if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
            if (i > start || (i < text.size())) lines.push_back(text.substr(start, i - start));
            if (i < text.size() && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
          }
        }
        // More values than the header accounts for means the counts are taken as cells, one fewer
        // than the nodes each way: a 2 by 2 header with 9 values becomes 3 by 3.
        if (lines.size() > static_cast<std::size_t>(std::max(xnodes, 0)) * static_cast<std::size_t>(std::max(ynodes, 0))) {
          ++xnodes;
          ++ynodes;
        }
        read = ParseGridLines(lines, 0);
      }
    }
  }
  Embedded = read;
  return read;
}

void T3DBaseGrid::WriteEmbeddedGrid(pugi::xml_node element) const {
  pugi::xml_node grid = element.append_child("GRID");
  grid.append_attribute("Embedded").set_value(BoolToYN(Embedded).c_str());
  XMLWriteFloat(grid, "X", xmin);
  XMLWriteInteger(grid, "X_NODES", xnodes);
  XMLWriteFloat(grid, "X_SPACING", xspacing);
  XMLWriteFloat(grid, "Y", ymin);
  XMLWriteInteger(grid, "Y_NODES", ynodes);
  XMLWriteFloat(grid, "Y_SPACING", yspacing);
  // Starts as zeros, so a node the header counts but the lattice does not hold is written as 0 and
  // the data keeps the length the reader expects.
  std::vector<double> level0(static_cast<std::size_t>(std::max(xnodes, 0)) * static_cast<std::size_t>(std::max(ynodes, 0)));
  const TNxMxLArray& values = *Model;
  for (std::int32_t i = 0; i < xnodes && i < values.XCount(); ++i)
    for (std::int32_t j = 0; j < ynodes && j < values.YCount(); ++j)
      level0[static_cast<std::size_t>(i) * static_cast<std::size_t>(ynodes) + static_cast<std::size_t>(j)] = values(i, j, 0);
  pugi::xml_node data = grid.append_child("DATA");
  data.append_attribute("Encoded").set_value("Base64");
  data.text().set(Base64_Encode_Lines(level0.data(), level0.size() * sizeof(double)).c_str());
}

void T3DBaseGrid::WriteCutoutElements(pugi::xml_node element) const {
  if (!FParent) return;
  // Cutouts are found through the tree, so they are written in tree order; children holding other
  // kinds of object are skipped.
  for (std::int32_t i = 0; i < FParent->Count(); ++i)
    if (auto* cutout = dynamic_cast<T3DCutout*>(FParent->Child(i)->Data())) cutout->XMLWrite(element);
}

void T3DBaseGrid::ReadCutoutElement(pugi::xml_node child) {
  if (!FParent) return;
  TSceneTreeItem* item = FParent->AddChild("");
  SetTreeItemCheckBox(*item, true);
  auto cutout = std::make_unique<T3DCutout>(tdCutout, "", item);
  try {
    cutout->XMLRead(child);
  } catch (...) {
    // The cutout was built on this tree item, so it is destroyed before the item is deleted. The
    // exception then goes on to the caller with no half-read child left in the tree.
    cutout.reset();
    FParent->DeleteChild(item);
    throw;
  }
  cutout->ModelParent = this;
  // The raw pointer must be taken before the move below, which hands ownership to the tree item
  // and leaves cutout empty.
  Cutouts.Add(cutout.get());
  item->SetData(std::move(cutout));
}

// XMLRead passes on elements that nothing else took and ignores the result, so here they are
// skipped without an error.
bool T3DBaseGrid::XMLReadExtra(pugi::xml_node) { return false; }
void T3DBaseGrid::XMLWriteElevation(pugi::xml_node) const {}
void T3DBaseGrid::XMLWriteCornersElement(pugi::xml_node) const {}

// False means the element is not a display setting, and XMLRead then goes on to its remaining
// names.
bool T3DBaseGrid::XMLReadDisplaySetting(pugi::xml_node child) {
  if (Scene_Name_Is(child, "COLOR_SCHEME")) {
    ColorType = XMLReadColorScheme(child, ColorTabName, FillColor, ColorTable, Cycles, ValueInterval, MaxColor,
                                   MidColor, MinColor, gmax, gmin);
  } else if (Scene_Name_Is(child, "SMOOTH_FILL")) {
    SmoothFill = XMLReadEnabled(child);
  } else if (Scene_Name_Is(child, "FILTER")) {
    Filter = XMLReadFilter(child, MinFilter, MaxFilter);
  } else if (Scene_Name_Is(child, "TRANSPARENCY")) {
    SetTransparency(XMLReadFloatInRange(child, 0, 1));
  } else {
    return false;
  }
  return true;
}

bool T3DBaseGrid::XMLRead(pugi::xml_node PXNode) {
  T3DBase::XMLRead(PXNode);
  bool outline = false;
  for (pugi::xml_node child : PXNode.children()) {
    if (child.type() != pugi::node_element) continue;
    if (XMLReadNameOrOffset(child)) continue;
    if (Scene_Name_Is(child, "GRID_NAME")) {
      ModelName = child.child_value();
    } else if (Scene_Name_Is(child, "GRID")) {
      // The result overrides the flag in the scene: a GRID marked as embedded but with too few
      // elements ends as not embedded, and ReadModel looks for the file.
      Embedded = ReadEmbeddedGrid(child);
    } else if (Scene_Name_Is(child, "FILL_TYPE")) {
      FillType = XMLReadFillType(child, PtSize, LineWidth);
    } else if (XMLReadDisplaySetting(child)) {
      continue;
    } else if (Scene_Name_Is(child, "CUTOUT")) {
      ReadCutoutElement(child);
    } else if (Scene_Name_Is(child, "MODEL_OUTLINE")) {
      outline = XMLReadEnabled(child);
    } else {
      XMLReadExtra(child);
    }
  }
  // Assigned after the loop, so a scene without MODEL_OUTLINE switches the outline off.
  Outline = outline;
  return true;
}

void T3DBaseGrid::XMLWrite(pugi::xml_node PXNode) const {
  pugi::xml_node element = XMLWriteHead(PXNode, ElementName());
  // A scene holds either the nodes or a file name without its folder, so ReadModel has to locate
  // the file again.
  if (Embedded) WriteEmbeddedGrid(element);
  else XMLWriteText(element, "GRID_NAME", File_Name_Only(ModelName));
  XMLWriteFillType(element, FillType, LineWidth, PtSize);
  XMLWriteColorScheme(element, ColorType, ColorTabName, &ColorTable, Cycles, ValueInterval, MaxColor, MidColor,
                      MinColor, gmax, gmin, FillColor);
  XMLWriteEnabledChild(element, "SMOOTH_FILL", SmoothFill);
  XMLWriteFilter(element, Filter, MaxFilter, MinFilter);
  XMLWriteElevation(element);
  XMLWriteFloat(element, "TRANSPARENCY", FTransparency);
  XMLWriteEnabledChild(element, "MODEL_OUTLINE", Outline);
  XMLWriteCornersElement(element);
  WriteCutoutElements(element);
}
