// The host application's command line, run as a process: what it lists, and how it refuses bad
// files and bad options (a message naming the file, the line and the problem; a failing exit
// status; no picture written).

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "OrvelProcess.h"

using apptest::fixture;
using apptest::runOrvel;
using apptest::sample;

// Starts the application as a separate process through runOrvel and judges it from outside, by its
// exit code, its two output streams and the files it leaves. Each test first asks that the process
// finished without a crash, since exit code and text tell little otherwise. Expected texts are
// fragments looked for in the output, so wording around them may change freely. The refusal rows
// use placeholders for paths in a temporary directory, which are filled in just before the run.
// Some runs go through a shell line that changes the environment or the files first.
class CommandLineTest : public QObject {
  Q_OBJECT
 private slots:
  void listsThePluginsOfItsFolders_data();
  void listsThePluginsOfItsFolders();
  void findsThePluginsOfAnInstalledTree();
  void refusesWithAClearMessage_data();
  void refusesWithAClearMessage();
};

void CommandLineTest::listsThePluginsOfItsFolders_data() {
  QTest::addColumn<QStringList>("extraArgs");
  QTest::addColumn<QStringList>("listed");     // on standard output
  QTest::addColumn<QStringList>("complaints"); // on standard error
  // Folders are listed by their canonical paths.
  const QString own = QFileInfo(ORVEL_BIN_DIR "/plugins").canonicalFilePath();
  // The folder is passed to the program as the macro spells it but expected back in canonical
  // form, so the two may differ when a symbolic link is on the way.
  const QString added = QFileInfo(GUI_TEST_PLUGIN_DIR).canonicalFilePath();
  QTest::newRow("its own folder") << QStringList{}
                                  << QStringList{"Geo View (Google Maps)", "libgeoview.so", own, "InteractorNavigation"}
                                  << QStringList{};
  // An added folder joins the program's own one rather than replacing it, so both must be listed.
  // A library there that cannot be loaded is reported on standard error while its neighbour is
  // still listed.
  QTest::newRow("a folder added") << QStringList{"--plugins", GUI_TEST_PLUGIN_DIR}
                                  << QStringList{"Geo View (Google Maps)", "Loadable test plug-in",
                                                 "libgui_loadable_plugin.so", own, added}
                                  << QStringList{"libgui_unresolved_plugin.so"};
  // A folder that cannot be read is only a complaint: the program's own plug-ins are still listed.
  QTest::newRow("a folder that does not exist")
      << QStringList{"--plugins", "/no/such/plugin/folder"} << QStringList{"Geo View (Google Maps)"}
      << QStringList{"cannot read the plug-in folder", "/no/such/plugin/folder"};
}

void CommandLineTest::listsThePluginsOfItsFolders() {
  QFETCH(QStringList, extraArgs);
  QFETCH(QStringList, listed);
  QFETCH(QStringList, complaints);
  const apptest::OrvelRun run = runOrvel(QStringList{"--list-plugins"} + extraArgs);
  QVERIFY2(run.finished && !run.crashed, qPrintable(run.err));
  // Zero in every row, including those with complaints: a bad folder or library does not make the
  // listing fail.
  QCOMPARE(run.exitCode, 0);
  for (const QString& text : listed) QVERIFY2(run.out.contains(text), qPrintable(text + " not in:\n" + run.out));
  for (const QString& text : complaints) QVERIFY2(run.err.contains(text), qPrintable(text + " not in:\n" + run.err));
  // The geographic view is listed once, with its library, on a line of its own.
  const QStringList lines = run.out.split('\n');
  // Counted by the start of the line, so other mentions of the view do not add up. More than one
  // would mean that a plug-in was registered again when a second folder was added.
  int viewLines = 0;
  for (const QString& line : lines)
    if (line.startsWith("Geo View (Google Maps)")) {
      ++viewLines;
      // The library name must end the line, with the kind of plug-in somewhere before it.
      QVERIFY2(line.contains("Panel") && line.endsWith("libgeoview.so"), qPrintable(line));
    }
  QCOMPARE(viewLines, 1);
}

