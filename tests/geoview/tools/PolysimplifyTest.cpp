// The polysimplify command: usage, its messages and exit codes, and the copy it writes.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class PolysimplifyTest : public QObject {
  Q_OBJECT
 private slots:
  void run_data();
  void run();
};

void PolysimplifyTest::run_data() {
  QTest::addColumn<QStringList>("args");  // "@" stands for the temporary folder
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("out");  // expected in standard output
  QTest::addColumn<QString>("err");  // expected in standard error
  QTest::addColumn<QString>("created");
  QTest::newRow("help") << QStringList{"--help"} << 0 << "usage: polysimplify FILE.poly MIN_DISTANCE" << "" << "";
  QTest::newRow("no arguments") << QStringList{} << 2 << "" << "usage: polysimplify" << "";
  QTest::newRow("three arguments") << QStringList{"@/region.poly", "1", "2"} << 2 << "" << "usage: polysimplify" << "";
  QTest::newRow("not a number") << QStringList{"@/region.poly", "abc"} << 2 << "" << "MIN_DISTANCE must be a number" << "";
  QTest::newRow("negative") << QStringList{"@/region.poly", "-0.5"} << 2 << "" << "MIN_DISTANCE must be a number" << "";
  QTest::newRow("trailing junk") << QStringList{"@/region.poly", "0.5x"} << 2 << "" << "MIN_DISTANCE must be a number" << "";
  QTest::newRow("missing file") << QStringList{"@/missing.poly", "0.5"} << 1 << "" << "cannot read @/missing.poly" << "";
  QTest::newRow("path without .poly") << QStringList{"@/region.txt", "0.5"} << 1 << "" << "nothing written" << "";
  QTest::newRow("writes the copy") << QStringList{"@/region.poly", "0.5"} << 0 << "create : @/region_0.5.poly\n" << ""
                                   << "region_0.5.poly";
  QTest::newRow("exponent threshold") << QStringList{"@/region.poly", "1e-3"} << 0 << "create : @/region_0.001.poly\n" << ""
                                      << "region_0.001.poly";
}

void PolysimplifyTest::run() {
  QFETCH(QStringList, args);
  QFETCH(int, exitCode);
  QFETCH(QString, out);
  QFETCH(QString, err);
  QFETCH(QString, created);
  QTemporaryDir dir;
  const QString source = QStringLiteral(ORVEL_TEST_DATA_DIR "/poly/standard.poly");
  QVERIFY(QFile::copy(source, dir.filePath("region.poly")));
  QVERIFY(QFile::copy(source, dir.filePath("region.txt")));
  for (QString& a : args) a.replace("@", dir.path());
  out.replace("@", dir.path());
  err.replace("@", dir.path());

  QProcess p;
  p.start(POLYSIMPLIFY_PATH, args);
  QVERIFY(p.waitForFinished(30000));
  const QString stdOut = QString::fromLocal8Bit(p.readAllStandardOutput());
  const QString stdErr = QString::fromLocal8Bit(p.readAllStandardError());
  QCOMPARE(p.exitStatus(), QProcess::NormalExit);
  QVERIFY2(p.exitCode() == exitCode, qPrintable(stdErr));
  QVERIFY2(stdOut.contains(out), qPrintable(stdOut));
  QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
  if (exitCode != 0) QVERIFY(stdOut.isEmpty());

  QStringList expectedFiles{"region.poly", "region.txt"};
  if (!created.isEmpty()) expectedFiles << created;
  expectedFiles.sort();
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), expectedFiles);
  QFile original(source), copy(dir.filePath("region.txt"));
  QVERIFY(original.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
  QCOMPARE(copy.readAll(), original.readAll());
  if (!created.isEmpty()) {
    QFile result(dir.filePath(created));
    QVERIFY(result.open(QIODevice::ReadOnly));
    QVERIFY(result.readAll().startsWith("sample\n1\n10 50\n"));
  }
}

QTEST_GUILESS_MAIN(PolysimplifyTest)
#include "PolysimplifyTest.moc"
