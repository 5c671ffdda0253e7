// The field editor: a fixed-width overwrite field on one screen row.
#pragma once

#include <cstdint>
#include <string_view>

// Edits a field of `width` cells (0-80) at (col, row).  The value comes back
// in Toolkit.FieldResult and the ending in Toolkit.EnterExit / NextExit /
// BackExit / EscExit (and EmptyResult when not required).  `upper` not 0:
// a-z typed become A-Z.  `required` 1: an empty value shows the ERR400 line
// on row 25, waits for a key and starts the edit again.  Returns with the
// block cursor visible.
void EditField(std::string_view initial, std::string_view fill, uint16_t col, uint16_t row, uint16_t back,
               uint16_t fore, uint16_t width, uint16_t upper, uint16_t required);
