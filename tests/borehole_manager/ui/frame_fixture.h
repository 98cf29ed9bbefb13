#pragma once

#include <QApplication>
#include <QTabWidget>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

#include "borehole_manager/manager_fixture.h"
#include "borehole_manager/ui/bm_frame.h"
#include "database/dm.h"

namespace ov_test {

// The Borehole Manager on the sample project, shown offscreen.
class ManagerFrameTest : public ManagerProjectTest {
 protected:
  std::unique_ptr<TBM> frame;

  void SetUp() override {
    ManagerProjectTest::SetUp();
    if (IsSkipped()) return;
    Register_Borehole_Manager();
    frame = std::make_unique<TBM>();
    frame->resize(900, 600);
    frame->show();
    frame->UpdateOnOpenDatabase();
  }
  void TearDown() override {
    frame.reset();
    ManagerProjectTest::TearDown();
  }

  // Adds a field to a table's dictionary rows and the database.
  void Add_Field(const std::string& table, const std::string& name, const std::string& type) {
    ASSERT_TRUE(dmDict->AddAField(table, name, name, "", type, true, 50, false));
    dmDict->CheckDb(dm->ADOConnection1, nullptr);
  }

  // Runs `act` on the modal dialog of type T once it shows.
  template <typename T>
  static void On_Modal(std::function<void(T&)> act) {
    QTimer::singleShot(0, [act] {
      QWidget* shown = QApplication::activeModalWidget();
      auto* dialog = qobject_cast<T*>(shown);
      if (!dialog) {
        ADD_FAILURE() << "the expected dialog did not show";
        if (shown) shown->close();
        return;
      }
      act(*dialog);
    });
  }
};

}  // namespace ov_test
