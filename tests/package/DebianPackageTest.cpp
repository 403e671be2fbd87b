// The Debian package as CPack makes it from this build: what dpkg-deb says of it (name, version,
// dependencies) and what it holds once unpacked (the tree under /usr, desktop entries that open
// the installed sample, the MIME types they name, the manual page, no path of this machine).

#include <QTemporaryDir>
#include <QtTest>
#include <set>

#include "package/packageTools.h"

using namespace packagetest;

namespace {

// The package names a Depends field allows, each clause's alternatives, versions dropped.
std::set<QString> dependedPackages(const QString& depends) {
  // "libfoo:any (>= 1.2) | libbar" gives libfoo and libbar: the part after the first space goes,
  // then the architecture after the colon. Trimming comes first, because a clause after a comma
  // starts with a space and its first section would be empty.
  std::set<QString> names;
  for (const QString& clause : depends.split(',', Qt::SkipEmptyParts))
    for (const QString& alternative : clause.split('|', Qt::SkipEmptyParts))
      names.insert(alternative.trimmed().section(' ', 0, 0).section(':', 0, 0));
  return names;
}

// The Debian package that holds the library file at path on this machine, or empty.
QString owningPackage(const QString& path) {
  // Where /lib is a link into /usr, the loader may report /lib/... for a file that dpkg recorded
  // under /usr/lib/..., so the second spelling is tried as well.
  for (const QString& candidate : {path, "/usr" + path}) {
    const Run owner = run(QStringLiteral("dpkg-query"), {"--search", candidate});
    // dpkg-query answers "libc6:amd64: /path", or "a, b: /path" for a shared path. Cutting at the
    // first colon and then at the first comma leaves one bare package name.
    if (owner.ok) return QString::fromLocal8Bit(owner.out).section(':', 0, 0).section(',', 0, 0).trimmed();
  }
  return {};
}

// The keys of a desktop entry's main group, values as written (no escapes in the entries tested).
QMap<QString, QString> desktopEntry(const QString& path) {
  QMap<QString, QString> keys;
  // Lines before the first group header are ignored, and any later header other than the main one
  // switches reading off again.
  bool inMain = false;
  // Only the first "=" separates key and value, so "Exec=app --x=1" keeps "app --x=1". A key given
  // twice keeps its last value.
  for (const QString& line : QString::fromUtf8(contents(path)).split('\n')) {
    if (line.startsWith('[')) inMain = line == "[Desktop Entry]";
    else if (inMain && line.contains('=') && !line.startsWith('#')) keys[line.section('=', 0, 0)] = line.section('=', 1);
  }
  return keys;
}

}  // namespace

// initTestCase builds the package once and fills deb, listing and root; the tests after it only
// read these. If it fails, Qt Test runs none of them.
class DebianPackageTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void declaresItsNameAndVersion();
  void dependsOnThePackagesOfWhatItLinks();
  void holdsTheProductUnderUsr_data();
  void holdsTheProductUnderUsr();
  void desktopEntriesAreValidAndOpenTheSample();
  void mimeTypesOfTheEntriesAreDefined();
  void manualPageIsTheHelp();
  void noFileNamesThisMachine();

 private:
  // Asks dpkg-deb for one control field of deb, so deb must be set first. A failed run gives an
  // empty string, which then fails the caller's comparison.
  QString field(const QString& name) const;
  // Holds CPack's output, the unpacked tree and the compiled MIME database, and is deleted with
  // the test object.
  QTemporaryDir dir;
  QString deb;
  QString root;  // the package unpacked
  // One line of dpkg-deb --contents per entry of the package.
  QStringList listing;
};

void DebianPackageTest::initTestCase() {
  QVERIFY(dir.isValid());
  // -B sends CPack's output to the temporary folder instead of the build tree, so the search below
  // finds only what this run made.
  const Run cpack = run(QStringLiteral(ORVEL_CPACK_COMMAND),
                        {"--config", QStringLiteral(ORVEL_BUILD_DIR "/CPackConfig.cmake"), "-B", dir.filePath("out")});
  QVERIFY2(cpack.ok, qPrintable(cpack.what + QString::fromLocal8Bit(cpack.out)));
  const QStringList debs = QDir(dir.filePath("out")).entryList({"*.deb"}, QDir::Files);
  // Splitting the product over several packages would fail here; everything after this relies on
  // debs[0] being the whole of it.
  QVERIFY2(debs.size() == 1, qPrintable(debs.join(", ")));
  // Set before the name is checked, because field("Architecture") reads the package at this path.
  deb = dir.filePath("out/" + debs[0]);
  QCOMPARE(debs[0], QStringLiteral("orvel_" ORVEL_VERSION "_%1.deb").arg(field("Architecture")));

  // Inside this function the variable hides the helper contents(path) that other tests call.
  const Run contents = run(QStringLiteral("dpkg-deb"), {"--contents", deb});
  QVERIFY2(contents.ok, qPrintable(contents.what));
  // Dropping the empty part after the last newline matters: holdsTheProductUnderUsr expects a path
  // in every line.
  listing = QString::fromUtf8(contents.out).split('\n', Qt::SkipEmptyParts);
  root = dir.filePath("root");
  // -x only extracts the files; it installs nothing and runs no package scripts.
  const Run unpack = run(QStringLiteral("dpkg-deb"), {"-x", deb, root});
  QVERIFY2(unpack.ok, qPrintable(unpack.what));
}

