#pragma once
// The command line of the host application.
//
//   orvel [--plugins DIR]... [--view NAME] [map provider options] [FILE [EDGES.csv]]
//   orvel --list-plugins [--plugins DIR]...
//   orvel --screenshot OUT.png [--size WxH] [--view NAME] [--view-type NAME] [--wait-ms N]
//         [--latitude NAME --longitude NAME | --address NAME] [--with-controls] [--label-by NAME]
//         [--color-by NAME] [--size-by NAME] [--no-legend] [--edges straight|great-circle|shortest]
//         FILE [EDGES.csv]
//
// --latitude and --longitude come together and exclude --address; like --size, --wait-ms,
// --with-controls, --label-by, --color-by, --size-by, --no-legend and --edges they are options
// of --screenshot.
// FILE is a GraphML file, a CSV nodes table (EDGES.csv then names its edges table) or a project.
// The map provider's options (--map-host, --map-tiles, ...) are applied to its process-wide
// settings by parseCommandLine, before any view exists.

#include <QSize>
#include <QString>
#include <QStringList>

namespace orv {

struct CommandLineOptions {
  QStringList pluginFolders;  // given with --plugins, in order
  bool listPlugins = false;
  QString viewName;           // a view plug-in name; empty: the default view
  QString screenshot;         // the PNG to write; empty: the window
  QSize size{1024, 768};      // of the picture, in pixels
  QString viewType;           // a view type's display name, in any case; empty: the view's own
  int waitMs = 0;             // waited on top of the view's settling, before the picture
  QString latitude;           // the node properties that place the nodes; empty: the view's choice
  QString longitude;
  QString address;            // the node property geocoded to place the nodes; empty: none
  bool withControls = false;  // the picture keeps the view's own controls (the view type box)
  QString labelBy;            // the node property labelling the nodes; empty: the view's choice
  QString edges;              // "straight", "great-circle" or "shortest"; empty: the view's choice
  QString colorBy;            // the node property colouring the nodes; empty: the view's choice
  QString sizeBy;             // the node property sizing the nodes; empty: the view's choice
  bool noLegend = false;      // the picture leaves the view's legend out
  QString file;               // the graph or project to open; may be empty
  QString edgesFile;          // the edges table of a CSV nodes table
  bool helpShown = false;     // --help or --version printed their text: exit 0
};

enum class ParseStatus { Ok, Exit, Error };

// Reads args (args[0] is the program). On Error, message says what is wrong with which option;
// on Exit (help or version), message holds the text to print.
ParseStatus parseCommandLine(const QStringList& args, CommandLineOptions& options, QString& message);

}  // namespace orv
