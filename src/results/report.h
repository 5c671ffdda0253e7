// How the file actions tell the user that a file operation failed.
#pragma once

// The error line of `code` on row 25 with its tone, one more tone, and the
// key bar back (erase and browse).
void ReportCode(int code);

// The error line of `code` on row 25 with its tone and the key bar back
// (rename and copy).
void ShowActionError(int code);