QString DebianPackageTest::field(const QString& name) const {
  const Run r = run(QStringLiteral("dpkg-deb"), {"--field", deb, name});
  return r.ok ? QString::fromUtf8(r.out).trimmed() : QString();
}

void DebianPackageTest::declaresItsNameAndVersion() {
  QCOMPARE(field("Package"), QStringLiteral("orvel"));
  QCOMPARE(field("Version"), QStringLiteral(ORVEL_VERSION));
  // The package must be for the architecture of the machine that runs the test.
  const Run arch = run(QStringLiteral("dpkg"), {"--print-architecture"});
  QVERIFY2(arch.ok, qPrintable(arch.what));
  QCOMPARE(field("Architecture"), QString::fromLocal8Bit(arch.out).trimmed());
  const Run info = run(QStringLiteral("dpkg-deb"), {"--info", deb});
  QVERIFY2(info.ok, qPrintable(info.what));
  // dpkg-deb --info indents control fields by one space, so the newline and space match a field
  // name at the start of its line.
  QVERIFY2(info.out.contains("\n Description: ") && info.out.contains("\n Maintainer: "), info.out.constData());
}

void DebianPackageTest::dependsOnThePackagesOfWhatItLinks() {
  // Every library outside the package that one of its programs or libraries links directly comes
  // from a Debian package that Depends names.
  const QString depends = field("Depends");
  const std::set<QString> declared = dependedPackages(depends);
  // These names are required whatever the scan below finds.
  for (const char* essential : {"libqt5core5a", "libqt5gui5", "libqt5widgets5", "libqt5network5", "libqt5opengl5",
                                "libqt5webkit5", "libopengl0", "libstdc++6", "libc6"})
    QVERIFY2(declared.count(essential), qPrintable(QString(essential) + " is not in Depends: " + depends));

  // Without this variable ldd resolves libraries through the files' own run paths and the system's
  // folders, as for an installed program.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("LD_LIBRARY_PATH");
  // Several files link the same libraries; the set leaves one package query for each path.
  std::set<QString> needed;
  for (const QString& file : filesBelow(root)) {
    const QString path = QDir(root).filePath(file);
    if (!isElf(contents(path))) continue;
    const Run dynamic = run(QStringLiteral("readelf"), {"-d", "-W", path});
    QVERIFY2(dynamic.ok, qPrintable(dynamic.what));
    QStringList direct;
    // A line such as "(NEEDED)  Shared library: [libc.so.6]" yields libc.so.6, the same name that
    // ldd prints first.
    static const QRegularExpression neededLine(QStringLiteral("\\(NEEDED\\)\\s+Shared library: \\[(.*)\\]"));
    for (auto it = neededLine.globalMatch(QString::fromLocal8Bit(dynamic.out)); it.hasNext();) direct += it.next().captured(1);
    // ldd tells where each one is found (it lists the indirect ones too, which are not ours to declare).
    const Run ldd = run(QStringLiteral("ldd"), {path}, env);
    QVERIFY2(ldd.ok, qPrintable(ldd.what));
    for (const QString& line : QString::fromLocal8Bit(ldd.out).split('\n', Qt::SkipEmptyParts)) {
      // This covers indirect libraries and the package's private ones too, which have to be found
      // from within the unpacked tree.
      QVERIFY2(!line.contains("not found"), qPrintable(file + ": " + line.trimmed()));
      const QString name = line.trimmed().section(' ', 0, 0);
      // "libm.so.6 => /lib/libm.so.6 (0x7f00)" gives /lib/libm.so.6. Lines without "=>", such as
      // the loader's, give an empty string and drop out at the next test.
      const QString resolved = line.section("=>", 1).trimmed().section(" (", 0, 0);
      // Kept are libraries linked directly, found at an absolute path and lying outside the
      // unpacked package. The slash after root keeps a sibling folder whose name merely starts the
      // same from counting as inside.
      if (direct.contains(name) && resolved.startsWith('/') && !resolved.startsWith(root + '/')) needed.insert(resolved);
    }
  }
  // An empty set would let the loop below pass without checking anything.
  QVERIFY(!needed.empty());
  for (const QString& library : needed) {
    const QString package = owningPackage(library);
    QVERIFY2(!package.isEmpty(), qPrintable("no package of this machine holds " + library));
    // A package named only as one alternative of a clause counts as declared, because
    // dependedPackages collects them all.
    QVERIFY2(declared.count(package), qPrintable(library + " comes from " + package + ", which Depends does not name: " + depends));
  }
}

