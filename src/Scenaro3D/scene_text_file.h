#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "Scenaro3D/scene_base.h"
#include "Scenaro3D/scene_document.h"
#include "Scenaro3D/scene_vectors.h"
#include "Scenaro3D/scene_world.h"

class T3DBaseGrid;
class T3DBitmap;
class T3DBoring;
class T3DColorLegend;
class T3DCones;
class T3DDisks;
class T3DDrapeGrid;
class T3DHTank;
class T3DHeightCube;
class T3DLine;
class T3DPolyline;
class T3DRadiusBoring;
class T3DSlice;
class T3DSolidModel;
class T3DSpheres;
class T3DText;
class T3DTriangle;
class T3DTriangleList;
class T3DVTank;
class TBmpText;

// The older tagged-text scene file (".s3d"): an optional reference block,
// then one record per scene object, each a header line "<TAG> <ON> caption"
// indented one tab per tree level, its value lines and a closing line
// "</TAG>". Groups, block models and iso-surfaces contain further records.
// Reals are written with "." whatever the locale, and with every digit a
// double needs, so a saved scene reads back unchanged.

class TS3DFile {
 public:
  explicit TS3DFile(TS3DScene& scene);

  // Reads the file into the scene's data (and legend) items; with Append
  // the existing items stay and the reference block is skipped. False, with
  // the reason in Error, when the file does not exist, cannot be read, is
  // empty or its reference block has no end. A damaged record is left out
  // and told in Problems; the reading goes on unless Ask_Abort, asked with
  // the problem, answers true. The reader itself shows nothing.
  bool LoadToTree(const std::string& fn, bool Append);
  std::string Error;
  std::vector<std::string> Problems;
  std::function<bool(const std::string& problem)> Ask_Abort;
  // Writes the scene as tagged text (atomically). False, with the reason
  // in Error, when the file cannot be written; the caller tells the user.
  bool SaveTreeAsText(const std::string& fn);
  // Writes the scene as a scene XML file, the reference block becoming its
  // REFERENCE section: how an old scene is converted. False, with the
  // reason in Error, when the file cannot be written.
  bool SaveTreeAsXML(const std::string& fn, TSceneDocumentState& state);
  // The scene file's name, then the data files its objects name (no
  // folders, each once).
  std::vector<std::string> CreateZipList(const std::string& fn) const;
  // The data files the scene's objects name, in tree order, as they name
  // them (folders kept; a file named twice is listed twice): pictures and
  // logos that exist, the files of loaded grids and models that are not
  // embedded, and their colour tables that exist.
  std::vector<std::string> LinkedDataFiles() const;

  TSceneReferenceSettings Reference;
  bool ReferenceRead = false;
  // The extent of what was read: x, y (elevation), z minima and maxima.
  double WorldMin[3] = {1E27, 1E27, 1E27}, WorldMax[3] = {-1E27, -1E27, -1E27};
  // Records passed over because this build cannot read their kind yet.
  std::vector<std::string> Skipped;

 private:
  TS3DScene& m_scene;
  std::vector<std::string> m_lines;
  std::size_t m_line = 0;
  bool m_abort = false;  // a damaged record and Ask_Abort said stop
  // The file's lines into m_lines; false, with Error, when there are none.
  bool Read_Lines(const std::string& fn);
  // The settings of the reference block, lines 1 to end - 1.
  void Read_Reference_Block(std::size_t end);
  // Notes the problem; true when the reading is to stop.
  bool Damaged_Record(const std::string& problem);
  // The next value line; throws when the file ends first.
  std::string Next_Value();
  // The value lines from here to the next closing line.
  std::int32_t Item_Count() const;
  // Passes the record's closing line "</tag>"; a missing one is a damaged
  // record.
  bool Check_End(const std::string& tag);
  // Passes over a record of a kind this reader makes no object of (a block
  // model or iso-surface with the records it contains).
  void Skip_Record(const std::string& tag, T3DKey key);
  // The values of the record just opened into its object, and its closing
  // line; a group, block model or iso-surface becomes the parent of the
  // records after it. Throws on a value that does not read.
  void Read_Record_Values(T3DKey key, const std::string& tag, T3DBase& object, TSceneTreeItem* item,
                          TSceneTreeItem*& parent);
  // One reader per record kind: the values between header and closing line.
  void Read_Line_Record(T3DLine& o);
  void Read_Polyline_Record(T3DPolyline& o, T3DKey key);  // polylines, lines and polygons
  void Read_Triangle_Record(T3DTriangle& o);
  void Read_Triangle_List_Record(T3DTriangleList& o);
  void Read_Height_Cube_Record(T3DHeightCube& o);
  void Read_Boring_Record(T3DBoring& o);
  void Read_Radius_Boring_Record(T3DRadiusBoring& o);
  void Read_Disks_Record(T3DDisks& o);
  void Read_Vertical_Tank_Record(T3DVTank& o);
  void Read_Horizontal_Tank_Record(T3DHTank& o);
  void Read_Text_Record(T3DText& o);
  void Read_Bitmap_Text_Record(TBmpText& o);
  void Read_Slice_Record(T3DSlice& o);
  void Read_Cones_Record(T3DCones& o);
  void Read_Spheres_Record(T3DSpheres& o);  // spheres and oblates
  // These close their record themselves and then read their data files.
  void Read_Color_Legend_Record(T3DColorLegend& o, const std::string& tag);
  void Read_Bitmap_Record(T3DBitmap& o, const std::string& tag);
  void Read_Grid_Record(T3DBaseGrid& o, T3DKey key, const std::string& tag);        // elevation, flat, vertical
  void Read_Drape_Grid_Record(T3DDrapeGrid& o, T3DKey key, const std::string& tag);  // also transparent
  void Read_Solid_Model_Record(T3DSolidModel& o, T3DKey key, TSceneTreeItem* item, TSceneTreeItem*& parent);
  void widen(const TVector3& p, double horizontal = 0);
};


// Text forms of old tagged-text values.
double Scene_Text_To_Real(const std::string& text);
std::string Scene_Text_Vector(const TVector3& v);
TVector3 Scene_Text_To_Vector(std::string& text);
std::string Scene_Text_Colour(const T3DColor& colour);
