/*
 * Fetches a text over HTTP while the caller waits, and tells whether a network seems to be
 * reachable. The request runs asynchronously in Qt, and a local event loop turns it into a
 * blocking call. The body is then cut at zero bytes block by block and decoded as UTF-8, or as
 * Windows-1252 when it is not valid UTF-8. Both public functions depend on a living
 * QCoreApplication: without one the download throws and the connection test answers true.
 */
#include "platform/network/download.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include "platform/errors/ov_error.h"
#include "platform/known_folders.h"

namespace {

constexpr qsizetype block_size = 1025;
constexpr int transfer_timeout_ms = 60000;

// Asks the system for the proxy of every request, for this download only.
class TSystemProxyFactory : public QNetworkProxyFactory {
 public:
  QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override { return systemProxyForQuery(query); }
};

// The lead byte tells how many continuation bytes (0x80 to 0xBF) must follow. 0xC0, 0xC1 and
// anything above 0xF4 cannot begin a character.
bool is_valid_utf8(const QByteArray& bytes) {
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n;) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    int follow = 0;
    if (c >= 0xC2 && c <= 0xDF)
      follow = 1;
    else if (c >= 0xE0 && c <= 0xEF)
      follow = 2;
    else if (c >= 0xF0 && c <= 0xF4)
      follow = 3;
    else if (c >= 0x80)
      return false;
    // A character cut off by the end fails here: 0xE2 0x82 alone needs two followers, but only two
    // bytes are left including the lead.
    if (n - i <= follow) return false;
    for (int k = 1; k <= follow; ++k)
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    i += follow + 1;
  }
  return true;
}

// The characters of Windows-1252 at 0x80..0x9F (0 where the code page has none).
constexpr char16_t cp1252_high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::string from_cp1252(const QByteArray& bytes) {
  QString text;
  text.reserve(bytes.size());
  for (char b : bytes) {
    const auto c = static_cast<unsigned char>(b);
    const char16_t u = (c >= 0x80 && c < 0xA0) ? cp1252_high[c - 0x80] : char16_t(c);
    // Bytes without an entry keep their own number, so 0x81 becomes U+0081 and no byte is lost;
    // 0x80 becomes U+20AC through the table.
    text += QChar(u ? u : char16_t(c));
  }
  return text.toStdString();
}

QString agent_name() {
  const auto exe = platform::Executable_Path();
  return exe.empty() ? QCoreApplication::applicationName() : QString::fromStdString(exe.filename().string());
}

}  // namespace

std::string Download_URL_Text(const std::string& address) {
  if (!QCoreApplication::instance()) throw EOvError("Unable to initialize WinInet");
  QNetworkAccessManager manager;
  manager.setProxyFactory(new TSystemProxyFactory);  // the manager owns it
  QNetworkRequest request(QUrl(QString::fromStdString(address)));
  request.setHeader(QNetworkRequest::UserAgentHeader, agent_name());
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setRawHeader("Cache-Control", "no-cache");
  request.setRawHeader("Pragma", "no-cache");
  // A server that stops answering must not hang the program.
  request.setTransferTimeout(transfer_timeout_ms);

  QNetworkReply* reply = manager.get(request);
  // A reply that is finished already would not emit the signal again, and the loop would then
  // never quit.
  if (!reply->isFinished()) {
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // User input is held back while waiting, but timers and other events still run, so other code
    // of the program can be entered during the call.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  // Any HTTP status counts as an answer, so the body of a 404 page is returned as text. Only a
  // reply without a status, such as a failed connection, throws.
  const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
  const QByteArray body = reply->readAll();
  delete reply;
  if (!answered) throw EOvError("Cannot open URL " + address);

  QByteArray text;
  text.reserve(body.size());
  // Each block is kept up to its first zero byte: a zero at offset 10 drops bytes 10 to 1024, and
  // the text goes on with byte 1025.
  for (qsizetype start = 0; start < body.size(); start += block_size) {
    const QByteArray block = body.mid(start, block_size);
    const qsizetype zero = block.indexOf('\0');
    text += zero < 0 ? block : block.left(zero);
  }
  // Decoding waits until the blocks are joined, since a block border may fall inside a character.
  // A single invalid byte turns the whole text over to Windows-1252.
  return is_valid_utf8(text) ? text.toStdString() : from_cp1252(text);
}

// Whenever the state cannot be found out the answer is true, so false means that Qt reported a
// lack of connection.
bool Is_Internet_Connected() {
  if (!QCoreApplication::instance() || !QNetworkInformation::loadDefaultBackend()) return true;
  const QNetworkInformation* info = QNetworkInformation::instance();
  if (!info || !info->supports(QNetworkInformation::Feature::Reachability)) return true;
  switch (info->reachability()) {
    case QNetworkInformation::Reachability::Disconnected:
    case QNetworkInformation::Reachability::Local:
      return false;
    default:
      // A local network counts as connected: whether the internet lies
      // beyond it cannot be known here.
      return true;
  }
}
