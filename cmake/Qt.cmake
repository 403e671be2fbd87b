# Qt 5.15 with QtWebKit 5.212; Qt's own headers are system headers so that our warnings stay ours.
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTOUIC ON)
set(CMAKE_AUTORCC ON)
find_package(Qt5 5.15 REQUIRED COMPONENTS Core Gui Widgets OpenGL Network Test Xml)
find_package(Qt5WebKitWidgets REQUIRED)
find_package(OpenGL REQUIRED)
