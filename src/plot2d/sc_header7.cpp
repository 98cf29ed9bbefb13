/*
 * Holds the data that apply to a whole plot and moves them to and from the tagged plot file. Save
 * writes fixed tags first, then the point lists, the coordinate system and the layers. Load
 * accepts the tags in whatever order they come and stops at the start of the first item. The
 * nested loaders for the coordinate system and the layers read one tag too far and hand it back,
 * and Load's loop is built around that.
 */
#include "plot2d/sc_header7.h"

#include <cmath>

#include "plot2d/ov_reader.h"
#include "plot2d/ov_writer.h"

void TSCHeader7::Init() {
  // Each minimum lies above its maximum, which marks the extents as empty. Extending them by min
  // and max then works from the first point on.
  X_Min = y_min = z_min = 1E27;
  x_max = y_max = z_max = -1E27;
  Vexag = 1.0;
  Diagram = scUnknown;
  Margins = TRect{3, 3, 3, 3};
  Layers.ClearLayers();
  SnapPoints.clear();
  ProfilePoints.clear();
}

void TSCHeader7::Assign(const TSCHeader7& OldHeader) {
  X_Min = OldHeader.X_Min;
  x_max = OldHeader.x_max;
  y_min = OldHeader.y_min;
  y_max = OldHeader.y_max;
  z_min = OldHeader.z_min;
  z_max = OldHeader.z_max;
  Vexag = OldHeader.Vexag;
  Diagram = OldHeader.Diagram;
  imbedded_dimensions = OldHeader.imbedded_dimensions;
  manual_pattern_scaling = OldHeader.manual_pattern_scaling;
  ProjectDimensions = OldHeader.ProjectDimensions;
  Margins = OldHeader.Margins;
  CoordinateSystem.Assign(OldHeader.CoordinateSystem);
  Layers.ClearLayers();
  // Each layer is duplicated instead of sharing the pointer, so that renaming or hiding a layer in
  // one header leaves the other alone.
  for (const auto& layer : OldHeader.Layers) Layers.push_back(std::make_shared<TSCLayer>(*layer));
  SnapPoints.insert(SnapPoints.end(), OldHeader.SnapPoints.begin(), OldHeader.SnapPoints.end());
  ProfilePoints.insert(ProfilePoints.end(), OldHeader.ProfilePoints.begin(), OldHeader.ProfilePoints.end());
}

std::shared_ptr<TSCLayer> TSCHeader7::AddLayer(std::int64_t AnID, const std::string& AName, bool Visible) {
  auto layer = TSCLayer::CreateWithName(AName);
  // A negative ID keeps the one the new layer got on creation.
  if (AnID >= 0) layer->ID = AnID;
  layer->Visible = Visible;
  Layers.push_back(layer);
  return layer;
}

// The comparison is exact, including case. The header keeps ownership, so the pointer holds only
// while the layer stays in Layers.
TSCLayer* TSCHeader7::FindLayer(const std::string& AName) const {
  for (const auto& layer : Layers)
    if (layer->Name == AName) return layer.get();
  return nullptr;
}

TSCLayer* TSCHeader7::FindLayer(std::int64_t AnID) const {
  for (const auto& layer : Layers)
    if (layer->ID == AnID) return layer.get();
  // Items with an unknown layer ID thus fall to the first layer. Callers that must know whether
  // the ID exists have to compare the ID of the result.
  return Layers.empty() ? nullptr : Layers.front().get();
}

void TSCHeader7::AddSnapPoint(const xy_type& xy) {
  // Points are compared in x and y separately: with (1, 1) present, (1.00000005, 1) is dropped and
  // (1.000001, 1) is added.
  for (const xy_type& point : SnapPoints)
    if (std::fabs(point.x - xy.x) <= 1E-7 && std::fabs(point.y - xy.y) <= 1E-7) return;
  SnapPoints.push_back(xy);
}

Rectangle_Type TSCHeader7::GetBounds() const { return Rectangle_Type::Create(X_Min, y_max, x_max, y_min); }

// Sets x and y only; the z extents stay as they are.
void TSCHeader7::SetBounds(const Rectangle_Type& r) {
  X_Min = r.X_Min;
  y_min = r.Y_Min;
  x_max = r.X_Max;
  y_max = r.Y_Max;
}

