#include "page_editor/page_layers.h"

#include "page_editor/page_stream.h"

namespace page_editor {

bool Layer_Visible(const TLayerList& layers, std::int32_t layer_id) {
  for (const TLayerEntry& entry : layers.Entries)
    if (entry.ID == layer_id) return entry.Checked;
  return false;
}

bool Layer_Exists(const TLayerList& layers, std::int32_t layer_id) {
  for (const TLayerEntry& entry : layers.Entries)
    if (entry.ID == layer_id) return true;
  return false;
}

std::int32_t Layer_ID_Of(const TLayerList& layers, std::int32_t entry) {
  if (entry < 0 || entry >= static_cast<std::int32_t>(layers.Entries.size())) return -1;
  return layers.Entries[static_cast<std::size_t>(entry)].ID;
}

void Set_Layer_ID(TLayerList& layers, std::int32_t entry, std::int32_t layer_id) {
  if (entry < 0 || entry >= static_cast<std::int32_t>(layers.Entries.size())) return;
  layers.Entries[static_cast<std::size_t>(entry)].ID = layer_id;
}

void Clear_Layers(TLayerList& layers) {
  layers.Entries.clear();
  layers.Selected = -1;
}

void Write_Layers(TOVWriter& writer, const TLayerList& layers) {
  writer.WriteString("LAYERS");
  writer.WriteListBegin();
  for (const TLayerEntry& entry : layers.Entries) {
    writer.WriteString("LAYER");
    writer.WriteListBegin();
    writer.WriteString("NAME");
    writer.WriteString(entry.Name);
    writer.WriteString("LAYERID");
    writer.WriteInteger(entry.ID);
    // The key's last letter is lower case in every page file.
    writer.WriteString("LAYERACTIVe");
    writer.WriteBoolean(entry.Checked);
    writer.WriteListEnd();
  }
  writer.WriteListEnd();
}

void Read_Layers(TOVReader& reader, TLayerList& layers) {
  reader.ReadListBegin();
  while (!reader.EndOfList()) {
    reader.ReadString();
    reader.ReadListBegin();
    layers.Entries.push_back(TLayerEntry{});
    layers.Selected = static_cast<std::int32_t>(layers.Entries.size()) - 1;
    TLayerEntry& entry = layers.Entries.back();
    while (!reader.EndOfList()) {
      const std::string key = reader.ReadString();
      if (key == "NAME")
        entry.Name = reader.ReadString();
      else if (key == "LAYERID")
        entry.ID = reader.ReadInteger();
      else if (key == "LAYERACTIVe")
        entry.Checked = reader.ReadBoolean();
    }
    reader.ReadListEnd();
  }
  reader.ReadListEnd();
}

}  // namespace page_editor
