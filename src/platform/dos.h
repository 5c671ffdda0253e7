// DOS file and process services over the Linux file system.
//
// Drives are host directories (MRV_DRIVES, e.g. "C=/;D=/mnt/data"; unset:
// "C=/").  Every host name is seen as a DOS 8.3 name: a valid 8.3 name
// upper-cased, or a stable VFAT-style alias (MYLONG~1.JPE).  A name once
// returned by a find keeps naming the same host file for the whole run.
// Text crosses as code page 437 bytes on the program's side, UTF-8 on the
// host's.
//
// Errors are codes: a failing operation leaves a pending code that IoCode
// reads and clears.  Codes: 2 file not found, 3 path not found, 4 too many
// open files, 5 access denied, 6 invalid handle, 8 not enough memory, 15
// invalid drive, 17 not same device, 18 no more files, 80 file exists, 100
// read failure, 101 write failure or disk full, 102 file not assigned, 103
// file not open, 104 not open for input, 105 not open for output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

// ---------------------------------------------------------------- process

// Start-up: keeps the arguments for ArgCount/ArgText, reads MRV_DRIVES and the
// working directory.  A malformed drive table or a working directory on no
// drive prints a one-line message naming the problem on standard error (for
// the latter, below it one more line for each drive whose directory is not
// there, with the host's reason) and ends with exit code 2.  Call once,
// before anything else of this header.
void DosStart(int argc, char** argv);

// Tests: sets the drive table from a MRV_DRIVES-style text and the current
// directory from a host path, and forgets all names seen and every end note.
// Returns false (and leaves the message DosStart would print in `error`, the
// lines below it in EndNoteLines) for a malformed table or a directory on no
// drive.
bool DosStartForTest(std::string_view driveTable, std::string_view hostCwd, std::string* error = nullptr);

// Tests and the driver: replaces the words that ArgCount/ArgText see with
// these arguments (joined by single blanks and split again).
void DosSetArgsForTest(const std::vector<std::string>& args);

// The command tail is the arguments joined by single blanks, split again at
// blanks and control codes, without quoting.  ArgCount is the number of
// words; ArgText(n) the n-th word (1-based), empty when there is none.
int ArgCount();
std::string ArgText(int n);

// Drive 0 (the current drive): its letter, ":\" and the DOS names of the
// working directory below the drive's host root, e.g. "C:\HOME\ALICE";
// "C:\" at the drive root.  Other drives: 1 = A, 2 = B ...: their root.
std::string GetCurrentDir(int drive);

// Thrown by EndProgram instead of ending the process, only after
// ConsoleOpenForTest (tests run whole program paths in-process).
struct ProgramEnded {
  int code;
};

// Ends the program with this exit code: presents the screen, restores the
// terminal, flushes nothing else (open files are the caller's).  A code of
// 0 becomes 99 once the result was marked incomplete (MarkResultIncomplete).
[[noreturn]] void EndProgram(int code);

// The run's result is incomplete: something it should have found is left
// out (a directory that could not be read for want of a handle or of
// memory, a path the list cannot show), and what it was is named in an end
// note by the caller.  Holds for the rest of the run.  The run then ends
// with exit code 99 where it would have ended with 0; a list run that found
// nothing ends with 99 too, not 1 (ListExitCode).  Every other exit code
// stays as it is.
void MarkResultIncomplete();
// The exit code of a run whose result is incomplete.
inline constexpr int kExitIncomplete = 99;
// True once MarkResultIncomplete was called in this run.
bool ResultIncomplete();
// The exit code of a list run that found `listed` matches: 0 when it found
// any, else 1, either of them 99 when the result is incomplete.
int ListExitCode(long long listed);

// The run-time error report: "Runtime error NNN at SSSS:OOOO." and a line end,
// written to the screen (and to standard error when there is no terminal),
// then EndProgram(code).  The location names the calling source line.  When
// the DOS layer knows what failed, the end explains the report below it on
// standard error: "mrv: FILE: REASON" (the host's reason, e.g.
// "mrv: MORVAL.OUT: Is a directory"); after code 203, "mrv: out of memory".
[[noreturn]] void RunError(int code, std::source_location where = std::source_location::current());

