/*
 * Offers the lines of a text file as a list and hands back the value part of the chosen one.
 * Pick_From_Pick_List checks the file, puts the file name and current value into the form and runs
 * it; Form_Activate then fills the list and highlights the line of that value. The OK button, a
 * click on its label and a double click on a line all end in the Ok_Button branch of Button_Click,
 * which sets Pick_Item and accepts.
 */
#include "datasheet_tools/ui/pick_list_form.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <filesystem>

#include "core/text_file_reader.h"
#include "core/zardoz.h"
#include "datasheet/typed_cell_text.h"

TPickListForm::TPickListForm(QWidget* parent) : TTabletBase(parent) {
  setObjectName("PickListForm");
  Page_Control = new QTabWidget(this);
  Page_Control->setObjectName("Page_Control");
  Selection_Page = new QWidget;
  Selection_Page->setObjectName("Selection_Page");
  Button_Panel = new QWidget(Selection_Page);
  Ok_Button = new QToolButton(Button_Panel);
  Ok_Button->setObjectName("Ok_Button");
  Ok_Button->setText("OK");
  Ok_Button->setToolTip("Accept: Copy current data into designated datasheet columns.");
  Ok_Label = new QLabel("Select Highlighted Item", Button_Panel);
  Ok_Label->setObjectName("Ok_Label");
  // A QLabel has no clicked signal, so eventFilter turns the release of the mouse button over it
  // into a Button_Click.
  Ok_Label->installEventFilter(this);
  auto* button_layout = new QHBoxLayout(Button_Panel);
  button_layout->addWidget(Ok_Button);
  button_layout->addWidget(Ok_Label, 1);
  List_Box = new QListWidget(Selection_Page);
  List_Box->setObjectName("List_Box");
  auto* page_layout = new QVBoxLayout(Selection_Page);
  page_layout->addWidget(Button_Panel);
  page_layout->addWidget(List_Box, 1);
  Info_Page = new QWidget;
  Info_Page->setObjectName("Info_Page");
  WebBrowser = new QTextBrowser(Info_Page);
  WebBrowser->setObjectName("WebBrowser");
  auto* info_layout = new QVBoxLayout(Info_Page);
  info_layout->addWidget(WebBrowser);
  Page_Control->addTab(Selection_Page, "Pick From List");
  Client_Layout()->addWidget(Page_Control, 1);

  Route_Click(Ok_Button);
  connect(List_Box, &QListWidget::itemDoubleClicked, this, [this] { Button_Click(List_Box); });
}

bool TPickListForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Ok_Label && event->type() == QEvent::MouseButtonRelease) {
    Button_Click(Ok_Label);
    return true;
  }
  return TTabletBase::eventFilter(watched, event);
}

void TPickListForm::Form_Activate() {
  TTabletBase::Form_Activate();
  Configure(QString::fromStdString(Pick_List_Title(File_Name)), clWhite, 128 + 256 * 64, Tablet_Font_Size());
  List_Box->clear();
  int selected = -1;
  for (const std::string& line : Read_Text_File_Lines(File_Name)) {
    List_Box->addItem(QString::fromStdString(line));
    // Only the value part is compared, so with Pick_Item "SS" the line "SS:Sandstone" matches. If
    // several lines carry the same value, the last one is highlighted; if none does, the list
    // starts without a highlight.
    if (Pick_List_Value(line) == Pick_Item) selected = List_Box->count() - 1;
  }
  // Makes each line three times the font size high, so a font of 20 pixels gives 60, which is
  // easier to hit with a finger.
  for (int k = 0; k < List_Box->count(); ++k) List_Box->item(k)->setSizeHint(QSize(0, 3 * Tablet_Font_Size()));
  if (selected >= 0) List_Box->setCurrentRow(selected);
  // The page is looked for beside the list under the same base name: "Rocks.txt" leads to
  // "Rocks.html".
  const std::string help_page = std::filesystem::path(File_Name).replace_extension(".html").string();
  std::error_code error;
  if (std::filesystem::is_regular_file(help_page, error)) {
    // The tab is added only once, even if the form is activated again.
    if (Page_Control->indexOf(Info_Page) < 0) Page_Control->addTab(Info_Page, "Info");
    WebBrowser->setSource(QUrl::fromLocalFile(QString::fromStdString(help_page)));
  }
  Show_Configured();
}

void TPickListForm::Button_Click(QObject* sender) {
  TTabletBase::Button_Click(sender);
  if (sender == Ok_Label) {
    // Goes through the OK button instead of repeating its work, so there is one place that takes
    // over the value.
    Ok_Button->click();
  } else if (sender == List_Box) {
    Ok_Button->click();
  } else if (sender == Ok_Button) {
    // "Select Highlighted Item" takes the highlighted line; without one the
    // value stays as it came in.
    const QList<QListWidgetItem*> highlighted = List_Box->selectedItems();
    if (!highlighted.isEmpty()) Pick_Item = Pick_List_Value(highlighted.front()->text().toStdString());
    accept();
  }
}

// The value is written only after OK. On a missing file or a cancel the caller's text stays
// untouched.
bool Pick_From_Pick_List(const std::string& file_name, std::string& value, QWidget* parent) {
  std::error_code error;
  // The error_code form reports a bad path as false instead of throwing.
  if (!std::filesystem::is_regular_file(file_name, error)) {
    Zardoz_Error("Unable to locate Pick-List file: " + file_name);
    return false;
  }
  TPickListForm form(parent);
  form.File_Name = file_name;
  form.Pick_Item = value;
  if (form.exec() != QDialog::Accepted) return false;
  value = form.Pick_Item;
  return true;
}
