#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "commands/menu_value_nodes.h"
#include "database/data_track_type.h"

// The option nodes of the project's downhole data tracks (interval,
// interval-text, point, point-text and time-interval data). The value is a
// track's id; the cell and scripts show the track's name. The track names
// come from the connected project database; every node of one kind shares
// one list, made with the first node of the kind and freed with the last.

// The tracks of one kind: names with their ids, in the database's order.
struct TTrackList {
  std::vector<std::pair<int, std::string>> Entries;
};

class TTrackMenuNode : public TUIntMenuNode {
 public:
  TTrackMenuNode(const TMenuNodeLine& line, TDataTrackType track_type);
  int EditIcon = 0;
  TDataTrackType TrackType = dttUnknown;

  // "I-Data", "I-Text", "P-Data", "P-Text", "T-Data".
  std::string Kind_Name() const;
  // The kind's shared list.
  TTrackList& SharedTracks() const { return *m_tracks; }
  // False without a connected project. Otherwise empties the list on reload
  // and, when it is empty, reads the kind's track names.
  bool FillTracks(bool reload) const;

  // The name of the track whose id is the value; empty when there is none.
  std::string AsString() const override;
  // "The '<kind>' track is invalid." when the value names no track.
  bool CheckNode() override;
  // An id that names no track becomes the first track's, and is stored,
  // while a project is connected.
  void Read() override;
  // The first track's id; 1 when there is no track.
  void SetToDefault() override;
  TNodeEditKind Edit_Kind() const override { return TNodeEditKind::Combo_Box; }
  int Drop_Down_Count() const override { return 25; }
  std::string Edit_Hint() const override { return "Choose " + Kind_Name() + " track"; }
  std::vector<std::string> Pick_List() const override;
  std::string Edit_Text() const override { return AsString(); }
  // A track name (ignoring case); its id is stored.
  bool Accept_Edit(const std::string& text) override;
  std::string Second_Button_Hint() const override { return "Edit " + Kind_Name() + " type table"; }
  int Second_Button_Icon() const override { return EditIcon; }
  // The track-name dialog of the kind on the current name; a name it gives
  // back becomes the value.
  bool Second_Button_Click() override;

 private:
  // The id of a listed name, ignoring case; false when there is none.
  bool Id_Of_Name(const std::string& name, int& id) const;
  std::shared_ptr<TTrackList> m_tracks;
};

class TIDataTrackMenuNode : public TTrackMenuNode {
 public:
  explicit TIDataTrackMenuNode(const TMenuNodeLine& line);
};
class TITextTrackMenuNode : public TTrackMenuNode {
 public:
  explicit TITextTrackMenuNode(const TMenuNodeLine& line);
};
class TPDataTrackMenuNode : public TTrackMenuNode {
 public:
  explicit TPDataTrackMenuNode(const TMenuNodeLine& line);
};
class TPTextTrackMenuNode : public TTrackMenuNode {
 public:
  explicit TPTextTrackMenuNode(const TMenuNodeLine& line);
};
class TTDataTrackMenuNode : public TTrackMenuNode {
 public:
  explicit TTDataTrackMenuNode(const TMenuNodeLine& line);
};

// Whether the project database module exists and is connected.
bool Project_Database_Connected();

void Register_Track_Node_Classes();
