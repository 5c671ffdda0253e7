// Drawing pieces shared by the results screen and the file actions.
#pragma once

#include <cstdint>

#include "results/layout.h"

// Draws one key box of the bar: its frame in its own colours on black, its
// label in `labelFore` on `back`, the key part again in `keyFore` on `back`.
void DrawKeyBox(const layout::KeyBox& box, uint16_t back, uint16_t labelFore, uint16_t keyFore);

// Blanks columns 1 to 79 of row 25 in black.
void BlankStatusRow();
