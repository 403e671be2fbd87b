#pragma once
// Runs the host application as a user or a batch job would: the built executable, in a process
// of its own, with its settings in a folder of the test's.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace apptest {

struct OrvelRun {
  bool finished = false;  // false: it did not end within the time given (it was killed)
  int exitCode = -1;
  bool crashed = false;
  QString out, err;
};

inline QString orvelProgram() { return QStringLiteral(ORVEL_BIN_DIR "/orvel"); }

// program runs with args; shell, when given, is a sh command line run instead, in which "$ORVEL"
// names the executable (for limits set with ulimit).
inline OrvelRun runOrvel(const QStringList& args, int timeoutMs = 120000, const QString& shell = QString()) {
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
  run.finished = process.waitForFinished(timeoutMs);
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
