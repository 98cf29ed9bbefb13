#include "shell/ui/rtf_view.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QMenuBar>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QVBoxLayout>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/message_boxes.h"
#include "core/safe_save.h"
#include "core/text_utilities.h"
#include "core/ui/interface_conveniences.h"
#include "core/zardoz.h"
#include "database/dm.h"
#include "database/global_obj.h"
#include "shell/ui/main_window.h"
#include "shell/ui/rtf_text.h"

namespace {

constexpr const char* File_Filter = "Rich Text Files (*.rtf *.RTF);;Text Files (*.txt *.TXT);;All Files (*)";

}  // namespace

TfrmRtfView::TfrmRtfView(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("RTF Viewer"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* menus = new QMenuBar(this);
  layout->setMenuBar(menus);
  memRtf = new QTextEdit(this);
  memRtf->setObjectName(QStringLiteral("memRtf"));
  memRtf->setLineWrapMode(QTextEdit::WidgetWidth);
  layout->addWidget(memRtf, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  QMenu* file = menus->addMenu(QStringLiteral("File"));
  file->addAction(QStringLiteral("&Open..."), QKeySequence(QStringLiteral("Ctrl+O")), this, [this] {
    const QString chosen = QFileDialog::getOpenFileName(this, QString(), QString::fromStdString(DefaultDir),
                                                        QString::fromUtf8(File_Filter));
    if (!chosen.isEmpty()) Open_File(chosen.toStdString());
  });
  file->addAction(QStringLiteral("Save &As..."), this, [this] {
    QString chosen = QFileDialog::getSaveFileName(this, QString(), QString::fromStdString(DefaultDir),
                                                  QString::fromUtf8(File_Filter));
    if (chosen.isEmpty()) return;
    if (QFileInfo(chosen).suffix().isEmpty()) chosen += QStringLiteral(".rtf");
    Save_File(chosen.toStdString());
  });
  file->addAction(QStringLiteral("Close"), QKeySequence(QStringLiteral("Ctrl+F4")), this, &QDialog::accept);

  QMenu* edit = menus->addMenu(QStringLiteral("Edit"));
  edit->addAction(QStringLiteral("&Undo"), QKeySequence::Undo, memRtf, &QTextEdit::undo);
  edit->addAction(QStringLiteral("Cu&t"), QKeySequence::Cut, memRtf, &QTextEdit::cut);
  edit->addAction(QStringLiteral("&Copy"), QKeySequence::Copy, memRtf, &QTextEdit::copy);
  edit->addAction(QStringLiteral("&Paste"), QKeySequence::Paste, memRtf, &QTextEdit::paste);
  edit->addAction(QStringLiteral("&Delete"), QKeySequence::Delete, this, [this] { memRtf->textCursor().deleteChar(); });
  edit->addAction(QStringLiteral("Select &All"), QKeySequence::SelectAll, memRtf, &QTextEdit::selectAll);
  QAction* wrap = edit->addAction(QStringLiteral("Word Wrap"));
  wrap->setCheckable(true);
  wrap->setChecked(true);
  connect(wrap, &QAction::toggled, this, [this](bool on) {
    memRtf->setLineWrapMode(on ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
  });

  QMenu* format = menus->addMenu(QStringLiteral("Format"));
  auto style_action = [this, format](const char* caption, const char* shortcut, int style) {
    QAction* action = format->addAction(QString::fromUtf8(caption));
    if (shortcut) action->setShortcut(QKeySequence(QString::fromUtf8(shortcut)));
    action->setCheckable(true);
    connect(action, &QAction::triggered, this, [this, style] { Toggle_Style(style); });
    return action;
  };
  Bold_Action = style_action("&Bold", "Ctrl+B", 0);
  Italic_Action = style_action("&Italic", "Ctrl+I", 1);
  Underline_Action = style_action("&Underline", "Ctrl+U", 2);
  Strikeout_Action = style_action("&Strikeout", nullptr, 3);
  format->addAction(QStringLiteral("Select &Font..."), this, [this] {
    bool accepted = false;
    const QFont font = QFontDialog::getFont(&accepted, memRtf->currentFont(), this);
    if (accepted) memRtf->setCurrentFont(font);
  });
  auto align_action = [this, format](const char* caption, Qt::Alignment alignment) {
    format->addAction(QString::fromUtf8(caption), this, [this, alignment] { memRtf->setAlignment(alignment); });
  };
  align_action("Align &Left", Qt::AlignLeft);
  align_action("Align &Right", Qt::AlignRight);
  align_action("&Center", Qt::AlignHCenter);
  Bullets_Action = format->addAction(QStringLiteral("&Bullets"));
  Bullets_Action->setCheckable(true);
  connect(Bullets_Action, &QAction::triggered, this, [this] {
    QTextCursor cursor = memRtf->textCursor();
    if (QTextList* list = cursor.currentList()) {
      QTextBlockFormat plain = cursor.blockFormat();
      list->remove(cursor.block());
      plain.setIndent(0);
      cursor.setBlockFormat(plain);
    } else {
      cursor.createList(QTextListFormat::ListDisc);
    }
  });
  connect(memRtf, &QTextEdit::textChanged, this, [this] { Modified = true; });
  connect(memRtf, &QTextEdit::cursorPositionChanged, this, &TfrmRtfView::Update_Actions);
  connect(memRtf, &QTextEdit::currentCharFormatChanged, this, &TfrmRtfView::Update_Actions);
  resize(800, 600);
}

void TfrmRtfView::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Zardoz_Close();
  Modified = false;
}

void TfrmRtfView::Toggle_Style(int style) {
  QTextCharFormat format;
  const QTextCharFormat current = memRtf->currentCharFormat();
  switch (style) {
    case 0:
      format.setFontWeight(current.fontWeight() >= QFont::DemiBold ? QFont::Normal : QFont::Bold);
      break;
    case 1:
      format.setFontItalic(!current.fontItalic());
      break;
    case 2:
      format.setFontUnderline(!current.fontUnderline());
      break;
    default:
      format.setFontStrikeOut(!current.fontStrikeOut());
      break;
  }
  memRtf->mergeCurrentCharFormat(format);
  Update_Actions();
}

void TfrmRtfView::Update_Actions() {
  const QTextCharFormat format = memRtf->currentCharFormat();
  Bold_Action->setChecked(format.fontWeight() >= QFont::DemiBold);
  Italic_Action->setChecked(format.fontItalic());
  Underline_Action->setChecked(format.fontUnderline());
  Strikeout_Action->setChecked(format.fontStrikeOut());
  Bullets_Action->setChecked(memRtf->textCursor().currentList() != nullptr);
}

std::string TfrmRtfView::Rtf() const { return Document_To_Rtf(*memRtf->document()); }

void TfrmRtfView::Set_Rtf(const std::string& rtf) {
  Rtf_To_Document(rtf, *memRtf->document());
  Modified = false;
}

void TfrmRtfView::Open_File(const std::string& file_name) {
  memRtf->clear();
  std::ifstream file(file_name, std::ios::binary);
  if (!file) return;
  std::ostringstream bytes;
  bytes << file.rdbuf();
  try {
    Rtf_To_Document(bytes.str(), *memRtf->document());
  } catch (...) {
    memRtf->clear();
  }
}

void TfrmRtfView::Save_File(const std::string& file_name) {
  const bool plain = Texts_Equal(std::filesystem::path(file_name).extension().string(), ".txt", false);
  try {
    Save_File_Safely(file_name, plain ? memRtf->toPlainText().toStdString() : Rtf());
  } catch (const std::exception& failure) {
    Zardoz_Error(failure.what());
  }
}

void TfrmRtfView::done(int result) {
  if (result != QDialog::Accepted && Modified) {
    TMessageRequest request;
    request.kind = TMessageKind::Warning;
    request.text = "Do you want to save your changes?";
    request.yes_no = true;
    request.default_answer = TMessageAnswer::No;
    if (Show_Message_Request(request) == TMessageAnswer::Yes) result = QDialog::Accepted;
  }
  QDialog::done(result);
}

bool Process_Project_Notes() {
  if (!dm || !dm->Connected()) return true;
  TDbQuery& notes = dm->qProjectDesc;
  if (notes.Active() &&
      (notes.State() == TDataSetState::dsEdit || notes.State() == TDataSetState::dsInsert))
    notes.Post();
  if (!notes.Active()) notes.Open();
  notes.First();
  TfrmRtfView viewer(Main_Window());
  viewer.memRtf->clear();
  if (!notes.IsEmpty()) viewer.Set_Rtf(notes.FieldByName("ProjDesc").AsString());
  QRect bounds = viewer.geometry();
  auto stored = [&notes](const char* field) {
    if (notes.IsEmpty()) return 0;
    TDbField* value = notes.FindField(field);
    return (value && !value->IsNull()) ? static_cast<int>(value->AsInteger()) : 0;
  };
  if (stored("DlgTop") > 0) bounds.moveTop(stored("DlgTop"));
  if (stored("DlgLeft") > 0) bounds.moveLeft(stored("DlgLeft"));
  if (stored("DlgHeight") > 0) bounds.setHeight(stored("DlgHeight"));
  if (stored("DlgWidth") > 0) bounds.setWidth(stored("DlgWidth"));
  if (const QScreen* screen = viewer.screen()) {
    const QRect desktop = screen->availableGeometry();
    if (bounds.bottom() > desktop.bottom()) bounds.moveBottom(desktop.bottom());
    if (bounds.right() > desktop.right()) bounds.moveRight(desktop.right());
  }
  viewer.setGeometry(bounds);
  viewer.DefaultDir = GlobalObj ? GlobalObj->project_folder() : std::string();
  viewer.setWindowTitle(QString::fromStdString((GlobalObj ? GlobalObj->project() : std::string()) + " - Project Notes"));
  if (viewer.exec() != QDialog::Accepted) return true;
  notes.First();
  if (notes.IsEmpty())
    notes.Append();
  else
    notes.Edit();
  notes.FieldByName("ProjDesc").SetAsString(viewer.Rtf());
  const QRect placed = viewer.geometry();
  notes.FieldByName("DlgTop").SetAsInteger(placed.top());
  notes.FieldByName("DlgLeft").SetAsInteger(placed.left());
  notes.FieldByName("DlgHeight").SetAsInteger(placed.height());
  notes.FieldByName("DlgWidth").SetAsInteger(placed.width());
  notes.Post();
  notes.Close();
  notes.Open();
  if (TOV* main = OV_Main_Window()) main->RefreshNotes1Click();
  return true;
}
