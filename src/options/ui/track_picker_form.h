#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

#include "database/data_track_type.h"
#include "options/track_type.h"

class QListWidget;
class QPushButton;

// A list of a data-track kind's type names dropped at the mouse: a click
// on the list, or Enter, takes the selected type; leaving the form across
// its left edge cancels, leaving it elsewhere keeps it open.
class TI_TrackForm : public QDialog {
  Q_OBJECT
 public:
  // `id` preselects the type with that id.
  TI_TrackForm(const std::string& title, TDataTrackType kind, std::int32_t id, QWidget* parent);

  QListWidget* ListBox = nullptr;
  QPushButton* CancelBtn = nullptr;

  // After the form closed: the chosen type's id (-1 when no entry was
  // selected) and name.
  std::int32_t Chosen_Id() const { return m_id; }
  const std::string& Chosen_Name() const { return m_name; }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TTrackType m_types;
  std::int32_t m_id = -1;
  std::string m_name;
};

// Shows the picker modally, captioned `title`, the type `id` preselected.
// Returns the dialog's result; unless it is a cancel, `id` and `name` get
// the chosen type's id and name (-1 and empty when none was selected).
int Pick_Track_Type(const std::string& title, TDataTrackType kind, std::int32_t& id, std::string& name);
