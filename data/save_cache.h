// The in-memory copy of the save file behind GameDataManager. Internal to the
// data module.
#pragma once

#include "platform/store/save_file.h"

namespace leapgrid::save_cache {

SaveFile& Copy();
// Replaces the copy (and its key cache) with a fresh one.
void Reset();
// Reads every key of the copy into its record, as the start-up load does.
// Throws naming the first key that does not read.
void LoadEveryKey();

}  // namespace leapgrid::save_cache

namespace leapgrid::save_cache {

// Writes the copy to the save file, always encrypted. False when writes are
// stopped or the write failed (GameDataManager::lastWriteError says why).
bool WriteCopyToFile();

}  // namespace leapgrid::save_cache
