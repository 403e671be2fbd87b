#pragma once

// A real web page on the offline provider, loaded the way the map page widget loads its page:
// the page text the plug-in serves (mapPageHtml for the provider's host) set with setHtml and no
// base URL, 1500 ms of event processing, then "init(...)".

#include "geoview/mappage/htmlMap.h"
#include "mapprovider/NetworkAccessManager.h"
#include "mapprovider/Settings.h"

#include <QElapsedTimer>
#include <QNetworkReply>
#include <QPointF>
#include <QStringList>
#include <QTest>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

class MapPage {
public:
  explicit MapPage(mapprovider::Settings* settings, const QSize& size = QSize(800, 600))
      : manager(new mapprovider::NetworkAccessManager(settings, view.page())) {
    view.page()->setNetworkAccessManager(manager);
    QObject::connect(manager, &QNetworkAccessManager::finished, manager,
                     [this](QNetworkReply* reply) { requested << reply->url().toString(); });
    view.resize(size);
  }

  // Shows the page and creates the map; false when the map does not exist afterwards.
  bool open(const QString& init = QStringLiteral("init(44.8084000, -0.5968050)")) {
    const QString html = orv::mapPageHtml(manager->settings().providerHost());
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
      return false;
    frame()->setHtml(html);
    // The map page widget gives the page 1500 ms before it creates the map, and no more.
    QTest::qWait(1500);
    frame()->evaluateJavaScript(init);
    return eval(QStringLiteral("typeof map === 'object' && map !== null")).toBool();
  }

  QWebFrame* frame() const { return view.page()->mainFrame(); }
  QVariant eval(const QString& statement) const { return frame()->evaluateJavaScript(statement); }

  // A "(a, b)" reply read as two numbers; (NaN, NaN) when it is not one.
  QPointF pair(const QString& statement) const {
    const QString text = eval(statement).toString();
    const int comma = text.lastIndexOf(QLatin1Char(','));
    if (!text.startsWith(QLatin1Char('(')) || !text.endsWith(QLatin1Char(')')) || comma < 0)
      return QPointF(qQNaN(), qQNaN());
    bool ok1 = false, ok2 = false;
    const double a = text.mid(1, comma - 1).toDouble(&ok1);
    const double b = text.mid(comma + 1, text.size() - comma - 2).trimmed().toDouble(&ok2);
    return ok1 && ok2 ? QPointF(a, b) : QPointF(qQNaN(), qQNaN());
  }

  // Processes events until the statement gives true; false after the time limit.
  bool waitFor(const QString& condition, int timeoutMs = 10000) const {
    QElapsedTimer timer;
    timer.start();
    while (!eval(condition).toBool()) {
      if (timer.elapsed() > timeoutMs)
        return false;
      QTest::qWait(10);
    }
    return true;
  }

  // Starts a geocoding request through the page's functions and waits for its callback.
  QString geocode(const QString& address) const {
    QString literal = address;
    literal.replace(QLatin1String("\\"), QLatin1String("\\\\")).replace(QLatin1String("\""), QLatin1String("\\\""))
        .replace(QLatin1String("\n"), QLatin1String("\\n")).replace(QLatin1String("\r"), QLatin1String("\\r"))
        .replace(QChar(0x2028), QLatin1String("\\u2028")).replace(QChar(0x2029), QLatin1String("\\u2029"));
    eval(QStringLiteral("codeAddress(\"%1\")").arg(literal));
    if (!waitFor(QStringLiteral("geocodingDone()")))
      return QStringLiteral("(no callback)");
    return eval(QStringLiteral("getGeocodingStatus()")).toString();
  }

  QWebView view;
  mapprovider::NetworkAccessManager* manager;
  QStringList requested;  // URLs of the replies the page got, in order
};
