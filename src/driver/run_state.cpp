// The run variables.
#include "driver/run_state.h"

RunState Run;
