// The geocoding answer cache on disk: hits across instances, the size limit, and files that
// must not be trusted.

#include "mapprovider/online/AnswerCache.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using mapprovider::AnswerCache;

// Each slot works in a temporary folder of its own, so no cache file passes from one test to the
// next. The constructor takes the folder, a text naming the geocoder, and a size limit in bytes.
class AnswerCacheTest : public QObject {
  Q_OBJECT
private slots:
  void aSecondInstanceReadsTheAnswers() {
    QTemporaryDir dir;
    {
      // The inner block destroys this cache before the next one opens, so the answers found later
      // must have come from the file.
      AnswerCache cache(dir.path(), QStringLiteral("offline abc"), 1 << 20);
      cache.store(QStringLiteral("Paris, France"), R"({"status":"OK"})");
      // Cache lines end in a newline and have a tab after the checksum, so an address holding
      // both, and quotes, must be escaped to come back whole.
      cache.store(QStringLiteral("Zürich\t\"quoted\"\nline"), R"({"status":"ZERO_RESULTS"})");
      cache.store(QStringLiteral("Paris, France"), R"({"status":"OK","results":[]})");  // replaced
    }
    AnswerCache again(dir.path(), QStringLiteral("offline abc"), 1 << 20);
    QByteArray answer;
    QVERIFY(again.lookup(QStringLiteral("Paris, France"), &answer));
    QCOMPARE(answer, QByteArray(R"({"status":"OK","results":[]})"));
    QVERIFY(again.lookup(QStringLiteral("Zürich\t\"quoted\"\nline"), &answer));
    QCOMPARE(answer, QByteArray(R"({"status":"ZERO_RESULTS"})"));
    QVERIFY(!again.lookup(QStringLiteral("paris, france"), &answer));  // the exact text only
    // another geocoder has a file of its own
    AnswerCache other(dir.path(), QStringLiteral("nominatim http://127.0.0.1/search"), 1 << 20);
    QVERIFY(!other.lookup(QStringLiteral("Paris, France"), &answer));
    QVERIFY(other.filePath() != again.filePath());
  }

  void theSizeLimitDropsTheOldest() {
    QTemporaryDir dir;
    const qint64 limit = 8192;
    AnswerCache cache(dir.path(), QStringLiteral("offline abc"), limit);
    const QByteArray answer(100, 'x');
    // 200 answers of 100 bytes are 20000 bytes before any addresses, well over the 8192 allowed,
    // so older entries have to go.
    for (int i = 0; i < 200; ++i) cache.store(QStringLiteral("address %1").arg(i), answer);
    QVERIFY(QFileInfo(cache.filePath()).size() <= limit);
    QByteArray found;
    QVERIFY(cache.lookup(QStringLiteral("address 199"), &found));
    QVERIFY(!cache.lookup(QStringLiteral("address 0"), &found));
    AnswerCache again(dir.path(), QStringLiteral("offline abc"), limit);
    // size() counts answers. Equal counts show that the file and the first instance's memory
    // dropped the same number.
    QCOMPARE(again.size(), cache.size());
    QVERIFY(again.lookup(QStringLiteral("address 199"), &found));
  }

  void untrustedFilesAreIgnoredAndRebuilt_data() {
    QTest::addColumn<QByteArray>("damage");  // what replaces the first answer line
    QTest::newRow("checksum of other text") << QByteArray("00000000000000000000000000000000\t[\"a\",\"b\"]\n");
    QTest::newRow("cut short") << QByteArray("d41d8cd98f00b204e9800998ecf8427e\t[\"a\"");
    QTest::newRow("not a pair") << QByteArray("garbage\n");
    // Empty damage stands for the row that changes the header line and leaves the answers as they
    // were.
    QTest::newRow("another header") << QByteArray();
  }
  void untrustedFilesAreIgnoredAndRebuilt() {
    QFETCH(QByteArray, damage);
    QTemporaryDir dir;
    QString path;
    {
      AnswerCache cache(dir.path(), QStringLiteral("offline abc"), 1 << 20);
      cache.store(QStringLiteral("Paris, France"), R"({"status":"OK"})");
      // This second answer is there to show that one bad line discards the whole file, not just
      // the damaged entry.
      cache.store(QStringLiteral("Lyon, France"), R"({"status":"OK"})");
      path = cache.filePath();
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // After the split, lines[0] is the header and lines[1] the first answer.
    QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    if (damage.isEmpty())
      lines[0] = "GeoView geocoding cache 1\toffline other";
    else
      lines[1] = damage.endsWith('\n') ? damage.chopped(1) : damage;
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Damage without a final newline means a file cut short: only the header and the partial line
    // are written, and nothing follows them.
    file.write(damage.isEmpty() || damage.endsWith('\n') ? lines.join('\n') : lines.mid(0, 2).join('\n'));
    file.close();

    AnswerCache read(dir.path(), QStringLiteral("offline abc"), 1 << 20);
    QCOMPARE(read.size(), 0);
    QByteArray answer;
    QVERIFY(!read.lookup(QStringLiteral("Lyon, France"), &answer));
    // Storing after a refused file must replace it: the third instance finds one answer, Nice, and
    // none of the old ones.
    read.store(QStringLiteral("Nice, France"), R"({"status":"OK"})");
    AnswerCache rebuilt(dir.path(), QStringLiteral("offline abc"), 1 << 20);
    QCOMPARE(rebuilt.size(), 1);
    QVERIFY(rebuilt.lookup(QStringLiteral("Nice, France"), &answer));
  }

  void clearingTheFolderRemovesOnlyCacheFiles() {
    QTemporaryDir dir;
    QFile other(dir.filePath(QStringLiteral("notes.txt")));
    QVERIFY(other.open(QIODevice::WriteOnly));
    // Opening for writing and closing is enough to create an empty file that is not the cache's.
    other.close();
    AnswerCache cache(dir.path(), QStringLiteral("offline abc"), 1 << 20);
    cache.store(QStringLiteral("Paris"), "{}");
    QVERIFY(QFile::exists(cache.filePath()));
    QVERIFY(AnswerCache::clearFolder(dir.path()));
    QVERIFY(!QFile::exists(cache.filePath()));
    QVERIFY(other.exists());
  }
};

// No widgets are used, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(AnswerCacheTest)
#include "AnswerCacheTest.moc"