void TSCHeader7::Save(TOVWriter& Writer) const {
  Writer.SaveClass("TSCHeader7");
  // The header's own extents use the scHeader tags, while scMin and scMax further down carry the
  // project dimensions. Load keeps the same distinction.
  Writer.SaveXYZ(scHeaderMin, xyz_type{X_Min, y_min, z_min});
  Writer.SaveXYZ(scHeaderMax, xyz_type{x_max, y_max, z_max});
  Writer.SaveReal(scVertExag, Vexag);
  Writer.SaveInteger(scDiagram, Diagram);
  // Written as raw bytes, so the size and field order of TRect are part of the file format.
  Writer.SaveBlock(scMargin, &Margins, sizeof(Margins));
  Writer.SaveBoolean(scImbedded, imbedded_dimensions);
  Writer.SaveBoolean(scManual, manual_pattern_scaling);
  const TProjectDimensions& d = ProjectDimensions;
  Writer.SaveXYZ(scMin, xyz_type{d.x_min, d.y_min, d.z_min});
  Writer.SaveXYZ(scMax, xyz_type{d.x_max, d.y_max, d.z_max});
  // The count must stand directly before its points, because Read_Points takes the count and then
  // reads that many tagged points in one go.
  Writer.SaveInteger(scSnapCount, static_cast<std::int32_t>(SnapPoints.size()));
  for (const xy_type& point : SnapPoints) Writer.SaveXYVertex(scSnapXY, point);
  Writer.SaveInteger(scProfileCount, static_cast<std::int32_t>(ProfilePoints.size()));
  for (const xy_type& point : ProfilePoints) Writer.SaveXYVertex(scProfileXY, point);
  CoordinateSystem.Save(Writer);
  for (const auto& layer : Layers) layer->Save(Writer);
}

namespace {

// n times a tag byte (not checked) and a point.
void Read_Points(TOVReader& Reader, std::vector<xy_type>& points) {
  // A count of 0 or less reads nothing. Points are appended to those already in the list.
  const std::int32_t count = Reader.ReadInteger();
  for (std::int32_t k = 0; k < count; ++k) {
    Reader.ReadFlag();
    points.push_back(Reader.ReadXYVertex());
  }
}

}  // namespace

void TSCHeader7::Load(TOVReader& Reader) {
  // True when a nested loader has already read the next tag. The loop condition tests it before
  // AtEnd so that a tag handed back at the very end of the stream is still handled.
  bool have_flag = false;
  TSCFlag flag = scEOF;
  while (have_flag || !Reader.AtEnd()) {
    if (!have_flag) flag = Reader.ReadFlag();
    have_flag = false;
    switch (flag) {
      // The first item's start tag is consumed here, so the caller goes on with what follows that
      // tag.
      case scStartObject:
      case scEOF:
        return;
      case scDiagram:
        Diagram = static_cast<TSCDiagram>(Reader.ReadInteger());
        break;
      case scHeaderMax: {
        const xyz_type p = Reader.ReadXYZ();
        x_max = p.X;
        y_max = p.Y;
        z_max = p.Z;
        break;
      }
      case scHeaderMin: {
        const xyz_type p = Reader.ReadXYZ();
        X_Min = p.X;
        y_min = p.Y;
        z_min = p.Z;
        break;
      }
      case scImbedded:
        imbedded_dimensions = Reader.ReadBoolean();
        break;
      case scManual:
        manual_pattern_scaling = Reader.ReadBoolean();
        break;
      case scMargin:
        Reader.ReadBlock(&Margins, sizeof(Margins));
        break;
      case scMax: {
        const xyz_type p = Reader.ReadXYZ();
        ProjectDimensions.x_max = p.X;
        ProjectDimensions.y_max = p.Y;
        ProjectDimensions.z_max = p.Z;
        break;
      }
      case scMin: {
        const xyz_type p = Reader.ReadXYZ();
        ProjectDimensions.x_min = p.X;
        ProjectDimensions.y_min = p.Y;
        ProjectDimensions.z_min = p.Z;
        break;
      }
      case scVertExag:
        Vexag = Reader.ReadFloat();
        break;
      case scLayer: {
        auto layer = std::make_shared<TSCLayer>();
        Layers.push_back(layer);
        // A layer has no count or length: its loader reads until it meets a tag it does not own
        // and returns that one. Reading another flag here would lose it, for instance the scLayer
        // of the next layer.
        flag = layer->Load(Reader);
        have_flag = true;
        break;
      }
      case scCoordSys:
        flag = CoordinateSystem.Load(Reader);
        have_flag = true;
        break;
      case scSnapCount:
        Read_Points(Reader, SnapPoints);
        break;
      case scProfileCount:
        Read_Points(Reader, ProfilePoints);
        break;
      default:
        break;
    }
  }
}
