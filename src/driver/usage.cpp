// The plain-text usage and version.
#include "driver/usage.h"

// Holds the two texts that RunMorval prints for --help, -h and --version, built from constant
// literals. They are written with fputs before DosStart, so neither depends on the run state or
// the console.
std::string UsageText() {
  // The adjacent literals join into one string. The defaults it describes are set in
  // run_sequence.cpp (SettleOptionA, IsReportOption), so a change there needs one here too.
  return "Usage: mrv FileName.Ext /OPTION(A) /OPTION(B)\n"
         "\n"
         "Searches drives for files of non-zero size whose DOS 8.3 name matches\n"
         "FileName.Ext (DOS wildcards * and ?), twelve directory levels deep,\n"
         "without entering hidden directories.\n"
         "\n"
         "  FileName.Ext  the pattern; quote it for the shell: mrv '*.TXT'\n"
         "                '?' alone shows the help page; none: MORVAL asks for it\n"
         "  OPTION(A)     drives: /C, \\CDE (up to five letters), /* for /CDEFG;\n"
         "                omitted: the current drive; ',' the start directory alone\n"
         "  OPTION(B)     /D (or \\D, /d, \\d): write the list to MORVAL.OUT in the\n"
         "                start directory instead of showing it\n"
         "\n"
         "Drives are host directories named by the environment variable\n"
         "MRV_DRIVES, entries LETTER=DIRECTORY joined by ';', for example\n"
         "  MRV_DRIVES='C=/;D=/mnt/data' mrv '*.TXT' /D\n"
         "Unset, it is C=/.\n"
         "\n"
         "Examples:\n"
         "  mrv '*.TXT'            the current drive, on the screen\n"
         "  mrv '*.TXT' /C /D      drive C, report to MORVAL.OUT\n"
         "  mrv '*.C' , /D         the start directory only, report\n"
         "\n"
         "Exit codes: 0 done, 1 Esc on the list, 2 start-up refused, a DOS code\n"
         "when a file operation failed, 203 out of memory, 255 Ctrl-C.\n"
         "  --help, -h     this text      --version     the version\n";
}

// The number 2.1 also stands in kIdentificationLine, whose length is asserted to be 49, so the two
// change together.
std::string VersionText() { return "MORVAL (mrv) version 2.1\n"; }
