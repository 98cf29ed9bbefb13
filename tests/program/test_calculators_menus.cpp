// The calculators window opens from the Utilities > Widgets items on the
// page each names, and its calculators work in the running program.

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QDoubleSpinBox>
#include <QProcess>

#include <cstdio>

#include "calculators/ui/calculators_window.h"
#include "calculators/ui/cloud_form.h"
#include "calculators/ui/coordinate_conversion_form.h"
#include "calculators/ui/geometry_frames.h"
#include "calculators/ui/geotime_tablet.h"
#include "calculators/ui/gyrolane_form.h"
#include "calculators/ui/igneous_tablet.h"
#include "calculators/ui/local_origin_dialog.h"
#include "calculators/ui/periodic_tablet.h"
#include "calculators/ui/pic_calibrate_form.h"
#include "calculators/ui/picshow_form.h"
#include "calculators/ui/raster_viewer.h"
#include "calculators/ui/tablet_launcher.h"
#include "datasheet_tools/ui/pick_list_form.h"
#include "commands/ui/super_menu_form.h"
#include "datasheet/super_grid.h"
#include "shell/ui/main_window.h"
#include "core/program_variables.h"
#include "coords/ui/projection_tools.h"
#include "coords/units.h"
#include "kml/ui/coordinate_input_frame.h"
#include "options/ui/option_tabs.h"
#include "core/project_file_names.h"
#include "plot2d/gprime.h"
#include "plot2d/plot_document_maker.h"
#include "program/program_harness.h"
#include "shell/main_menus.h"

