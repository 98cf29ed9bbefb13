/*
 * Builds a KMZ package from COLLADA models, their images and a KML document that places them. The
 * steps share m_entries, ImageList and the jKML tree and run in a fixed order: InitializeZip
 * resets them and adds the colour strip, AddModels turns each model into .dae entries with
 * placemarks, and FinalizeZip adds the images and doc.kml and writes the archive. Entries stay in
 * memory until FinalizeZip, so the target file is replaced only at the very end.
 */
#include "Scenaro3D/exports/kmz_package.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "core/date_time.h"
#include "platform/errors/ov_error.h"
#include "core/file_utilities.h"
#include "core/text_conversions.h"
#include "core/zardoz.h"
#include "graphics_tables/raster_functions.h"
#include "graphics_tables/raster_image.h"
#include "platform/atomic_file.h"
#include "platform/zip_archive.h"

namespace kmz_detail {

namespace fs = std::filesystem;

std::string xml_text(const pugi::xml_document& document) {
  std::ostringstream out;
  document.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
  return out.str();
}

// Only a file that cannot be opened raises; an empty one gives an empty string.
std::string read_bytes(const std::string& file_name) {
  std::ifstream in(file_name, std::ios::binary);
  if (!in) throw EOvError("Unable to read the image [" + file_name + "].");
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Both the reference inside a .dae and the packed entry get their name here, so the two agree. The
// folder is dropped and the extension replaced: "maps/site.bmp" becomes "site.png" before
// Linkable_Entry_Name.
std::string png_name(const std::string& file_name) {
  return platform::Linkable_Entry_Name(fs::path(file_name).filename().replace_extension(".png").string());
}

void text_child(pugi::xml_node parent, const char* name, const std::string& value) {
  parent.append_child(name).text() = value.c_str();
}

void colour_child(pugi::xml_node parent, const char* name, const char* colour) {
  parent.append_child(name).append_child("color").text() = colour;
}

}  // namespace kmz_detail

// Turns a model id into a name usable both as zip entry and as link. "Tri-Top Layer-3" loses its
// hyphens and blank and becomes "TriTopLayer3" before Linkable_Entry_Name; an id whose parent
// folder exists is returned unchanged.
std::string Kmz_Model_Base_Name(const std::string& id) {
  std::error_code ignored;
  const std::filesystem::path folder = std::filesystem::path(id).parent_path();
  if (!folder.empty() && std::filesystem::is_directory(folder, ignored)) return id;
  std::string out;
  for (const char c : id)
    if (std::string_view(" -./:<>\\").find(c) == std::string_view::npos) out += c;
  return platform::Linkable_Entry_Name(out);
}

TKMZ::TKMZ(const std::string& fn, TdaeModel& Models, TdaeColors& Color, double xLong, double yLat, double zAlt,
           bool meters_, double zmin_, double zmax_, double xscale_, double yscale_, double zscale_, bool Normals,
           bool Auto_Offset, bool UseProjDim_)
    : x(xLong),
      y(yLat),
      z(zAlt),
      zmin(zmin_),
      zmax(zmax_),
      xscale(xscale_),
      yscale(yscale_),
      zscale(zscale_),
      meters(meters_),
      AdjustElev(Auto_Offset),
      UseProjDim(UseProjDim_),
      CreateNormals(Normals),
      colors(Color),
      data(Models) {
  SetFilename(fn);
}

TKMZ::~TKMZ() = default;

// The title is the file name without folder and extension, "site" for "out/site.kmz".
// InitializeZip copies it into the KML, so a later change of name would not reach the folder's
// title.
void TKMZ::SetFilename(const std::string& name) {
  FFilename = name;
  title = std::filesystem::path(name).stem().string();
}

std::vector<std::string> TKMZ::EntryNames() const {
  std::vector<std::string> names;
  for (const auto& entry : m_entries) names.push_back(entry.first);
  return names;
}

void TKMZ::add_entry(const std::string& name, std::string bytes) { m_entries.emplace_back(name, std::move(bytes)); }

void TKMZ::InitializeZip() {
  using kmz_detail::text_child;
  m_entries.clear();
  ImageList.clear();
  // The models fall back on this name for their texture, so it must be set before AddModels.
  node_txtname = platform::Linkable_Entry_Name(std::filesystem::path(FFilename).filename().string() + ".png");
  jKML.reset();
  pugi::xml_node declaration = jKML.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  pugi::xml_node kml = jKML.append_child("kml");
  kml.append_attribute("xmlns") = "http://earth.google.com/kml/2.1";
  kml.append_attribute("xmlns:gx") = "http://www.google.com/kml/ext/2.2";
  // FolderNode is only a handle into jKML and does not own the node; resetting jKML makes an older
  // handle invalid, hence the new assignment on each run.
  FolderNode = kml.append_child("Folder");
  text_child(FolderNode, "name", title);
  // CDATA keeps the link's markup as written; as ordinary text its angle brackets would be
  // escaped.
  FolderNode.append_child("description")
      .append_child(pugi::node_cdata)
      .set_value("Created with<a href=\"https://www.vantorel.com/\"> Orvane</a> by Vantorel, Inc.");
  text_child(FolderNode, "DocumentationSource", "Orvane by Vantorel, Inc.");
  text_child(FolderNode, "visibility", "1");
  pugi::xml_node look = FolderNode.append_child("LookAt");
  text_child(look, "heading", "0");
  text_child(look, "tilt", "0");
  text_child(look, "latitude", Dae_Number(y));
  text_child(look, "longitude", Dae_Number(x));
  // The viewing distance is ten times the relief: 50 gives 500. A relief under 10, a flat scene
  // included, would put the viewer almost on the ground and gets 1000 instead.
  double range = (zmax - zmin) * 10;
  if (range < 100) range = 1000;
  text_child(look, "range", Dae_Number(range));
  text_child(look, "altitude", Dae_Number(z));
  // The colour table must be complete by now. Meshes address the strip by (index + 0.5) / count,
  // so a colour added later would shift every position: index 1 lies at 0.375 among four colours
  // but at 0.3 among five.
  add_entry(node_txtname, colors.CreateTexture());
}

// The entry must be the exact name under which the .dae is packed, because the link is resolved
// inside the archive. InitializeZip must have run, as the placemark hangs under FolderNode.
void TKMZ::add_placemark(const std::string& entry) {
  using kmz_detail::text_child;
  pugi::xml_node placemark = FolderNode.append_child("Placemark");
  text_child(placemark, "name", entry);
  placemark.append_child("description").append_child(pugi::node_cdata).set_value(entry.c_str());
  placemark.append_child("Style").append_attribute("id") = "default";
  pugi::xml_node model = placemark.append_child("Model");
  // The reference for heights: the terrain below the model, or sea level.
  text_child(model, "altitudeMode", AdjustElev ? "relativeToGround" : "absolute");
  pugi::xml_node location = model.append_child("Location");
  // Every placemark uses the package origin, because the vertices already hold their distance from
  // it. Chunks of one model therefore fit together without an offset of their own.
  text_child(location, "longitude", Real_To_US_Text(9, x));
  text_child(location, "latitude", Real_To_US_Text(9, y));
  text_child(location, "altitude", "0");
  pugi::xml_node orientation = model.append_child("Orientation");
  for (const char* name : {"heading", "tilt", "roll"}) text_child(orientation, name, "0");
  pugi::xml_node scale = model.append_child("Scale");
  text_child(scale, "x", Real_To_US_Text(9, xscale));
  text_child(scale, "y", Real_To_US_Text(9, yscale));
  // The vertical exaggeration is already in the models' vertices (with the
  // offset added after it, so the offset stays in metres); scaling the model
  // by it once more would show the scene exaggerated by its square.
  text_child(scale, "z", Real_To_US_Text(9, 1));
  text_child(model.append_child("Link"), "href", entry);
}

// Builds the complete document for the next chunk of the model. The call has lasting effects:
// WriteMesh moves the model on, so a second call gives the following chunk, and a raster in use is
// registered for packing. The parts refer to each other by id, so an id and its references must
// change together.
std::string TKMZ::collada_document(TdaeBase& model) {
  using kmz_detail::colour_child;
  using kmz_detail::text_child;
  pugi::xml_document doc;
  pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  pugi::xml_node root = doc.append_child("COLLADA");
  root.append_attribute("xmlns") = "http://www.collada.org/2005/11/COLLADASchema";
  root.append_attribute("version") = "1.4.1";
  pugi::xml_node asset = root.append_child("asset");
  text_child(asset.append_child("contributor"), "authoring_tool", "Scenaro3D");
  const std::string today = Format_ISO8601_DateTime(Date_Today(), 0);
  text_child(asset, "created", today);
  text_child(asset, "modified", today);
  pugi::xml_node unit = asset.append_child("unit");
  unit.append_attribute("name") = meters ? "meters" : "feet";
  unit.append_attribute("meter") = meters ? "1.0" : "0.3048";
  // Needed because COLLADA takes Y as up by default, which would lay the model on its side.
  text_child(asset, "up_axis", "Z_UP");

  // The colour strip serves models without a raster and also those whose raster file is not there.
  std::string image_name = node_txtname;
  std::error_code ignored;
  if (!model.RasterPath.empty() && std::filesystem::is_regular_file(model.RasterPath, ignored)) {
    // The PNG name is used whatever the source format, since FinalizeZip packs images as PNG.
    image_name = kmz_detail::png_name(model.RasterPath);
    RegisterImage(model.RasterPath);
  }
  pugi::xml_node image = root.append_child("library_images").append_child("image");
  image.append_attribute("id") = "material-image";
  image.append_attribute("name") = "material-image";
  text_child(image, "init_from", image_name);

  pugi::xml_node material = root.append_child("library_materials").append_child("material");
  material.append_attribute("id") = "materialID";
  material.append_attribute("name") = "material";
  material.append_child("instance_effect").append_attribute("url") = "#material-effect";

  pugi::xml_node effect = root.append_child("library_effects").append_child("effect");
  effect.append_attribute("id") = "material-effect";
  effect.append_attribute("name") = "material-effect";
  pugi::xml_node profile = effect.append_child("profile_COMMON");
  pugi::xml_node surface_param = profile.append_child("newparam");
  surface_param.append_attribute("sid") = "material-image-surface";
  pugi::xml_node surface = surface_param.append_child("surface");
  surface.append_attribute("type") = "2D";
  // The texture is found through a chain of names: the surface names the image, the sampler names
  // the surface, and the diffuse texture names the sampler. One broken link leaves the model
  // without its picture.
  text_child(surface, "init_from", "material-image");
  pugi::xml_node sampler_param = profile.append_child("newparam");
  sampler_param.append_attribute("sid") = "material-image-sampler";
  text_child(sampler_param.append_child("sampler2D"), "source", "material-image-surface");
  pugi::xml_node technique = profile.append_child("technique");
  technique.append_attribute("sid") = "COMMON";
  pugi::xml_node phong = technique.append_child("phong");
  colour_child(phong, "emission", "0 0 0 1");
  colour_child(phong, "ambient", "0 0 0 1");
  pugi::xml_node texture = phong.append_child("diffuse").append_child("texture");
  texture.append_attribute("texture") = "material-image-sampler";
  // UVSET0 is a free label; bind_vertex_input below ties it to set 0 of the mesh's TEXCOORD input.
  texture.append_attribute("texcoord") = "UVSET0";
  colour_child(phong, "specular", "0.33 0.33 0.33 1");
  text_child(phong.append_child("shininess"), "float", "20");
  text_child(phong.append_child("reflectivity"), "float", "0.1");
  colour_child(phong, "transparent", "1 1 1 1");
  text_child(phong.append_child("transparency"), "float", "0");
  // Google Earth hides faces seen from behind unless told otherwise. With this extra, surfaces
  // show from above and below whatever the order of their vertices.
  pugi::xml_node google = profile.append_child("extra").append_child("technique");
  google.append_attribute("profile") = "GOOGLEEARTH";
  text_child(google, "double_sided", "1");

  pugi::xml_node geometry = root.append_child("library_geometries").append_child("geometry");
  geometry.append_attribute("id") = "mesh-geometry";
  geometry.append_attribute("name") = "mesh-geometry";
  // Raises or advances the model before the document is finished, so AddModels stores nothing
  // until the whole text is returned.
  model.WriteMesh(geometry.append_child("mesh"), colors, CreateNormals);

  pugi::xml_node camera = root.append_child("library_cameras").append_child("camera");
  camera.append_attribute("id") = "Camera-camera";
  camera.append_attribute("name") = "Camera-camera";
  pugi::xml_node perspective =
      camera.append_child("optics").append_child("technique_common").append_child("perspective");
  text_child(perspective, "xfov", "40");
  text_child(perspective, "yfov", "30");
  text_child(perspective, "znear", "1");
  text_child(perspective, "zfar", "1000");

  pugi::xml_node scene = root.append_child("library_visual_scenes").append_child("visual_scene");
  scene.append_attribute("id") = "Scenaro3DScene";
  scene.append_attribute("name") = "Scenaro3DScene";
  pugi::xml_node model_node = scene.append_child("node");
  model_node.append_attribute("id") = "Model";
  model_node.append_attribute("name") = "Model";
  pugi::xml_node mesh_node = model_node.append_child("node");
  mesh_node.append_attribute("id") = "mesh";
  mesh_node.append_attribute("name") = "mesh";
  pugi::xml_node instance = mesh_node.append_child("instance_geometry");
  instance.append_attribute("url") = "#mesh-geometry";
  pugi::xml_node bound =
      instance.append_child("bind_material").append_child("technique_common").append_child("instance_material");
  bound.append_attribute("symbol") = "material";
  bound.append_attribute("target") = "#materialID";
  pugi::xml_node input = bound.append_child("bind_vertex_input");
  input.append_attribute("semantic") = "UVSET0";
  input.append_attribute("input_semantic") = "TEXCOORD";
  input.append_attribute("input_set") = 0;
  pugi::xml_node camera_node = scene.append_child("node");
  camera_node.append_attribute("id") = "Camera";
  camera_node.append_attribute("name") = "Camera";
  // The matrix is written row by row, with the shift in the last column: the camera stands 500
  // units up the Z axis, unrotated.
  text_child(camera_node, "matrix",
             "1.000000 0.000000 0.000000 0.000000\n0.000000 1.000000 0.000000 0.000000\n"
             "0.000000 0.000000 1.000000 500.000000\n0.000000 0.000000 0.000000 1.000000");
  camera_node.append_child("instance_camera").append_attribute("url") = "#Camera-camera";
  root.append_child("scene").append_child("instance_visual_scene").append_attribute("url") = "#Scenaro3DScene";
  return kmz_detail::xml_text(doc);
}

// Writes each model as one file per chunk. A model of 50,000 triangles gives chunks of 21,845,
// 21,845 and 6,310 in base.dae, base97.dae and base98.dae; one without triangles is done at once
// and leaves no entry.
void TKMZ::AddModels() {
  const std::size_t count = data.size();
  for (std::size_t i = 0; i < count; ++i) {
    TdaeBase& model = *data[i];
    const std::string base = Kmz_Model_Base_Name(model.id);
    int counter = 97;
    bool first = true;
    while (!model.Done()) {
      std::string document;
      try {
        document = collada_document(model);
      } catch (const EOvError& e) {
        Zardoz_Log_Line("WARNING: " + model.id + ": " + e.what());
        // Chunks already added stay in the package. The failed one has neither entry nor
        // placemark, as both are added only after its document is complete. Leaving the loop is
        // essential: a model that did not advance would never be done.
        break;  // the model's remaining chunks are dropped
      }
      const std::string entry = first ? base + ".dae" : base + std::to_string(counter++) + ".dae";
      first = false;
      add_entry(entry, std::move(document));
      add_placemark(entry);
    }
    // Reports the upper half of the range, before counting the current model as finished: four
    // models give 50, 62, 75 and 87.
    if (Progress) Progress(50 + static_cast<int>(50 * i / std::max<std::size_t>(count, 1)));
  }
}

// Runs once all models are added, because it takes ImageList and the placemarks as they stand.
// Images are read or converted in memory first, so an unreadable one raises before any scratch
// file exists.
void TKMZ::FinalizeZip() {
  namespace fs = std::filesystem;
  std::string list = node_txtname + " " + node_txtname;
  for (const std::string& image : ImageList) list += "\r\n" + kmz_detail::png_name(image) + " " + kmz_detail::png_name(image);
  add_entry("texture.txt", list);
  // A model written in several files registers its image once per file;
  // the picture is packed once (a drawn one is a temporary file, removed
  // once it is read).
  std::vector<std::string> packed;
  for (const std::string& image : ImageList) {
    if (std::find(packed.begin(), packed.end(), image) != packed.end()) continue;
    packed.push_back(image);
    const TRasterStyle kind = Image_Type_From_Extension(image);
    // PNG files are copied byte for byte; other known formats are decoded and encoded again as PNG
    // to match the name the models refer to.
    if (kind == rsPng) {
      add_entry(kmz_detail::png_name(image), kmz_detail::read_bytes(image));
    } else if (std::unique_ptr<TOvGraphic> graphic = kind == rsUnknown ? nullptr : Load_Graphic_File(image)) {
      add_entry(kmz_detail::png_name(image), Png_Bytes(*graphic));
    } else {
      Zardoz_Error("Unknown file type [" + image + "].");
    }
    std::error_code ignored;
    if (image.find("ge_temp") != std::string::npos) fs::remove(image, ignored);
  }
  // The KML becomes text only now, since AddModels kept adding placemarks to the tree.
  add_entry("doc.kml", kmz_detail::xml_text(jKML));

  // The entries go through a scratch folder into a zip beside the target,
  // which then replaces the target in one step.
  const fs::path scratch = fs::path(Make_Numbered_Temp_File_Name()).replace_extension(".kmz.d");
  fs::create_directories(scratch);
  // Being in the target's own folder keeps both on one volume, where a rename can replace the
  // target without copying.
  const fs::path partial = fs::path(FFilename).concat(".partial");
  std::error_code ignored;
  // Clears what an interrupted export may have left; a missing file is no error.
  fs::remove(partial, ignored);
  try {
    std::vector<platform::TZipSource> sources;
    int n = 0;
    for (const auto& [name, bytes] : m_entries) {
      // Scratch files are simply numbered 0, 1, 2, so entry names need not be valid or distinct
      // file names on disk; the zip gets the real name from sources.
      const fs::path file = scratch / std::to_string(n++);
      std::ofstream out(file, std::ios::binary);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      // A full disk may only show when the last buffer is flushed.
      out.close();
      if (!out) throw EOsError("Unable to write " + file.string());
      sources.push_back({name, file.string()});
    }
    platform::Write_Zip(partial.string(), sources, {}, {});
    if (const int error = platform::Commit_Finished_File(partial.string(), FFilename); error != 0)
      throw EOsError("Unable to write " + FFilename + ": " + std::generic_category().message(error));
  } catch (...) {
    // Whatever failed, the scratch folder and the partial zip go and the error is passed on. The
    // error_code overloads keep a failed removal from replacing the original exception.
    fs::remove_all(scratch, ignored);
    fs::remove(partial, ignored);
    throw;
  }
  // The package is already in place, so a scratch folder that cannot be removed does not make the
  // export fail.
  fs::remove_all(scratch, ignored);
}
