// The two rules of level progress: finishing a level opens the next, and which levels are open.
#pragma once

namespace progress {

// The next-level button's rule, for the quarry in "SelectedAnimal" (codes 0 … 3; any other
// code changes nothing): when its level key equals its completed-levels key C, store C + 1.
// Replaying an earlier level, or a level key of -1, leaves C alone, and so does a C at the
// int's limit. True when C advanced.
bool CompleteSelectedLevel();

// Whether level `number` (1 … 8, the button number) is open with `completed` levels cleared:
// level 1 always, level N once completed >= N - 1. Numbers outside 1 … 8 are no level.
bool IsLevelOpenWith(int completed, int number);

// The same, reading the quarry's completed-levels key. A code without keys has only level 1.
bool IsLevelOpen(int quarryCode, int number);

}  // namespace progress
