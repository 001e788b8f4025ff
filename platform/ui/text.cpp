/*
 * Derives the visible string on each call, leaving the stored markup untouched.
 */
#include "platform/ui/text.h"

#include "platform/ui/rich_text.h"

namespace leapgrid {

std::string Text::drawnText() const { return supportRichText ? StripRichText(text_) : text_; }

}  // namespace leapgrid
