/*
 * Sends a message either to a modal box or, in a headless run, to standard error as one line. One
 * process-wide state holds the mode, the default subject and the count of printed lines.
 */
#include "orvel/gui/userMessages.h"

#include <QMessageBox>
#include <cstdio>

namespace orv {

namespace {

struct Headless {
  bool on = false;
  QString subject;
  int printed = 0;
};

// Created on first use, so it is ready even for a call made during static initialisation.
Headless& headless() {
  static Headless state;
  return state;
}

// simplified() also trims the ends and collapses runs of blanks: "a\r\n  b" becomes "a b".
QString oneLine(QString text) {
  text.replace(QLatin1String("\r\n"), QLatin1String(" "));
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  text.replace(QLatin1Char('\r'), QLatin1Char(' '));
  return text.simplified();
}

}  // namespace

void showUserMessage(MessageLevel level, const QString& title, const QString& text, const QString& subject,
                     const QString& problem) {
  Headless& run = headless();
  if (run.on) {
    // The caller's subject wins over the run's; with neither, the line has no subject part, as in
    // "orvel: cannot read".
    const QString about = subject.isEmpty() ? run.subject : subject;
    const QString line = oneLine(problem.isEmpty() ? text : problem);
    const QString printed = about.isEmpty() ? line : about + QStringLiteral(": ") + line;
    std::fprintf(stderr, "orvel: %s\n", printed.toLocal8Bit().constData());
    std::fflush(stderr);
    ++run.printed;
    return;
  }
  switch (level) {
    case MessageLevel::Information:
      QMessageBox::information(nullptr, title, text, QMessageBox::Ok);
      break;
    case MessageLevel::Warning:
      QMessageBox::warning(nullptr, title, text, QMessageBox::Ok, QMessageBox::NoButton);
      break;
    case MessageLevel::Critical:
      QMessageBox::critical(nullptr, title, text, QMessageBox::Ok);
      break;
  }
}

void setHeadlessMessages(bool on, const QString& defaultSubject) {
  Headless& run = headless();
  run.on = on;
  run.subject = defaultSubject;
  // Every call resets the count, switching off included, so read headlessMessageCount() first.
  run.printed = 0;
}

bool headlessMessages() { return headless().on; }

int headlessMessageCount() { return headless().printed; }

}  // namespace orv
