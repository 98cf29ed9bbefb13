/*
 * Shows an XML list of downloadable files as a tree and turns the user's selection into a list of
 * addresses and a matching list of targets. LoadFilelist fetches the text and Load_List_Text fills
 * the tree, which is empty until then; ShowModal lets the user choose, and PrepareDownloadList
 * reads the selection afterwards. Each tree item carries an index into the parsed document's
 * elements, through which the details and the download lists are looked up. The tree's selection
 * is the only record of what is wanted, and the files themselves are not fetched here.
 */
#include "shell/ui/download_list.h"
#include "shell/update_answer.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <filesystem>
#include <pugixml.hpp>

#include "core/date_time.h"
#include "platform/errors/ov_error.h"
#include "core/program_environment.h"
#include "core/text_utilities.h"
#include "core/ui/window_helpers.h"
#include "core/zardoz.h"
#include "platform/network/download.h"

namespace {

constexpr int Element_Role = Qt::UserRole + 1;  // index of the node's element
constexpr int Group_Role = Qt::UserRole + 2;

// The first child element of that name (ignoring case); empty when none.
std::string child_text(const pugi::xml_node& node, const char* name) {
  // Looks at direct children only and stops at the first match. A missing element and an empty one
  // both give an empty text, so callers cannot tell them apart.
  for (const pugi::xml_node child : node.children())
    if (child.type() == pugi::node_element && Texts_Equal(child.name(), name, false)) return child.text().as_string();
  return {};
}

std::string attribute_text(const pugi::xml_node& node, const char* name) {
  for (const pugi::xml_attribute attribute : node.attributes())
    if (Texts_Equal(attribute.name(), name, false)) return attribute.value();
  return {};
}

bool is_node_element(const pugi::xml_node& node) { return Texts_Equal(node.name(), "group", false) || Texts_Equal(node.name(), "item", false); }

}  // namespace

// Keeps the parsed document together with the nodes taken from it. The nodes are only handles into
// the document, so they are valid no longer than it is and must be replaced whenever another list
// is loaded.
struct TfrmDownloadSamples::TDocument {
  pugi::xml_document document;
  std::vector<pugi::xml_node> elements;  // the tree nodes' elements by index
};

