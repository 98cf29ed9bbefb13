#include "graphics_tables/ui/clipboard_streams.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "core/ov_memory_stream.h"

QString Clipboard_Mime_Type(const std::string& Format) {
  QString name = QString::fromStdString(Format).toLower();
  if (name.startsWith("cf_")) name = name.mid(3);
  name.replace('_', '-');
  return "application/x-orvane-" + name;
}

bool Clipboard_Has_Format(const std::string& Format) {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  return data && data->hasFormat(Clipboard_Mime_Type(Format));
}

bool Stream_To_Clipboard(const std::string& Format, const TOVMemoryStream* Stream) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!Stream || !clipboard) return false;
  auto* data = new QMimeData();
  data->setData(Clipboard_Mime_Type(Format),
                QByteArray(reinterpret_cast<const char*>(Stream->Memory()), static_cast<qsizetype>(Stream->Get_Size())));
  clipboard->setMimeData(data);
  return Clipboard_Has_Format(Format);
}

std::unique_ptr<TOVMemoryStream> Clipboard_To_Stream(const std::string& Format) {
  if (!Clipboard_Has_Format(Format)) return nullptr;
  const QByteArray bytes = QGuiApplication::clipboard()->mimeData()->data(Clipboard_Mime_Type(Format));
  auto stream = std::make_unique<TOVMemoryStream>("ClipboardStreams", "Clipboard_To_Stream");
  stream->Write(bytes.constData(), bytes.size());
  stream->Set_Position(0);
  return stream;
}