namespace ov_program {
namespace {

// Works the program's calculator and tool windows the way a user would: a menu action is
// triggered, the window it opens is operated through its own buttons and fields, and the results
// are compared. Modal windows are answered by handlers that must be given to dialogs.expect before
// the action is triggered, since a modal call holds up the test body. A handler returns false for
// a window it does not recognise, and copies what it reads into locals of the test that are
// checked once nothing is pending. Program variables serve both to prepare options and to check
// what a window stored.
TEST_F(ProgramTest, the_widgets_items_open_the_calculators_on_their_pages) {
  open_window();
  const std::pair<TOvCommandType, QString> items[] = {{widgets_area_command, "Area/Volume"},
                                                      {widgets_convert_command, "Unit Conversions"}};
  // Both items run on one main window, so the close at the end of the loop matters: a calculators
  // window left open by the first item could be taken for the one the second should show.
  for (const auto& [command, page] : items) {
    QAction* item = command_action(command);
    ASSERT_NE(item, nullptr) << command;
    EXPECT_TRUE(item->isEnabled()) << command;
    item->trigger();
    QApplication::processEvents();
    TGeoToolsForm* window = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* shown = qobject_cast<TGeoToolsForm*>(widget); shown && shown->isVisible()) window = shown;
    ASSERT_NE(window, nullptr) << command;
    EXPECT_EQ(window->PageControl->tabText(window->PageControl->currentIndex()), page);
    window->Action("area_sphere")->trigger();
    auto* sphere = dynamic_cast<TSphereCalcFrame*>(window->Frame);
    ASSERT_NE(sphere, nullptr);
    // The old text is selected so that the key replaces it; a field holding 1 would otherwise
    // become 13 or 31.
    sphere->SphereRadius->selectAll();
    QTest::keyClicks(sphere->SphereRadius, "3");
    // For radius 3 the volume is 4/3 x pi x 27 = 113.097, and it is there after the keystroke with
    // no compute button pressed.
    EXPECT_EQ(sphere->SphereVolume->text(), "113.097");
    window->close();
  }
}

TEST_F(ProgramTest, the_geologic_time_item_shows_the_time_scale_tablet) {
  open_window();
  QAction* item = command_action(geotime_command);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  QString memo;
  dialogs.expect([&memo](QWidget* window) {
    auto* tablet = qobject_cast<TTabletGeoTime*>(window);
    // An empty tree is refused like a foreign window, because topLevelItem(0) would be null and
    // the call to child(0) would crash.
    if (!tablet || tablet->Tree->topLevelItemCount() == 0) return false;
    tablet->Tree->expandAll();
    // Making this item current puts its text in the memo, so the memo is read after this line and
    // before reject.
    tablet->Tree->setCurrentItem(tablet->Tree->topLevelItem(0)->child(0));
    memo = tablet->Memo->toPlainText();
    tablet->reject();
    return true;
  });
  item->trigger();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_TRUE(memo.startsWith("Cenozoic Era\nFrom: 66,000,000 years.\nTo: Present")) << memo.toStdString();
  EXPECT_TRUE(memo.contains("- Himalayan Orogeny in India and China (24my->Present)."));
  EXPECT_TRUE(dialogs.unexpected().empty());
}


// The igneous key answered through its buttons, as a user does; the answer
// memo's first line.
QString run_igneous_key_to_scoria(QWidget* window) {
  // A window of another type gives an empty string, which both callers turn into a refusal of that
  // window.
  auto* tablet = qobject_cast<TTabletIgneous*>(window);
  if (!tablet) return {};
  // The order of the clicks is the path through the key: No, Yes, Yes ends at scoria.
  tablet->No_Button->click();
  tablet->Yes_Button->click();
  tablet->Yes_Button->click();
  const QString answer = tablet->Answer->toPlainText().section('\n', 0, 0);
  tablet->Cancel_Button->click();
  return answer;
}

TEST_F(ProgramTest, the_igneous_and_periodic_items_show_their_tablets) {
  open_window();
  QString rock, mercury_state;
  dialogs.expect([&rock](QWidget* window) {
    rock = run_igneous_key_to_scoria(window);
    return !rock.isEmpty();
  });
  dialogs.expect([&mercury_state](QWidget* window) {
    auto* tablet = qobject_cast<TTabletPeriodic*>(window);
    // 80 is the atomic number of mercury, which is liquid at room temperature. The lookup may give
    // null, hence the check before the click.
    if (!tablet || !tablet->Element_Button(80)) return false;
    tablet->Element_Button(80)->click();
    mercury_state = tablet->State->text();
    tablet->Cancel_Button->click();
    return true;
  });
  for (TOvCommandType command : {igneous_command, periodic_command}) {
    QAction* item = command_action(command);
    ASSERT_NE(item, nullptr) << command;
    ASSERT_TRUE(item->isEnabled()) << command;
    item->trigger();
  }
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_EQ(rock, "Rock Classification: Scoria");
  EXPECT_EQ(mercury_state, "Liquid");
  EXPECT_TRUE(dialogs.unexpected().empty());
}

TEST_F(ProgramTest, the_tablet_launcher_starts_tablets_and_stays_open_between_them) {
  // The launcher's item is on the Development pull-down, which the program
  // builds in experimental mode.
  std::filesystem::create_directories(account.documents());
  // Written before open_window because the menus are built there; a file added later would come
  // too late for the launcher's item.
  ov_test::write_file(account.documents() / "OV_EXPERIMENTAL.txt", "");
  open_window();
  QString rock, first_soil;
  bool open_after_tablets = false;
  dialogs.expect([&open_after_tablets](QWidget* window) {
    auto* launcher = qobject_cast<TTabletTest*>(window);
    if (!launcher) return false;
    // Each button runs its tablet modally over the launcher; the next
    // handlers answer them.
    launcher->Igneous_Button->click();
    // The click above comes back once the igneous tablet is closed, so the soil list opens after
    // it and not on top of it.
    launcher->USCS_Button->click();
    // Read after both tablets and before Cancel, which hides the launcher. The flag starts false,
    // so a handler that never ran fails the check too.
    open_after_tablets = launcher->isVisible();
    launcher->Cancel_Button->click();
    return true;
  });
  dialogs.expect([&rock](QWidget* window) {
    rock = run_igneous_key_to_scoria(window);
    return !rock.isEmpty();
  });
  dialogs.expect([&first_soil](QWidget* window) {
    auto* list = qobject_cast<TPickListForm*>(window);
    if (!list || list->List_Box->count() == 0) return false;
    first_soil = list->List_Box->item(0)->text();
    list->Cancel_Button->click();
    return true;
  });
  QAction* item = command_action(tablet_test_command);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_EQ(rock, "Rock Classification: Scoria");
  // GW is the Unified Soil Classification symbol for well-graded gravel, the first entry of the
  // list.
  EXPECT_TRUE(first_soil.startsWith("GW:")) << first_soil.toStdString();
  EXPECT_TRUE(open_after_tablets);
  EXPECT_TRUE(dialogs.unexpected().empty());
}


TEST_F(ProgramTest, the_local_origin_item_computes_the_origin_of_a_calibration_point) {
  open_window();
  QString longitude, latitude;
  dialogs.expect([&longitude, &latitude](QWidget* window) {
    auto* dialog = qobject_cast<TLocal_Origin_Dialog*>(window);
    if (!dialog) return false;
    dialog->Calibration_Longitude->setText("10");
    dialog->Calibration_Latitude->setText("0");
    // 3280.84 feet are 3280.84 x 0.3048 = 1000.00003 m, so the calibration point lies 1 km east of
    // the origin to be found.
    dialog->Calibration_Easting->setText("3280.84");
    dialog->Calibration_Northing->setText("0");
    dialog->Feet_Button->setChecked(true);
    dialog->Compute_Button->click();
    longitude = dialog->Origin_Longitude->text();
    latitude = dialog->Origin_Latitude->text();
    dialog->Close_Button->click();
    return true;
  });
  QAction* item = command_action(local_origin_command);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  // 1000 m due west on the equator.
  EXPECT_EQ(longitude, "9.991017");
  // A degree of longitude on the equator is about 111,319.5 m, so 1000 m is 0.008983 degrees and
  // 10 - 0.008983 = 9.991017. A northing of 0 leaves the latitude at 0.
  EXPECT_EQ(latitude, "0.0");
  EXPECT_TRUE(dialogs.unexpected().empty());
}


TEST_F(ProgramTest, an_image_becomes_a_map_and_a_plot_is_clipped_from_their_menus) {
  open_window();
  const std::filesystem::path folder = Current_Project_Folder();
  // 16 x 8 pixels are laid on a rectangle of 160 x 80 map units, so a pixel covers 10 x 10 units
  // and the picture is not stretched.
  QImage image(16, 8, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  ASSERT_TRUE(image.save(QString::fromStdString((folder / "site.png").string())));
  SetVarString("BACKGROUND", "FILE_NAME", "site.png");
  SetVarInt("IMAGE_LOCATION", "METHOD", 3);
  SetVarFloat("RECTANGLE_DIMENSIONS", "X_MIN", 0);
  SetVarFloat("RECTANGLE_DIMENSIONS", "X_MAX", 160);
  SetVarFloat("RECTANGLE_DIMENSIONS", "Y_MIN", 0);
  SetVarFloat("RECTANGLE_DIMENSIONS", "Y_MAX", 80);
  // Triggers an item, finds the options form it opened and runs it. The checks are EXPECT with an
  // explicit return because ASSERT returns without a value, which a lambda returning a pointer
  // does not allow; callers test the result for null.
  auto run_from_menu = [&](TOvCommandType command) -> TSuperMenuForm* {
    QAction* item = command_action(command);
    EXPECT_NE(item, nullptr) << command;
    if (!item) return nullptr;
    EXPECT_TRUE(item->isEnabled()) << command;
    item->trigger();
    QApplication::processEvents();
    TSuperMenuForm* form = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* shown = qobject_cast<TSuperMenuForm*>(widget); shown && shown->isVisible()) form = shown;
    EXPECT_NE(form, nullptr) << command;
    if (!form) return nullptr;
    form->process_action_Execute();
    EXPECT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
    return form;
  };
  TSuperMenuForm* raster = run_from_menu(bitmap_single_2_orv_command);
  ASSERT_NE(raster, nullptr);
  EXPECT_TRUE(raster->Tab_Shown(raster->Scenaro2DSheet1));
  dialogs.click("Do you want to save changes to the Raster Image", "No");
  raster->close();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));

  // A plot file holding the image, clipped to its left half.
  {
    // The input is built with the plot classes directly, so it does not depend on the raster
    // command above. The inner block releases the plot before the clip command reads the file.
    std::unique_ptr<TGPrime> plot = New_Plot_Document(scMap, (folder / "Raster.Ov2D").string());
    plot->save_raster(0, (folder / "site.png").string(), 0, 0, 160, 80, false, TRect{-1, 0, 0, 0}, false, LType{},
                      true, 100, static_cast<TColor>(-1), true);
    Close_Plot_Document(*plot);
  }
  SetVarString("CLIP", "INPUT_FILE", "Raster.Ov2D");
  // The other three limits still hold from above, so the clip rectangle runs from 0 to 80 in both
  // X and Y: half the picture's width and its full height.
  SetVarFloat("RECTANGLE_DIMENSIONS", "X_MAX", 80);
  TSuperMenuForm* clip = run_from_menu(clip_command);
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(clip->Tab_Shown(clip->Scenaro2DSheet1));
  dialogs.click("Do you want to save changes to the Clipped Diagram", "No");
  clip->close();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_TRUE(dialogs.unexpected().empty());
}


