#pragma once

// What a run keeps outside its objects, in statics, for the whole run.
namespace RunState {

// Puts all of it back as a fresh process has it: no current world, no templates, no input and no
// press of the event system, the master tables unread, the save store unread, the player record
// and its run-time fields fresh, no singleton cached, empty logs, and the hooks that layers
// register at start-up cleared. The game calls it around every run; tests call it first in their
// set-up (before they set anything up) and last in their tear-down (after their world is gone).
// Leaves the settings, the device, the clock and the random generators to their owners.
void Reset();

}  // namespace RunState
