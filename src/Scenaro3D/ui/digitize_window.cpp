/*
 * Collects points or point pairs picked elsewhere, as text lines in an editor and, side by side,
 * as plain geometry in two vectors. The adders share one gate, the pressed "Digitize" button, so a
 * line dropped during a pause leaves no geometry behind. Shapefiles are written from the vectors
 * and not from the text, so they carry the unrounded coordinates whatever the "Decimals" box says.
 * Closing goes through closeEvent, where the editor may refuse; an accepted close deletes the
 * window together with everything collected.
 */
#include "Scenaro3D/ui/digitize_window.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <filesystem>

#include "Scenaro3D/ui/scene_export_dialogs.h"
#include "commands/ui/text_editor_frame.h"
#include "core/angles.h"
#include "core/message_boxes.h"
#include "shapefile/shape_file.h"

namespace digitize_window_detail {

// These texts are both the entries of the mode box and the window's tool tip; the code tells the
// modes apart by index, not by text.
const char* const Points_Mode = "Points";
const char* const Pairs_Mode = "Distance/Bearing/Dip";
// The entry texts double as keys: Save_Shapes_Execute puts them in the list for the dialog and
// recognises the kept layers by comparing them again.
const char* const Points_Entry = "Digitized Points";
const char* const Lines_Entry = "Digitized Lines";

}  // namespace digitize_window_detail

// From (0, 0, 0) to (3, 4, -5) the horizontal distance h is 5, the length is the root of 50 (about
// 7.07), and the dip is atan(5 / 5) = 45 degrees, turned to -45 because the second point is lower.
void Digitized_Pair_Measures(const TVector3& a, const TVector3& b, double& length, double& azimuth, double& dip) {
  const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
  const double h = std::sqrt(dx * dx + dy * dy);
  length = std::sqrt(h * h + dz * dz);
  azimuth = Azimuth_Between_Points(a.x, a.y, b.x, b.y);
  // A horizontal distance of practically zero would make the division meaningless, so the pair
  // counts as vertical. Two identical points therefore give length 0 and dip 90, as dz is not
  // negative.
  dip = h <= 1e-7 ? 90 : std::atan(std::fabs(dz) / h) * 180 / M_PI;
  if (dz < 0) dip = -dip;
}

TS3DDigitizeFrm::TS3DDigitizeFrm(QWidget* owner, const std::string& report_name, const std::string& initial_dir)
    : QWidget(owner, Qt::Tool), m_initial_dir(initial_dir) {
  namespace detail = digitize_window_detail;
  setObjectName("S3DDigitizeFrm");
  // The object is gone after an accepted close, so a plain pointer to it must not be used
  // afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  auto* row = new QHBoxLayout;
  DigitizeBtn = new QToolButton(this);
  DigitizeBtn->setText("Digitize");
  DigitizeBtn->setCheckable(true);
  DigitizeBtn->setChecked(true);
  PauseBtn = new QToolButton(this);
  PauseBtn->setText("Pause");
  PauseBtn->setCheckable(true);
  auto* group = new QButtonGroup(this);
  // Exactly one of the two buttons is down at a time, which makes Paused() the opposite of
  // accepting().
  group->setExclusive(true);
  group->addButton(DigitizeBtn);
  group->addButton(PauseBtn);
  row->addWidget(DigitizeBtn);
  row->addWidget(PauseBtn);
  row->addWidget(new QLabel("Decimals", this));
  DecimalsSpEd = new QSpinBox(this);
  DecimalsSpEd->setRange(0, 9);
  DecimalsSpEd->setValue(2);
  row->addWidget(DecimalsSpEd);
  ModeCb = new QComboBox(this);
  // The order matters: PointMode and SetPointMode take index 0 as points and index 1 as pairs.
  ModeCb->addItems({detail::Points_Mode, detail::Pairs_Mode});
  row->addWidget(ModeCb);
  auto* shapes = new QPushButton("Save as Shapefile ...", this);
  shapes->setObjectName("SaveShapesBtn");
  row->addWidget(shapes);
  row->addStretch(1);
  layout->addLayout(row);
  Editor = new TTextEditorFrame(this);
  Editor->ReportName = report_name;
  Editor->InitialDir = initial_dir;
  Editor->Clear();
  if (Editor->CloseBtn) Editor->CloseBtn->setVisible(true);
  layout->addWidget(Editor, 1);
  // close() rather than a direct delete, so that closeEvent can still ask the editor first.
  if (Editor->CloseBtn) connect(Editor->CloseBtn, &QAction::triggered, this, [this] { close(); });
  // A change of mode starts again at the first point of a pair as far as the caption goes;
  // geometry already collected stays.
  connect(ModeCb, &QComboBox::currentIndexChanged, this, [this] {
    setToolTip(ModeCb->currentText());
    UpdateCaption(1);
  });
  connect(shapes, &QPushButton::clicked, this, [this] { Save_Shapes_Execute(); });
  // The mode box was filled before its signal was connected, so the first tool tip and caption
  // have to be set by hand.
  setToolTip(ModeCb->currentText());
  UpdateCaption(1);
  resize(420, 260);
  // Top left of the screen, out of the way of the scene.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().topLeft());
}

bool TS3DDigitizeFrm::accepting() const { return DigitizeBtn->isChecked(); }

bool TS3DDigitizeFrm::Add(const std::string& line) {
  if (!accepting()) return false;
  Editor->Add(line);
  return true;
}

// The text goes first and decides: the point is stored only if the line was taken, so a paused
// window gains neither.
bool TS3DDigitizeFrm::AddPoint(const TVector3& point, const std::string& line) {
  if (!Add(line)) return false;
  m_points.push_back(point);
  return true;
}

