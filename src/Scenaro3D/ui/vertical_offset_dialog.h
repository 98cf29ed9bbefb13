#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

// "Vertical Offset": asks for the height by which a scene object (and, when
// asked, its children) is drawn above its own coordinates.
class TVOffsetFrm : public QDialog {
  Q_OBJECT

 public:
  TVOffsetFrm(QWidget* owner, double offset);
  QLineEdit* VertOffEd = nullptr;
  QCheckBox* ChildrenCb = nullptr;
  // The entered offset; false when the text is no number.
  bool Offset(double& value) const;

  void accept() override;
};

// Modal: true with the new offset and the children flag on OK.
bool Ask_Vertical_Offset(QWidget* owner, double& offset, bool& apply_to_children);