TEST_F(ProgramTest, an_image_is_calibrated_by_three_clicks_and_rectified_north_up) {
  open_window();
  const std::filesystem::path folder = Current_Project_Folder();
  // 40 x 20 pixels whose top faces east on the map.
  QImage scan(40, 20, QImage::Format_RGB32);
  scan.fill(Qt::blue);
  for (int x = 0; x < 40; ++x) scan.setPixelColor(x, 0, Qt::red);
  ASSERT_TRUE(scan.save(QString::fromStdString((folder / "scan.png").string())));
  SetVarString("PIC_CALIBRATE", "INPUT_FILE", "scan.png");
  SetVarString("PIC_CALIBRATE", "OUTPUT_FILE", "north_up.png");
  // X and Y in turn for the points (100, 200), (100, 190) and (90, 200). With the pixels clicked
  // below, ten pixels to the right in the scan go 10 units south and ten pixels down go 10 units
  // west. That makes one unit per pixel and turns the scan's top to the east.
  const double map[6] = {100, 200, 100, 190, 90, 200};
  for (int k = 0; k < 3; ++k) {
    // Variable names count from 1 and the array from 0: k = 1 stores X2 = map[2] = 100 and Y2 =
    // map[3] = 190.
    SetVarFloat("PIC_CALIBRATE", "X" + std::to_string(k + 1), map[2 * k]);
    SetVarFloat("PIC_CALIBRATE", "Y" + std::to_string(k + 1), map[2 * k + 1]);
  }
  SetVarBool("PIC_CALIBRATE", "CLIP", false);
  SetVarBool("PIC_CALIBRATE", "LIST_DIMENSIONS", true);
  SetVarBool("PIC_CALIBRATE", "SCENARO2D", true);
  SetVarBool("WORLD_OUTPUT", "CREATE_WORLD_FILE", true);
  SetVarBool("WORLD_OUTPUT", "ADD_W", false);
  QString first_status;
  dialogs.expect([&first_status](QWidget* window) {
    auto* form = qobject_cast<TPicCalForm*>(window);
    if (!form) return false;
    first_status = form->StatusLabel->text();
    // At 200 % a click lands on the pixel under half its position (a null
    // position would click the middle).
    form->Size->setValue(200);
    // Positions are doubled for the 200 % view, so pixel (11, 1) is clicked at (22, 2). The order
    // must follow X1, Y1 to X3, Y3, since a click is paired with the point being asked for.
    for (const QPoint& pixel : {QPoint(1, 1), QPoint(11, 1), QPoint(1, 11)})
      QTest::mouseClick(form->Image, Qt::LeftButton, {}, pixel * 2);
    return true;
  });
  QAction* item = command_action(pic_calibrate_command);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  QApplication::processEvents();
  TSuperMenuForm* form = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* shown = qobject_cast<TSuperMenuForm*>(widget); shown && shown->isVisible()) form = shown;
  ASSERT_NE(form, nullptr);
  form->process_action_Execute();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_EQ(first_status, "Click on Point #1 (of 3) [100.000000 200.000000]");
  EXPECT_TRUE(form->Tab_Shown(form->ReportSheet1));
  EXPECT_TRUE(form->Tab_Shown(form->Scenaro2DSheet1));
  const QImage rectified(QString::fromStdString((folder / "north_up.png").string()));
  // The quarter turn swaps the sides, 40 x 20 becoming 20 wide and 40 high. An image file that
  // could not be read would have size 0 x 0 and fail here as well.
  EXPECT_EQ(rectified.size(), QSize(20, 40));
  // With ADD_W off, the world file has the short ending pgw in place of the image's png.
  EXPECT_TRUE(std::filesystem::exists(folder / "north_up.pgw"));
  dialogs.click("Do you want to save changes to the Rectified Image", "No");
  form->close();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_TRUE(dialogs.unexpected().empty());
}


