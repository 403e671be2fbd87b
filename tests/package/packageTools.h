#pragma once
// What the installed-tree and package tests share: running a program to its end, walking a tree,
// reading the run paths of an ELF file, and finding this machine's build paths in a file.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace packagetest {

struct Run {
  bool ok = false;  // ran to its end with exit status 0
  QByteArray out, err;
  QString what;  // the command and how it ended, for a failure message
};

// program with args, in workDir when given, with env (the system's when empty); killed after
// timeoutMs.
inline Run run(const QString& program, const QStringList& args, const QProcessEnvironment& env = {},
               const QString& workDir = {}, int timeoutMs = 120000) {
  QProcess process;
  process.setProcessEnvironment(env.isEmpty() ? QProcessEnvironment::systemEnvironment() : env);
  if (!workDir.isEmpty()) process.setWorkingDirectory(workDir);
  process.start(program, args);
  Run r;
  r.what = program + ' ' + args.join(' ');
  if (!process.waitForStarted(10000)) {
    r.what += ": did not start (" + process.errorString() + ")";
    return r;
  }
  if (!process.waitForFinished(timeoutMs)) {
    process.kill();
    process.waitForFinished(5000);
    r.what += ": did not end within " + QString::number(timeoutMs) + " ms";
    return r;
  }
  r.out = process.readAllStandardOutput();
  r.err = process.readAllStandardError();
  r.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  r.what += QString(": exit %1%2\n").arg(process.exitCode()).arg(process.exitStatus() == QProcess::CrashExit ? " (crashed)" : "") +
            QString::fromLocal8Bit(r.err);
  return r;
}

// Every regular file below root (links are not followed), as paths relative to root, sorted.
inline QStringList filesBelow(const QString& root) {
  QStringList files;
  QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  const QDir base(root);
  while (it.hasNext()) {
    const QString path = it.next();
    if (!it.fileInfo().isSymLink()) files.push_back(base.relativeFilePath(path));
  }
  files.sort();
  return files;
}

inline QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A file's bytes as a reader sees them: a .gz file (a manual page) decompressed.
inline QByteArray readableContents(const QString& path) {
  if (!path.endsWith(".gz")) return contents(path);
  const Run gunzip = run(QStringLiteral("gzip"), {"-dc", path});
  return gunzip.ok ? gunzip.out : QByteArray("cannot decompress: ") + gunzip.what.toUtf8();
}

inline bool isElf(const QByteArray& data) { return data.startsWith("\x7f" "ELF"); }

// The RUNPATH and RPATH entries of an ELF file, as readelf -d shows them; error says why there
// are none to read.
inline QStringList runPaths(const QString& path, QString* error) {
  const Run r = run(QStringLiteral("readelf"), {"-d", "-W", path});
  if (!r.ok) {
    *error = r.what;
    return {};
  }
  QStringList entries;
  static const QRegularExpression line(QStringLiteral("\\((?:RUNPATH|RPATH)\\)\\s+Library r(?:un)?path: \\[(.*)\\]"));
  for (auto it = line.globalMatch(QString::fromLocal8Bit(r.out)); it.hasNext();)
    entries += it.next().captured(1).split(':', Qt::SkipEmptyParts);
  return entries;
}

// The machine paths (the source and build folders of this build, and any given) that data holds.
inline QStringList machinePathsIn(const QByteArray& data, const QStringList& extra = {}) {
  QStringList found;
  for (const QString& path : QStringList{QStringLiteral(ORVEL_BUILD_DIR), QStringLiteral(ORVEL_SOURCE_DIR)} + extra)
    if (!path.isEmpty() && data.contains(QDir::cleanPath(path).toUtf8())) found.push_back(path);
  return found;
}

}  // namespace packagetest
