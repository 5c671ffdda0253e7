// The program's entry: the run sequence from start-up to the end.
#pragma once

// Runs MORVAL with the process arguments; does not return (the run ends
// through EndProgram with its exit code).
int RunMorval(int argc, char** argv);
