// The pure steps of reading title data: the channel variants and the
// version numbers the update checks compare.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/backend/backend_client.h"

namespace leapgrid {

// The title data as this channel's build sees it: walking the keys in the
// received order, a key containing `channel` is stored with every "_" +
// channel taken out (so "OverrideGameData_Google" stands in for
// "OverrideGameData" on a Google build); storing under a key already seen
// replaces its value in its first place, so the later of a plain key and its
// variant wins. `onVariant` (may be empty) hears each variant key.
BackendData ApplyChannelVariants(const BackendData& titleData, std::string_view channel,
                                 const std::function<void(const std::string&)>& onVariant = {});

// A version text with its dots removed, read as one decimal number
// ("1.10.0" is 1100, "1.9.0" 190); nullopt when that is not a number.
std::optional<int64_t> VersionNumber(std::string_view version);

// The news text: the translated "有新版本" with every "0" replaced by the version.
std::string NewVersionTip(const std::string& version);

}  // namespace leapgrid
