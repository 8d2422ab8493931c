#pragma once
// The replay records' part of the screens: the loader the fade into a game uses for a replay
// path, and the record dialog behind the title's "record" button.

namespace trenzel {

// Installs them (false removes them again).
void installReplayRecords(bool on);

} // namespace trenzel
