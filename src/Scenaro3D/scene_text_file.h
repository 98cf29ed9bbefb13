#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "Scenaro3D/scene_base.h"
#include "Scenaro3D/scene_document.h"
#include "Scenaro3D/scene_vectors.h"
#include "Scenaro3D/scene_world.h"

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
  // Writes the scene as tagged text (atomically).
  bool SaveTreeAsText(const std::string& fn);
  // Writes the scene as a scene XML file, the reference block becoming its
  // REFERENCE section: how an old scene is converted.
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
  // The settings of the reference block, lines 1 to end - 1.
  void Read_Reference_Block(std::size_t end);
  // Notes the problem; true when the reading is to stop.
  bool Damaged_Record(const std::string& problem);
  void widen(const TVector3& p, double horizontal = 0);
};


// Text forms of old tagged-text values.
double Scene_Text_To_Real(const std::string& text);
std::string Scene_Text_Vector(const TVector3& v);
TVector3 Scene_Text_To_Vector(std::string& text);
std::string Scene_Text_Colour(const T3DColor& colour);
