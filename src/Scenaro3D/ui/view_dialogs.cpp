/*
 * Lets the user set the viewer's angles, world extents and coordinate system from two tool windows
 * that stay open beside it. Both hold a reference to the frame, write into it on Apply and then
 * have it redraw. In the dimensions window the edits are the working state: fill writes them,
 * read_checked validates them into a TWorldDim, and the frame receives that only when every value
 * passed. The adjust and reset helpers change just the edits, while the stretch fit goes through
 * to the frame and brings the resulting exaggeration back.
 */
#include "Scenaro3D/ui/view_dialogs.h"

#include "Scenaro3D/ui/dimension_units_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "Scenaro3D/render/view_matrix.h"
#include "Scenaro3D/ui/s3d_frame.h"
#include "core/message_boxes.h"
#include "core/text_conversions.h"

namespace view_dialogs_detail {

QString number(double value) { return QString::fromStdString(Real_To_Text(9, value)); }

// Tries the edit's locale first and the C format with a point second. When both fail, value is
// left as it was.
bool parse(const QLineEdit* edit, double& value) {
  bool ok = false;
  const double v = edit->locale().toDouble(edit->text().trimmed(), &ok);
  if (ok) {
    value = v;
    return true;
  }
  const double plain = edit->text().trimmed().toDouble(&ok);
  if (ok) value = plain;
  return ok;
}

// The returned row has no parent yet: the caller adds it to a layout, which takes it over. The
// dialog is the parent of both buttons and the context of both connections, so apply cannot be
// called once the dialog is destroyed.
QHBoxLayout* apply_close_row(QWidget* dialog, const std::function<void()>& apply) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  auto* apply_button = new QPushButton("&Apply", dialog);
  apply_button->setDefault(true);
  auto* close_button = new QPushButton("Close", dialog);
  row->addWidget(apply_button);
  row->addWidget(close_button);
  QObject::connect(apply_button, &QPushButton::clicked, dialog, apply);
  QObject::connect(close_button, &QPushButton::clicked, dialog, &QWidget::close);
  return row;
}

}  // namespace view_dialogs_detail

// --- Custom view ----------------------------------------------------------------------------------------

TCustomViewFrm::TCustomViewFrm(TS3DFrm& frame) : QWidget(&frame, Qt::Tool), m_frame(frame) {
  // Closing deletes the window, so it has to be created with new, and a pointer to it is invalid
  // after the close.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName("CustomViewFrm");
  setWindowTitle("Custom View Settings");
  auto* layout = new QVBoxLayout(this);
  auto* bearing = new QGroupBox("Compass Bearing", this);
  BearingSpEd = new QSpinBox(bearing);
  BearingSpEd->setRange(0, 360);
  BearingSpEd->setToolTip("View from the bearing (0..360).");
  (new QVBoxLayout(bearing))->addWidget(BearingSpEd);
  auto* horizon = new QGroupBox("Angle From Horizon", this);
  HorizonSpEd = new QSpinBox(horizon);
  HorizonSpEd->setRange(-90, 90);
  HorizonSpEd->setToolTip("View from the bearing.");
  (new QVBoxLayout(horizon))->addWidget(HorizonSpEd);
  layout->addWidget(bearing);
  layout->addWidget(horizon);
  layout->addLayout(view_dialogs_detail::apply_close_row(this, [this] { Apply(); }));
}

void TCustomViewFrm::Apply() {
  // The spin boxes already hold both angles within their ranges, so nothing is checked here. The
  // angle from the horizon is the first argument, the bearing the second.
  m_frame.angle = ViewMatrix4(HorizonSpEd->value(), BearingSpEd->value());
  m_frame.Render();
}

// --- Dimensions -----------------------------------------------------------------------------------------