TEST_F(ProgramTest, the_geosteering_workspace_opens_on_its_start_page_and_keeps_the_well) {
  std::filesystem::create_directories(account.documents());
  ov_test::write_file(account.documents() / "OV_EXPERIMENTAL.txt", "");
  open_window();
  // "Data" as the start page wins over the page last used.
  SetVarInt("GYROLANE", "STARTUP_TAB", 2);
  SetVarInt("GYROLANE", "LAST_USED_TAB", 4);
  SetVarFloat("GEOSTEER_1", "PLANNED_DEPTH", 3500);
  bool on_data = false, viewers = false;
  QString planned, caption;
  dialogs.expect([&](QWidget* window) {
    auto* form = qobject_cast<TGyrolaneForm*>(window);
    if (!form) return false;
    on_data = form->Main_Page_Control->currentWidget() == form->Data_Page;
    viewers = form->Scenaro2D != nullptr && form->Scenaro3D != nullptr;
    planned = form->Planned_TD->text();
    form->Well_ID->setText("Horizontal 7");
    form->Payzone_Top->setText("2950.5");
    form->Set_Master_File("Job.Gyrolane");
    caption = form->windowTitle();
    // The form is left on another page than the start page, so that closing has something
    // different to remember.
    form->Main_Page_Control->setCurrentWidget(form->Profile_Page);
    // Leaving by reject still stores the fields: the variables checked below hold the well name
    // and payzone top typed above.
    form->reject();
    return true;
  });
  QAction* item = command_action(gyrolane_command);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_TRUE(on_data);
  EXPECT_TRUE(viewers);
  // The stored 3500 is shown with a thousands separator and one decimal.
  EXPECT_EQ(planned, "3,500.0");
  EXPECT_EQ(caption, "Gyrolane: Job.Gyrolane");
  // Choosing the master file writes no file.
  EXPECT_FALSE(std::filesystem::exists(Current_Project_Folder() + "/Job.Gyrolane"));
  EXPECT_EQ(GetVarString("GEOSTEER_1", "REPORT_TITLE", ""), "Horizontal 7");
  EXPECT_DOUBLE_EQ(GetVarFloat("GEOSTEER_1", "PAYZONE_TOP", 0), 2950.5);
  // LAST_USED_TAB has gone from 4 to 2 for the Profile page, while 2 in STARTUP_TAB opened the
  // Data page. The two settings number the pages differently, so their values must not be
  // exchanged.
  EXPECT_EQ(GetVarInt("GYROLANE", "LAST_USED_TAB", 0), 2);
  EXPECT_EQ(GetVarInt("GYROLANE", "STARTUP_TAB", 0), 2);
  EXPECT_TRUE(dialogs.unexpected().empty());
}


