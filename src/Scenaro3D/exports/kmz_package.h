#pragma once

#include <pugixml.hpp>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Scenaro3D/exports/draw_collada.h"

// Writes a 3D scene as a KMZ package for Google Earth: a zip holding doc.kml
// with one placemark per model file, the COLLADA models, the colour strip
// texture, the images of textured models and a texture list. Call
// InitializeZip, AddModels and FinalizeZip once each, in that order; the
// package appears, complete, when FinalizeZip returns.
class TKMZ {
 public:
  TKMZ(const std::string& fn, TdaeModel& Models, TdaeColors& Color, double xLong, double yLat, double zAlt,
       bool meters, double zmin, double zmax, double xscale, double yscale, double zscale, bool Normals,
       bool Auto_Offset, bool UseProjDim);
  ~TKMZ();
  TKMZ(const TKMZ&) = delete;
  TKMZ& operator=(const TKMZ&) = delete;

  // Also sets the document title (the name without folder and extension).
  void SetFilename(const std::string& name);
  const std::string& Filename() const { return FFilename; }

  // Starts the package: the KML document and the colour strip texture.
  void InitializeZip();
  // One COLLADA entry and placemark per model chunk.
  void AddModels();
  // The texture list, the images and doc.kml; then writes the zip file,
  // replacing an older one in one step. Raises EOvError when it cannot.
  void FinalizeZip();

  // Registers an image of a textured model for packing.
  void RegisterImage(const std::string& file_name) { ImageList.push_back(file_name); }
  // The entry names in package order (after FinalizeZip).
  std::vector<std::string> EntryNames() const;

  // Progress of the drawing and packing, 0 to 100.
  std::function<void(int percent)> Progress;

  // Placement values.
  double x = 0, y = 0, z = 0;  // origin longitude, latitude; offset in metres
  double zmin = 0, zmax = 0;
  double xscale = 1, yscale = 1, zscale = 1;
  bool meters = true;
  bool AdjustElev = true;
  bool UseProjDim = true;
  bool CreateNormals = true;
  std::string title;
  TdaeColors& colors;

 private:
  TdaeModel& data;
  std::string FFilename;
  std::string node_txtname;
  std::vector<std::string> ImageList;
  pugi::xml_document jKML;
  pugi::xml_node FolderNode;
  // Entries in package order: name and bytes.
  std::vector<std::pair<std::string, std::string>> m_entries;

  void add_entry(const std::string& name, std::string bytes);
  void add_placemark(const std::string& entry);
  std::string collada_document(TdaeBase& model);
};

// The base name of a model file: its id without blanks and - . / : < > \,
// nor # ? %, which would end or escape the link that names the file.
std::string Kmz_Model_Base_Name(const std::string& id);
