// The directory tree's run state.
#include "tree/tree_state.h"

TreeState Tree;
