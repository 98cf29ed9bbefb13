#include "commands/ui/recent_form.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include "commands/ui/command_windows.h"
#include "core/message_boxes.h"
#include "core/program_environment.h"
#include "core/text_file_reader.h"
#include "core/text_utilities.h"
#include "core/ui/form_style.h"
#include "core/ui/help_window.h"
#include "core/zardoz.h"

TRecentForm::TRecentForm(const std::string& caption, const std::string& history_file, bool file_based,
                         const std::string& current, QWidget* owner)
    : QDialog(owner), FileBased(file_based), History_File_Name(history_file), Current_Setting(current) {
  setWindowTitle(caption.empty() ? QStringLiteral("Recent Projects ...") : QString::fromStdString(caption));
  resize(642, 440);
  auto* layout = new QVBoxLayout(this);
  List = new QListWidget(this);
  layout->addWidget(List, 1);
  auto* button_panel = new QHBoxLayout();
  SortBox = new QCheckBox(QStringLiteral("Sort Alphabetically"), this);
  OkButton = new QPushButton(QStringLiteral("OK"), this);
  CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  ClearButton = new QPushButton(QStringLiteral("Clear"), this);
  HelpButton = new QPushButton(QStringLiteral("Help"), this);
  button_panel->addWidget(SortBox);
  button_panel->addStretch(1);
  for (QPushButton* button : {OkButton, CancelButton, ClearButton, HelpButton}) {
    button->setAutoDefault(false);
    button_panel->addWidget(button);
  }
  OkButton->setDefault(true);
  if (!FileBased) {
    BrowseButton = new QPushButton(QStringLiteral("Browse"), this);
    BrowseButton->setAutoDefault(false);
    BrowseButton->setFixedSize(OkButton->sizeHint());
    button_panel->addWidget(BrowseButton);
    connect(BrowseButton, &QPushButton::clicked, this, &TRecentForm::browse);
  }
  layout->addLayout(button_panel);
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(ClearButton, &QPushButton::clicked, this, &TRecentForm::clear_history);
  connect(HelpButton, &QPushButton::clicked, this, [] { Show_Help_Topic("recent_items.htm"); });
  connect(SortBox, &QCheckBox::clicked, this, &TRecentForm::Fill_List);
  connect(List, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  Apply_Form_Style(this);
  Fill_List();
}

void TRecentForm::Fill_List() {
  List->setSortingEnabled(SortBox->isChecked());
  List->clear();
  std::error_code ec;
  if (std::filesystem::exists(History_File_Name, ec)) {
    for (const std::string& entry : Read_Text_File_Lines(History_File_Name)) {
      if (entry.empty() || Texts_Equal(entry, Current_Setting, false)) continue;
      const bool exists =
          FileBased ? std::filesystem::is_regular_file(entry, ec) : std::filesystem::is_directory(entry, ec);
      if (exists) List->addItem(QString::fromStdString(entry));
    }
  }
  if (List->count() > 0) List->setCurrentRow(0);
}

std::string TRecentForm::Selected() const {
  const QListWidgetItem* item = List->currentItem();
  return item ? item->text().toStdString() : std::string();
}

void TRecentForm::browse() {
  std::string folder = std::filesystem::path(Current_Setting).parent_path().string();
  if (!Browse_For_Folder("Choose a Project Folder", true, folder)) return;
  auto* item = new QListWidgetItem(QString::fromStdString(folder), List);
  List->setCurrentItem(item);
  accept();
}

void TRecentForm::clear_history() {
  std::error_code ec;
  std::filesystem::remove(History_File_Name, ec);
  reject();
}

bool Select_Recent_Item(const std::string& caption, const std::string& history_file, bool file_based,
                        std::string& chosen, const std::string& current) {
  chosen.clear();
  Zardoz_Close();
  std::error_code ec;
  if (!std::filesystem::exists(history_file, ec)) {
    ShowMessage("History list is empty.");
    return false;
  }
  TRecentForm form(caption, history_file, file_based, current, Command_Main_Window());
  // A list of files with nothing left to choose (every entry gone, or only
  // the file that is open) says so rather than opening empty; a list of
  // folders still offers Browse.
  if (file_based && form.List->count() == 0) {
    ShowMessage("History list is empty.");
    return false;
  }
  if (form.exec() != QDialog::Accepted) return false;
  chosen = form.Selected();
  return true;
}
