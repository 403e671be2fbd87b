/*
 * Reads bytes from each connection into a buffer per socket, cuts complete request heads out of it
 * and passes each as an HttpRequest to the handler, after adding it to requests. The returned
 * HttpResponse is written by a timer on the same event loop, so a test must process events to get
 * an answer. The port is picked at construction; base() gives the address to use.
 */
#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests of the online services: each request is
// answered by the test's handler, after the delay it asks for. Nothing else is reachable from
// the tests; the server stops with the object.

#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <functional>

namespace testing {

struct HttpRequest {
  QByteArray method;
  QUrl url;  // path and query, as sent
  QHash<QByteArray, QByteArray> headers;  // names in lower case
  // Milliseconds since the server object was constructed, so two requests can be compared for
  // spacing.
  qint64 arrivedMs = 0;
};

struct HttpResponse {
  int status = 200;
  QByteArray contentType = "application/json";
  QByteArray body;
  QList<QPair<QByteArray, QByteArray>> headers;
  int delayMs = 0;  // the answer is sent this late
};

class LoopbackServer : public QObject {
public:
  explicit LoopbackServer(std::function<HttpResponse(const HttpRequest&)> handler) : answer(std::move(handler)) {
    clock.start();
    // Port 0 lets the system pick a free port, which port() then reports.
    server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = server.nextPendingConnection()) {
        socket->setParent(this);
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
  }
  quint16 port() const { return server.serverPort(); }
  QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }
  QList<HttpRequest> requests;

private:
  void read(QTcpSocket* socket) {
    QByteArray& buffer = pending[socket];
    buffer += socket->readAll();
    int end;
    // TCP keeps no message borders: a head may arrive in pieces, which wait in the buffer, or
    // several may arrive at once, which the loop takes one by one.
    while ((end = buffer.indexOf("\r\n\r\n")) >= 0) {
      const QList<QByteArray> lines = buffer.left(end).split('\n');
      buffer.remove(0, end + 4);
      HttpRequest request;
      request.arrivedMs = clock.elapsed();
      const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
      request.method = first.value(0);
      request.url = QUrl::fromEncoded(first.value(1));
      for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(':');
        if (colon > 0) request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
      }
      requests << request;
      const HttpResponse response = answer(request);
      // The socket deletes itself on disconnect, possibly before the delay is over; the guard then
      // reads null and the answer is dropped.
      QPointer<QTcpSocket> guard(socket);
      QTimer::singleShot(response.delayMs, this, [guard, response] {
        if (!guard) return;
        QByteArray text = "HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\n";
        text += "Content-Type: " + response.contentType + "\r\n";
        text += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        for (const auto& h : response.headers) text += h.first + ": " + h.second + "\r\n";
        text += "\r\n" + response.body;
        guard->write(text);
      });
    }
  }

  std::function<HttpResponse(const HttpRequest&)> answer;
  QTcpServer server;
  QElapsedTimer clock;
  QHash<QTcpSocket*, QByteArray> pending;
};

}  // namespace testing
