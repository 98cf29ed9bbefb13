#pragma once

#include <QDialog>

#include <memory>
#include <string>

#include "core/drawing_attributes.h"
#include "options/layer_type.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

// "Select a Unit ...": the units of a layer kind with a preview of the
// chosen unit's fill pattern. A double click is OK; the table button opens
// the kind's type-table editor (rows cannot be deleted there).
class TLayerPickerForm : public QDialog {
  Q_OBJECT
 public:
  // Without a reader the form reads the kind's table itself.
  TLayerPickerForm(TLayerTrackType kind, const std::string& name, TLayerType* reader, QWidget* parent);
  ~TLayerPickerForm() override;

  QGroupBox* gbLayer = nullptr;
  QListWidget* lbLayers = nullptr;
  QLabel* imgPattern = nullptr;
  QPushButton* OkBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* btnTable = nullptr;

  // The selected unit's name; empty when none is selected.
  std::string Chosen_Name() const;
  // The pattern of the unit the reader stands on.
  pattern_rec Chosen_Pattern() const;

 private:
  void Show_Unit();
  TLayerTrackType m_kind;
  std::unique_ptr<TLayerType> m_own_reader;
  TLayerType* m_reader;
};

// Shows the picker modally; `name` preselects a unit. True on OK, with the
// chosen name (empty when nothing was selected) and that unit's pattern;
// false otherwise, `name` unchanged. The kind lttUnknown says "Unknown Units
// requested." and answers false.
bool Pick_Layer_Unit(std::string& name, TLayerTrackType kind, TLayerType* reader, pattern_rec& pattern);
// The same without the pattern.
bool Pick_Unit_Name(std::string& name, TLayerTrackType kind, TLayerType* reader);
bool Pick_Stratigraphy_Unit(std::string& name, pattern_rec& pattern);
bool Pick_Lithology_Unit(std::string& name, pattern_rec& pattern);
bool Pick_Aquifer_Unit(std::string& name, pattern_rec& pattern);
