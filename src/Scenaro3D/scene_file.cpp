#include "Scenaro3D/scene_file.h"

#include <filesystem>

#include "Scenaro3D/base_grid.h"
#include "Scenaro3D/scene_extent.h"
#include "Scenaro3D/slice.h"
#include "Scenaro3D/strat_unit.h"
#include "platform/errors/ov_error.h"

void Load_Scene_Item_Data(TSceneTreeItem& parent, std::vector<std::string>& warnings) {
  for (std::int32_t i = 0; i < parent.Count();) {
    TSceneTreeItem* item = parent.Child(i);
    if (auto* unit = dynamic_cast<T3DStratUnit*>(item->Data())) {
      // A unit comes with its two grids (files or embedded nodes); one
      // whose surfaces do not load is dropped.
      bool loaded = false;
      try {
        if (!unit->ModelLoaded || unit->Normals.empty()) unit->ReadModel();
        loaded = unit->ModelLoaded;
      } catch (const EZardozAbort&) {
        // A cancel stops the whole load, not only this item.
        throw;
      } catch (const std::exception& failure) {
        warnings.push_back(item->Text + ": " + failure.what());
      }
      if (!loaded) {
        warnings.push_back("\"" + item->Text + "\" was left out: its grids did not load.");
        parent.DeleteChild(item);
        continue;
      }
      ++i;
      continue;
    }
    // A slice draws its model's nodes and has no data of its own to load.
    if (dynamic_cast<T3DSlice*>(item->Data())) {
      ++i;
      continue;
    }
    auto* grid = dynamic_cast<T3DBaseGrid*>(item->Data());
    // A grid read from its file by an earlier load is ready. One whose nodes
    // came embedded in the scene is loaded by the reading itself, yet still
    // needs its colour table, its derived geometry (normals, panel steps)
    // and its node colours: without them every node stays transparent.
    if (!grid || (grid->ModelLoaded && !grid->Embedded)) {
      Load_Scene_Item_Data(*item, warnings);
      ++i;
      continue;
    }
    // A grid or model comes with its data file (or its embedded nodes):
    // read it, then its colour table, then colour the nodes. One whose data
    // does not load is dropped.
    bool loaded = false;
    try {
      const bool vertical = grid->Key == tdVertGrid || grid->Key == tdVertColorGrid;
      if (vertical) grid->LoadColorTable();
      grid->ReadModel();
      loaded = grid->IsLoaded();
      if (loaded) {
        if (!vertical && grid->Key != td3DColor) grid->LoadColorTable();
        grid->UpdateGridColors();
      }
    } catch (const EZardozAbort&) {
      throw;
    } catch (const std::exception& failure) {
      warnings.push_back(item->Text + ": " + failure.what());
      loaded = false;
    }
    if (!loaded) {
      warnings.push_back("\"" + item->Text + "\" was left out: its data did not load.");
      parent.DeleteChild(item);
      continue;
    }
    Load_Scene_Item_Data(*item, warnings);
    ++i;
  }
}

TSceneFile::TSceneFile(const std::string& file_name) {
  pugi::xml_document document;
  Load_Scene_File(file_name, document);
  // Grid and model files are named relative to the scene's folder.
  Scene.CurrDir = std::filesystem::absolute(file_name).parent_path().string();
  Read_Scene_Document(document, Scene, State);
  Warnings = State.Warnings;
  Data = Scene_Roots(Scene).Data;
  Load_Scene_Item_Data(*Data, Warnings);
  Measure();
}

void TSceneFile::Measure() {
  World = TWorldDim::Empty();
  Add_Item_Extent(*Data, World);
  World.VertExag = State.HasVertExag && State.VertExag > 0 ? State.VertExag : 1;
}

void TSceneFile::Save(const std::string& file_name) {
  pugi::xml_document document;
  Write_Scene_Document(Scene, State, document);
  Save_Scene_File(file_name, document);
}
