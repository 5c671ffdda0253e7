// The toolkit's shared state, alive for the whole run.
#include "toolkit/state.h"

ToolkitState Toolkit;