TEST_F(ProgramTest, the_raster_conversion_item_opens_the_raster_viewer_on_an_image) {
  open_window();
  QAction* item = command_action(pixlane_command);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  TOVImageViewerFrm* viewer = nullptr;
  // The viewer is worked from the test body and not by a dialog handler, so the wait repeats the
  // search until one is visible. On a timeout viewer stays null.
  ASSERT_TRUE(Wait_Until([&viewer] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* shown = qobject_cast<TOVImageViewerFrm*>(widget); shown && shown->isVisible()) viewer = shown;
    return viewer != nullptr;
  }));
  const std::filesystem::path folder = Current_Project_Folder();
  QImage image(30, 20, QImage::Format_RGB32);
  image.fill(Qt::gray);
  ASSERT_TRUE(image.save(QString::fromStdString((folder / "photo.png").string())));
  ASSERT_TRUE(viewer->Open_File((folder / "photo.png").string()));
  EXPECT_EQ(viewer->windowTitle().toStdString(), "Raster Viewer - " + (folder / "photo.png").string());
  // The edit sets Modified, on which the question at closing depends. Without it the answer queued
  // below would stay unused and the last wait would fail.
  viewer->Sharpen(10);
  EXPECT_TRUE(viewer->Modified);
  // Closing with changes asks first; No closes without saving.
  dialogs.click("Do you want to save the modfifed image?", "No");
  viewer->close();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_TRUE(dialogs.unexpected().empty());
}


