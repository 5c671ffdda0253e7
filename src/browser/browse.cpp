// The browser's start, its key loop and leaving it.
#include "browser/browse.h"

#include "browser/moves.h"
#include "browser/page.h"
#include "browser/session.h"
#include "browser/state.h"
#include "browser/text_form.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/text_codes.h"
#include "toolkit/bounded.h"

BrowserState Browser;

namespace {

constexpr uint16_t kColourSelectPort = 0x3D9;


void ShowTitle() {
  SetBackColor(0);
  ClearScreen();
  SetForeColor(15);
  MoveCursor(1, 1);
  ConWrite("BROWSE Rel. 2.0  Browse  ");
  // The title shows a text of at most 255 characters; the file opened is
  // named by the whole path.
  ConWrite(Bound(Browser.BrowseName));
  Browser.PageNoWidth = 3;  // the screen was cleared: no digits of an old label left
}

// An ordinary key is one byte; only an extended key (first byte 0) brings a
// scan code after it.
void ReadBrowseKey() {
  Browser.BrowseKeyScan = 0;
  Browser.BrowseKeyChar = ReadKeyChar();
  if (Browser.BrowseKeyChar == 0) Browser.BrowseKeyScan = ReadKeyChar();
}

void PageDown() {
  if (!Browser.AtEnd) RunPageLoop(PageKind::Numbered);
}

void PageUp() {
  if (Browser.LinesRead <= kPageLines) return;
  Browser.LinesRead -= 2 * kPageLines;
  if (Browser.LinesRead <= 0)
    GoTop();
  else
    GoPrevPage();
}

// Shows `band` (1-4) instead of the band on view: new rulers, and the lines
// that end at the line last counted come back in the new band.
void ChangeBand(int band) {
  if (band < 1 || band > 4) return;
  SetBandOnView(band);
  ShowRulers();
  Browser.LinesRead -= kPageLines;
  RedrawPage();
}

void GoHome() {
  if (Browser.LinesRead <= kPageLines) return;
  Browser.PageNo = 2;
  GoTop();
}

void LeaveBrowse() {
  TextClose(Browser.BrowseFile);
  IoCheck();
  SetBackColor(0);
  ClearScreen();
  MoveCursor(1, 1);
}

}  // namespace

int16_t StartBrowse(std::string_view name) {
  PortWrite(kColourSelectPort, 0);
  Browser.BrowseName.assign(name);  // a path: never cut (see JoinPath)
  TextBind(Browser.BrowseFile, Browser.BrowseName);
  Browser.OpenError = 0;
  if (Browser.BrowseName < std::string_view(" ")) return 2;
  TextOpenRead(Browser.BrowseFile);
  Browser.OpenError = static_cast<int16_t>(IoCode());
  if (Browser.OpenError != 0) return Browser.OpenError;
  ChooseTextForm();

  Browser.LinesRead = 0;
  Browser.SkipCount = 0;
  ShowTitle();
  SetBandOnView(1);
  ShowRulers();
  Browser.PageNo = 0;
  ShowPageNo();
  Browser.AtEnd = Browser.TailBlanked = false;
  Browser.TextRow = kFirstTextRow;
  Browser.TextCol = 1;
  RunPageLoop(PageKind::Plain);
  return 0;
}

bool BrowseKey() {
  ReadBrowseKey();
  const uint8_t scan = Browser.BrowseKeyScan;
  if (scan == kScanPgDn) PageDown();
  if (scan == kScanPgUp) PageUp();
  if (scan == kScanRight) ChangeBand(BandOnView() + 1);
  if (scan == kScanLeft) ChangeBand(BandOnView() - 1);
  if (scan == kScanHome) GoHome();
  if (scan == kScanEnd) GoEnd();
  if (Browser.BrowseKeyChar == kKeyEsc) {
    LeaveBrowse();
    return false;
  }
  return true;
}

int16_t Browse(std::string_view name) {
  const int16_t code = StartBrowse(name);
  if (code != 0) return code;
  while (BrowseKey()) {
  }
  return 0;
}
