#include "platform/terminal/BrailleView.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/Cp437.hpp"

namespace tavo {

namespace {

constexpr int minimumColumns = textColumns;
constexpr int minimumRows = textModeRows;

bool holdsCharacter(std::uint8_t ch) { return ch != 0 && ch != ' ' && ch != 255; }

// The pixels [from, to) that each of `parts` equal parts of `length` pixels
// stands for; at least one pixel each, so that a part smaller than a pixel
// stands for the pixel it lies on.
struct Span {
  int from, to;
};
std::vector<Span> partSpans(int parts, int length) {
  std::vector<Span> spans(static_cast<std::size_t>(parts));
  for (int i = 0; i < parts; ++i) {
    const int from = static_cast<int>(static_cast<long long>(i) * length / parts);
    const int to = static_cast<int>(static_cast<long long>(i + 1) * length / parts);
    spans[static_cast<std::size_t>(i)] = {std::min(from, length - 1), std::max(to, from + 1)};
  }
  return spans;
}

// A run of characters of one text row: columns first..last (0-based), and
// the terminal column it starts at.
struct TextRun {
  int first, last;
  int start = 0;
  int length() const { return last - first + 1; }
};

constexpr int keptGap = 8;  // blanks

std::vector<TextRun> textRuns(const TextScreen& screen, int row) {
  std::vector<TextRun> runs;
  auto holds = [&](int c) { return holdsCharacter(screen.at(row + 1, c + 1).ch); };
  int c = 0;
  while (c < textColumns) {
    if (!holds(c)) {
      ++c;
      continue;
    }
    const int first = c;
    int last = c, k = c + 1;
    while (k < textColumns) {
      if (holds(k)) {
        last = k++;
        continue;
      }
      // A gap of fewer than keptGap blanks keeps the text on both sides
      // together, so that the blanks inside a label ("Order   4") or a help
      // line stay as they are; wider gaps part texts that stand at their own
      // places (tick labels).
      int next = k;
      while (next < textColumns && next - k < keptGap && !holds(next)) ++next;
      if (next < textColumns && next - k < keptGap) {
        k = next;
      } else {
        break;
      }
    }
    runs.push_back({first, last});
    c = last + 1;
  }
  return runs;
}

// Places the runs of a row centred on their pixels, then moves them apart
// where rounding left less than one blank between two of them, and in from
// the right edge.
void placeRuns(std::vector<TextRun>& runs, int charWidth, int pixelWidth, int columns) {
  for (TextRun& run : runs) {
    const double centrePixel = 0.5 * (run.first + run.last + 1) * charWidth;
    const double start = centrePixel * columns / pixelWidth - 0.5 * run.length();
    run.start = std::clamp(static_cast<int>(std::floor(start + 0.5)), 0, columns - run.length());
  }
  for (std::size_t k = 1; k < runs.size(); ++k)
    runs[k].start = std::max(runs[k].start, runs[k - 1].start + runs[k - 1].length() + 1);
  for (std::size_t k = runs.size(); k-- > 0;) {
    const int limit = k + 1 < runs.size() ? runs[k + 1].start - 1 : columns;
    runs[k].start = std::max(0, std::min(runs[k].start, limit - runs[k].length()));
  }
}

// The terminal row of each text row that holds characters (-1 for the
// others): the row under the middle of its pixels, moved to the nearest free
// one in order when rows would share one.
std::vector<int> textRowPlaces(const TextScreen& screen, int textRows, int charHeight, int pixelHeight, int rows,
                               std::vector<int>& ideal) {
  std::vector<int> used, place(static_cast<std::size_t>(textRows), -1);
  ideal.assign(static_cast<std::size_t>(textRows), 0);
  for (int t = 0; t < textRows; ++t) {
    const long long middleTwice = static_cast<long long>(2 * t + 1) * charHeight;
    ideal[static_cast<std::size_t>(t)] = std::clamp(static_cast<int>(middleTwice * rows / (2LL * pixelHeight)), 0, rows - 1);
    for (int c = 1; c <= textColumns; ++c)
      if (holdsCharacter(screen.at(t + 1, c).ch)) {
        used.push_back(t);
        break;
      }
  }
  std::vector<int> slot(used.size());
  for (std::size_t k = 0; k < used.size(); ++k) {
    slot[k] = ideal[static_cast<std::size_t>(used[k])];
    // More text rows than terminal rows: they cannot all be kept apart, and
    // each stays where it would be.
    if (used.size() > static_cast<std::size_t>(rows)) continue;
    if (k > 0) slot[k] = std::max(slot[k], slot[k - 1] + 1);
  }
  if (used.size() <= static_cast<std::size_t>(rows))
    for (std::size_t k = used.size(); k-- > 0;) slot[k] = std::min(slot[k], k + 1 < used.size() ? slot[k + 1] - 1 : rows - 1);
  for (std::size_t k = 0; k < used.size(); ++k) place[static_cast<std::size_t>(used[k])] = slot[k];
  return place;
}

// The colour each pixel counts as: its own, or in a text cell holding a
// character, that cell's background.
class PixelColours {
 public:
  PixelColours(const Framebuffer& fb, const TextScreen& screen, int textRows, int charWidth, int charHeight)
      : fb_(fb),
        textCellOfPixelRow_(static_cast<std::size_t>(fb.height), -1),
        textColumnOfPixel_(static_cast<std::size_t>(fb.width), -1),
        glyphBackground_(static_cast<std::size_t>(textRows * textColumns), -1) {
    for (int y = 0; y < fb.height; ++y)
      if (y / charHeight < textRows) textCellOfPixelRow_[static_cast<std::size_t>(y)] = (y / charHeight) * textColumns;
    for (int x = 0; x < fb.width; ++x)
      if (x / charWidth < textColumns) textColumnOfPixel_[static_cast<std::size_t>(x)] = x / charWidth;
    for (int t = 0; t < textRows; ++t)
      for (int c = 0; c < textColumns; ++c) {
        const TextCell& cell = screen.at(t + 1, c + 1);
        if (holdsCharacter(cell.ch)) glyphBackground_[static_cast<std::size_t>(t * textColumns + c)] = (cell.attr >> 4) & 0x07;
      }
  }