// Shows that the plug-in folder is found relative to where the program lies: the copy sits in a
// fresh temporary tree that only this test knows.
void CommandLineTest::findsThePluginsOfAnInstalledTree() {
  // PREFIX/bin/orvel with its plug-ins in PREFIX/lib/orvel/plugins, and none next to it.
  QTemporaryDir prefix;
  QVERIFY(prefix.isValid());
  QVERIFY(QDir(prefix.path()).mkpath("bin"));
  QVERIFY(QDir(prefix.path()).mkpath("lib/orvel/plugins"));
  const QString program = prefix.filePath("bin/orvel");
  QVERIFY(QFile::copy(apptest::orvelProgram(), program));
  // The shell can start the copy only if it has the execute bit, so it gets the original's
  // permissions.
  QVERIFY(QFile::setPermissions(program, QFile::permissions(apptest::orvelProgram())));
  QVERIFY(QFile::copy(ORVEL_PLUGIN_DIR "/libgeoview.so", prefix.filePath("lib/orvel/plugins/libgeoview.so")));
  // The exec replaces the shell by the program, so the exit code and any crash seen here are the
  // program's own. The single quotes keep a path with blanks in one piece.
  const apptest::OrvelRun run = runOrvel({"--list-plugins"}, 120000, "exec '" + program + "'");
  QVERIFY2(run.finished && !run.crashed && run.exitCode == 0, qPrintable(run.err));
  // The temporary directory may itself be reached through a symbolic link, while the program
  // prints canonical paths.
  const QString folder = QFileInfo(prefix.filePath("lib/orvel/plugins")).canonicalFilePath();
  // The newline right after the folder makes this the whole list: a second folder on that line
  // would fail the check.
  QVERIFY2(run.out.contains("Plug-in folders: " + folder + "\n"), qPrintable(run.out));
  QVERIFY2(run.out.contains("Geo View (Google Maps)"), qPrintable(run.out));
}

