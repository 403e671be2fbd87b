#pragma once
// Text forms of property values, used by import, export, project files and the element models.
// Every form round-trips: fromText(toText(v)) == v. fromText returns false on malformed text and
// leaves the value alone.

#include <string>
#include <vector>

#include "orvel/core/Color.h"
#include "orvel/core/Vector.h"

namespace orv::typetext {

std::string toText(double v);  // shortest text that reads back to the same double
std::string toText(float v);
std::string toText(int v);
std::string toText(bool v);
std::string toText(const std::string& v);
std::string toText(const Color& v);                 // "(r,g,b,a)"
std::string toText(const Coord& v);                 // "(x,y,z)"
std::string toText(const std::vector<Coord>& v);    // "((x,y,z),(x,y,z))", "()" when empty

bool fromText(const std::string& s, double& v);
bool fromText(const std::string& s, float& v);
bool fromText(const std::string& s, int& v);
bool fromText(const std::string& s, bool& v);  // true/false, 1/0, yes/no (any case)
bool fromText(const std::string& s, std::string& v);
bool fromText(const std::string& s, Color& v);  // "(r,g,b)" or "(r,g,b,a)", bytes 0..255
bool fromText(const std::string& s, Coord& v);  // "(x,y)" or "(x,y,z)"
bool fromText(const std::string& s, std::vector<Coord>& v);

}  // namespace orv::typetext
