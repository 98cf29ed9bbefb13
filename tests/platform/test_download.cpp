/*
 * Downloads are checked against a server inside the test process, so each test fixes the exact
 * bytes answered and can read back the request that was sent. The server lives on the test's own
 * thread and answers from Qt signals, so it can only reply while Download_URL_Text keeps that
 * thread's event loop running. Each test sets the proxy exceptions before its first download, and
 * a server must outlive the call that uses its address.
 */
#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include "platform/errors/ov_error.h"
#include "platform/network/download.h"
#include "support/test_environment.h"

namespace {

// A one-answer web server on the loopback interface: it keeps the request
// it got and sends the prepared answer.
class TLoopbackServer {
 public:
  explicit TLoopbackServer(QByteArray answer) : m_answer(std::move(answer)) {
    // No port is given, so the system picks a free one and test runs side by side do not collide;
    // url() reads the number back.
    m_server.listen(QHostAddress::LocalHost);
    QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
      QTcpSocket* socket = m_server.nextPendingConnection();
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        m_request += socket->readAll();
        // A request may arrive in several pieces. The answer waits for the blank line that ends
        // the headers, so request() holds them all once the download returns.
        if (!m_request.contains("\r\n\r\n")) return;
        socket->write(m_answer);
        // Closes only after the bytes still waiting in the socket have been sent, so the answer is
        // not cut.
        socket->disconnectFromHost();
      });
    });
  }
  std::string url(const char* path = "/page") const {
    return "http://127.0.0.1:" + std::to_string(m_server.serverPort()) + path;
  }
  const QByteArray& request() const { return m_request; }

 private:
  QTcpServer m_server;
  QByteArray m_answer;
  QByteArray m_request;
};

QByteArray http(const char* status, const QByteArray& body) {
  return QByteArray("HTTP/1.1 ") + status +
         "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

// Loopback requests must not be sent to a proxy of the machine.
struct TNoProxy {
  ov_test::ScopedEnvironment env;
  TNoProxy() {
    env.set("no_proxy", "127.0.0.1,localhost");
    env.set("NO_PROXY", "127.0.0.1,localhost");
  }
};

}  // namespace

TEST(download, answer_text_comes_back_whole_and_uncached) {
  TNoProxy no_proxy;
  QByteArray body = "FileName:setup.deb\r\nFileSize:1234\r\n";
  TLoopbackServer server(http("200 OK", body));
  EXPECT_EQ(Download_URL_Text(server.url("/downloads/list?x=1")), body.toStdString());
  EXPECT_TRUE(server.request().startsWith("GET /downloads/list?x=1 HTTP/1.1\r\n"));
  EXPECT_TRUE(server.request().contains("Cache-Control: no-cache"));
  EXPECT_TRUE(server.request().toLower().contains("user-agent: test_platform"));
}

TEST(download, blocks_end_at_a_zero_byte_and_legacy_text_is_converted) {
  TNoProxy no_proxy;
  // The first 1025-byte block is cut at its zero byte; the second is whole.
  QByteArray body = QByteArray(10, 'a') + '\0' + QByteArray(1014, 'x') + QByteArray("tail");
  TLoopbackServer server(http("200 OK", body));
  // The body is 10 + 1 + 1014 + 4 = 1029 bytes: the first 1025 give ten letters up to the zero
  // byte, and the last 4 give "tail".
  EXPECT_EQ(Download_URL_Text(server.url()), std::string(10, 'a') + "tail");

  TLoopbackServer legacy(http("200 OK", "caf\xE9 \x80"));
  // In Windows-1252, E9 is an accented e and 80 the euro sign; they come back as two and three
  // bytes of UTF-8.
  EXPECT_EQ(Download_URL_Text(legacy.url()), "caf\xC3\xA9 \xE2\x82\xAC");
}

TEST(download, error_pages_are_answers_but_silence_raises) {
  TNoProxy no_proxy;
  TLoopbackServer server(http("404 Not Found", "no such page"));
  EXPECT_EQ(Download_URL_Text(server.url()), "no such page");

  QTcpServer closed;
  closed.listen(QHostAddress::LocalHost);
  // The port must be read before close(), as a server that is not listening reports 0. Once
  // closed, nothing answers there and the connection is refused.
  const std::string url = "http://127.0.0.1:" + std::to_string(closed.serverPort()) + "/x";
  closed.close();
  try {
    Download_URL_Text(url);
    ADD_FAILURE() << "no exception";
  } catch (const EOvError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot open URL " + url);
  }
}
