#pragma once
// Whether the application can show its views here: a display, and OpenGL on it.

#include <QString>

namespace orv {

// Empty when a view can be shown; else what stands in the way, as a sentence without its final
// period ("no display to show a view on (...)"). haveDisplay: a display or a platform was given.
// Call it once the application object exists.
QString displayProblem(bool haveDisplay);

}  // namespace orv
