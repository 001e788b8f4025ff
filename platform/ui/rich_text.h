// The markup a label may carry (<color=#ff0000>, <b>, <i>, <size=40> and their
// closing tags) taken out, leaving what is read. Anything else between angle
// brackets is ordinary text.
#pragma once

#include <string>
#include <string_view>

namespace leapgrid {

std::string StripRichText(std::string_view text);

}  // namespace leapgrid
