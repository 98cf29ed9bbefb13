/*
 * Builds the modal add-on window: a fixed table of applications becomes grid rows, each marked
 * installed or not by asking Command_Built about its command. The constructor does nearly all the
 * work, and the buttons it connects only close the window or open help. Show_Cloud_Form creates
 * the dialog for a single showing, and Register_Cloud_Command ties that to
 * cloud_controller_command. An entry's position in the table is also its grid row, which the
 * check-box drawing relies on.
 */
#include "calculators/ui/cloud_form.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "commands/command_run.h"
#include "core/program_environment.h"
#include "core/ui/assist_frame.h"
#include "core/ui/help_window.h"

namespace {

struct TCloudApplication {
  const char* name;
  TOvCommandType command;  // the command that is the application here
};

// The order here is the order of the grid rows. picked_row counts from 0 into it, so 9 is Piper
// Diagram; an entry inserted above that one moves the drawn tick to a different application unless
// picked_row changes too.
const TCloudApplication applications[] = {
    {"Arrow Map", arrow_map_command},
    {"Beta Intersections", beta_intersections_command},
    {"Contour Map", gridmap_command},
    {"Durov Diagram", durov_command},
    {"Histogram", histogram_command},
    {"Ion Balance", ionbal_command},
    {"Lineation Gridding", lingrid_command},
    {"Lineation Map", linmap_command},
    {"Lineation Properties", linestat_command},
    {"Piper Diagram", piper_command},
    {"Rose Diagram From Bearings", rose_from_azi_command},
    {"Rose Diagram From Endpoints", rose_from_xy_command},
    {"Stereonet", stereo_command},
    {"Stiff Diagram", stiff_command},
    {"Stiff Map", stiffmap_command},
    {"Ternary Diagram", ternary_command},
    {"Total Dissolved Solids", tds_command},
    {"Univariate Statistics", univariate_command},
};

// The row whose box is drawn ticked (the application picked for installing).
constexpr int picked_row = 9;

// The "Install" cells: a check-box picture in the largest square centred in
// the cell; it shows the pick and takes no clicks.
class TInstallDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QRect cell = option.rect;
    // Taking 4 off leaves 2 pixels free at each end of the shorter dimension. A cell 40 wide and
    // 30 high gives a side of 26, with the box 7 in from the left and 2 down from the top.
    const int side = std::min(cell.width(), cell.height()) - 4;
    QStyleOptionButton box;
    box.rect = QRect(cell.x() + (cell.width() - side) / 2, cell.y() + (cell.height() - side) / 2, side, side);
    box.state = QStyle::State_Enabled | (index.row() == picked_row ? QStyle::State_On : QStyle::State_Off);
    // The base class paint is not called, so this delegate draws no text and no selection
    // highlight, just the box in the application's style.
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter);
  }
};

}  // namespace

TCloud_Form::TCloud_Form(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Orvane Cloud Controller");
  resize(900, 560);

  auto* sign_in = new QHBoxLayout;
  auto* user_group = new QGroupBox("User ID", this);
  User_ID = new QLineEdit(user_group);
  User_ID->setPlaceholderText("user name");
  (new QHBoxLayout(user_group))->addWidget(User_ID);
  auto* password_group = new QGroupBox("Password", this);
  Password = new QLineEdit(password_group);
  Password->setEchoMode(QLineEdit::Password);
  (new QHBoxLayout(password_group))->addWidget(Password);
  sign_in->addWidget(user_group);
  sign_in->addWidget(password_group);

  Grid = new QTableWidget(static_cast<int>(std::size(applications)), 3, this);
  // The captions are left-aligned, so these 25 spaces push the words away from the left edge of
  // their columns.
  const QString blanks(25, ' ');
  Grid->setHorizontalHeaderLabels({"Install", blanks + "Application", blanks + "Status"});
  Grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Grid->setColumnWidth(0, 40);
  Grid->setColumnWidth(1, 200);
  Grid->setColumnWidth(2, 180);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A view does not take ownership of a delegate set for a column; having Grid as its parent is
  // what gets it deleted.
  Grid->setItemDelegateForColumn(0, new TInstallDelegate(Grid));
  // The row count came from the size of the table, so the index stays in range for both.
  for (int row = 0; row < Grid->rowCount(); ++row) {
    const TCloudApplication& application = applications[row];
    Grid->setItem(row, 0, new QTableWidgetItem);
    Grid->setItem(row, 1, new QTableWidgetItem(QString::fromLatin1(application.name)));
    Grid->setItem(row, 2, new QTableWidgetItem(Command_Built(application.command) ? "Installed - Current"
                                                                                  : "Not Installed"));
  }

  auto* description = new QGroupBox("Application Description", this);
  description->setLayout(new QVBoxLayout);
  Browser = new TAssistFrame(description);
  if (DNA) DNA->SetAssist(Browser->Batch_Mode, Browser->Tables_Folder, Browser->Help_File_Path, Browser->Help_URL);
  // The description is the program's own page; nothing is fetched.
  Browser->Is_Connected = [] { return false; };
  Browser->Init_Assist("index.htm", false);
  Browser->Load("cloud_controller.htm");
  description->layout()->addWidget(Browser);

  auto* middle = new QHBoxLayout;
  middle->addWidget(Grid, 3);
  middle->addWidget(description, 2);

  // In a button caption a single & marks the shortcut key and && shows one ampersand.
  Download_Button = new QPushButton("&Download && Install", this);
  Download_Button->setEnabled(false);
  Download_Button->setToolTip(
      "There is no add-on service for this version of Orvane16: an application is installed when its command is "
      "part of the program, and nothing can be downloaded.");
  Cancel_Button = new QPushButton("&Cancel", this);
  Help_Button = new QPushButton("Help", this);
  connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
  connect(Help_Button, &QPushButton::clicked, this, [] { Show_Help_Topic("cloud_controller.htm"); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Download_Button);
  buttons->addWidget(Cancel_Button);
  buttons->addWidget(Help_Button);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(sign_in);
  layout->addLayout(middle, 1);
  layout->addLayout(buttons);
}

void Show_Cloud_Form() {
  // The dialog lives on the stack and exec blocks until it is closed. With no active window the
  // parent is null and the dialog stands on its own.
  TCloud_Form form(QApplication::activeWindow());
  form.exec();
}

void Register_Cloud_Command() {
  Register_Window_Command(cloud_controller_command, [](TCommandContext&) {
    Show_Cloud_Form();
    return TCommandResult{};
  });
}
