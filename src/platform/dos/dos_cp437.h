// Code page 437 on the program's side, UTF-8 on the host's: the conversion
// of names where they cross.
#pragma once

#include <string>
#include <string_view>

// The code page 437 form of a UTF-8 host name, appended to `out`.  A
// character that code page 437 lacks, and every byte that is not part of a
// valid UTF-8 sequence, becomes '_'; the result is then false (lossy).
bool Cp437FromHost(std::string_view host, std::string& out);

// The UTF-8 form of code page 437 bytes (codes below 128 are kept).
std::string HostFromCp437(std::string_view dos);
