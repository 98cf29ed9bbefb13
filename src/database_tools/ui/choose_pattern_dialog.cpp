/*
 * Shows the stored pattern beside the imported one and ends with a result code that tells which
 * was taken. One helper builds both sides and hands the widgets back through references; the
 * caller draws each sample with ShowPattern and reads cbForAll after the dialog ends.
 */
#include "database_tools/ui/choose_pattern_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "graphics_tables/pattern_list.h"
#include "graphics_tables/render/preview_images.h"

namespace {

QGroupBox* Preview(QWidget* parent, QLabel*& image, QPushButton*& button, const char* caption) {
  auto* group = new QGroupBox("Pattern Preview", parent);
  auto* layout = new QVBoxLayout(group);
  image = new QLabel(group);
  image->setFixedSize(120, 80);
  image->setFrameShape(QFrame::Box);
  button = new QPushButton(caption, group);
  layout->addWidget(image);
  layout->addWidget(button);
  return group;
}

}  // namespace

TfrmChoosePattern::TfrmChoosePattern(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Choose Pattern");
  // The title bar has no close button, but Escape still ends the dialog with 0, which is neither
  // UseStored nor UseImported.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* layout = new QGridLayout(this);
  gbDBPreview = Preview(this, imgDBPattern, btnUseDB, "Use Current Database Value");
  gbTLPreview = Preview(this, imgTLPattern, btnUseTL, "Replace With Imported Keyword");
  layout->addWidget(gbDBPreview, 0, 0);
  layout->addWidget(gbTLPreview, 0, 1);
  cbForAll = new QCheckBox("Do this for all cases where the keyword already exists.", this);
  layout->addWidget(cbForAll, 1, 0, 1, 2);
  connect(btnUseDB, &QPushButton::clicked, this, [this] { done(UseStored); });
  connect(btnUseTL, &QPushButton::clicked, this, [this] { done(UseImported); });
}

void TfrmChoosePattern::SetKeywordName(const std::string& value) {
  btnUseTL->setText(QString::fromStdString("Replace With Imported " + value));
}

void TfrmChoosePattern::ShowPattern(const pattern_rec& pattern, int index) {
  QLabel* target = index == 1 ? imgDBPattern : imgTLPattern;
  // The labels have a fixed size of 120 by 80, so a sample can be drawn before the dialog is first
  // shown.
  QImage image(target->size(), QImage::Format_RGB32);
  Draw_Pattern_On_Image(image, pattern);
  target->setPixmap(QPixmap::fromImage(image));
}
