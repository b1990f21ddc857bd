#pragma once

// Gives freed heap memory back to the system a little after a burst of work
// (a section's pages parsed and drawn, a player or web page let go). The C
// allocator keeps freed blocks of every thread's arena mapped until asked;
// without this, a process that has once held a page of large answers or a
// player stays that large for the rest of the run.
namespace MemoryTrim {

// Schedules one trim on the calling (GUI) thread after a short pause;
// calls meanwhile share it. Safe to call often.
void soon();

// Counts `bytes` of heap just freed (pictures of a screen let go, a large
// download dropped); once what is counted since the last trim passes
// kTrimAfterFreedBytes, a trim is scheduled as by soon(). Any thread.
inline constexpr long long kTrimAfterFreedBytes = 8ll * 1024 * 1024;
void released(long long bytes);

// How many trims have run in this process.
int trimsDone();

// Caps this process's allocator heap arenas at one per processor core (at least
// two). glibc otherwise gives up to eight per core to threads that allocate, and
// the player's decoder threads and the renderer's threads each keep one mostly
// empty. Only this process: the programs it starts (a browser for an update)
// keep their own allocator settings. Call first thing in main, before any
// thread starts. A MALLOC_ARENA_MAX set by the user is left as it is.
void limitArenas();

} // namespace MemoryTrim