// Keeps the order of picking, on which the azimuth and the sign of the dip in the saved layer
// depend.
bool TS3DDigitizeFrm::AddSegment(const TVector3& first, const TVector3& second, const std::string& line) {
  if (!Add(line)) return false;
  m_segments.emplace_back(first, second);
  return true;
}

int TS3DDigitizeFrm::Decimals() const { return DecimalsSpEd->value(); }
bool TS3DDigitizeFrm::PointMode() const { return ModeCb->currentIndex() == 0; }
bool TS3DDigitizeFrm::Paused() const { return PauseBtn->isChecked(); }
// Presses the wanted button instead of releasing the other, since an exclusive group does not let
// its checked button be unchecked directly.
void TS3DDigitizeFrm::SetPaused(bool paused) { (paused ? PauseBtn : DigitizeBtn)->setChecked(true); }
void TS3DDigitizeFrm::SetPointMode(bool points) { ModeCb->setCurrentIndex(points ? 0 : 1); }

// Index 1 announces the first point and any other value the second; in point mode the index has no
// effect.
void TS3DDigitizeFrm::UpdateCaption(int index) {
  if (PointMode()) setWindowTitle("Digitize");
  else setWindowTitle(index == 1 ? "Digitize First Point" : "Digitize Second Point");
}

int TS3DDigitizeFrm::SaveShapes(const std::string& folder, const std::string& layer, bool points,
                                bool segments) const {
  namespace fs = std::filesystem;
  // An empty collection counts as not requested, so no empty layer is created and the suffixes
  // depend on what is really written.
  const bool with_points = points && !m_points.empty(), with_segments = segments && !m_segments.empty();
  const bool both = with_points && with_segments;
  // With layer "digitized", points and pairs together become digitized_points and digitized_lines;
  // either one alone is plainly digitized. Without the suffixes both layers would share one name.
  const auto base = [&](const char* suffix) { return (fs::path(folder) / (layer + (both ? suffix : ""))).string(); };
  int written = 0;
  if (with_points) {
    // The fields are declared in the same order as the values passed with each record below;
    // change both together.
    TShapeDbfHeader fields;
    fields.AddFieldRecord(true, "X", 'N', 18, 6);
    fields.AddFieldRecord(true, "Y", 'N', 18, 6);
    fields.AddFieldRecord(true, "Z", 'N', 18, 6);
    TShapeFile file(base("_points"), fields, shpPointZ);
    for (const TVector3& p : m_points)
      file.WritePointZ(p.x, p.y, p.z, 0, {TShapeValue::Of(p.x), TShapeValue::Of(p.y), TShapeValue::Of(p.z)});
    // The points layer is finished before the pairs are begun, so a failure in the pairs comes
    // when the points are already written.
    file.CloseShapeFiles();
    ++written;
  }
  if (with_segments) {
    TShapeDbfHeader fields;
    fields.AddFieldRecord(true, "LENGTH", 'N', 18, 6);
    fields.AddFieldRecord(true, "AZIMUTH", 'N', 12, 6);
    fields.AddFieldRecord(true, "DIP", 'N', 12, 6);
    TShapeFile file(base("_lines"), fields, shpPolylineZ);
    for (const auto& [a, b] : m_segments) {
      double length = 0, azimuth = 0, dip = 0;
      // The measures are computed anew from the stored points, so the attributes have full
      // precision even where the text line shows fewer decimals.
      Digitized_Pair_Measures(a, b, length, azimuth, dip);
      const xy_type xy[2] = {{a.x, a.y}, {b.x, b.y}};
      const double z[2] = {a.z, b.z};
      file.WritePolyZShape(13, xy, z, 2,
                           {TShapeValue::Of(length), TShapeValue::Of(azimuth), TShapeValue::Of(dip)});
    }
    file.CloseShapeFiles();
    ++written;
  }
  return written;
}

bool TS3DDigitizeFrm::Save_Shapes_Execute() {
  namespace detail = digitize_window_detail;
  // Offers only layers that hold something, which is why an empty list means that nothing was
  // picked in either mode.
  std::vector<TSceneExportEntry> list;
  if (!m_points.empty()) list.push_back({detail::Points_Entry, nullptr});
  if (!m_segments.empty()) list.push_back({detail::Lines_Entry, nullptr});
  if (list.empty()) {
    ShowMessage("Nothing has been digitized yet.");
    return false;
  }
  std::string folder = m_initial_dir, layer = "digitized";
  // The dialog changes list, folder and layer in place. A cancelled dialog and a list left without
  // entries both end here without a message. The folder is a local copy, so the next export starts
  // in the initial folder again.
  if (!Scene_Export_Dialogs().Shape(this, list, folder, layer) || list.empty()) return false;
  // Only the layers the user kept are written.
  bool points = false, lines = false;
  for (const TSceneExportEntry& entry : list) {
    points = points || entry.Text == detail::Points_Entry;
    lines = lines || entry.Text == detail::Lines_Entry;
  }
  // SaveShapes reports a write failure by throwing; it is turned into a message here so that it
  // does not escape into the button's click handler.
  try {
    SaveShapes(folder, layer, points, lines);
  } catch (const std::exception& failure) {
    ShowError("Digitize", std::string(failure.what()) + ": Error creating - " + layer + ".shp");
    return false;
  }
  return true;
}

// An ignored event keeps the window open with its picks, while an accepted one leads to its
// deletion.
void TS3DDigitizeFrm::closeEvent(QCloseEvent* event) {
  bool can_close = true;
  Editor->FrmCloseQuery(can_close);
  if (can_close) event->accept();
  else event->ignore();
}
