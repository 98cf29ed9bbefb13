/*
 * Builds the XML document of a scene and saves it. The constructor lays out the empty sections,
 * ProcessTree fills them through the stored node handles, and SaveToFile writes the result, so the
 * calls have to come in that order. The section order is settled at construction, whatever the
 * order of filling.
 */
#include "Scenaro3D/scene_tree_writer.h"

#include <locale>
#include <sstream>

#include "Scenaro3D/scene_base.h"
#include "Scenaro3D/scene_document.h"
#include "Scenaro3D/scene_labels.h"
#include "Scenaro3D/scene_legends.h"
#include "Scenaro3D/scene_xml_values.h"
#include "platform/errors/ov_error.h"
#include "core/text_conversions.h"

namespace scene_tree_writer_detail {

std::string short_real(double value) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out.precision(15);
  out << value;
  return out.str();
}

// A null object fails all three casts and gives false, so the caller needs no null test of its
// own.
bool legend_root_object(const T3DBase* object) {
  return dynamic_cast<const T3DPatLegend*>(object) || dynamic_cast<const T3DLabel*>(object) ||
         dynamic_cast<const T3DLogo*>(object);
}

}  // namespace scene_tree_writer_detail

void XMLWriteCoordinates(pugi::xml_node element, const TSceneCoordinates& c) {
  switch (c.XY_Units) {
    case Units_Undefined:
      // Unknown XY coordinates may still have elevation units the user chose:
      // those are written, with no child since there is no XY kind to name.
      if (c.Z_Units != Units_Undefined) break;
      // The node is taken out of the document, so the caller's handle to it must not be used
      // afterwards.
      element.parent().remove_child(element);
      return;
    case XY_DDM:
    case XY_DMS:
    case XY_PLS:
      element.parent().remove_child(element);
      return;
    default:
      break;
  }
  element.append_attribute("XY_Units").set_value(Units_To_Name(c.XY_Units).c_str());
  element.append_attribute("Z_Units").set_value(Units_To_Name(c.Z_Units).c_str());
  // The child element names the kind of system and holds what is needed to place it: an origin for
  // local coordinates, a zone for state plane, datum and zone for UTM.
  switch (c.XY_Units) {
    case XY_DD:
      element.append_child("DEGREES");
      break;
    case XY_LCS_Feet:
    case XY_LCS_Meters: {
      pugi::xml_node local = element.append_child("LOCAL");
      local.append_attribute("Longitude").set_value(scene_tree_writer_detail::short_real(c.Longitude).c_str());
      local.append_attribute("Latitude").set_value(scene_tree_writer_detail::short_real(c.Latitude).c_str());
      break;
    }
    case XY_SPC_Feet:
    case XY_SPC_Meters:
      element.append_child("STATE_PLANE").append_attribute("Zone").set_value(c.Zone);
      break;
    case XY_UTM_Feet:
    case XY_UTM_Meters: {
      pugi::xml_node utm = element.append_child("UTM");
      utm.append_attribute("Datum").set_value(c.Datum);
      utm.append_attribute("Zone").set_value(c.Zone);
      break;
    }
    default:
      break;
  }
}

TXMLWrite::TXMLWrite(double Vert_Exag) {
  // The declaration is written with the document's text.
  pugi::xml_node root = m_document.append_child("S3D");
  // Children are appended one after another, so these statements fix the order of the sections in
  // the file.
  XMLWriteFloat(root, "VERT_EXAG", Vert_Exag);
  CoordNode = root.append_child("COORDINATES");
  RefNode = root.append_child("REFERENCE");
  TableNode = root.append_child("TABLES");
  BmNode = root.append_child("BOOKMARKS");
  LgndNode = root.append_child("LEGENDS");
  DataNode = root.append_child("GROUP");
}

void TXMLWrite::ProcessTree(TS3DScene* ATree, const TSceneCoordinates& Coords,
                            const TSceneReferenceSettings& Reference, const std::vector<TBookmark>& Bookmarks) {
  if (!ATree) throw EOvError("Error - No data tree passed to XMLWriter");
  XMLWriteCoordinates(CoordNode, Coords);
  Scene_Reference_To_XML(Reference, RefNode);
  TS3DScene& scene = *ATree;
  for (TPatternTableList* table : {&scene.HydroStratTable, &scene.LithologyTable, &scene.StratigraphyTable,
                                   &scene.WellConstTable, &scene.AquiferTable}) {
    // The type is found by comparing addresses. Aquifer is what remains at the end, so a table
    // added to the list needs a test of its own or it would be written as an aquifer table.
    const TLegendType type = table == &scene.HydroStratTable ? ltHydroStratigraphy
                             : table == &scene.LithologyTable ? ltLithology
                             : table == &scene.StratigraphyTable ? ltStratigraphy
                             : table == &scene.WellConstTable ? ltWellConstruction
                                                              : ltAquifer;
    table->XMLWrite(TableNode, type);
  }
  for (const TBookmark& bookmark : Bookmarks) bookmark.XMLWrite(BmNode);
  const TSceneRoots roots = Scene_Roots(scene);
  // Only direct children of the root are visited, and those of other kinds are passed over.
  for (std::int32_t i = 0; i < roots.Legends->Count(); ++i) {
    const T3DBase* object = roots.Legends->Child(i)->Data();
    if (scene_tree_writer_detail::legend_root_object(object)) object->XMLWrite(LgndNode);
  }
  for (std::int32_t i = 0; i < roots.Data->Count(); ++i)
    if (const T3DBase* object = roots.Data->Child(i)->Data()) object->XMLWrite(DataNode);
}

bool TXMLWrite::SaveToFile(const std::string& FileName) const {
  Save_Scene_File(FileName, m_document);
  // Reached only when the save did not raise, so the result is never false.
  return true;
}