TDimensionDlg::TDimensionDlg(TS3DFrm& frame) : QWidget(&frame, Qt::Tool), m_frame(frame) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName("DimensionDlg");
  setWindowTitle("Dimensions");
  resize(362, 400);
  auto* outer = new QVBoxLayout(this);
  Pages = new QTabWidget(this);
  outer->addWidget(Pages, 1);
  auto* dimensions_page = new QWidget(Pages);
  Pages->addTab(dimensions_page, "Dimensions");
  auto* layout = new QVBoxLayout(dimensions_page);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel("Minimum", this), 0, 1);
  grid->addWidget(new QLabel("Maximum", this), 0, 2);
  const char* axes[3] = {"&Easting", "&Northing", "Ele&vation"};
  for (int a = 0; a < 3; ++a) {
    auto* label = new QLabel(axes[a], this);
    grid->addWidget(label, a + 1, 0);
    for (int m = 0; m < 2; ++m) {
      // Edits lie in pairs, the minimum at 2 * a and the maximum at 2 * a + 1, so northing (a = 1)
      // has slots 2 and 3. The methods fill, read_checked and AdjustDimensions all index by this
      // rule.
      QLineEdit*& edit = ExtentEds[static_cast<std::size_t>(2 * a + m)];
      edit = new QLineEdit(this);
      grid->addWidget(edit, a + 1, m + 1);
    }
    // The label's shortcut key moves the focus to the axis's minimum edit.
    label->setBuddy(ExtentEds[static_cast<std::size_t>(2 * a)]);
  }
  grid->addWidget(new QLabel("Vertical Exaggeration", this), 4, 0);
  VertExagEd = new QLineEdit(this);
  grid->addWidget(VertExagEd, 4, 1);
  layout->addLayout(grid);
  auto* centre = new QGroupBox("&Center", this);
  auto* centre_layout = new QGridLayout(centre);
  const char* names[3] = {"X", "Y", "Z"};
  for (int a = 0; a < 3; ++a) {
    centre_layout->addWidget(new QLabel(names[a], centre), 0, a);
    CenterEds[static_cast<std::size_t>(a)] = new QLineEdit(centre);
    centre_layout->addWidget(CenterEds[static_cast<std::size_t>(a)], 1, a);
  }
  layout->addWidget(centre);
  auto* helpers = new QHBoxLayout;
  auto* adjust = new QPushButton("Ad&just Dimensions", this);
  auto* reset = new QPushButton("&Reset Defaults", this);
  auto* stretch = new QPushButton("&Stretch Fit", this);
  helpers->addWidget(adjust);
  helpers->addWidget(reset);
  helpers->addWidget(stretch);
  layout->addLayout(helpers);
  connect(adjust, &QPushButton::clicked, this, [this] { AdjustDimensions(); });
  connect(reset, &QPushButton::clicked, this, [this] { ResetDefaults(); });
  connect(stretch, &QPushButton::clicked, this, [this] { StretchFit(); });
  layout->addStretch(1);
  UnitsPage = new TDimensionUnitsPage(frame.DocumentState().Coordinates, Pages);
  Pages->addTab(UnitsPage, "Units");
  outer->addLayout(view_dialogs_detail::apply_close_row(this, [this] { Apply(); }));
  // Copied once, so ResetDefaults still returns to the opening extents after several Applies.
  OpenDim = frame.WorldDim;
  fill(OpenDim);
}

void TDimensionDlg::fill(const TWorldDim& d) {
  // Same order as ExtentEds: west, east, south, north, down, up. The centres are derived from the
  // pairs, so 100 and 300 show 200; they are not part of TWorldDim as used here.
  const double values[6] = {d.West, d.East, d.South, d.North, d.Down, d.Up};
  for (std::size_t i = 0; i < 6; ++i) ExtentEds[i]->setText(view_dialogs_detail::number(values[i]));
  VertExagEd->setText(view_dialogs_detail::number(d.VertExag));
  for (std::size_t a = 0; a < 3; ++a)
    CenterEds[a]->setText(view_dialogs_detail::number((values[2 * a] + values[2 * a + 1]) / 2));
}

