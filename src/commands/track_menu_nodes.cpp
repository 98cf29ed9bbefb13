#include "commands/track_menu_nodes.h"

#include <array>

#include "commands/option_node_dialogs.h"
#include "core/format_text.h"
#include "core/program_variables.h"
#include "core/text_utilities.h"
#include "database/dm.h"

namespace {

struct TTrackKind {
  const char* name;
  int icon;
  int edit_icon;
};

TTrackKind kind_of(TDataTrackType type) {
  switch (type) {
    case dttIData:
      return {"I-Data", 305, 248};
    case dttIText:
      return {"I-Text", 305, 547};
    case dttPData:
      return {"P-Data", 332, 255};
    case dttPText:
      return {"P-Text", 332, 548};
    case dttTData:
      return {"T-Data", 305, 254};
    case dttUnknown:
      break;
  }
  return {"", 0, 0};
}

// The list of each kind lives while a node of the kind does.
std::shared_ptr<TTrackList> shared_list(TDataTrackType type) {
  static std::array<std::weak_ptr<TTrackList>, 6> lists;
  std::weak_ptr<TTrackList>& slot = lists.at(static_cast<std::size_t>(type));
  std::shared_ptr<TTrackList> list = slot.lock();
  if (!list) {
    list = std::make_shared<TTrackList>();
    slot = list;
  }
  return list;
}

}  // namespace

bool Project_Database_Connected() { return dm && dm->Connected(); }

TTrackMenuNode::TTrackMenuNode(const TMenuNodeLine& line, TDataTrackType track_type)
    : TUIntMenuNode(line), TrackType(track_type), m_tracks(shared_list(track_type)) {
  const TTrackKind kind = kind_of(track_type);
  Icon = kind.icon;
  EditIcon = kind.edit_icon;
}

std::string TTrackMenuNode::Kind_Name() const { return kind_of(TrackType).name; }

bool TTrackMenuNode::FillTracks(bool reload) const {
  if (!Project_Database_Connected()) return false;
  TTrackList& list = *m_tracks;
  if (reload) list.Entries.clear();
  if (list.Entries.empty()) {
    TDbQuery* names = dm->TrackNames(TrackType);
    if (!names) return false;
    // After an edit of the names the dataset is read again.
    if (reload && names->Active()) names->Close();
    if (!names->Active()) names->Open();
    for (names->First(); !names->Eof(); names->Next())
      list.Entries.emplace_back(static_cast<int>(names->Fields(0).AsInteger()), names->FieldByName("Name").AsString());
  }
  return true;
}

std::string TTrackMenuNode::AsString() const {
  if (!FillTracks(false)) return {};
  for (const auto& [id, name] : m_tracks->Entries)
    if (id == Value) return name;
  return {};
}

bool TTrackMenuNode::CheckNode() {
  ErrMsg.clear();
  if (!AsString().empty()) return true;
  ErrMsg = Format_Text("The '%s' track is invalid.", Kind_Name());
  return false;
}

void TTrackMenuNode::Read() {
  TUIntMenuNode::Read();
  if (AsString().empty() && Project_Database_Connected() && !m_tracks->Entries.empty()) {
    Value = m_tracks->Entries.front().first;
    Save();
    ErrMsg.clear();
  }
}

void TTrackMenuNode::SetToDefault() {
  Value = FillTracks(false) && !m_tracks->Entries.empty() ? m_tracks->Entries.front().first : 1;
}

std::vector<std::string> TTrackMenuNode::Pick_List() const {
  std::vector<std::string> names;
  if (FillTracks(false))
    for (const auto& entry : m_tracks->Entries) names.push_back(entry.second);
  return names;
}

bool TTrackMenuNode::Id_Of_Name(const std::string& name, int& id) const {
  if (!FillTracks(false)) return false;
  for (const auto& entry : m_tracks->Entries)
    if (entry.second == name) {
      id = entry.first;
      return true;
    }
  for (const auto& entry : m_tracks->Entries)
    if (Texts_Equal(entry.second, name, false)) {
      id = entry.first;
      return true;
    }
  return false;
}

bool TTrackMenuNode::Accept_Edit(const std::string& text) {
  ErrMsg.clear();
  int id = 0;
  if (!Id_Of_Name(text, id)) {
    ErrMsg = Format_Text("'%s' was not found for %s.", text, Caption);
    return false;
  }
  Value = id;
  Save();
  return true;
}

bool TTrackMenuNode::Second_Button_Click() {
  const auto& pick = Option_Node_Dialogs().Pick_Track_Name_Dialog;
  if (!pick) {
    Report_Dialog_Not_Available("The " + Kind_Name() + " track-name dialog");
    return false;
  }
  const std::string current = AsString();
  std::string chosen = current;
  pick(TrackType, chosen);
  FillTracks(true);
  int id = 0;
  if (chosen == current || !Id_Of_Name(chosen, id)) return false;
  Value = id;
  Save();
  return true;
}

TIDataTrackMenuNode::TIDataTrackMenuNode(const TMenuNodeLine& line) : TTrackMenuNode(line, dttIData) {}
TITextTrackMenuNode::TITextTrackMenuNode(const TMenuNodeLine& line) : TTrackMenuNode(line, dttIText) {}
TPDataTrackMenuNode::TPDataTrackMenuNode(const TMenuNodeLine& line) : TTrackMenuNode(line, dttPData) {}
TPTextTrackMenuNode::TPTextTrackMenuNode(const TMenuNodeLine& line) : TTrackMenuNode(line, dttPText) {}
TTDataTrackMenuNode::TTDataTrackMenuNode(const TMenuNodeLine& line) : TTrackMenuNode(line, dttTData) {}

void Register_Track_Node_Classes() {
  Register_Menu_Node_Kind<TIDataTrackMenuNode>(mntIDataTrack);
  Register_Menu_Node_Kind<TITextTrackMenuNode>(mntITextTrack);
  Register_Menu_Node_Kind<TPDataTrackMenuNode>(mntPDataTrack);
  Register_Menu_Node_Kind<TPTextTrackMenuNode>(mntPTextTrack);
  Register_Menu_Node_Kind<TTDataTrackMenuNode>(mntTDataTrack);
}
