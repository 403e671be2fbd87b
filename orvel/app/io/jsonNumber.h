#pragma once
// A JSON number read from an on-demand value as a whole-text check reads it.
//
// The on-demand parser of this simdjson misreads numbers of more than 19 digits that start with
// "0." (0.26539156267231037463 comes out as 0.0809), and refuses exponents of more than 18
// digits, which the document parser reads (1e-400000000000000000000 is 0). Both parsers agree
// on every number of fewer than 20 characters: a longer one is parsed again through the
// document parser, which the check used and which reads them all right.

#include <simdjson.h>

#include <memory>
#include <string>
#include <string_view>

namespace orv {

class JsonNumberReader {
 public:
  simdjson::error_code read(simdjson::ondemand::value& v, double& d) {
    const std::string_view token = v.raw_json_token();
    // The value is consumed the usual way whatever its length, so that the walk goes on alike.
    const simdjson::error_code e = v.get_double().get(d);
    if (e == simdjson::INCORRECT_TYPE || token.size() < 20 || numberLength(token) < 20) return e;
    return readAsChecked(token, d);
  }

 private:
  static std::size_t numberLength(std::string_view token) {
    std::size_t n = 0;
    while (n < token.size() && ((token[n] >= '0' && token[n] <= '9') || token[n] == '-' || token[n] == '+' || token[n] == '.' ||
                                token[n] == 'e' || token[n] == 'E'))
      ++n;
    return n;
  }

  simdjson::error_code readAsChecked(std::string_view token, double& d) {
    if (!parser) parser = std::make_unique<simdjson::dom::parser>();
    simdjson::dom::element list;
    if (const simdjson::error_code e = parser->parse("[" + std::string(token.substr(0, numberLength(token))) + "]").get(list))
      return e;
    return list.at(0).get_double().get(d);
  }

  std::unique_ptr<simdjson::dom::parser> parser;  // made for the first long number
};

}  // namespace orv
