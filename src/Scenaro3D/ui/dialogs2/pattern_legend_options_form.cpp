/*
 * Builds the options window of a pattern legend and carries its settings both ways. Fill copies
 * the legend into the controls once, at the end of construction, and Apply writes them back, marks
 * the legend changed and refreshes the frame. Side, size, font and title are left to the shared
 * look box, which is handed the legend for both directions.
 */
#include "Scenaro3D/ui/dialogs2/pattern_legend_options_form.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "Scenaro3D/scene_legends.h"
#include "Scenaro3D/ui/dialogs2/docked_once.h"
#include "Scenaro3D/ui/dialogs2/legend_look_box.h"
#include "Scenaro3D/ui/dialogs2/screen_object_controls.h"

TPatLegendOpsFrm::TPatLegendOpsFrm(TS3DFrm& frame, T3DPatLegend& legend)
    : QWidget(nullptr), m_frame(frame), m_legend(legend) {
  setWindowTitle("Pattern Legend Options");
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  LegendTypeCb = new QComboBox(this);
  LegendTypeCb->addItems({"Lithology", "Stratigraphy", "Well Construction", "Aquifers"});
  form->addRow("Legend Type", LegendTypeCb);
  layout->addLayout(form);
  Look = new TLegendLookBox(this, 0.01);
  layout->addWidget(Look);
  layout->addLayout(Make_Apply_Close_Row(this, ApplyBtn, CloseBtn));
  connect(ApplyBtn, &QPushButton::clicked, this, [this] { Apply(); });
  // Close stores the settings as well, so this button is no way to cancel.
  connect(CloseBtn, &QPushButton::clicked, this, [this] {
    Apply();
    close();
  });
  Fill();
}

void TPatLegendOpsFrm::Fill() {
  // Types beyond the four the list offers (bitmaps, hydro-stratigraphy) are
  // shown as the first and kept unless the user picks another.
  const int type = static_cast<int>(m_legend.LegendType());
  LegendTypeCb->setCurrentIndex(type < LegendTypeCb->count() ? type : 0);
  Look->Fill(m_legend);
}

void TPatLegendOpsFrm::Apply() {
  const int type = static_cast<int>(m_legend.LegendType());
  // Entry 0 may merely stand in for a type the list lacks. A stored type 5 shows entry 0, and
  // Apply then leaves the 5 alone; once the user picks entry 2, the second test holds and 2 is
  // stored.
  if (type < LegendTypeCb->count() || LegendTypeCb->currentIndex() != 0)
    m_legend.SetLegendType(static_cast<TLegendType>(LegendTypeCb->currentIndex()));
  Look->Store(m_legend);
  m_legend.Changed = true;
  m_frame.FileModified();
  m_frame.ShowSceneTree();
  m_frame.RebuildFileList();
  m_frame.Render();
}

TPatLegendOpsFrm* Show_Pattern_Legend_Options(TS3DFrm& frame, T3DPatLegend& legend) {
  return Show_Docked_Once<TPatLegendOpsFrm>(frame, legend, [&] { return new TPatLegendOpsFrm(frame, legend); });
}