TEST_F(ProgramTest, picshow_plays_the_datasheet_pictures_from_its_menu) {
  TOV& main = open_window();
  const std::filesystem::path folder = Current_Project_Folder();
  TSuperGrid& sheet = *main.Datasheet();
  sheet.Clear(4, 8);
  sheet.Define_Column(2, "Picture");
  const QColor colors[] = {Qt::red, Qt::green, Qt::blue};
  // The pictures differ in width (24, 32, 40) and in colour, so a single pixel tells which one is
  // on display.
  for (int k = 0; k < 3; ++k) {
    QImage image(24 + 8 * k, 16, QImage::Format_RGB32);
    image.fill(colors[k]);
    const std::string name = "slide" + std::to_string(k) + ".png";
    ASSERT_TRUE(image.save(QString::fromStdString((folder / name).string())));
    // The names go into data rows 1 to 3, which Grid_Row_Of turns into the grid's own rows, and
    // into the column that FILE_COLUMN names below.
    sheet.Set_Cells(2, sheet.Grid_Row_Of(k + 1), name);
  }
  SetVarInt("PICSHOW", "FILE_COLUMN", 2);
  // With no delay the pictures follow at once, and with LOOP off the show comes to an end at the
  // last one.
  SetVarInt("PICSHOW", "DELAY", 0);
  SetVarBool("PICSHOW", "LOOP", false);
  int played_to = -1;
  QString title;
  QColor last_pixel;
  // The two windows form a chain: running the options form opens the show, so the handler for the
  // show has to be registered before the action is triggered as well.
  dialogs.expect([](QWidget* dialog) {
    auto* options = qobject_cast<TSuperMenuForm*>(dialog);
    if (!options) return false;
    options->process_action_Execute();
    return true;
  });
  dialogs.expect([&](QWidget* window) {
    auto* show = qobject_cast<TPicShowForm*>(window);
    if (!show) return false;
    title = show->windowTitle();
    show->Loop->setChecked(true);
    show->Loop->setChecked(false);
    show->Play_Button->click();
    // The click comes back with the show played through, so the number can be read at once.
    // Pictures count from 0, which makes the third one 2.
    played_to = show->Image_Number();
    last_pixel = show->Image->Picture().pixelColor(0, 0);
    show->Close_Action->trigger();
    return true;
  });
  QAction* item = command_action(picshow_command);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }, 30000));
  EXPECT_EQ(title.toStdString(), (folder / "slide0.png").string());
  EXPECT_EQ(played_to, 2);
  EXPECT_EQ(last_pixel, QColor(Qt::blue));
  EXPECT_TRUE(dialogs.unexpected().empty());
  // The default given is true, so a variable that was never stored fails here instead of passing
  // as false.
  EXPECT_FALSE(GetVarBool("PICSHOW", "LOOP", true));
}

