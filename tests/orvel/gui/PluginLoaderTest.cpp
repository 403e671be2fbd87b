// Loading the plug-in libraries of a folder: registration, and the errors of those that fail.

#include <QTemporaryDir>
#include <QtTest>

#include "orvel/core/PluginLister.h"
#include "orvel/gui/PluginLoader.h"

// Fills a temporary folder with good and bad libraries, loads it, and checks both the returned
// errors and what reached the global plug-in lister.
class PluginLoaderTest : public QObject {
  Q_OBJECT
 private slots:
  void loadsGoodLibrariesAndReportsTheOthers() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folder macro must expand to a string literal, as it is joined to the file name at
    // compile time.
    QVERIFY(QFile::copy(GUI_TEST_PLUGIN_DIR "/libgui_loadable_plugin.so", dir.filePath("libloadable.so")));
    QVERIFY(QFile::copy(GUI_TEST_PLUGIN_DIR "/libgui_unresolved_plugin.so", dir.filePath("libunresolved.so")));
    QFile garbage(dir.filePath("libgarbage.so"));
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a library at all\n");
    garbage.close();
    QFile notes(dir.filePath("notes.txt"));  // not a library name: ignored
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.close();

    // The lister is shared by the whole process, so this rules out an earlier registration that
    // would make the later checks pass for nothing.
    QVERIFY(!orv::PluginLister::instance()->pluginExists("Loadable test plug-in"));
    const QList<orv::PluginLoader::Error> errors = orv::PluginLoader::loadPlugins(dir.path());

    // Three library names are tried and two fail. The errors come in file name order, garbage
    // before unresolved.
    QCOMPARE(errors.size(), 2);
    QCOMPARE(errors.at(0).fileName, QString("libgarbage.so"));
    QVERIFY2(!errors.at(0).reason.isEmpty(), "a reason is given");
    QCOMPARE(errors.at(1).fileName, QString("libunresolved.so"));
    QVERIFY2(errors.at(1).reason.contains("orvelTestSymbolThatNothingDefines"), qPrintable(errors.at(1).reason));

    orv::PluginInformation info;
    QVERIFY(orv::PluginLister::instance()->pluginInformation("Loadable test plug-in", info));
    QCOMPARE(info.library, std::string("libloadable.so"));
    QCOMPARE(orv::PluginLoader::loadedLibraries().size(), 1);

    // A second pass over the same folder loads nothing twice.
    const auto again = orv::PluginLoader::loadPlugins(dir.path());
    // The two failures are tried and reported again, while the library already loaded is not an
    // error.
    QCOMPARE(again.size(), 2);
    QCOMPARE(orv::PluginLoader::loadedLibraries().size(), 1);
    // Counting by library shows whether the plug-in was registered a second time.
    int fromLoadable = 0;
    for (const orv::PluginInformation& p : orv::PluginLister::instance()->plugins())
      if (p.library == "libloadable.so") ++fromLoadable;
    QCOMPARE(fromLoadable, 1);
  }

  void missingFolderIsOneError() {
    const auto errors = orv::PluginLoader::loadPlugins("/nonexistent/plugin/folder");
    QCOMPARE(errors.size(), 1);
    // The error concerns the folder itself, so no file is named and the path appears in the
    // reason.
    QVERIFY(errors.at(0).fileName.isEmpty());
    QVERIFY(errors.at(0).reason.contains("/nonexistent/plugin/folder"));
  }
};

QTEST_MAIN(PluginLoaderTest)
#include "PluginLoaderTest.moc"