// ---------------------------------------------------------------- end notes

// Adds a line (without its end) that EndProgram writes on standard error
// once the terminal is restored, after the run-time error's explanation, so
// the screen stays as the run drew it.  Outside texts in it are the caller's
// to make printable.
void AddEndNote(std::string_view line);

// An outside text (a host name, a path, a word of the command line, the
// terminal type) as a message shows it: every byte that could act on a
// terminal as \xNN, so a name holding escape sequences cannot: the control
// codes (below 32, and DEL), the C1 controls written as UTF-8 (U+0080 to
// U+009F, which some terminals take as escapes), and every byte that is not
// part of a well-formed UTF-8 character (a terminal that reads single bytes
// may take 0x9B as an escape).  Other characters, é and the like, as they are.
std::string Printable(std::string_view s);

// The same text in code page 437 for the screen, one character a cell:
// Printable's form, each character code page 437 has as its code, and each
// one it lacks as the \xNN of its UTF-8 bytes, so what is shown still names
// one host text.
std::string PrintableCp437(std::string_view s);

// The lines EndProgram writes on standard error, in their order (tests).
std::vector<std::string> EndNoteLines();

// The note for a drive text of the drive option (one letter, case ignored):
// "" for a drive of MRV_DRIVES whose directory is there; for one that is
// not in the table "mrv: drive D: is not in MRV_DRIVES (C=/home/me)" (the
// table in effect); for a drive whose directory cannot be used
// "mrv: drive D: /mnt/usb: No such file or directory".
std::string DriveNote(std::string_view drive);

// The program waited for the user: files may have changed meanwhile, so
// nothing the DOS services read before is used again (each directory is
// read anew).  The console calls it whenever it hands out a key.
void NoteUserWait();

// ---------------------------------------------------------------- codes

// Returns the pending code and clears it; 0 = no failure.
int IoCode();
// Leaves a code pending (the first one stays until IoCode reads it).
void SetIoCode(int code);
// The run-time I/O check: a pending code ends the program through RunError.
void IoCheck(std::source_location where = std::source_location::current());
// The DOS code for a host errno value (ENOENT 2, ENOTDIR 3, EMFILE 4,
// EACCES/EPERM/EROFS/EISDIR/EEXIST 5, EBADF 6, ENOMEM 8, EXDEV 17, ENOSPC/
// EFBIG/EDQUOT 101, EIO 100 on reads ...).
int DosCodeFromErrno(int err, bool writing = false);

// ---------------------------------------------------------------- finds

// Attribute bits.
inline constexpr uint8_t kAttrReadOnly = 0x01;
inline constexpr uint8_t kAttrHidden = 0x02;
inline constexpr uint8_t kAttrSystem = 0x04;
inline constexpr uint8_t kAttrVolume = 0x08;
inline constexpr uint8_t kAttrDirectory = 0x10;
inline constexpr uint8_t kAttrArchive = 0x20;
// Not a DOS bit: a find with this bit in its mask passes over entries that
// are not directories without looking at them, and gives directories
// without reading their time or read-only bit (time 0).  Used by the drive
// scan, which keeps only directories and reads only their names.
inline constexpr uint16_t kFindDirectoriesOnly = 0x100;

struct FindState;  // the platform's part of a find (the 21 reserved bytes)

// The search record of a find.
struct DirEntryRec {
  std::shared_ptr<FindState> reserved;
  uint8_t attr = 0;
  uint32_t time = 0;   // packed DOS date (high 16 bits) and time (low 16)
  int64_t size = 0;    // bytes; 0 for directories
  std::string name;    // NAME.EXT, no padding, the dot only with an extension
};

