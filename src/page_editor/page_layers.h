#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace page_editor {

class TOVReader;
class TOVWriter;

// One entry of a page's layer list: its name (editable), the identifier the
// objects of the layer carry, and its check, which shows or hides them.
struct TLayerEntry {
  std::string Name = "Layer";
  std::int32_t ID = 0;
  bool Checked = true;
};

// The page's layers in list order, with the entry the user has selected
// (-1 for none); the editor window shows them as a check-box list.
struct TLayerList {
  std::vector<TLayerEntry> Entries;
  std::int32_t Selected = -1;
};

// The check of the first entry with the identifier; false when none has it.
bool Layer_Visible(const TLayerList& layers, std::int32_t layer_id);
// Whether any entry has the identifier.
bool Layer_Exists(const TLayerList& layers, std::int32_t layer_id);
// The entry's identifier, -1 for no entry.
std::int32_t Layer_ID_Of(const TLayerList& layers, std::int32_t entry);
void Set_Layer_ID(TLayerList& layers, std::int32_t entry, std::int32_t layer_id);
void Clear_Layers(TLayerList& layers);

// The "LAYERS" key and section of a page stream.
void Write_Layers(TOVWriter& writer, const TLayerList& layers);
// The section after its key: each entry is added to the list (as "Layer",
// checked, until its values say otherwise) and becomes the selected entry.
void Read_Layers(TOVReader& reader, TLayerList& layers);

}  // namespace page_editor
