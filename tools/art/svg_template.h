// Fills an SVG template: the art families that repeat (the sixteen ground
// shapes, the six roles) are one hand-drawn template each.
//
//   {{name}}            replaced by the value of `name`
//   <!--if flag-->      the text up to the matching <!--end--> is kept only
//   <!--if !flag-->     when the flag is set (or, with "!", not set); nestable
//
// An unknown name (even in a dropped section, so a typo never hides), an
// unclosed or a stray section is an error naming the source and line.
#pragma once

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

namespace leapgrid::art {

class TemplateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string ExpandTemplate(std::string_view text, const std::map<std::string, std::string, std::less<>>& values,
                           const std::set<std::string, std::less<>>& flags, std::string_view source);

}  // namespace leapgrid::art
