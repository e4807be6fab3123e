// The program: start-up, the main loop and shut-down.
#pragma once

// Runs the whole program; returns its exit status.
int program_main();