// Paths are written as dpkg-deb lists them, starting with "./". Programs are executable; the
// shared libraries are plain readable files.
void DebianPackageTest::holdsTheProductUnderUsr_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("mode");
  QTest::newRow("the program") << "./usr/bin/orvel" << "-rwxr-xr-x";
  QTest::newRow("polysimplify") << "./usr/bin/polysimplify" << "-rwxr-xr-x";
  QTest::newRow("a private library") << "./usr/lib/orvel/liborvel-core.so" << "-rw-r--r--";
  QTest::newRow("the map provider") << "./usr/lib/orvel/libmapprovider.so" << "-rw-r--r--";
  QTest::newRow("the plug-in") << "./usr/lib/orvel/plugins/libgeoview.so" << "-rw-r--r--";
  QTest::newRow("the sample") << "./usr/share/orvel/samples/european-capitals.graphml" << "-rw-r--r--";
  QTest::newRow("the copyright") << "./usr/share/doc/orvel/copyright" << "-rw-r--r--";
  QTest::newRow("the licence of Leaflet") << "./usr/share/doc/orvel/licences/LICENSE-leaflet" << "-rw-r--r--";
  QTest::newRow("the menu entry") << "./usr/share/applications/orvel.desktop" << "-rw-r--r--";
  QTest::newRow("the MIME types") << "./usr/share/mime/packages/orvel.xml" << "-rw-r--r--";
  QTest::newRow("the icon") << "./usr/share/icons/hicolor/scalable/apps/orvel.svg" << "-rw-r--r--";
  QTest::newRow("the manual page") << "./usr/share/man/man1/orvel.1.gz" << "-rw-r--r--";
}

void DebianPackageTest::holdsTheProductUnderUsr() {
  QFETCH(QString, file);
  QFETCH(QString, mode);
  // dpkg-deb --contents: "MODE OWNER/GROUP SIZE DATE TIME PATH".
  QString found;
  // The space before the name makes the whole path match. A symbolic link is listed as "path ->
  // target", so it is not found under its own name: each row has to be a real file.
  for (const QString& line : listing)
    if (line.endsWith(' ' + file)) found = line;
  QVERIFY2(!found.isEmpty(), qPrintable(file + " is not in the package:\n" + listing.join('\n')));
  // The size column is padded with spaces; without simplified() the padding would split into empty
  // columns.
  const QStringList columns = found.simplified().split(' ');
  QCOMPARE(columns.value(0), mode);
  QCOMPARE(columns.value(1), QStringLiteral("root/root"));
  // Counting from 0, the path is section 5, taken to the end of the line so that spaces in it
  // survive. Folders are checked too: a bare "./" entry would fail.
  for (const QString& line : listing)
    QVERIFY2(line.simplified().section(' ', 5).startsWith("./usr/"), qPrintable("outside /usr: " + line));
}

void DebianPackageTest::desktopEntriesAreValidAndOpenTheSample() {
  const QString validate = QStandardPaths::findExecutable("desktop-file-validate");
  QVERIFY2(!validate.isEmpty(), "desktop-file-validate is missing (scripts/setup.sh installs desktop-file-utils)");
  const QString applications = QDir(root).filePath("usr/share/applications");
  for (const char* entry : {"orvel.desktop", "orvel-files.desktop"}) {
    // Any output fails the entry, so a warning that leaves the exit status at success is caught as
    // well.
    const Run valid = run(validate, {QDir(applications).filePath(QString::fromLatin1(entry))});
    QVERIFY2(valid.ok && valid.out.trimmed().isEmpty(), qPrintable(valid.what + QString::fromLocal8Bit(valid.out)));
  }
  // The menu entry starts the installed program on the installed sample; both are in the package.
  const QMap<QString, QString> menu = desktopEntry(QDir(applications).filePath("orvel.desktop"));
  QCOMPARE(menu.value("Name"), QStringLiteral("Orvel"));
  // The mere presence of either key fails, even with the value false.
  QVERIFY(!menu.contains("NoDisplay") && !menu.contains("Hidden"));
  const QStringList exec = menu.value("Exec").split(' ');
  QCOMPARE(exec, QStringList({"/usr/bin/orvel", "/usr/share/orvel/samples/european-capitals.graphml"}));
  // The entries of exec are absolute, so putting root in front gives their place in the unpacked
  // tree.
  for (const QString& file : exec) QVERIFY2(QFileInfo(root + file).isFile(), qPrintable(file + " is not in the package"));
  // Icon is a bare theme name; the folder and the .svg ending are added here.
  QVERIFY(QFileInfo(QDir(root).filePath("usr/share/icons/hicolor/scalable/apps/" + menu.value("Icon") + ".svg")).isFile());

  // The second entry serves for opening files: %f stands for the one chosen file, and NoDisplay
  // keeps the entry out of the menus.
  const QMap<QString, QString> files = desktopEntry(QDir(applications).filePath("orvel-files.desktop"));
  QCOMPARE(files.value("Exec"), QStringLiteral("/usr/bin/orvel %f"));
  QCOMPARE(files.value("NoDisplay"), QStringLiteral("true"));
}

