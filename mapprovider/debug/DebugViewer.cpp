// Opens one of the hand-run pages of this folder in a web view on the offline provider:
//   mapprovider-debug [options] [page.html]      (default: map.html)
//   mapprovider-debug --grab picture.png page.html   saves what the page shows after 3 s
// The page is set as text without a base URL, the way the map page widget sets its page, so
// the map scripting API comes through the provider's network access manager. The provider's
// command-line options (--map-host, --geocoder-rate-limit, ...) apply; script console
// messages are printed.

#include "mapprovider/NetworkAccessManager.h"
#include "mapprovider/Settings.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QTimer>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

namespace {

class ConsolePage : public QWebPage {
public:
  using QWebPage::QWebPage;

protected:
  void javaScriptConsoleMessage(const QString& message, int line, const QString& source) override {
    QTextStream(stderr) << source << ':' << line << ": " << message << '\n';
  }
};

} // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Opens a debug page of the offline map provider."));
  parser.addHelpOption();
  mapprovider::Settings::addCommandLineOptions(parser);
  parser.addPositionalArgument(QStringLiteral("page"), QStringLiteral("The page to open (default map.html)."));
  const QCommandLineOption grab(QStringLiteral("grab"),
                                QStringLiteral("Save a picture of the page after 3 seconds to FILE and quit."),
                                QStringLiteral("FILE"));
  parser.addOption(grab);
  parser.process(app);
  QString error;
  if (!mapprovider::Settings::global().applyCommandLine(parser, &error)) {
    QTextStream(stderr) << error << '\n';
    return 2;
  }
  QString page = parser.positionalArguments().value(0, QStringLiteral("map.html"));
  if (!QFileInfo::exists(page))
    page = QStringLiteral(MAPPROVIDER_DEBUG_DIR "/") + page;
  QFile file(page);
  if (!file.open(QIODevice::ReadOnly)) {
    QTextStream(stderr) << "Cannot read " << page << '\n';
    return 1;
  }
  QString html = QString::fromUtf8(file.readAll());
  // The pages name the default host; show them the configured one.
  html.replace(mapprovider::Settings::defaultProviderHost(), mapprovider::Settings::global().providerHost());

  QWebView view;
  auto* webPage = new ConsolePage(&view);
  webPage->setNetworkAccessManager(new mapprovider::NetworkAccessManager(webPage));
  view.setPage(webPage);
  view.setWindowTitle(QFileInfo(page).fileName());
  view.resize(1000, 700);
  webPage->mainFrame()->setHtml(html);
  view.show();
  if (parser.isSet(grab)) {
    const QString target = parser.value(grab);
    QTimer::singleShot(3000, &view, [&view, target] {
      view.grab().save(target);
      QApplication::quit();
    });
  }
  return app.exec();
}
