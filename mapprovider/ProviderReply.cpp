/*
 * Holds an answer made in process and plays it back as a network reply. respond() and fail() only
 * record the answer, the first one winning, and announce() emits the signals from a timer, after
 * any delay set by holdAnswer(). abort() ends the reply at once but also leaves its signals to the
 * event loop, and its flag silences an announcement still pending.
 */
#include "mapprovider/ProviderReply.h"

#include <QTimer>
#include <cstring>

namespace mapprovider {

ProviderReply::ProviderReply(QNetworkAccessManager::Operation op, const QNetworkRequest& request,
                             QObject* parent)
    : QNetworkReply(parent) {
  setRequest(request);
  setUrl(request.url());
  setOperation(op);
  // Unbuffered, so reads come straight from content and QIODevice keeps no second copy.
  open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

void ProviderReply::respond(int httpStatus, const QByteArray& contentType, const QByteArray& body, bool cacheable) {
  if (answered || aborted)
    return;
  answered = true;
  // A HEAD reply has no body, yet Content-Length below still gives the size a GET would deliver.
  content = operation() == QNetworkAccessManager::HeadOperation ? QByteArray() : body;
  setAttribute(QNetworkRequest::HttpStatusCodeAttribute, httpStatus);
  setAttribute(QNetworkRequest::HttpReasonPhraseAttribute,
               httpStatus == 200 ? QByteArray("OK") : httpStatus == 404 ? QByteArray("Not Found")
                                                                       : QByteArray("Error"));
  setHeader(QNetworkRequest::ContentTypeHeader, contentType);
  setHeader(QNetworkRequest::ContentLengthHeader, body.size());
  // The page is loaded from a text without an origin of its own; its XMLHttpRequests to the
  // provider are cross-origin and need this to be readable.
  setRawHeader("Access-Control-Allow-Origin", "*");
  setRawHeader("Cache-Control", cacheable && httpStatus == 200 ? "max-age=86400" : "no-store");
  // An HTTP error is recorded here and signalled by announce(); its body stays readable.
  if (httpStatus >= 400)
    setError(httpStatus == 404 ? ContentNotFoundError : UnknownContentError,
             QStringLiteral("HTTP %1 for %2").arg(httpStatus).arg(url().toString()));
  announce();
}

void ProviderReply::fail(QNetworkReply::NetworkError code, const QString& message) {
  if (answered || aborted)
    return;
  answered = true;
  setError(code, message);
  announce();
}

void ProviderReply::holdAnswer(int ms) {
  holdMs = qMax(0, ms);
  heldSince.start();
}

void ProviderReply::announce() {
  // With a hold of 300 ms and 120 ms already gone, 180 remain; an overrun hold gives 0. Even 0
  // goes through the event loop.
  const qint64 wait = holdMs > 0 ? qMax<qint64>(0, holdMs - heldSince.elapsed()) : 0;
  QTimer::singleShot(int(wait), this, [this] {
    if (aborted)
      return;
    // Headers come first, then the error, the data and the end, and the finished state is set
    // before finished() so that slots see isFinished() true.
    emit metaDataChanged();
    if (error() != NoError)
      emitError(error());
    if (!content.isEmpty()) {
      emit downloadProgress(content.size(), content.size());
      emit readyRead();
    }
    setFinished(true);
    emit finished();
  });
}

void ProviderReply::abort() {
  // Does nothing once finished, so a late abort() neither discards the body nor emits finished()
  // again.
  if (aborted || isFinished())
    return;
  aborted = true;
  content.clear();
  setError(OperationCanceledError, QStringLiteral("Operation canceled"));
  setFinished(true);
  QTimer::singleShot(0, this, [this] {
    emitError(OperationCanceledError);
    emit finished();
  });
}

void ProviderReply::emitError(QNetworkReply::NetworkError code) {
  emit errorOccurred(code);
  // the signal's older name, which code written for earlier Qt versions listens to
  QMetaObject::invokeMethod(this, "error", Qt::DirectConnection, Q_ARG(QNetworkReply::NetworkError, code));
}

qint64 ProviderReply::bytesAvailable() const {
  return content.size() - offset + QNetworkReply::bytesAvailable();
}

qint64 ProviderReply::readData(char* data, qint64 maxSize) {
  // -1 means the end of the data, 0 that more may still come.
  if (offset >= content.size())
    return isFinished() || aborted ? -1 : 0;
  const qint64 n = qMin(maxSize, qint64(content.size()) - offset);
  if (n <= 0)
    return 0;
  std::memcpy(data, content.constData() + offset, size_t(n));
  offset += n;
  return n;
}

} // namespace mapprovider