void DebianPackageTest::mimeTypesOfTheEntriesAreDefined() {
  // The package's MIME file, compiled as the desktop does: each glob names its type.
  const QString mime = dir.filePath("mime");
  // update-mime-database reads the packages folder below the directory it is given and writes its
  // results beside it. Working on a copy leaves both the machine's database and the unpacked tree
  // unchanged.
  QVERIFY(QDir().mkpath(mime + "/packages"));
  QVERIFY(QFile::copy(QDir(root).filePath("usr/share/mime/packages/orvel.xml"), mime + "/packages/orvel.xml"));
  const QString update = QStandardPaths::findExecutable("update-mime-database");
  QVERIFY2(!update.isEmpty(), "update-mime-database is missing (scripts/setup.sh installs shared-mime-info)");
  const Run compiled = run(update, {mime});
  QVERIFY2(compiled.ok, qPrintable(compiled.what));
  const QByteArray globs = contents(mime + "/globs2");
  // A line of globs2 reads "weight:type:glob". Starting the search at the colon accepts any weight
  // but only the exact type.
  QVERIFY2(globs.contains(":application/x-orvel-project:*.orvel\n"), globs.constData());
  QVERIFY2(globs.contains(":application/x-graphml+xml:*.graphml\n"), globs.constData());

  const QStringList types =
      desktopEntry(QDir(root).filePath("usr/share/applications/orvel-files.desktop")).value("MimeType").split(';', Qt::SkipEmptyParts);
  // Both types are demanded outright, since the loop below would pass on an empty list.
  QVERIFY(types.contains("application/x-orvel-project") && types.contains("application/x-graphml+xml"));
  // This database holds only what orvel.xml defines, so types without the x- prefix are not looked
  // up in it.
  for (const QString& type : types)
    if (type.startsWith("application/x-")) QVERIFY2(globs.contains(':' + type.toUtf8() + ':'), qPrintable(type));
}

void DebianPackageTest::manualPageIsTheHelp() {
  // -dc writes the text to standard output and leaves the compressed page in place.
  const Run page = run(QStringLiteral("gzip"), {"-dc", QDir(root).filePath("usr/share/man/man1/orvel.1.gz")});
  QVERIFY2(page.ok, qPrintable(page.what));
  const QString text = QString::fromUtf8(page.out);
  // The title line must follow another line and carry this version; its third argument may be any
  // non-empty text.
  QVERIFY2(text.contains(QRegularExpression("\\n\\.TH ORVEL \"1\" \"[^\"]+\" \"orvel " ORVEL_VERSION "\"")), qPrintable(text.left(400)));
  // Manual pages write a literal hyphen as a backslash and a hyphen, so --version appears as
  // \-\-version.
  for (const char* option : {"\\-\\-screenshot", "\\-\\-view\\-type", "\\-\\-list\\-plugins", "\\-\\-version"})
    QVERIFY2(text.contains(QLatin1String(option)), option);
  // The program's name has to stand alone on its line, without a folder in front.
  QVERIFY2(text.contains("\n.B orvel\n"), qPrintable(text.left(400)));
}

void DebianPackageTest::noFileNamesThisMachine() {
  // The package is stripped, so not even debug information may keep the folders it was built in.
  for (const QString& file : filesBelow(root)) {
    // The temporary folder is passed in as well, because CPack made the package below it.
    const QStringList found = machinePathsIn(readableContents(QDir(root).filePath(file)), {dir.path()});
    QVERIFY2(found.isEmpty(), qPrintable(file + " names " + found.join(", ")));
  }
}

// The test runs command-line tools and reads files, so an application without a display is enough.
QTEST_GUILESS_MAIN(DebianPackageTest)
#include "DebianPackageTest.moc"