  int at(int x, int y) const {
    const int rowBase = textCellOfPixelRow_[static_cast<std::size_t>(y)];
    const int column = textColumnOfPixel_[static_cast<std::size_t>(x)];
    if (rowBase >= 0 && column >= 0) {
      const int g = glyphBackground_[static_cast<std::size_t>(rowBase + column)];
      if (g >= 0) return g;
    }
    return fb_.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(fb_.width) + static_cast<std::size_t>(x)] &
           0x0F;
  }

 private:
  const Framebuffer& fb_;
  std::vector<int> textCellOfPixelRow_, textColumnOfPixel_, glyphBackground_;
};

// One cell of the view from the pixels under its 2 x 4 dots (dot columns
// xs, dot rows ys): the most frequent colour is the background, the most
// frequent other one the dots' colour, and a dot is set where any of its
// pixels is not the background.
ViewCell brailleCell(const PixelColours& colours, const Span* xs, const Span* ys) {
  std::array<int, 16> count{};
  std::uint16_t dotColours[2][4] = {};
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 4; ++j)
      for (int y = ys[j].from; y < ys[j].to; ++y)
        for (int x = xs[i].from; x < xs[i].to; ++x) {
          const int colour = colours.at(x, y);
          ++count[static_cast<std::size_t>(colour)];
          dotColours[i][j] = static_cast<std::uint16_t>(dotColours[i][j] | (1u << colour));
        }
  int background = 0, foreground = -1;
  for (int k = 1; k < 16; ++k)
    if (count[static_cast<std::size_t>(k)] > count[static_cast<std::size_t>(background)]) background = k;
  for (int k = 0; k < 16; ++k)
    if (k != background && count[static_cast<std::size_t>(k)] > 0 &&
        (foreground < 0 || count[static_cast<std::size_t>(k)] >= count[static_cast<std::size_t>(foreground)]))
      foreground = k;
  std::uint8_t bits = 0;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 4; ++j)
      if (dotColours[i][j] & ~(1u << background)) bits = static_cast<std::uint8_t>(bits | brailleDotBit[i][j]);
  ViewCell cell;
  cell.glyph = bits != 0 ? U'\u2800' + bits : U' ';
  cell.foreground = static_cast<std::uint8_t>(foreground >= 0 ? foreground : background);
  cell.background = static_cast<std::uint8_t>(background);
  return cell;
}

