#pragma once
// Runs the host application as a user or a batch job would: the built executable, in a process
// of its own, with its settings in a folder of the test's.

#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

namespace apptest {

struct OrvelRun {
  bool finished = false;  // false: it did not end within the time given (it was killed)
  int exitCode = -1;
  bool crashed = false;
  QString out, err;
  // Ended normally with status 0.
  bool ok() const { return finished && !crashed && exitCode == 0; }
  // How it ended and what it printed on standard error, for failure messages.
  QString report() const {
    if (!finished) return QStringLiteral("did not run to its end");
    return QStringLiteral("exit %1%2:\n").arg(exitCode).arg(crashed ? " (crashed)" : "") + err;
  }
};

inline QString orvelProgram() { return QStringLiteral(ORVEL_BIN_DIR "/orvel"); }

// program runs with args; shell, when given, is a sh command line run instead, in which "$ORVEL"
// names the executable (for limits set with ulimit). With serveEvents, the test's event loop runs
// meanwhile, so that a server of the test's own can answer the program.
inline OrvelRun runOrvel(const QStringList& args, int timeoutMs = 120000, const QString& shell = QString(),
                         bool serveEvents = false) {
  static QTemporaryDir settings;  // XDG_CONFIG_HOME: nothing of the user's is read or written
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_CONFIG_HOME", settings.path());
  env.insert("ORVEL", orvelProgram());
  process.setProcessEnvironment(env);
  if (shell.isEmpty()) process.start(orvelProgram(), args);
  else process.start("/bin/sh", QStringList{"-c", shell + " \"$@\"", "sh"} + args);
  OrvelRun run;
  if (!process.waitForStarted(10000)) {
    run.err = "the process did not start: " + process.errorString();
    return run;
  }
  if (serveEvents) {
    QEventLoop loop;
    QObject::connect(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (process.state() != QProcess::NotRunning) loop.exec();
    run.finished = process.state() == QProcess::NotRunning;
  } else {
    run.finished = process.waitForFinished(timeoutMs);
  }
  if (!run.finished) {
    process.kill();
    process.waitForFinished(5000);
  }
  run.crashed = process.exitStatus() == QProcess::CrashExit;
  run.exitCode = process.exitCode();
  run.out = QString::fromUtf8(process.readAllStandardOutput());
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

// The sample graphs of the repository.
inline QString sample(const QString& name) { return QStringLiteral(ORVEL_SOURCE_DIR "/data/samples/") + name; }
inline QString fixture(const QString& name) { return QStringLiteral(ORVEL_TEST_DATA_DIR "/") + name; }

}  // namespace apptest
