// The pages handed over, kept as compact records: a page is kept when it is
// handed over, written back when the user leaves it (with what the file
// actions did on it), and put back into the row table when brought back.
#include <algorithm>
#include <string>
#include <string_view>

#include "results/kept_pages.h"
#include "results/layout.h"
#include "results/results.h"

namespace {

// A benchmark build keeps only the page on view, to show what the history
// costs.
#ifdef MRV_NO_PAGE_HISTORY
constexpr bool kKeepEveryPage = false;
#else
constexpr bool kKeepEveryPage = true;
#endif

constexpr uint32_t kPageSize = kLastResultRow - kFirstResultRow + 1;

template <std::size_t N>
void SetText(FixedText<N>& field, std::string_view text) {
  // The row table's fields are made at most N long: nothing is cut here.
  field.size = static_cast<uint8_t>(std::min(text.size(), N));
  std::copy_n(text.data(), field.size, field.text);
}

template <std::size_t N>
std::string TextOf(const FixedText<N>& field) {
  return std::string(field.text, field.size);
}

// The index of `dir` in the directory table: the last one when it is the
// same, else a new last one.
uint32_t DirIndex(const std::string& dir) {
  std::deque<std::string>& dirs = Results.History.Dirs;
  if (dirs.empty() || dirs.back() != dir) dirs.push_back(dir);
  return static_cast<uint32_t>(dirs.size() - 1);
}

void KeepRow(KeptRow& kept, const ResultRow& r) {
  const std::deque<std::string>& dirs = Results.History.Dirs;
  if (kept.dir >= dirs.size() || dirs[kept.dir] != r.Dir) kept.dir = DirIndex(r.Dir);
  SetText(kept.name, r.Name);
  SetText(kept.ext, r.Ext);
  SetText(kept.size, r.Size);
  SetText(kept.date, r.Date);
  SetText(kept.time, r.Time);
  kept.mark = r.Mark.empty() ? layout::kListedMark : r.Mark[0];
}

void TakeRow(ResultRow& r, const KeptRow& kept) {
  r.Dir = Results.History.Dirs[kept.dir];
  r.Name = TextOf(kept.name);
  r.Ext = TextOf(kept.ext);
  r.Size = TextOf(kept.size);
  r.Date = TextOf(kept.date);
  r.Time = TextOf(kept.time);
  r.Mark.assign(1, kept.mark);
}

// The first kept row of `page` and the number of its rows.
std::size_t FirstRowOf(uint32_t page) { return static_cast<std::size_t>(page) * kPageSize; }
uint16_t RowsOf(uint32_t page) {
  const std::size_t first = FirstRowOf(page);
  return static_cast<uint16_t>(std::min<std::size_t>(Results.History.Rows.size() - first, kPageSize));
}

}  // namespace

void KeepPage() {
  PageHistory& history = Results.History;
  if (!kKeepEveryPage) history = PageHistory{};
  const uint16_t rows = Results.List.PageRows - kFirstResultRow + 1;
  for (uint16_t i = 0; i < rows; ++i) {
    KeptRow kept;
    kept.dir = UINT32_MAX;
    KeepRow(kept, Results.ResultRows[kFirstResultRow + i]);
    history.Rows.push_back(kept);
  }
  history.OnView = history.Pages;
  history.Pages += 1;
}

void SavePageOnView() {
  PageHistory& history = Results.History;
  if (history.OnView >= history.Pages) return;
  const std::size_t first = FirstRowOf(history.OnView);
  const uint16_t rows = RowsOf(history.OnView);
  for (uint16_t i = 0; i < rows; ++i) KeepRow(history.Rows[first + i], Results.ResultRows[kFirstResultRow + i]);
}

void LoadKeptPage(uint32_t page) {
  PageHistory& history = Results.History;
  if (page >= history.Pages) return;
  const std::size_t first = FirstRowOf(page);
  const uint16_t rows = RowsOf(page);
  for (uint16_t i = 0; i < rows; ++i) TakeRow(Results.ResultRows[kFirstResultRow + i], history.Rows[first + i]);
  ListState& list = Results.List;
  list.PageRows = kFirstResultRow + rows - 1;
  list.LastRow = list.PageRows;
  history.OnView = page;
}
