#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QDialog>

#include "core/location_fields.h"

class QListWidget;
class QPushButton;

// The list of Location fields from which option trees and pick lists take
// one: the optional or the real-valued fields of the data dictionary's
// Location table, by their short descriptions. Enter or a click in the list
// closes it with OK; OK without a choice asks for one; moving the pointer
// out across the left edge closes it. Whenever it closes, Field becomes the
// name of the chosen entry (unchanged without a choice).
class TfrmLocField : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmLocField(QWidget* parent = nullptr);
  ~TfrmLocField() override;

  // Fills items with the descriptions and names with the field names of the
  // Location fields that the filter includes; needs no form
  // (Load_Location_Field_List).
  static void LoadList(std::vector<std::string>& items, std::vector<std::string>& names,
                       const TCustomFieldFilter* filter);

  // Replaces the filter: fftOptional or fftReal; any other value leaves none.
  void Set_FieldFilterType(int filter_type);
  const std::string& Get_Field() const { return Field; }

  QListWidget* ListBox = nullptr;
  QWidget* Panel1 = nullptr;
  QPushButton* CancelButton = nullptr;
  QPushButton* OkButton = nullptr;

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::unique_ptr<TCustomFieldFilter> fFieldFilter;
  std::vector<std::string> FieldNamesList;
  std::string Field;
};
