/*
 * Lets the user edit a field's pick list as plain text, one value a line. Edit_Pick_List runs the
 * whole exchange: it reads the stored values, merges them with the caller's through
 * Pick_List_Start, shows TdlgEditList, and on OK filters the lines with Pick_List_Values before
 * storing them. The dialog keeps no list of its own; the text in Memo is the only state, and
 * SetLines and Lines convert to and from it. Loading and saving a file go through the same two
 * methods and do not touch the stored list.
 */
#include "borehole_manager/ui/pick_list_editor.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/guarded_click.h"
#include "core/message_boxes.h"
#include "core/safe_save.h"
#include "core/text_conversions.h"
#include "core/ui/form_style.h"
#include "database/dm.h"
#include "core/db/sql_tokens.h"

namespace {

const QString kTextFilter = QStringLiteral("Text Files (*.txt);;All Files (*)");

// Compares with Sql_Same_Name and not with ==, so spellings that differ only in case count as the
// same value.
bool Listed(const std::vector<std::string>& list, const std::string& value) {
  return std::any_of(list.begin(), list.end(), [&](const std::string& v) { return Sql_Same_Name(v, value); });
}

}  // namespace

TdlgEditList::TdlgEditList(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgEditList"));
  auto* layout = new QVBoxLayout(this);
  Memo = new QPlainTextEdit(this);
  Memo->setObjectName(QStringLiteral("Memo"));
  // Without wrapping, one row on screen is one value, and a long value cannot be taken for two.
  Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  layout->addWidget(Memo, 1);
  lblCount = new QLabel(QStringLiteral("0 lines"), this);
  lblCount->setObjectName(QStringLiteral("lblCount"));
  layout->addWidget(lblCount);
  auto* files = new QHBoxLayout;
  btnLoad = new QPushButton(QStringLiteral("Load..."), this);
  btnLoad->setToolTip(QStringLiteral("Load from File"));
  btnSave = new QPushButton(QStringLiteral("Save..."), this);
  btnSave->setToolTip(QStringLiteral("Save to File"));
  files->addWidget(btnLoad);
  files->addWidget(btnSave);
  files->addStretch();
  layout->addLayout(files);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(btnLoad, &QPushButton::clicked, this, [this] { Guarded_Click([this] { Load_Click(); }); });
  connect(btnSave, &QPushButton::clicked, this, [this] { Guarded_Click([this] { Save_Click(); }); });
  // Covers typing and pasting as well as text set from code, so the label follows any change of
  // the memo.
  connect(Memo, &QPlainTextEdit::textChanged, this, [this] { Update_Count(); });
  resize(320, 380);
  Apply_Form_Style(this);
}

void TdlgEditList::SetLines(const std::vector<std::string>& lines) {
  QStringList text;
  for (const std::string& line : lines) text << QString::fromStdString(line);
  Memo->setPlainText(text.join(QLatin1Char('\n')));
  Update_Count();
}

std::vector<std::string> TdlgEditList::Lines() const {
  std::vector<std::string> lines;
  const QString text = Memo->toPlainText();
  // Splitting an empty string gives one empty element, so an empty memo is answered with no lines
  // here.
  if (text.isEmpty()) return lines;
  for (const QString& line : text.split(QLatin1Char('\n'))) lines.push_back(line.toStdString());
  return lines;
}

void TdlgEditList::Update_Count() {
  // An empty document still has one block, hence the separate test for 0. A text ending in a line
  // break counts its empty last line, just as Lines returns it.
  const int count = Memo->toPlainText().isEmpty() ? 0 : Memo->blockCount();
  lblCount->setText(count == 1 ? QStringLiteral("1 line.") : QString::number(count) + QStringLiteral(" lines."));
}

// If the file cannot be opened, the memo keeps its text.
void TdlgEditList::LoadFromFile(const std::string& file_name) {
  // Binary mode with the removal of a trailing carriage return below reads both kinds of line
  // ending alike on every platform. The bytes "a\r\nb\r\n" give the two lines a and b, with no
  // empty third one.
  std::ifstream in(std::filesystem::path(file_name), std::ios::binary);
  if (!in) {
    ShowError("Error", "Cannot open file \"" + file_name + "\"");
    return;
  }
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  SetLines(lines);
}

bool TdlgEditList::SaveToFile(const std::string& file_name) {
  std::error_code error;
  if (std::filesystem::exists(file_name, error)) {
    TMessageRequest ask;
    ask.kind = TMessageKind::Warning;
    ask.title = "Confirm";
    ask.text = "The database '" + file_name + "' exists, delete it?";
    ask.with_cancel = true;
    ask.default_answer = TMessageAnswer::Cancel;
    // Any answer but OK leaves the file as it is, and Cancel is the default.
    if (Show_Message_Request(ask) != TMessageAnswer::Ok) return false;
    std::filesystem::remove(file_name, error);
  }
  std::string bytes;
  // Each line gets its own line end, including the last, so LoadFromFile reads the same lines
  // back.
  for (const std::string& line : Lines()) bytes += line + "\r\n";
  Save_File_Safely(file_name, bytes);
  return true;
}

void TdlgEditList::Load_Click() {
  QFileDialog dialog(this, QStringLiteral("Open"), QString(), kTextFilter);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
    LoadFromFile(dialog.selectedFiles().first().toStdString());
}

void TdlgEditList::Save_Click() {
  QFileDialog dialog(this, QStringLiteral("Save As"), QString(), kTextFilter);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // The question below is this editor's own.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
    SaveToFile(dialog.selectedFiles().first().toStdString());
}

// The match here is exact, unlike on OK: stored Sand and Clay with given clay and Sand start as
// Clay, Sand, clay. If the user leaves that alone, Pick_List_Values then drops clay as a repeat of
// Clay. Searching the growing list also keeps a repeated given value from being added twice.
std::vector<std::string> Pick_List_Start(std::vector<std::string> stored, const std::vector<std::string>& given) {
  std::sort(stored.begin(), stored.end());
  for (const std::string& value : given)
    if (std::find(stored.begin(), stored.end(), value) == stored.end()) stored.push_back(value);
  return stored;
}

std::vector<std::string> Pick_List_Values(const std::vector<std::string>& lines) {
  std::vector<std::string> values;
  // Trimming is used only for the test of emptiness. Lines are compared as typed, so one with a
  // leading space and one without are both kept.
  for (const std::string& line : lines)
    if (!Trim_Text(line).empty() && !Listed(values, line)) values.push_back(line);
  return values;
}

bool Edit_Pick_List(const std::string& TableName, const std::string& FieldName, std::vector<std::string>& List) {
  TdlgEditList dialog(QApplication::activeWindow());
  dialog.setWindowTitle(QString::fromStdString("Values for " + FieldName));
  std::vector<std::string> stored;
  // With dm null the editor starts from the caller's values alone, and OK changes only List.
  if (dm) dm->FillComboList(TableName, FieldName, stored, true);
  dialog.SetLines(Pick_List_Start(std::move(stored), List));
  if (dialog.exec() != QDialog::Accepted) return false;
  // List is replaced, not added to, so a line the user deleted is gone from it before it is passed
  // on to UpdateComboList.
  List = Pick_List_Values(dialog.Lines());
  if (dm) dm->UpdateComboList(TableName, FieldName, &List);
  return true;
}
