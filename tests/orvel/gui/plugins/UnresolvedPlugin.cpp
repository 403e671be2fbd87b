// A plug-in library for the loader test that cannot load: it needs a symbol nothing defines.

extern "C" int orvelTestSymbolThatNothingDefines();

namespace {

const int value = orvelTestSymbolThatNothingDefines();

}  // namespace

extern "C" int orvelTestUnresolvedValue() { return value; }
