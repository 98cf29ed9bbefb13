#pragma once

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

// The banner at the top of the multi-page wizards: a white strip with the
// current page's caption in bold, its comment below, and on the right either
// a picture or one large symbol character, with an etched line under it. A
// wizard lists one caption and one comment per page and sets PageNo when the
// page changes.
class TOvWizardHeader : public QWidget {
  Q_OBJECT

 public:
  // 60 pixels high, aligned to the top of its parent's layout, page 1.
  explicit TOvWizardHeader(QWidget* parent = nullptr);

  const QStringList& Get_Captions() const { return FCaptions; }
  void Set_Captions(const QStringList& lines);
  const QStringList& Get_Comments() const { return FComments; }
  void Set_Comments(const QStringList& lines);
  const QFont& Get_CaptionFont() const { return FCaptionFont; }
  void Set_CaptionFont(const QFont& font);
  const QFont& Get_CommentFont() const { return FCommentFont; }
  void Set_CommentFont(const QFont& font);
  const QFont& Get_SymbolFont() const { return FSymbolFont; }
  void Set_SymbolFont(const QFont& font);
  int Get_PageNo() const { return FPageNo; }
  // Repaints only when the page changes.
  void Set_PageNo(int value);
  // Only the first character is shown; painting cuts the text to it.
  const QString& Get_Symbol() const { return FSymbol; }
  void Set_Symbol(const QString& value);
  // The picture (empty until one is given); setting it does not repaint.
  QImage& Get_Glyph() { return FGlyph; }
  void Set_Glyph(const QImage& glyph);
  bool Get_BufferedDraw() const { return FBufferedDraw; }
  void Set_BufferedDraw(bool value) { FBufferedDraw = value; }
  // The wizard's page stack; forgotten when that widget is destroyed.
  QWidget* Get_PageControl() const { return FPageControl.data(); }
  void Set_PageControl(QWidget* control) { FPageControl = control; }

  // The texts shown for the current page: the line min(PageNo, count - 1)
  // of each list, or "Caption" and "Some comment text" for an empty list.
  QString Current_Caption() const;
  QString Current_Comment() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void paint_header(QPainter& painter);

  QStringList FComments;
  QStringList FCaptions;
  QPointer<QWidget> FPageControl;
  int FPageNo = 1;
  QFont FCommentFont;
  QFont FCaptionFont;
  QFont FSymbolFont;
  QString FSymbol;
  QImage FGlyph;
  bool FBufferedDraw = false;
};