TfrmDownloadSamples::TfrmDownloadSamples(QWidget* owner) : QDialog(owner), XmlDoc(std::make_unique<TDocument>()) {
  setWindowTitle(QStringLiteral("Downloads"));
  auto* layout = new QVBoxLayout(this);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  auto* file_box = new QGroupBox(QStringLiteral("File"), splitter);
  auto* file_layout = new QVBoxLayout(file_box);
  Tree = new QTreeWidget(file_box);
  Tree->setObjectName(QStringLiteral("Tree"));
  Tree->setHeaderHidden(true);
  // Several items can be selected at once; Click_Item decides what a mouse click does to the
  // others.
  Tree->setSelectionMode(QAbstractItemView::MultiSelection);
  Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Mouse events of a scrolling view arrive at its viewport, so a filter on the tree itself would
  // not see the clicks.
  Tree->viewport()->installEventFilter(this);
  file_layout->addWidget(Tree, 1);
  auto* select_row = new QHBoxLayout;
  auto* select_all = new QPushButton(QStringLiteral("Select &All"), file_box);
  auto* unselect_all = new QPushButton(QStringLiteral("&Unselect All"), file_box);
  btnExpose = new QPushButton(QStringLiteral(">>"), file_box);
  select_row->addWidget(select_all);
  select_row->addWidget(unselect_all);
  select_row->addStretch();
  select_row->addWidget(btnExpose);
  file_layout->addLayout(select_row);
  connect(select_all, &QPushButton::clicked, this, [this] { Check_All(true); });
  connect(unselect_all, &QPushButton::clicked, this, [this] { Check_All(false); });
  connect(btnExpose, &QPushButton::clicked, this, &TfrmDownloadSamples::Toggle_Details);

  Details_Panel = new QGroupBox(QStringLiteral("File Description"), splitter);
  auto* details_layout = new QVBoxLayout(Details_Panel);
  memDesc = new QPlainTextEdit(Details_Panel);
  memDesc->setReadOnly(true);
  details_layout->addWidget(memDesc, 1);
  pnlFileSpecs = new QWidget(Details_Panel);
  auto* details = new QFormLayout(pnlFileSpecs);
  edtDate = new QDateTimeEdit(pnlFileSpecs);
  edtDate->setReadOnly(true);
  edtSize = new QLineEdit(pnlFileSpecs);
  edtVer = new QLineEdit(pnlFileSpecs);
  edtDest = new QLineEdit(pnlFileSpecs);
  edtUrl = new QLineEdit(pnlFileSpecs);
  for (QLineEdit* edit : {edtSize, edtVer, edtDest, edtUrl}) edit->setReadOnly(true);
  auto* url_row = new QHBoxLayout;
  url_row->addWidget(edtUrl, 1);
  auto* view_url = new QToolButton(pnlFileSpecs);
  view_url->setText(QStringLiteral("..."));
  view_url->setToolTip(QStringLiteral("View Web Page"));
  connect(view_url, &QToolButton::clicked, this,
          [this] { Open_Document_Minimize(edtUrl->text().toStdString(), false); });
  url_row->addWidget(view_url);
  details->addRow(QStringLiteral("File Date"), edtDate);
  details->addRow(QStringLiteral("File Size"), edtSize);
  details->addRow(QStringLiteral("File Version"), edtVer);
  details->addRow(QStringLiteral("Destination"), edtDest);
  details->addRow(QStringLiteral("Web page"), url_row);
  details_layout->addWidget(pnlFileSpecs);
  layout->addWidget(splitter, 1);

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("&Download"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // Covers moves with the arrow keys too, which do not pass through Click_Item.
  connect(Tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { Show_Details(item); });
  resize(640, 420);
}

// Defined here, where TDocument is complete, because the unique pointer needs the full type to
// delete it.
TfrmDownloadSamples::~TfrmDownloadSamples() = default;

// Takes what follows the last slash: "samples/demo.zip" gives "demo.zip". A text without a slash,
// or one ending in a slash, gives an empty name.
std::string TfrmDownloadSamples::FilenameFromURL(const std::string& url) {
  const std::size_t slash = url.rfind('/');
  return slash == std::string::npos ? std::string() : url.substr(slash + 1);
}

// Translates the three destination keywords, in any case, to folders of the program. An empty
// result means "not a keyword" or that DNA is not there yet, and callers then fall back on the
// destination text itself.
std::string TfrmDownloadSamples::Key_Folder(const std::string& destination) {
  if (!DNA) return {};
  if (Texts_Equal(destination, "landgrid", false)) return DNA->Landgrid_Folder();
  if (Texts_Equal(destination, "tutorial", false)) return DNA->User_Root_Folder;
  if (Texts_Equal(destination, "system", false)) return DNA->Orvane_Config_Folder;
  return {};
}

bool TfrmDownloadSamples::LoadFilelist(const std::string& base_folder, const std::string& list_url) {
  std::string text;
  try {
    // The download comes before any change to the dialog, so a failed one leaves the tree as it
    // was.
    text = Download_URL_Text(list_url);
  } catch (const std::exception& failure) {
    Zardoz_Error(
        std::string("Could not open the list of sample files, you may not have an internet connection. (") +
        failure.what() + ")");
    return false;
  }
  return Load_List_Text(base_folder, text);
}

bool TfrmDownloadSamples::Load_List_Text(const std::string& base_folder, const std::string& list_text) {
  BaseFolder = base_folder;
  std::string text = list_text;
  // The declaration names the encoding the text is in (UTF-8 here).
  if (text.rfind("<?xml", 0) == 0) {
    const std::size_t end = text.find("?>");
    // The search covers only the text before the closing mark of the declaration, so the word
    // "encoding=" further down in the list does not count. The attribute is inserted just before
    // that mark.
    if (end != std::string::npos && text.substr(0, end).find("encoding=") == std::string::npos)
      text.insert(end, " encoding=\"UTF-8\" ");
  }
  try {
    const pugi::xml_parse_result parsed = XmlDoc->document.load_string(text.c_str());
    if (!parsed) throw EOvError(parsed.description());
    const pugi::xml_node root = XmlDoc->document.document_element();
    // The root name must match exactly, including case, unlike the element and attribute names
    // below it.
    if (std::string(root.name()) != "Downloadables") {
      Zardoz_Error(
          std::string("The list of sample files is not in the correct format.\r\nExpecting \"Downloadables\", but "
                      "received \"") +
          root.name() + "\".");
      return false;
    }
    Tree->setUpdatesEnabled(false);
    Tree->clear();
    // Emptied together with the tree, because the items' indices refer to positions in this
    // vector.
    XmlDoc->elements.clear();
    std::function<void(const pugi::xml_node&, QTreeWidgetItem*)> add_nodes = [&](const pugi::xml_node& element,
                                                                                   QTreeWidgetItem* parent) {
      // An element that is neither a group nor an item gets no tree node, and its children are
      // attached to the nearest node above. Wrapper elements therefore add no level to the tree.
      QTreeWidgetItem* node = parent;
      if (is_node_element(element)) {
        node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(Tree);
        node->setText(0, QString::fromStdString(attribute_text(element, "name")));
        // The size before the push is the position this element is about to take: the first node
        // stores 0, the next 1.
        node->setData(0, Element_Role, static_cast<int>(XmlDoc->elements.size()));
        const bool group = Texts_Equal(element.name(), "group", false);
        node->setData(0, Group_Role, group);
        XmlDoc->elements.push_back(element);
        const std::string file = FilenameFromURL(child_text(element, "Location"));
        const std::string destination = child_text(element, "Destination");
        std::string folder = Key_Folder(destination);
        if (file.find("_plattora") != std::string::npos && DNA) folder = DNA->Landgrid_Folder();
        std::string target;
        // A keyword folder takes the file directly. Otherwise the file is looked for under the
        // base folder, in the listed subfolder, or in the base folder itself when
        // Safe_List_Destination returns nothing for it.
        if (!folder.empty())
          target = folder + "/" + file;
        else
          target = BaseFolder + "/" + (Safe_List_Destination(destination).empty() ? std::string()
                                                                                    : destination + "/") + file;
        std::error_code error;
        // An entry without a file name, as a group usually is, would otherwise test the folder
        // itself and appear as already downloaded. The error-code form does not throw, so a path
        // that cannot be examined counts as not present.
        const bool present = !file.empty() && std::filesystem::exists(target, error);
        node->setIcon(0, style()->standardIcon(group ? QStyle::SP_DirIcon
                                                     : present ? QStyle::SP_DialogApplyButton
                                                               : QStyle::SP_FileIcon));
        node->setData(0, Qt::UserRole + 3, present);
      }
      for (const pugi::xml_node child : element.children())
        if (child.type() == pugi::node_element) add_nodes(child, node);
    };
    for (const pugi::xml_node child : root.children())
      if (child.type() == pugi::node_element) add_nodes(child, nullptr);
    Tree->expandAll();
    Tree->setUpdatesEnabled(true);
    if (Tree->topLevelItemCount() > 0) Tree->scrollToItem(Tree->topLevelItem(0));
    return true;
  } catch (const std::exception& failure) {
    // The failure may come after updates were switched off; without this the tree would no longer
    // repaint.
    Tree->setUpdatesEnabled(true);
    Zardoz_Error(
        std::string("Could not open the list of sample files, you may not have an internet connection. (") +
        failure.what() + ")");
    return false;
  }
}

// Adds to the selection and clears nothing. Every item of that name is marked, but a matching
// group does not take its children along as it does in Click_Item.
void TfrmDownloadSamples::SelectBasedOnName(const std::string& name) {
  for (QTreeWidgetItemIterator it(Tree); *it; ++it)
    if (Texts_Equal((*it)->text(0).toStdString(), name, false)) (*it)->setSelected(true);
}

bool TfrmDownloadSamples::ShowModal() {
  // Toggled once as it opens: the details start hidden.
  Details_Panel->setVisible(true);
  Toggle_Details();
  return exec() == QDialog::Accepted;
}

void TfrmDownloadSamples::Toggle_Details() {
  // Asks whether the panel would be visible if the dialog were. ShowModal calls this before the
  // dialog is on screen, when isVisible would be false for every child and the panel would not be
  // hidden.
  if (Details_Panel->isVisibleTo(this)) {
    Details_Panel->setVisible(false);
    btnExpose->setText(QStringLiteral("<<"));
  } else {
    Details_Panel->setVisible(true);
    btnExpose->setText(QStringLiteral(">>"));
  }
}

void TfrmDownloadSamples::Show_Details(QTreeWidgetItem* item) {
  // The current item becomes null when the tree is emptied; the fields then keep their contents.
  if (!item) return;
  const pugi::xml_node element = XmlDoc->elements.at(static_cast<std::size_t>(item->data(0, Element_Role).toInt()));
  memDesc->setPlainText(QString::fromStdString(child_text(element, "Description")));
  double date = 0, zone = 0;
  const bool dated = Parse_ISO8601_DateTime(child_text(element, "Date"), date, zone);
  // An entry without a readable date greys the field, and the date is set only when parsing
  // succeeded.
  edtDate->setEnabled(dated);
  if (dated) {
    const TDateTimeParts parts = Decode_Date_Time(date);
    edtDate->setDateTime(QDateTime(QDate(parts.Year, parts.Month, parts.Day),
                                   QTime(parts.Hour, parts.Minute, parts.Second)));
  }
  edtVer->setText(QString::fromStdString(child_text(element, "Version")));
  edtSize->setText(QString::fromStdString(child_text(element, "Size")));
  edtDest->setText(QString::fromStdString(child_text(element, "Destination")));
  edtUrl->setText(QString::fromStdString(child_text(element, "URL")));
}

void TfrmDownloadSamples::Click_Item(QTreeWidgetItem* item, Qt::KeyboardModifiers modifiers) {
  if (!item) return;
  Tree->setUpdatesEnabled(false);
  // Shift and Ctrl act alike: both switch the clicked item and leave the rest selected, so Shift
  // does not mark a range.
  const bool adding = modifiers & (Qt::ShiftModifier | Qt::ControlModifier);
  if (!adding) {
    Tree->clearSelection();
    item->setSelected(true);
  } else {
    item->setSelected(!item->isSelected());
  }
  if (item->data(0, Group_Role).toBool()) {
    // Taken after the switch above, so the whole subtree follows the group's new state: a Ctrl
    // click on a selected group clears it and everything below it.
    const bool selected = item->isSelected();
    std::function<void(QTreeWidgetItem*)> mark = [&](QTreeWidgetItem* node) {
      for (int k = 0; k < node->childCount(); ++k) {
        node->child(k)->setSelected(selected);
        mark(node->child(k));
      }
    };
    mark(item);
  }
  Tree->setUpdatesEnabled(true);
  // NoUpdate moves the current item without touching the selection just made.
  Tree->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
  // Needed when the clicked item was already current, since no change signal is sent then.
  Show_Details(item);
}

bool TfrmDownloadSamples::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Tree->viewport() && event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    QTreeWidgetItem* item = Tree->itemAt(mouse->position().toPoint());
    // A press on the expand arrow, left of the item's text, stays the tree's.
    if (mouse->button() == Qt::LeftButton && item &&
        mouse->position().x() >= Tree->visualItemRect(item).left()) {
      Click_Item(item, mouse->modifiers());
      // Consumes the press; the tree's own handling would otherwise change the selection again.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmDownloadSamples::Check_All(bool selected) {
  // Groups are marked as well; one without a Location is skipped when the download list is made.
  for (QTreeWidgetItemIterator it(Tree); *it; ++it) (*it)->setSelected(selected);
}

void TfrmDownloadSamples::PrepareDownloadList(std::vector<std::string>& urls, std::vector<std::string>& destinations) {
  PrepareDownloadList(&urls, &destinations);
}

// Fills two parallel lists in tree order, the entry at one index in each belonging to the same
// file. Earlier contents are discarded, and both pointers must be set.
void TfrmDownloadSamples::PrepareDownloadList(std::vector<std::string>* urls, std::vector<std::string>* destinations) {
  if (!urls || !destinations) throw EOvError("Create Lists before calling this function.");
  urls->clear();
  destinations->clear();
  for (QTreeWidgetItemIterator it(Tree); *it; ++it) {
    if (!(*it)->isSelected()) continue;
    const pugi::xml_node element = XmlDoc->elements.at(static_cast<std::size_t>((*it)->data(0, Element_Role).toInt()));
    const std::string location = child_text(element, "Location");
    if (location.empty()) continue;
    const std::string destination = child_text(element, "Destination");
    std::string folder = Key_Folder(destination);
    if (location.find("_plattora") != std::string::npos && DNA) folder = DNA->Landgrid_Folder();
    // For a destination that is no keyword, the entry holds the listed folder without BaseFolder
    // in front, and may be empty.
    if (folder.empty()) folder = Safe_List_Destination(destination);
    urls->push_back(location);
    // The entry is the file name, an equals sign and the folder: "demo.zip" bound for "maps" gives
    // "demo.zip=maps" if that folder text comes back unchanged.
    destinations->push_back(FilenameFromURL(location) + "=" + folder);
  }
}
