// Which side of the viewer the tree panel docks on ("<<" left, ">>" right),
// and the width the scene keeps there, remembered in the viewer settings.

#include <QHBoxLayout>
#include <QListWidget>
#include <QRadioButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "Scenaro3D/render/viewer_settings.h"
#include "Scenaro3D/ui/gl_panel.h"
#include "Scenaro3D/ui/s3d_frame.h"

namespace s3d_tree_side_detail {

// Swaps the scene widget and the tree panel within their common splitter, and keeps the side and
// one width in the viewer settings. The splitter is found as the scene's parent at each use; if
// there is none, switching and loading do nothing. The radio buttons call SetTreeSide, which also
// sets them, and TreeOnRight reads the side back from them for saving.
QSplitter* splitter_of(QWidget* gl) { return gl ? qobject_cast<QSplitter*>(gl->parentWidget()) : nullptr; }

}  // namespace s3d_tree_side_detail

void TS3DFrm::build_tree_side_row() {
  QWidget* panel = DataTV->parentWidget();
  auto* box = panel ? qobject_cast<QVBoxLayout*>(panel->layout()) : nullptr;
  if (!box) return;
  auto* row = new QHBoxLayout;
  LeftAlignRb = new QRadioButton("<<", panel);
  LeftAlignRb->setObjectName("LeftAlignRb");
  RightAlignRb = new QRadioButton(">>", panel);
  RightAlignRb->setObjectName("RightAlignRb");
  RightAlignRb->setChecked(true);
  row->addWidget(LeftAlignRb);
  row->addStretch(1);
  row->addWidget(RightAlignRb);
  // The row goes directly above FileLb; if FileLb is not in this layout the index is -1 and Qt
  // appends the row at the end.
  box->insertLayout(box->indexOf(FileLb), row);
  // clicked comes from the user and not from setChecked, so SetTreeSide can set the buttons
  // without being called again.
  connect(LeftAlignRb, &QRadioButton::clicked, this, [this] { SetTreeSide(false); });
  connect(RightAlignRb, &QRadioButton::clicked, this, [this] { SetTreeSide(true); });
}

bool TS3DFrm::TreeOnRight() const { return RightAlignRb && RightAlignRb->isChecked(); }

void TS3DFrm::SetTreeSide(bool right) {
  QSplitter* splitter = s3d_tree_side_detail::splitter_of(OpenGL);
  if (!splitter) return;
  QWidget* panel = DataTV->parentWidget();
  const QList<int> sizes = splitter->sizes();
  // Widths are read before the move, while the indexes still match them, so each widget keeps its
  // own: {220, 780} with the tree left becomes {780, 220} with it right.
  const int scene = sizes.value(splitter->indexOf(OpenGL)), tree = sizes.value(splitter->indexOf(panel));
  splitter->insertWidget(right ? 0 : 1, OpenGL);
  splitter->setStretchFactor(splitter->indexOf(OpenGL), 1);
  splitter->setStretchFactor(splitter->indexOf(panel), 0);
  splitter->setSizes(right ? QList<int>{scene, tree} : QList<int>{tree, scene});
  if (LeftAlignRb && RightAlignRb) (right ? RightAlignRb : LeftAlignRb)->setChecked(true);
}

void TS3DFrm::load_tree_side() {
  QSplitter* splitter = s3d_tree_side_detail::splitter_of(OpenGL);
  if (!splitter) return;
  const bool right = Settings().ReadBool("OPTIONS", "SCENE_RIGHT", false);
  SetTreeSide(right);
  const int total = std::max(splitter->width(), width());
  // With the tree at the right the number is the scene's width, at the
  // left the tree's.
  const int stored = Settings().ReadInteger("PROGRAM", "OPENGL_WIDTH", right ? 400 : 220);
  // With a total of 1000 and the tree left, a stored 220 gives the scene 780. The inner max keeps
  // the upper limit from falling below 64, which std::clamp requires.
  const int scene = std::clamp(right ? stored : total - stored, 64, std::max(64, total - 64));
  splitter->setSizes(right ? QList<int>{scene, total - scene} : QList<int>{total - scene, scene});
}

void TS3DFrm::save_tree_side() {
  const bool right = TreeOnRight();
  Settings().WriteBool("OPTIONS", "SCENE_RIGHT", right);
  // Mirrors the reading rule in load_tree_side; change both together or a saved width is applied
  // to the wrong widget.
  Settings().WriteInteger("PROGRAM", "OPENGL_WIDTH", right ? OpenGL->width() : width() - OpenGL->width());
}