void CommandLineTest::refusesWithAClearMessage_data() {
  QTest::addColumn<QStringList>("args");      // "OUT" stands for the picture's path
  // 1 when the command line can be understood but something it names cannot be used, such as a
  // file, a view, a property or the display; 2 when the command line itself is wrong.
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QStringList>("message");  // each must be on standard error
  QTest::addColumn<QString>("shell");        // a sh command line running "$ORVEL"; empty: as is
  // A good graph, so that a row using it is refused for the one thing the row is about.
  const QString capitals = sample("european-capitals.graphml");
  // Puts "--screenshot OUT" in front of a row's arguments. Rows about a missing --screenshot, or
  // with a picture path of their own, do not use it.
  auto shot = [](const QStringList& rest) { return QStringList{"--screenshot", "OUT"} + rest; };
  const QString asIs;

  // The message gives the file's name without its folder.
  QTest::newRow("missing file") << shot({"/no/such/graph.graphml"}) << 1
                                << QStringList{"orvel: graph.graphml: the file does not exist."} << asIs;
  QTest::newRow("malformed XML") << shot({fixture("graphml/truncated.graphml")}) << 1
                                 << QStringList{"truncated.graphml, line", "not well-formed"} << asIs;
  QTest::newRow("value of the wrong type")
      << shot({fixture("graphml/notadouble.graphml")}) << 1
      << QStringList{"notadouble.graphml, line 6, column", "the value \"abc\" of the key \"Latitude\" is not a number"}
      << asIs;
  QTest::newRow("nested graph") << shot({fixture("graphml/nested.graphml")}) << 1
                                << QStringList{"nested.graphml, line 5:", "nested graphs are not supported"} << asIs;
  // The nodes table is read first and is fine; the error must be placed in the second file, at the
  // edge that names the unknown node.
  QTest::newRow("CSV edge to an unknown node") << shot({fixture("csv/ab.csv"), fixture("csv/edges-unknown.csv")}) << 1
                                               << QStringList{"edges-unknown.csv, line 3:"} << asIs;
  QTest::newRow("CSV wrong column count") << shot({fixture("csv/wrongcount.csv")}) << 1
                                          << QStringList{"wrongcount.csv, line"} << asIs;
  QTest::newRow("malformed project") << shot({fixture("project/malformed.orvel")}) << 1
                                     << QStringList{"malformed.orvel, line 3, column", "malformed"} << asIs;
  QTest::newRow("unknown kind of file") << shot({fixture("poly/crlf.poly")}) << 1
                                        << QStringList{"crlf.poly:", "the kind of file is unknown"} << asIs;
  // Each file can be read, but the first is GraphML, and a CSV edges table can only follow a CSV
  // nodes table.
  QTest::newRow("edges table without a nodes table")
      << shot({capitals, fixture("csv/cities-edges.csv")}) << 1
      << QStringList{"cities-edges.csv: an edges table goes with a CSV nodes table"} << asIs;
  // The message must also name a view that does exist, so the user can correct the option.
  QTest::newRow("unknown view") << shot({"--view", "No Such View", capitals}) << 1
                                << QStringList{"no view plug-in called \"No Such View\"", "\"Geo View (Google Maps)\""}
                                << asIs;
  // Each of these variables could lead Qt to a platform, so all three are unset to leave it
  // without a display.
  QTest::newRow("no display") << shot({capitals}) << 1 << QStringList{"orvel: no display to show a view on"}
                              << QString("unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM; exec \"$ORVEL\"");
  // Here a platform does start, but it cannot draw the view, so the message must differ from the
  // one for no display.
  QTest::newRow("a platform without OpenGL")
      << shot({capitals}) << 1 << QStringList{"the display \"offscreen\" has no OpenGL"}
      << QString("unset DISPLAY WAYLAND_DISPLAY; QT_QPA_PLATFORM=offscreen exec \"$ORVEL\"");
  // Same environment as the row for no display, but the file's error must be the one told: files
  // are read before a display is asked for.
  QTest::newRow("no display, bad file") << shot({fixture("graphml/nested.graphml")}) << 1
                                        << QStringList{"nested.graphml, line 5:"}
                                        << QString("unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM; exec \"$ORVEL\"");
  // The size is WIDTHxHEIGHT, and a width of zero is refused along with text that is no size. The
  // message quotes the value as it was typed.
  QTest::newRow("bad size") << shot({"--size", "0x10", capitals}) << 2 << QStringList{"--size", "\"0x10\""} << asIs;
  QTest::newRow("bad wait") << shot({"--wait-ms", "soon", capitals}) << 2 << QStringList{"--wait-ms", "\"soon\""}
                            << asIs;
  QTest::newRow("bad map host") << shot({"--map-host", "no host!", capitals}) << 2
                                << QStringList{"--map-host", "\"no host!\""} << asIs;
  QTest::newRow("bad tile delay") << shot({"--map-tile-delay", "-5", capitals}) << 2
                                  << QStringList{"--map-tile-delay", "\"-5\""} << asIs;
  // The picture's path is given here; the FILE that is missing is the graph to draw.
  QTest::newRow("screenshot without a file") << shot({}) << 2 << QStringList{"--screenshot needs a FILE"} << asIs;
  QTest::newRow("size without screenshot") << QStringList{"--size", "10x10", capitals} << 2
                                           << QStringList{"--size is an option of --screenshot"} << asIs;
  QTest::newRow("unknown option") << QStringList{"--frobnicate"} << 2 << QStringList{"frobnicate", "orvel --help"}
                                  << asIs;
  // Two files can be valid, a nodes table and an edges table; a third never is.
  QTest::newRow("three files") << shot({capitals, capitals, capitals}) << 2 << QStringList{"Too many files"} << asIs;

  // How the nodes are placed.
  QTest::newRow("latitude without longitude") << shot({"--latitude", "lat", capitals}) << 2
                                              << QStringList{"--latitude and --longitude go together"} << asIs;
  // Both halves of the pair are tried, since either one can be the one left out.
  QTest::newRow("longitude without latitude") << shot({"--longitude", "lng", capitals}) << 2
                                              << QStringList{"--latitude and --longitude go together"} << asIs;
  QTest::newRow("address and coordinates")
      << shot({"--address", "city", "--latitude", "lat", "--longitude", "lng", capitals}) << 2
      << QStringList{"--address and --latitude/--longitude are two ways"} << asIs;
  // A name made only of blanks counts as empty.
  QTest::newRow("empty property name") << shot({"--address", " ", capitals}) << 2
                                       << QStringList{"--address needs a property name"} << asIs;
  // Exit code 1, not 2: whether the property exists is known only once the graph has been loaded.
  // The message names both the property and the option that asked for it.
  QTest::newRow("coordinate property missing")
      << shot({"--latitude", "nowhere", "--longitude", "longitude", capitals}) << 1
      << QStringList{"orvel: european-capitals.graphml: the graph has no property \"nowhere\" (--latitude)."} << asIs;
  // The latitude property is right, so the complaint must single out the longitude and give both
  // the type found and the type needed.
  QTest::newRow("coordinates in text")
      << shot({"--latitude", "latitude", "--longitude", "name", capitals}) << 1
      << QStringList{"the property \"name\" holds string values, not double ones: it cannot give longitudes (--longitude)."}
      << asIs;
  QTest::newRow("address in numbers")
      << shot({"--address", "population", capitals}) << 1
      << QStringList{"the property \"population\" holds int values, not string ones: it cannot be geocoded (--address)."}
      << asIs;
  // Both coordinates are given, so the rule that they go together is met and only the missing
  // --screenshot is left to complain about.
  QTest::newRow("latitude without screenshot") << QStringList{"--latitude", "a", "--longitude", "b", capitals} << 2
                                               << QStringList{"--latitude is an option of --screenshot"} << asIs;
  QTest::newRow("with-controls without screenshot") << QStringList{"--with-controls", capitals} << 2
                                                    << QStringList{"--with-controls is an option of --screenshot"} << asIs;
  QTest::newRow("edge mode of no kind") << shot({"--edges", "curvy", capitals}) << 2
                                        << QStringList{"--edges", "\"curvy\"", "great-circle"} << asIs;
  QTest::newRow("edges without screenshot") << QStringList{"--edges", "shortest", capitals} << 2
                                            << QStringList{"--edges is an option of --screenshot"} << asIs;

  // Where the picture goes, checked before anything else: a view type that does not exist would
  // be told after the view is built, so its message must not come.
  QTest::newRow("folder that does not exist")
      << QStringList{"--screenshot", "DIR/no-such-folder/picture.png", "--view-type", "Watercolour", capitals} << 1
      << QStringList{"orvel: DIR/no-such-folder/picture.png: the picture cannot be written: the folder "
                     "DIR/no-such-folder does not exist."}
      << asIs;
  // The shell line gets the picture's path as its first argument, makes an empty file there and
  // shifts it away, so the program sees only its own arguments. DIR/picture.png is then a file
  // where the path needs a folder.
  QTest::newRow("folder that is a file")
      << QStringList{"--screenshot", "DIR/picture.png/inside.png", capitals} << 1
      << QStringList{"orvel: DIR/picture.png/inside.png: the picture cannot be written: DIR/picture.png is not a folder."}
      << QString("touch \"$1\"; shift; exec \"$ORVEL\"");
  // The output path is the temporary directory itself, which exists but cannot be replaced by a
  // picture.
  QTest::newRow("output is a folder") << QStringList{"--screenshot", "DIR", capitals} << 1
                                      << QStringList{"orvel: DIR: this is a folder;"} << asIs;
  // Refused to everyone, root included: no file can be made there.
  QTest::newRow("folder that cannot be written")
      << QStringList{"--screenshot", "/proc/picture.png", capitals} << 1
      << QStringList{"orvel: /proc/picture.png: the picture cannot be written: the folder /proc cannot be written to"}
      << asIs;
}

