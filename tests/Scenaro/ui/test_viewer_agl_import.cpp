// The viewer's AGL import with the real compile dialog behind it, as the
// program installs it: the user picks a plot-command file, and its compiled
// graphics join the plot shown or open in a new viewer window.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>

#include "Scenaro/ui/sc2d_frame.h"
#include "Scenaro/ui/sc2d_window.h"
#include "core/program_variables.h"
#include "core/project_file_names.h"
#include "maps/ui/agl_editor.h"
#include "plot2d/g_object.h"
#include "plot2d/plot_fixture.h"
#include "plot2d/render/plot_rendering.h"
#include "plot2d/sc_circle.h"
#include "plot2d/sc_header7.h"
#include "plot2d/ui/coordinate_system_dialog.h"

using ov_test::PlotTest;

namespace {

// Runs answer on the next modal dialog as soon as it shows.
void Answer_Next_Dialog(std::function<void(QWidget*)> answer) {
  // On the heap because this function returns before any dialog exists. The timer then ticks
  // inside the dialog's own event loop, while the call that opened the dialog is still blocked.
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, answer] {
    if (QWidget* dialog = QApplication::activeModalWidget()) {
      // Stopped before answering, because the answer may lead to another modal dialog whose event
      // loop would let this timer fire again. deleteLater is used because the running lambda
      // belongs to the timer's connection.
      timer->stop();
      timer->deleteLater();
      answer(dialog);
    }
  });
  timer->start();
}

// Visible viewers only, in no promised order. The list is a copy, so TearDown can delete the
// windows while looping over it.
std::vector<QWidget*> Viewer_Windows() {
  std::vector<QWidget*> found;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->inherits("TSC2DFrm") && widget->isVisible()) found.push_back(widget);
  return found;
}

// A plot of one line, and a plot-command file of one circle at (10, 20),
// radius 3.
class ViewerAglImportTest : public PlotTest {
 protected:
  TSC2DFrm* window = nullptr;
  std::string plot_file, agl_file;

