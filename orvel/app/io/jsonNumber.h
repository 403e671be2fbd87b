#pragma once
// A JSON number read from an on-demand value as a whole-text check reads it.
//
// The on-demand parser refuses a number whose exponent has more than 18 digits, which the
// document parser reads (1e-400000000000000000000 is 0, 1e000000000000000000001 is 10). A text
// that passed the check is read the same way by its readers: such a number is parsed again
// through the document parser, which happens for no number of a usual file.

#include <simdjson.h>

#include <memory>
#include <string>
#include <string_view>

namespace orv {

class JsonNumberReader {
 public:
  simdjson::error_code read(simdjson::ondemand::value& v, double& d) {
    const simdjson::error_code e = v.get_double().get(d);
    if (e != simdjson::NUMBER_ERROR) return e;
    return readAsChecked(v.raw_json_token(), d);
  }

 private:
  simdjson::error_code readAsChecked(std::string_view token, double& d) {
    while (!token.empty() && (token.back() == ' ' || token.back() == '\t' || token.back() == '\n' || token.back() == '\r'))
      token.remove_suffix(1);
    if (!parser) parser = std::make_unique<simdjson::dom::parser>();
    simdjson::dom::element list;
    if (const simdjson::error_code e = parser->parse("[" + std::string(token) + "]").get(list)) return e;
    return list.at(0).get_double().get(d);
  }

  std::unique_ptr<simdjson::dom::parser> parser;  // made for the first number only the check reads
};

}  // namespace orv