void CommandLineTest::refusesWithAClearMessage() {
  QFETCH(QStringList, args);
  QFETCH(int, exitCode);
  QFETCH(QStringList, message);
  QFETCH(QString, shell);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString out = dir.filePath("picture.png");
  // Anchored at both ends, so only an argument that is exactly OUT becomes the path.
  args.replaceInStrings(QRegularExpression("^OUT$"), out);
  // Anchored at the start only: "DIR/picture.png" keeps its tail. In the messages below DIR may
  // stand anywhere and more than once, so there it is replaced without an anchor.
  args.replaceInStrings(QRegularExpression("^DIR"), dir.path());
  message.replaceInStrings("DIR", dir.path());
  // A shell line may make a file first: its path is its first argument.
  if (!shell.isEmpty() && shell.contains("$1")) args.prepend(out);
  const apptest::OrvelRun run = runOrvel(args, 120000, shell);
  QVERIFY2(run.finished && !run.crashed, qPrintable(run.err));
  // The program's standard error is put into the failure text, because a wrong exit code alone
  // does not tell which check answered.
  QVERIFY2(run.exitCode == exitCode, qPrintable(QString("exit %1, stderr:\n%2").arg(run.exitCode).arg(run.err)));
  for (const QString& text : message) QVERIFY2(run.err.contains(text), qPrintable(text + " not in:\n" + run.err));
  // Only the row with the missing folder passes this view type. Its name on standard error would
  // mean the view was built before the output path was checked.
  QVERIFY2(!run.err.contains("Watercolour"), qPrintable(run.err));
  // Nothing written (a file the shell line made aside, empty as it made it).
  if (!shell.contains("$1")) QVERIFY(!QFileInfo::exists(out));
  else QCOMPARE(QFileInfo(out).size(), 0);
  // Hidden files are included, so a temporary file with a leading dot left by an aborted write is
  // noticed too.
  const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
  // The directory must be empty, except in the row whose shell line made picture.png beforehand;
  // there that file alone may remain.
  QCOMPARE(left, shell.contains("$1") ? QStringList{"picture.png"} : QStringList{});
}

// The test itself needs no display; the programs it starts find their own or are refused for lack
// of one.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