  void SetUp() override {
    PlotTest::SetUp();
    SetVarString("SYS", "SYMBOL_TABLE", symbol_file());
    Install_Plot2d_Dialogs();
    Install_Diagram_Surface_Maker();
    Install_2D_Viewer_Window();
    // Installs the real dialog as the import's hook; one test takes it out again to see the import
    // without it.
    Set_AGL_Compile_Dialog([](g_object& document, bool& append) { return Run_AGL_Compiler_Dialog(document, append); });
    LType line{};
    // This single line is why the tests expect a count of 1 before an import.
    plot->Save_Line(0, line, 100, 100, 200, 150, true);
    plot->Update_Header();
    plot_file = file("lines.Ov2D").string();
    ASSERT_TRUE(plot->SaveToFile(plot_file));
    agl_file = file("circle.agl").string();
    ov_test::write_file(agl_file, "COLOR: 255\nCIRCLE: 10 20 3\n");
  }
  void TearDown() override {
    Set_AGL_Compile_Dialog(nullptr);
    Set_Diagram_Surface_Maker(nullptr);
    // Also removes a viewer that an import opened, not just the one kept in window. The cast holds
    // because Viewer_Windows keeps only widgets that inherit TSC2DFrm.
    for (QWidget* viewer : Viewer_Windows()) {
      static_cast<TSC2DFrm*>(viewer)->SCFrame->Modified = false;
      delete viewer;
    }
    PlotTest::TearDown();
  }
  TSC2DFrame* Open() {
    window = qobject_cast<TSC2DFrm*>(Open_2D_Viewer_Window(plot_file, 1, 0.6, 0.6));
    EXPECT_NE(window, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    return window->SCFrame;
  }
  // Answers the compile dialog with the file and the choice; checks that
  // appending was offered first.
  void Answer_Compile_Dialog(bool append, bool accept) {
    // Must be armed before the import is triggered, since trigger() does not return until the
    // dialog closes.
    Answer_Next_Dialog([this, append, accept](QWidget* shown) {
      auto* dialog = qobject_cast<TOLGCompFrm*>(shown);
      ASSERT_NE(dialog, nullptr) << shown->metaObject()->className();
      EXPECT_TRUE(dialog->AppendRb->isChecked());
      // The file and the choice are filled in even when Cancel follows, so a cancelled run shows
      // that these entries have no effect on the plot.
      dialog->FileName->setText(QString::fromStdString(agl_file));
      (append ? dialog->AppendRb : dialog->CreateNewRb)->setChecked(true);
      (accept ? dialog->OkButton : dialog->CancelButton)->click();
    });
  }
  static const TSCCircle* Circle_In(TSC2DFrame& frame) {
    // Gives the first circle, or null when there is none; the kind is checked before the cast.
    for (TSCBase* item : frame.OrvList->Items())
      if (item->Kind() == TSCKind::Circle) return static_cast<const TSCCircle*>(item);
    return nullptr;
  }
};

TEST_F(ViewerAglImportTest, the_import_is_enabled_and_appends_the_compiled_plot_or_does_nothing_when_cancelled) {
  TSC2DFrame* frame = Open();
  QAction* import = frame->Action("AGL (ASCII Graphics Language) ...");
  ASSERT_NE(import, nullptr);
  EXPECT_TRUE(import->isEnabled());

  Answer_Compile_Dialog(true, false);
  import->trigger();
  // Cancelled: still the one line, and the plot is not marked as changed.
  EXPECT_EQ(frame->OrvList->Count(), 1);
  EXPECT_FALSE(frame->Modified);

  Answer_Compile_Dialog(true, true);
  import->trigger();
  // The line from SetUp plus the compiled circle makes 2.
  ASSERT_EQ(frame->OrvList->Count(), 2);
  const TSCCircle* circle = Circle_In(*frame);
  ASSERT_NE(circle, nullptr);
  // Exact comparison works because 10, 20 and 3 from the CIRCLE line are whole numbers that
  // floating point holds exactly.
  EXPECT_EQ(circle->GetVertex(0).x, 10);
  EXPECT_EQ(circle->GetVertex(0).y, 20);
  EXPECT_EQ(circle->fRadius, 3);
  EXPECT_TRUE(frame->Modified);
  // Appending opens no second window, and the accepted file name is kept in the AGL2ORV section.
  EXPECT_EQ(Viewer_Windows().size(), 1u);
  EXPECT_EQ(GetVarFileName("AGL2ORV", "INPUT_FILE_NAME", ""), agl_file);
}

TEST_F(ViewerAglImportTest, a_new_plot_asks_its_diagram_kind_and_opens_in_a_window_of_its_own) {
  TSC2DFrame* frame = Open();
  Answer_Compile_Dialog(false, true);
  bool asked_kind = false;
  // The diagram-kind question follows the compile dialog.
  QTimer::singleShot(0, [&asked_kind] {
    // Started from a zero timer, this second poll begins after the first one, so the compile
    // dialog is answered and closed before it looks. If it met the compile dialog instead, it
    // would be used up there and asked_kind would stay false.
    Answer_Next_Dialog([&asked_kind](QWidget* shown) {
      if (!qobject_cast<TSetCoordSys*>(shown)) return;
      asked_kind = true;
      static_cast<QDialog*>(shown)->accept();
    });
  });
  frame->Action("AGL (ASCII Graphics Language) ...")->trigger();
  // Capturing the flag by reference works because trigger() returns only after both dialogs have
  // closed.
  EXPECT_TRUE(asked_kind);
  EXPECT_EQ(frame->OrvList->Count(), 1) << "the shown plot is left as it was";
  const std::vector<QWidget*> viewers = Viewer_Windows();
  ASSERT_EQ(viewers.size(), 2u);
  // The order of top-level widgets is not fixed, so the new viewer is whichever of the two is not
  // window.
  TSC2DFrame* other = static_cast<TSC2DFrm*>(viewers[0] == window ? viewers[1] : viewers[0])->SCFrame;
  // Only the circle: the line of the first plot was not carried over.
  ASSERT_EQ(other->OrvList->Count(), 1);
  const TSCCircle* circle = Circle_In(*other);
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->GetVertex(0).x, 10);
  EXPECT_EQ(circle->fRadius, 3);
}

TEST_F(ViewerAglImportTest, without_the_compile_dialog_the_import_says_so) {
  Set_AGL_Compile_Dialog(nullptr);
  TSC2DFrame* frame = Open();
  // trigger() does nothing on a disabled action, so the message below also shows that the menu
  // item stays enabled without the dialog.
  frame->Action("AGL (ASCII Graphics Language) ...")->trigger();
  EXPECT_EQ(frame->OrvList->Count(), 1);
  ASSERT_FALSE(box_texts().empty());
  EXPECT_EQ(box_texts().back(), "The AGL compiler dialog is not available yet in this build.");
}

}  // namespace