// All tests run before the first write to d, so a refusal leaves d as the caller passed it. The
// first bad entry ends the check, and only that one is reported.
bool TDimensionDlg::read_checked(TWorldDim& d) {
  double v[6];
  const char* names[3] = {"Easting", "Northing", "Elevation"};
  for (std::size_t i = 0; i < 6; ++i)
    if (!view_dialogs_detail::parse(ExtentEds[i], v[i])) {
      ShowError("Dimensions", "\"" + ExtentEds[i]->text().toStdString() + "\" is not a valid number.");
      ExtentEds[i]->setFocus();
      ExtentEds[i]->selectAll();
      return false;
    }
  // The negated comparison refuses equal bounds and NaN as well as reversed ones. The focus goes
  // to the minimum edit of the pair.
  for (std::size_t a = 0; a < 3; ++a)
    if (!(v[2 * a] < v[2 * a + 1])) {
      ShowMessage(std::string("The maximum ") + names[a] + " must be greater than the minimum.");
      ExtentEds[2 * a]->setFocus();
      ExtentEds[2 * a]->selectAll();
      return false;
    }
  double exag = 0;
  // Unreadable text and a value of zero or less share one message.
  if (!view_dialogs_detail::parse(VertExagEd, exag) || exag <= 0) {
    ShowMessage("The vertical exaggeration must be greater than 0.");
    VertExagEd->setFocus();
    VertExagEd->selectAll();
    return false;
  }
  d.West = v[0];
  d.East = v[1];
  d.South = v[2];
  d.North = v[3];
  d.Down = v[4];
  d.Up = v[5];
  d.VertExag = exag;
  return true;
}

void TDimensionDlg::ShowUnitsPage() { Pages->setCurrentWidget(UnitsPage); }

bool TDimensionDlg::Apply() {
  // The coordinate system is kept even when the extents are refused.
  TSceneCoordinates& system = m_frame.DocumentState().Coordinates;
  const TSceneCoordinates chosen = UnitsPage->Chosen(system);
  // The system is assigned in any case, but the document is marked modified only when one of these
  // six fields differs.
  const bool changed = chosen.XY_Units != system.XY_Units || chosen.Z_Units != system.Z_Units ||
                       chosen.Datum != system.Datum || chosen.Zone != system.Zone ||
                       chosen.Longitude != system.Longitude || chosen.Latitude != system.Latitude;
  system = chosen;
  if (changed) m_frame.FileModified();
  // Starts from the frame's own values, and the frame gets the copy back only after the check has
  // passed.
  TWorldDim d = m_frame.WorldDim;
  if (!read_checked(d)) return false;
  m_frame.WorldDim = d;
  // The scale has to be recomputed from the new extents before the redraw.
  m_frame.CalculateWorldScaleAndTranslation(false);
  m_frame.Render();
  return true;
}

// Makes each axis symmetric about its typed centre without cutting anything off: 0 to 100 with
// centre 30 has the larger half 70 and becomes -40 to 100. An axis with an unreadable number is
// skipped without a message. Only the edits change, so the frame is untouched until Apply.
void TDimensionDlg::AdjustDimensions() {
  for (std::size_t a = 0; a < 3; ++a) {
    double lo = 0, hi = 0, c = 0;
    if (!view_dialogs_detail::parse(ExtentEds[2 * a], lo) || !view_dialogs_detail::parse(ExtentEds[2 * a + 1], hi) ||
        !view_dialogs_detail::parse(CenterEds[a], c))
      continue;
    const double half = std::max(c - lo, hi - c);
    ExtentEds[2 * a]->setText(view_dialogs_detail::number(c - half));
    ExtentEds[2 * a + 1]->setText(view_dialogs_detail::number(c + half));
  }
}

// Refills the edits, centres included; the scene changes only with the next Apply or Stretch Fit.
void TDimensionDlg::ResetDefaults() { fill(OpenDim); }

// Stores the entered extents as Apply does, but leaves the Units page unread. The typed
// exaggeration must be valid here too, since read_checked tests it.
bool TDimensionDlg::StretchFit() {
  TWorldDim d = m_frame.WorldDim;
  if (!read_checked(d)) return false;
  m_frame.WorldDim = d;
  m_frame.CalculateWorldScaleAndTranslation(true);
  // Read back from the frame because the call with true may have replaced the typed exaggeration.
  VertExagEd->setText(view_dialogs_detail::number(m_frame.WorldDim.VertExag));
  m_frame.Render();
  return true;
}
