// Messages the DOS layer writes on standard error for the user: the notes
// written at the end of the program, and the pieces they are made of.
// Nothing outside src/platform/dos includes this.
#pragma once

#include <string>
#include <string_view>

// A host path as a message names it: relative to the working directory when
// it lies below it ("MORVAL.OUT", "sub/x.txt"), else whole; then Printable.
std::string ShownPath(std::string_view hostPath);

// The host's text for an errno value ("Is a directory"), or for
// kErrNotPlainFile.
std::string HostReason(int err);

// What a DOS code means when no host error number came with it ("No such
// file or directory" for 2 and 3, "File not open" for 103 ...).
std::string CodeReason(int code);

// The line that explains the run-time error report, written first at the
// end (ExplainPendingFault gives it).
void SetReportNote(std::string_view line);

// Writes on standard error, one a line: the note below the run-time error
// report ("mrv: out of memory" after run-time error 203), then every note
// added with AddEndNote.  EndProgram calls it after the terminal is
// restored.
void WriteEndNotes();

// The directory at `hostPath` could not be read for a limit of the
// program's own (`err`: no handle, no memory), so what lies in it is
// missing from the result: an end note names it, once,
// "mrv: PATH: REASON (not searched)", and the result is marked incomplete.
void NoteDirectoryLeftOut(std::string_view hostPath, int err);

// Run-time error 203 was reported: the end says so in plain words.  Uses no
// heap.
void NoteOutOfMemory();

// Forgets every end note (a new run's start).
void ClearEndNotes();
