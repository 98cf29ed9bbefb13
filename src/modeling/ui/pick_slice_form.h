#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;
class TSolid;

// The list of a block model's layers or slices; OK (or a double click)
// takes the last selected item, and without one says so and stays open.
class TPickSliceForm : public QDialog {
  Q_OBJECT
 public:
  TPickSliceForm(const TSolid& model, int orientation, int slice_number, QWidget* parent = nullptr);
  int slice_number() const { return m_slice_number; }

  QListWidget* ListBox;
  QPushButton* OkButton;
  QPushButton* CancelButton;

 private:
  void OkButtonClick();
  const TSolid& m_model;
  int m_orientation;
  int m_slice_number;
};

// The dialog for the slice picker, owned by the active window.
bool Show_Pick_Slice_Form(const TSolid& model, int orientation, int& slice_number);
void Install_Pick_Slice_Form();