// Starts a find over the directory of `pattern`'s path for names matching its
// last component (DOS wildcards against the 8.3 name).  An entry is returned
// when its hidden, system and directory bits are all in `mask`; '.' and '..'
// come first for directories other than a root.  Sets FindStatus: 0 with the
// entry in `rec`, 18 when nothing matches, 3 when the path does not exist.
void FindFirstEntry(std::string_view pattern, uint16_t mask, DirEntryRec& rec);
// Next entry of the find in `rec`; FindStatus 18 at the end.
void FindNextEntry(DirEntryRec& rec);
// The status of the last FindFirstEntry/FindNextEntry.
int FindStatus();
// A hint, for speed alone: the finds after the drive scan that comes next
// take names matching `pattern`'s last component with `mask`.  While the
// scan reads a directory, the entries such a find would hand out are looked
// at beside it, so the find need not open the directory again.  What any
// find hands out stays the same; a find with another pattern or mask, or
// of a directory changed since, looks for itself.
void ExpectFinds(std::string_view pattern, uint16_t mask);

// The host path of the existing file or directory a DOS name names: for a
// name a find handed out, the host file it was handed out for (an alias or a
// case twin leads to its own file; the bytes are the host's, UTF-8 or not).
// Empty, with the code pending (2, 3, 15), when the name names nothing.  The
// entry the last find handed out is answered as that find saw it, without
// looking at the host again.
std::string HostPathOfName(std::string_view dosName);

// DOS wildcard match of an 8.3 name ("NAME.EXT" form) against a pattern
// component ('?' any character or padding, '*' the rest of its field),
// ignoring case.
bool WildcardMatch(std::string_view pattern, std::string_view name);

