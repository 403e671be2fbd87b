#pragma once
// The headless mode: opens a file in a view, lets the view settle, saves what it shows as a PNG
// and ends. Used by tests, documentation and batch jobs.

#include <QImage>
#include <QString>
#include <QStringList>

namespace orv {

struct CommandLineOptions;

// Runs the screenshot that options ask for (options.screenshot, .size, .viewName, .viewType,
// .waitMs, .latitude, .longitude, .address, .withControls, .file, .edgesFile); plugin folders
// are named in messages. A picture path that cannot be written is refused first, before the
// file is read. When the view cannot be shown (displayProblem not empty) the file and the view
// are still checked, then the run fails with that problem. The view gets the state saved with
// the file (a project's) with the command line's keys over it: "geolocation" (a DataSet of
// "latitude" and "longitude", or "address", property names) when the nodes are to be placed so,
// and "controlsVisible". The picture is taken once the view's drawing is settled (its map's
// tiles in, its fills done), after options.waitMs more; the view's standing remark for a status
// bar, if any, is then printed ("orvel: <file>: 3 of 40 nodes have no position ..."). No message box is shown: the view's warnings and errors are printed on
// standard error ("orvel: <file>: <problem>") and the run goes on. Returns the process's exit
// status: 0 once the picture is written (warnings or not), 1 with a message on standard error
// otherwise.
int runScreenshot(const CommandLineOptions& options, const QStringList& pluginFolders,
                  const QString& displayProblem = QString());

// Writes image as a PNG atomically (a temporary file renamed over the old one), so a failed
// write leaves an older picture as it was. False with error set (naming the file) on failure.
bool savePng(const QImage& image, const QString& path, QString& error);

}  // namespace orv
