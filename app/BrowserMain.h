#pragma once
// The game in a browser page: the page, not a loop of ours, calls each frame.

#include "CommandLine.h"

namespace dm::app {

// Starts the run and hands its frames to the page; returns at once (the run goes on after
// main has returned). A start-up failure returns its exit code and tells the page.
int RunGameInBrowser(const Options& options);

}  // namespace dm::app