struct DateTime {
  int year = 1980, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
void UnpackDateTime(uint32_t packed, DateTime& out);

// ---------------------------------------------------------------- text files

struct TextFileImpl;

// A text file: bound to a name or to the console.
struct TextFile {
  std::unique_ptr<TextFileImpl> impl;
  TextFile();
  ~TextFile();
  TextFile(TextFile&&) noexcept;
  TextFile& operator=(TextFile&&) noexcept;
};

// Binds the file to a DOS name (nothing is opened).
void TextBind(TextFile& f, std::string_view name);
// Binds the file to the console: writes go to the screen at the cursor.
void BindConsole(TextFile& f);
// True when the process's standard output is a terminal.
bool StandardOutputIsTerminal();
// Binds the file to the process's standard output: TextCreate opens it for
// writing (nothing is emptied), writes go out as bytes, buffered until the
// buffer is full, TextClose or the end of the program; TextClose leaves the
// standard output itself open.
void BindStandardOutput(TextFile& f);
// Opens for reading (read-only access).  Only a plain file opens: anything
// else gives 5.  Pending code on failure (2, 3, 4, 5 ...).
void TextOpenRead(TextFile& f);
// Creates for writing; an existing file is emptied.  Does not follow a
// symbolic link at the name itself (code 5).  On a console binding: opens.
void TextCreate(TextFile& f);
// Reads the next line: it ends at CR, CR LF or a lone LF; up to 255
// characters are kept, the rest of the line skipped.  Nothing while a code
// is pending.
std::string TextReadLine(TextFile& f);
// The same into `line` (its storage is reused, so a reading loop allocates
// nothing per line), keeping up to `keep` bytes of the line instead of 255
// (the browser keeps the bytes of 255 UTF-8 characters).
void TextReadLineInto(TextFile& f, std::string& line, std::size_t keep = 255);
// Passes over the next line as TextReadLine would, keeping nothing.
void TextSkipLine(TextFile& f);
// Passes over up to `count` lines as that many TextSkipLine calls would;
// returns how many there were (fewer at the end of the text; a last line
// that the end of the text cuts short counts).
int64_t TextSkipLines(TextFile& f, int64_t count);
// True at the end of the text: the file's end or the first code 26.
bool TextAtEnd(TextFile& f);
// Writes text, padded on the left with blanks to `width` (never cut).
void TextWrite(TextFile& f, std::string_view text, int width = 0);
// Writes CR LF (a line end on the console: carriage return and line feed).
void TextWriteLineEnd(TextFile& f);
// Closes (writes out what is buffered).  Pending code on failure.
void TextClose(TextFile& f);
// Writes out what every text file open for output holds in its buffer.
// EndProgram calls it, so a run ended early (Ctrl-Break, a run-time error)
// leaves every line it wrote in its files.  A failure is ignored.
void TextFlushAll();

// ---------------------------------------------------------------- UTF-8 text

// The length (1 to 4) of the valid UTF-8 sequence that starts `text`, with
// its code point in `point`; 0 where the bytes there are none (a stray or
// overlong form, a surrogate, past U+10FFFF, or cut short by the end of
// `text`).
std::size_t Utf8SequenceAt(std::string_view text, char32_t& point);

// UTF-8 text as screen codes, appended to `cells` until it holds `limit`
// codes: each character that a code of code page 437 shows as its code (the
// pictures of codes 1-31 and 127 too: U+263A is 1, but not those of codes 7,
// 8, 10 and 13, which the console acts on when they are written), every
// other character and every byte of no valid sequence as `missing`.  U+FEFF (zero width, the
// byte order mark that begins many UTF-8 files) takes no cell.
void Cp437FromUtf8Text(std::string_view text, std::string& cells, std::size_t limit, char missing);

// ---------------------------------------------------------------- untyped files

struct BlockFileImpl;

struct BlockFile {
  std::unique_ptr<BlockFileImpl> impl;
  BlockFile();
  ~BlockFile();
  BlockFile(BlockFile&&) noexcept;
  BlockFile& operator=(BlockFile&&) noexcept;
};

void FileBind(BlockFile& f, std::string_view name);
// Opens an existing file for reading and writing; a read-only file (also as
// root) gives 5, a directory or anything not a plain file 5.
void FileOpen(BlockFile& f, int recordSize);
// Opens an existing plain file for reading only.
void FileOpenRead(BlockFile& f, int recordSize);
// Creates (empties an existing file; a read-only one gives 5).  Every
// create, open and rename cuts each part of a name to 8.3 first
// (LONGFILEN.TXT is LONGFILE.TXT); a name DOS would not take for a new file
// (".DAT", a blank inside, a second dot, a code below 32 or one of
// " * + , / : ; < = > ? [ ] |) gives 3.  No create or write follows a
// symbolic link at the name itself (5).  A name that leads to an existing
// host file shown under another DOS name (one of two case twins) is that
// file.
void FileCreate(BlockFile& f, int recordSize);
// Creates a file only where nothing is yet (made with O_EXCL): an existing
// plain file gives 80, anything else there 5; nothing is emptied.  For a
// create that no one was asked about.
void FileCreateNew(BlockFile& f, int recordSize);
// Reads up to `count` records; returns the number read (fewer at the end).
std::size_t FileReadBlock(BlockFile& f, void* buffer, std::size_t count);
// Writes `count` records; returns the number written (fewer on a full disk,
// with 101 pending).
std::size_t FileWriteBlock(BlockFile& f, const void* buffer, std::size_t count);
void FileClose(BlockFile& f);
// Erases the bound file (not open).  Read-only file or directory: 5.
void FileErase(BlockFile& f);
// Renames the bound file.  Never replaces: an existing target gives 5 (also
// the same name, and a host file the new name would land on under another
// DOS name), another drive 17, a missing source 2.  The file is then bound
// to its new name as a whole DOS path (drive, directories, the 8.3 name it
// was given), which names it, and only it, from then on.
void FileRename(BlockFile& f, std::string_view newName);
// The DOS name the file is bound to (after a rename, its new whole path).
std::string FileNameOf(const BlockFile& f);
// True when two open files are the same file on disk (device and inode).
bool FileSameAs(const BlockFile& a, const BlockFile& b);

// ---------------------------------------------------------------- memory

// From here on, when `new` finds no memory the program ends with run-time
// error 203, whichever malloc the build links (the program's own operator
// new asks it and calls the new-handler this installs).
void InstallHeapGuard();