TEST_F(ProgramTest, the_cloud_controller_shows_which_applications_run_here_and_downloads_nothing) {
  std::filesystem::create_directories(account.documents());
  ov_test::write_file(account.documents() / "OV_EXPERIMENTAL.txt", "");
  open_window();
  QString stereonet, download_tip;
  // Starts as the opposite of the expected value, so a handler that never ran cannot pass.
  bool download_enabled = true;
  dialogs.expect([&](QWidget* window) {
    auto* form = qobject_cast<TCloud_Form*>(window);
    if (!form) return false;
    for (int row = 0; row < form->Grid->rowCount(); ++row) {
      const QString status = form->Grid->item(row, 2)->text();
      EXPECT_TRUE(status == "Installed - Current" || status == "Not Installed") << status.toStdString();
      if (form->Grid->item(row, 1)->text() == "Stereonet") stereonet = status;
    }
    download_enabled = form->Download_Button->isEnabled();
    download_tip = form->Download_Button->toolTip();
    form->Cancel_Button->click();
    return true;
  });
  QAction* item = command_action(cloud_controller_command);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));
  EXPECT_EQ(stereonet, "Installed - Current");
  EXPECT_FALSE(download_enabled);
  EXPECT_TRUE(download_tip.contains("no add-on service"));
  EXPECT_TRUE(dialogs.unexpected().empty());
}

TEST_F(ProgramTest, the_single_point_converter_turns_a_utm_point_into_longitude_and_latitude) {
  open_window();
  QString longitude, latitude, utm_feet;
  dialogs.expect([&](QWidget* window) {
    auto* form = qobject_cast<TCoordinateConversion*>(window);
    if (!form) return false;
    TCoordinate_Input_Frame* frame = form->CF;
    frame->PageControl->SetActivePage(frame->UTM_Page);
    const QPoint image = frame->PageControl->Tab_Point(frame->UTM_Page, 8);
    frame->PageControl->Press_At(image.x(), image.y());
    // Index 1 is metres, as the stored conversion type confirms at the end. Units, datum and zone
    // must all be set before Convert, which reads the point by them.
    frame->UTM_Units->setCurrentIndex(1);
    frame->UTM_Datum_Button->Set_Datum(22);  // WGS 84
    frame->UTM_Zone_Button->Set_Zone(13);
    // The easting is 20,000 m east of the central meridian, which has easting 500,000. Zone 13 is
    // centred on 105 W, so the longitude comes out near -104.77.
    frame->UTM_X->setValue(520000);
    frame->UTM_Y->setValue(4350000);
    form->Convert_Button->click();
    longitude = form->Longitude->text();
    latitude = form->Latitude->text();
    utm_feet = form->UTM_Feet_Easting->text();
    form->Close_Button->click();
    return true;
  });
  QAction* item = command_action(coordinate_converter_command);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  ASSERT_TRUE(Wait_Until([this] { return !dialogs.pending(); }));

  QProcess gdal;
  // GDAL gives an independent answer. EPSG:32613 is WGS 84 / UTM zone 13N, the system set in the
  // form, and EPSG:4326 is WGS 84 in degrees; -output_xy leaves out the height, so two numbers
  // come back.
  gdal.start("gdaltransform", {"-s_srs", "EPSG:32613", "-t_srs", "EPSG:4326", "-output_xy"});
  gdal.waitForStarted();
  gdal.write("520000 4350000\n");
  // gdaltransform reads points until its input ends; without this it would wait for more and the
  // next call would run into its time limit.
  gdal.closeWriteChannel();
  gdal.waitForFinished(60000);
  double reference_longitude = 0, reference_latitude = 0;
  ASSERT_EQ(std::sscanf(gdal.readAllStandardOutput().constData(), "%lf %lf", &reference_longitude,
                        &reference_latitude),
            2);
  // Six decimals shown.
  EXPECT_NEAR(longitude.toDouble(), reference_longitude, 5.1E-7) << longitude.toStdString();
  // Rounding to six decimals is off by at most 5E-7, so the limit leaves 1E-8 degrees for a real
  // difference between the two programs.
  EXPECT_NEAR(latitude.toDouble(), reference_latitude, 5.1E-7) << latitude.toStdString();
  // 520000 / 0.3048 = 1,706,036.75 international feet. US survey feet would give 1,706,033.33, far
  // outside the limit.
  EXPECT_NEAR(utm_feet.toDouble(), 520000 / 0.3048, 0.01);
  EXPECT_EQ(GetVarString("CONVERTOMATIC", "CONVERSION_TYPE", ""), Unit_Table[XY_UTM_Meters].Name);
  EXPECT_TRUE(dialogs.unexpected().empty());
}

}  // namespace
}  // namespace ov_program
