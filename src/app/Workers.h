// Worker processes for a batch of independent jobs (headless matches).
//
// The engine keeps its state in process-wide singletons (settings, random draws, game time,
// the trace, the scene registry and the scene's single instances), so two matches cannot
// share a process at the same time: each worker is a process forked from this one before any
// scene is loaded, with its own copy of all of it. The parent hands out job indices one at a
// time over a pipe, so a worker on a busy core simply does fewer; each worker sends back the
// job's result line, and the parent passes the lines on in job order, whatever order they
// finished in. A worker that dies takes the batch down with a clear error, never a hang.
#pragma once

#include <functional>
#include <string>

// Plays jobs 0 .. count-1 on `workers` processes (at least 1; with 1, or a single job, they
// play in this process). `play` runs in the worker and returns the job's result, one line of
// text; `done` runs here, once per job, in job order. Returns "" or what went wrong.
std::string runOnWorkers(int count, int workers, const std::function<std::string(int job)>& play,
                         const std::function<void(int job, const std::string& result)>& done);

// The cores this process may run on.
int availableCores();
