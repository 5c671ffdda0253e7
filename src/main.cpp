// MORVAL: a disk file search utility.
#include "driver/run.h"

int main(int argc, char** argv) { return RunMorval(argc, argv); }
