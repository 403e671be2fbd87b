// The polysimplify command: usage, its messages and exit codes, the copy it writes, and links
// named like the copy.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

// Each data row starts the built command as a child process in a fresh temporary folder, so a row
// judges what a user would see: exit code, both output streams and the files left behind. Qt Test
// calls a slot once per row of the slot with the same name plus "_data".
class PolysimplifyTest : public QObject {
  Q_OBJECT
 private slots:
  void run_data();
  void run();
  void hardLinks_data();
  void hardLinks();
};

// Bad usage gives exit code 2, a file that cannot be handled gives 1, success gives 0. An empty
// "out" or "err" demands nothing by itself, since every string contains the empty one; an empty
// "created" means that no new file may appear.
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
  // A file beyond the reader's limits (here a line of 1 MiB and a byte) is refused with its line named.
  QTest::newRow("a line beyond the limit") << QStringList{"@/blob.poly", "0.5"} << 1 << ""
                                           << "@/blob.poly: Line 6 is longer than 1048576 bytes." << "";
  QTest::newRow("path without .poly") << QStringList{"@/region.txt", "0.5"} << 1 << "" << "nothing written" << "";
  QTest::newRow("writes the copy") << QStringList{"@/region.poly", "0.5"} << 0 << "create : @/region_0.5.poly\n" << ""
                                   << "region_0.5.poly";
  // The output name carries the parsed number, not the argument as typed: "1e-3" becomes 0.001 in
  // the file name.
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
  // The copy with the other extension is the input of the "path without .poly" row, and in all
  // rows it is compared with the source at the end.
  QVERIFY(QFile::copy(source, dir.filePath("region.txt")));
  // This has to look at the arguments before the loop below replaces "@", or the literal would no
  // longer match.
  const bool blob = args.contains("@/blob.poly");
  if (blob) {
    QFile f(dir.filePath("blob.poly"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("region\n1\n1 2\n3 4\n5 6\n" + QByteArray((1 << 20) + 1, 'x'));
  }
  for (QString& a : args) a.replace("@", dir.path());
  // The messages quote the path as it was given, so the expected texts need the same folder put
  // in.
  out.replace("@", dir.path());
  err.replace("@", dir.path());

  QProcess p;
  p.start(POLYSIMPLIFY_PATH, args);
  // False comes back if the program failed to start or is still running after 30 seconds, so a
  // hang fails the row instead of blocking the suite.
  QVERIFY(p.waitForFinished(30000));
  const QString stdOut = QString::fromLocal8Bit(p.readAllStandardOutput());
  const QString stdErr = QString::fromLocal8Bit(p.readAllStandardError());
  // An exit code means something only after a normal exit, so a crash is ruled out first.
  QCOMPARE(p.exitStatus(), QProcess::NormalExit);
  QVERIFY2(p.exitCode() == exitCode, qPrintable(stdErr));
  QVERIFY2(stdOut.contains(out), qPrintable(stdOut));
  QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
  // Failing rows have an empty "out", which matches any text; this is what makes them demand
  // silence on standard output.
  if (exitCode != 0) QVERIFY(stdOut.isEmpty());

  QStringList expectedFiles{"region.poly", "region.txt"};
  if (blob) expectedFiles << "blob.poly";
  if (!created.isEmpty()) expectedFiles << created;
  expectedFiles.sort();
  // The whole listing is compared, so a stray or half-written file fails the row as surely as a
  // missing copy. Both sides are sorted by name.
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

// Both rows start with the output name already taken. The column decides which file shares its
// data, and with it whether the command must refuse or replace.
void PolysimplifyTest::hardLinks_data() {
  QTest::addColumn<bool>("toInput");  // the output name is a hard link to the input, or to another file
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("err");
  QTest::newRow("output name linked to the input: refused") << true << 1 << "is the input file itself; nothing written";
  QTest::newRow("output name linked to another file: replaced") << false << 0 << "";
}

// ln region.poly region_0.5.poly; polysimplify region.poly 0.5 must leave region.poly whole, and a
// link to an unrelated file at the output name must not be written through.
void PolysimplifyTest::hardLinks() {
  QFETCH(bool, toInput);
  QFETCH(int, exitCode);
  QFETCH(QString, err);
  QTemporaryDir dir;
  const QString source = QStringLiteral(ORVEL_TEST_DATA_DIR "/poly/standard.poly");
  const QString input = dir.filePath("region.poly"), output = dir.filePath("region_0.5.poly"), other = dir.filePath("other.poly");
  QVERIFY(QFile::copy(source, input));
  QFile otherFile(other);
  QVERIFY(otherFile.open(QIODevice::WriteOnly) && otherFile.write("other\n1\n0 0\nEND\nEND\n") > 0);
  // Closing flushes the text to disk, so that the snapshot below and the child process see it.
  otherFile.close();
  const QString target = toInput ? input : other;
  // After this the two names lead to the same data on disk. Truncating the output name in place
  // would therefore empty the target as well.
  QCOMPARE(::link(QFile::encodeName(target).constData(), QFile::encodeName(output).constData()), 0);
  // A file that cannot be opened reads as empty, so an input that vanished differs from its
  // earlier contents.
  auto bytes = [](const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  const QByteArray inputBefore = bytes(input), otherBefore = bytes(other);

  QProcess p;
  p.start(POLYSIMPLIFY_PATH, {input, "0.5"});
  QVERIFY(p.waitForFinished(30000));
  const QString stdErr = QString::fromLocal8Bit(p.readAllStandardError());
  QVERIFY2(p.exitCode() == exitCode, qPrintable(stdErr));
  QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
  QCOMPARE(bytes(input), inputBefore);
  // In the replaced row this shows that the output name was given a new file: writing through the
  // link would have changed these bytes too.
  QCOMPARE(bytes(other), otherBefore);
  if (!toInput) QVERIFY(bytes(output).startsWith("sample\n1\n10 50\n"));
  // Hidden files are listed as well, so a leftover temporary file with a leading dot would be
  // noticed.
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
           (QStringList{"other.poly", "region.poly", "region_0.5.poly"}));
}

// No widgets are used, so the guiless main runs the test without a display.
QTEST_GUILESS_MAIN(PolysimplifyTest)
#include "PolysimplifyTest.moc"