// The screen's text over the view, each row that holds some at its place,
// and the cursor.
void writeTextOverView(GraphicsView& view, const TextScreen& screen, int textRows, int charWidth, int charHeight,
                       int width, int height) {
  const int columns = view.size.columns, rows = view.size.rows;
  std::vector<int> idealRow;
  const std::vector<int> rowPlace = textRowPlaces(screen, textRows, charHeight, height, rows, idealRow);
  std::vector<std::vector<TextRun>> runsOfRow(static_cast<std::size_t>(textRows));
  for (int t = 0; t < textRows; ++t) {
    const int place = rowPlace[static_cast<std::size_t>(t)];
    if (place < 0) continue;
    std::vector<TextRun>& runs = runsOfRow[static_cast<std::size_t>(t)];
    runs = textRuns(screen, t);
    placeRuns(runs, charWidth, width, columns);
    for (const TextRun& run : runs)
      for (int k = 0; k < run.length(); ++k) {
        const TextCell& text = screen.at(t + 1, run.first + k + 1);
        ViewCell& cell = view.cells[static_cast<std::size_t>(place * columns + run.start + k)];
        cell.glyph = holdsCharacter(text.ch) ? cp437ToUnicode(text.ch) : U' ';
        cell.foreground = static_cast<std::uint8_t>(text.attr & 0x0F);
        cell.background = static_cast<std::uint8_t>((text.attr >> 4) & 0x07);
      }
  }

  if (screen.cursorVisible && textRows > 0) {
    const int t = std::clamp(screen.cursorRow, 1, textRows) - 1;
    const int c = std::clamp(screen.cursorCol, 1, textColumns + 1) - 1;
    const int place = rowPlace[static_cast<std::size_t>(t)];
    int column = static_cast<int>((2LL * c + 1) * charWidth * columns / (2LL * width));
    // In or just after a run, the cursor stays on its character.
    for (const TextRun& run : runsOfRow[static_cast<std::size_t>(t)])
      if (c >= run.first && c <= run.last + 1) column = run.start + (c - run.first);
    view.cursor = std::pair{place >= 0 ? place : idealRow[static_cast<std::size_t>(t)], std::min(column, columns - 1)};
  }
}

}  // namespace

ViewSize graphicsViewSize(int terminalColumns, int terminalRows) {
  const int columns = std::max(terminalColumns, minimumColumns);
  const int rows = std::min(std::max(terminalRows, minimumRows), columns * 3 / 8);
  return {std::clamp((rows * 8 + 1) / 3, minimumColumns, columns), rows};
}

GraphicsView brailleView(const Framebuffer& fb, const TextScreen& screen, int terminalColumns, int terminalRows) {
  GraphicsView view;
  const auto info = graphicsModeInfo(fb.mode);
  if (!info || fb.pixels.size() != static_cast<std::size_t>(fb.width) * static_cast<std::size_t>(fb.height))
    return view;
  const ViewSize size = graphicsViewSize(terminalColumns, terminalRows);
  const int columns = size.columns, rows = size.rows;
  const int charWidth = info->charWidth, charHeight = info->charHeight;
  const int textRows = std::min(screen.rows, static_cast<int>(screen.cells.size()) / textColumns);
  view.size = size;
  view.cells.assign(static_cast<std::size_t>(rows * columns), ViewCell{});

  const PixelColours colours(fb, screen, textRows, charWidth, charHeight);
  const std::vector<Span> dotColumns = partSpans(2 * columns, fb.width), dotRows = partSpans(4 * rows, fb.height);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      view.cells[static_cast<std::size_t>(r * columns + c)] =
          brailleCell(colours, &dotColumns[static_cast<std::size_t>(2 * c)], &dotRows[static_cast<std::size_t>(4 * r)]);

  writeTextOverView(view, screen, textRows, charWidth, charHeight, fb.width, fb.height);
  return view;
}

}  // namespace tavo
