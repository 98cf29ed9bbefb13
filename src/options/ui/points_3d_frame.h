#pragma once

#include <QWidget>
#include <string>
#include <vector>

class QTabWidget;
class TFileOpenEdit;

// The layout of 3D point symbols: simple red spheres, or advanced symbols
// with their type, size and colour, labels and connectors. Only the surface
// grid of variable connectors is read from the store (the grid the block
// model smoothing uses too); the frame stores nothing and lists no lines.
class TPoints_3D_Frame : public QWidget {
  Q_OBJECT
 public:
  explicit TPoints_3D_Frame(QWidget* parent);

  void Initialize();
  void Save() {}
  void Save_OCL(std::vector<std::string>&, bool) {}

  QTabWidget* Kind_Pages;
  QTabWidget* Advanced_Pages;
  TFileOpenEdit* Surface_Grid;
};
