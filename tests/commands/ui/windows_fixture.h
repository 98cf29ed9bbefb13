#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>

#include "commands/command_services.h"
#include "commands/command_table.h"
#include "commands/menu_tree.h"
#include "commands/menu_value_nodes.h"
#include "commands/settings_fixture.h"
#include "commands/ui/hosted_frames.h"
#include "core/menu_settings.h"
#include "core/message_boxes.h"
#include "core/program_environment.h"

namespace ov_test {

// The menus of the window tests: the grid-map menu (a command that keeps its
// form open) with nesting, check boxes, radio buttons, one node of each
// edit kind and column selectors; a menu of a command that closes its form
// after a run; a menu with column selectors only.
inline const char* const Windows_Menu_Table = R"(
[GRIDMAP] Grid Map, gridmap.htm
INCOL, X_Column, GRIDMAP, X_COLUMN, 2
INCOL, Y_Column, GRIDMAP, Y_COLUMN, 9
OUTCOL, Results,
OUTCOL, Z_Out, GRIDMAP, Z_OUT, 0
BLANK, 0, Yes, Contours
BOOL, 0, No, _Plot_Contours, GRIDMAP, PLOT_CONTOURS, Yes
INTEGER, 0, No, __Interval, GRIDMAP, INTERVAL, 10, 1, 100
UREAL, 0, No, __Spacing, GRIDMAP, SPACING, 2.5
CHOICE, 0, No, _Left, GRIDMAP, SIDE, 1, 2
CHOICE, 0, No, _Right, GRIDMAP, SIDE, 2, 2
BOOL, 0, No, Posts, GRIDMAP, POSTS, No
INTEGER, 0, No, _Post_Size, GRIDMAP, POST_SIZE, 2, 1, 5
STRING, 0, No, Title, GRIDMAP, TITLE, Contour Map
COLOR, 0, No, Line_Color, GRIDMAP, LINE_COLOR, 255
DATE, 0, No, Start, GRIDMAP, START_DATE, 3/5/2016
ANGLE, 0, No, Azimuth, GRIDMAP, AZIMUTH, 45
COLUMN, 0, No, Z_Column, GRIDMAP, Z_COLUMN, 3
OUTPUT, 0, No, Report_File, GRIDMAP, REPORT_FILE, TEXT, Out.TXT
END
[STRAT_2_UTIL] Stratigraphy to Datasheet, strat.htm
STRING, 0, No, Label, STRAT, LABEL, Top
END
[COLUMNS_ONLY] Columns Only, columns.htm
INCOL, Heading,
INCOL, X_Column, COLONLY, X_COLUMN, 2
END
)";

// A datasheet of four data columns (grid columns 2 to 5).
class TFakeColumns : public IDatasheetColumns {
 public:
  int Column_Count() const override { return 6; }
  std::string Column_Title(int column) const override {
    static const char* const titles[] = {"", "", "Easting", "Northing", "Elevation", "Grade"};
    return titles[column];
  }
};

// Remembers the message boxes and answers them from a queue (the default
// answer when it is empty).
class TRecordingMessageFace : public IMessageFace {
 public:
  std::vector<TMessageRequest> requests;
  std::deque<TMessageAnswer> answers;
  TMessageAnswer Show(const TMessageRequest& request) override {
    requests.push_back(request);
    if (answers.empty()) return request.default_answer;
    const TMessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

// Runs the action on the first modal window of type T once it is up (from
// the window's own event loop), polling for up to two seconds.
template <typename T>
void on_modal(std::function<void(T*)> action) {
  auto* timer = new QTimer();
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, action] {
    if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget())) {
      timer->stop();
      timer->deleteLater();
      QPointer<QWidget> handled = window;
      action(window);
      // A window the action left open would hold the test forever.
      QTimer::singleShot(3000, [handled] {
        if (!handled || QApplication::activeModalWidget() != handled) return;
        ADD_FAILURE() << "the modal window stayed open";
        if (auto* dialog = qobject_cast<QDialog*>(handled.data())) dialog->reject();
      });
    } else if (++*tries > 200) {
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << "no modal window came up";
    }
  });
  timer->start(10);
}

// Types the full name into a file dialog and accepts it. (Selecting through
// the dialog's list depends on its folder model, which loads in the
// background.)
inline void choose_file(QFileDialog* dialog, const std::string& path) {
  for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>())
    if (view->selectionModel()) view->selectionModel()->clear();
  dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QString::fromStdString(path));
  static_cast<QDialog*>(dialog)->accept();
}

class WindowsTest : public SettingsTest {
 protected:
  TRecordingMessageFace message_face;

  void SetUp() override {
    SettingsTest::SetUp();
    // Appended rather than joined with operator+, which GCC 12 misreads as
    // copying past the end of the first string (-Warray-bounds).
    std::string table = Test_Menu_Table;
    table.append(Windows_Menu_Table);
    write_table(table);
    Define_Command_Attributes();
    Set_Message_Face(&message_face);
  }
  void TearDown() override {
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
      if (!window->parentWidget()) windows << window;
    for (const QPointer<QWidget>& window : windows) delete window.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Command_Services() = TCommandServices();
    Options_Form_Frames() = TOptionsFormFrames();
    Set_Show_Text_File(nullptr);
    Set_Browse_For_Folder(nullptr);
    Set_Include_All_Question(nullptr);
    Set_Message_Face(nullptr);
    SettingsTest::TearDown();
  }
  std::string stored(const std::string& section, const std::string& key) {
    return Settings_File_Of(section).ReadString(section, key, "<missing>");
  }
};

}  // namespace ov_test
