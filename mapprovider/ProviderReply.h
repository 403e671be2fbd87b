#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QNetworkReply>

namespace mapprovider {

// A reply answered in process. It is created pending; its answer is given later with
// respond() or fail(), and even an answer given at once is announced from the event loop
// (metaDataChanged, readyRead, finished), because QtWebKit expects a reply to finish only after
// the request call has returned.
class ProviderReply : public QNetworkReply {
  Q_OBJECT
public:
  ProviderReply(QNetworkAccessManager::Operation op, const QNetworkRequest& request, QObject* parent);

  // The body with its HTTP status and content type. Ignored once answered or aborted.
  // cacheable: whether the page may keep the answer (tiles, the script) or must ask again
  // every time (geocoding, whose answers depend on the moment: quotas, forced statuses).
  void respond(int httpStatus, const QByteArray& contentType, const QByteArray& body, bool cacheable = true);
  // A network error without a body (for refused requests). Ignored once answered or aborted.
  void fail(QNetworkReply::NetworkError code, const QString& message);

  // Holds back the announcement of the answer until `ms` milliseconds after this call (a slow
  // service). Call before respond() or fail(); 0 or less: no delay.
  void holdAnswer(int ms);

  bool isAnswered() const { return answered; }

  void abort() override;
  qint64 bytesAvailable() const override;
  bool isSequential() const override { return true; }

protected:
  qint64 readData(char* data, qint64 maxSize) override;

private:
  void announce();
  void emitError(QNetworkReply::NetworkError code);

  QByteArray content;
  qint64 offset = 0;
  bool answered = false;
  bool aborted = false;
  QElapsedTimer heldSince;
  int holdMs = 0;
};

} // namespace mapprovider
