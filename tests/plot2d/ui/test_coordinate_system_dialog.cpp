#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "core/message_boxes.h"
#include "plot2d/gprime.h"
#include "plot2d/render/plot_rendering.h"
#include "plot2d/sc_header7.h"
#include "plot2d/ui/coordinate_system_dialog.h"

namespace {

// Answers every question with its default (No for the close question).
class TAnswering : public IMessageFace {
 public:
  std::vector<TMessageRequest> requests;
  TMessageAnswer Show(const TMessageRequest& request) override {
    requests.push_back(request);
    return request.default_answer;
  }
};

struct TFaceScope {
  TAnswering face;
  TFaceScope() { Set_Message_Face(&face); }
  ~TFaceScope() { Set_Message_Face(nullptr); }
};

}  // namespace

TEST(coordinate_system_dialog, groups_follow_the_diagram_and_the_kind_of_coordinates) {
  TCoordinateDialogValues values;
  values.diagram = scMap;
  values.xy_units = XY_UTM_Meters;
  values.utm_zone = 13;
  values.local_reference = {-105.5, 39.25};
  TSetCoordSys dialog(values, "Easting Range: 0.00 to 10.00\rNorthing Range: 0.00 to 5.00");
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Set the Diagram Type and Coordinate Units");
  EXPECT_TRUE(dialog.Pages->tabBar()->isVisibleTo(&dialog));
  EXPECT_EQ(dialog.XYUnits->currentText(), "UTM Meters");
  struct Case {
    int diagram, kind;
    bool xy, local, utm, spc;
  };
  const Case cases[] = {
      {1, 7, true, false, true, false},   {2, 4, true, false, false, true}, {1, 2, true, true, false, false},
      {1, 1, true, false, false, false},  {3, 7, false, false, false, false}, {0, 4, false, false, false, false},
  };
  for (const Case& c : cases) {
    dialog.Diagram->setCurrentIndex(c.diagram);
    dialog.XYUnits->setCurrentIndex(c.kind);
    EXPECT_EQ(dialog.XYGroup->isVisibleTo(&dialog), c.xy) << c.diagram << " " << c.kind;
    EXPECT_EQ(dialog.LocalGroup->isVisibleTo(&dialog), c.local) << c.diagram << " " << c.kind;
    EXPECT_EQ(dialog.UTMGroup->isVisibleTo(&dialog), c.utm) << c.diagram << " " << c.kind;
    EXPECT_EQ(dialog.SPCGroup->isVisibleTo(&dialog), c.spc) << c.diagram << " " << c.kind;
  }

  // Degrees in any notation share one entry; the land grid has none.
  values.xy_units = XY_DMS;
  EXPECT_EQ(TSetCoordSys(values, "").XYUnits->currentIndex(), 1);
  values.xy_units = XY_PLS;
  EXPECT_EQ(TSetCoordSys(values, "").XYUnits->currentIndex(), -1);
  values.xy_units = Linear_Feet;
  EXPECT_EQ(TSetCoordSys(values, "").XYUnits->currentIndex(), 0);
  TSetCoordSys plain(values, "");
  plain.show();
  EXPECT_FALSE(plain.Pages->tabBar()->isVisibleTo(&plain));
}

TEST(coordinate_system_dialog, undefined_units_of_a_map_close_only_when_the_user_agrees) {
  TFaceScope scope;
  TCoordinateDialogValues values;
  values.diagram = scMap;
  TSetCoordSys dialog(values, "");
  dialog.show();
  dialog.accept();
  ASSERT_EQ(scope.face.requests.size(), 1u);
  EXPECT_EQ(scope.face.requests[0].text, "Your units are undefined do you want to close anyway?");
  EXPECT_TRUE(dialog.isVisible());

  // Feet of a UTM zone set the depth units to feet.
  dialog.XYUnits->setCurrentIndex(6);
  dialog.Longitude->setText("-104.25");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(scope.face.requests.size(), 1u);
  const TCoordinateDialogValues chosen = dialog.Values();
  EXPECT_EQ(chosen.xy_units, XY_UTM_Feet);
  EXPECT_EQ(chosen.depth_units, Linear_Feet);
  EXPECT_EQ(chosen.local_reference.x, -104.25);

  // A chart closes without asking.
  TSetCoordSys chart(TCoordinateDialogValues{scChart}, "");
  chart.show();
  chart.accept();
  EXPECT_EQ(chart.result(), QDialog::Accepted);
  EXPECT_EQ(scope.face.requests.size(), 1u);
}

// The installed dialog serves the plot document's coordinate settings.
TEST(coordinate_system_dialog, the_plot_document_sets_its_header_through_the_installed_dialog) {
  Install_Plot2d_Dialogs();
  auto plot = Create_Plot_Document("", "");
  plot->save_layer("Default", true, false, 0);
  plot->Header().SetBounds(Make_Rectangle(0, 0, 10, 5));
  std::string summary;
  QTimer::singleShot(0, [&summary] {
    auto* dialog = qobject_cast<TSetCoordSys*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    summary = dialog->Summary->toPlainText().toStdString();
    dialog->Diagram->setCurrentIndex(2);
    dialog->XYUnits->setCurrentIndex(1);
    dialog->accept();
  });
  ASSERT_TRUE(plot->SetCoordinates());
  EXPECT_EQ(summary, "Easting Range: 0.00 to 10.00\nNorthing Range: 0.00 to 5.00");
  EXPECT_EQ(plot->Header().Diagram, scSection);
  EXPECT_EQ(plot->Header().CoordinateSystem.FCoordUnits, XY_DD);
  EXPECT_EQ(plot->Header().CoordinateSystem.FDepthUnits, Linear_Degrees);
  Set_Coordinate_System_Dialog_Face(nullptr);
}
