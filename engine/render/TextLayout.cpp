/*
 * Lays out styled runs as positioned glyph quads inside a rectangle, with y pointing up.
 * LayoutText flattens the runs into one list of items, folds in kerning, cuts the list into lines
 * and then places the lines by alignment. LayoutLabelText calls it repeatedly at different scales
 * when text has to shrink, judging each result with FitsIn. ClipGlyph trims a placed quad to a
 * rectangle through Intersect and keeps its texture coordinates in step.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>

#include "engine/render/TextFont.h"

namespace Engine {
namespace {

struct Item {
  uint32_t Codepoint = 0;  // 0 for a sprite
  int Run = 0;
  float Size = 0.0f;  // pixels per em
  float Advance = 0.0f;
};

struct Line {
  size_t Begin = 0;
  size_t End = 0;  // one past the last item
  float Width = 0.0f;
  float MaxSize = 0.0f;
};

bool IsSpace(uint32_t c) { return c == ' ' || c == '\t'; }

}  // namespace

TextBlock LayoutText(const TextFont& font, const std::vector<Ui::TextRun>& runs, const Ui::Rect& area,
                     Ui::TextAlignment alignment, bool wrap, float scale) {
  const float bake = TextFont::kBakeSize;
  std::vector<Item> items;
  for (size_t r = 0; r < runs.size(); ++r) {
    const float size = runs[r].Style.Size * scale;
    if (runs[r].Sprite >= 0) {
      // A sprite is one em square with 0.05 em of space on either side: at size 20 it advances 22
      // and its box starts 1 in.
      items.push_back({0, static_cast<int>(r), size, size * 1.1f});
      continue;
    }
    const std::string& text = runs[r].Text;
    for (size_t i = 0; i < text.size();) {
      const uint32_t c = NextCodepoint(text, i);
      if (c == '\r') continue;
      // A newline stays in the list with no width, because the line breaker below looks for it
      // there.
      const float advance = c == '\n' ? 0.0f : font.Glyph(c, runs[r].Style.Bold).Advance * size / bake;
      items.push_back({c, static_cast<int>(r), size, advance});
    }
  }
  // Kerning folded into the advance of the left character of each same-run pair.
  for (size_t i = 0; i + 1 < items.size(); ++i) {
    // Both characters must come from one run, which guarantees the same face and size for the
    // pair.
    if (items[i].Codepoint != 0 && items[i + 1].Codepoint != 0 && items[i].Run == items[i + 1].Run) {
      items[i].Advance += font.Kerning(items[i].Codepoint, items[i + 1].Codepoint, runs[items[i].Run].Style.Bold) *
                          items[i].Size / bake;
    }
  }

  // Break into lines: at newlines, and at the last space before the width runs out.
  std::vector<Line> lines;
  const float maxWidth = area.Size().x;
  Line line;
  size_t lastSpace = SIZE_MAX;
  // Closes the line at `end` and starts the next at `next`, so the space or newline in between
  // belongs to neither. Trailing spaces stay in the line but not in its width, which keeps centred
  // and right-aligned text true to the edge.
  auto finish = [&](size_t end, size_t next) {
    line.End = end;
    line.Width = 0.0f;
    line.MaxSize = 0.0f;
    size_t visibleEnd = end;
    while (visibleEnd > line.Begin && IsSpace(items[visibleEnd - 1].Codepoint)) --visibleEnd;
    for (size_t k = line.Begin; k < end; ++k) {
      if (k < visibleEnd) line.Width += items[k].Advance;
      line.MaxSize = std::max(line.MaxSize, items[k].Size);
    }
    lines.push_back(line);
    line = Line{};
    line.Begin = next;
    lastSpace = SIZE_MAX;
  };
  float width = 0.0f;
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].Codepoint == '\n') {
      finish(i, i + 1);
      width = 0.0f;
      continue;
    }
    if (IsSpace(items[i].Codepoint)) lastSpace = i;
    width += items[i].Advance;
    // Only a visible character triggers a break, so spaces may hang over the edge. A word with no
    // earlier space on its line is left to overflow, and a space that opens the line does not
    // count as a break point.
    if (wrap && width > maxWidth + 0.5f && !IsSpace(items[i].Codepoint) && lastSpace != SIZE_MAX &&
        lastSpace > line.Begin) {
      const size_t breakAt = lastSpace;
      finish(breakAt, breakAt + 1);
      width = 0.0f;
      // `finish` has moved line.Begin past the space, so this measures the part of the word
      // already carried over. With 10-wide characters and a limit of 45, "aa bb" breaks at the
      // second b and restarts at 20.
      for (size_t k = line.Begin; k <= i; ++k) width += items[k].Advance;
    }
  }
  // Runs even with no items, so there is at least one line.
  finish(items.size(), items.size());

  const float ascent = font.Ascent() / bake;
  const float descent = font.Descent() / bake;
  const float lineHeight = font.LineHeight() / bake;
  float total = 0.0f;
  for (Line& l : lines) {
    // A line without items has no size of its own and borrows the last run's, so blank lines still
    // take up height.
    if (l.MaxSize <= 0.0f) l.MaxSize = (runs.empty() ? 0.0f : runs.back().Style.Size * scale);
    total += l.MaxSize * lineHeight;
  }
  // The last line counts only from ascent to descent, without the line gap. With 0.9, -0.2 and a
  // line height of 1.2, two lines at size 20 total 48 - 2 = 46.
  if (!lines.empty()) total -= lines.back().MaxSize * (lineHeight - (ascent - descent));

  // Relies on the enum going row by row from the top left: value 5 is row 1, column 2, the middle
  // right.
  const int a = static_cast<int>(alignment);
  const int column = a % 3;  // 0 left, 1 centre, 2 right
  const int row = a / 3;     // 0 top, 1 middle, 2 bottom
  float top = area.Max.y;
  if (row == 1) top = area.Center().y + total * 0.5f;
  if (row == 2) top = area.Min.y + total;

  TextBlock block;
  block.Scale = scale;
  block.Lines = static_cast<int>(lines.size());
  // The x range starts inside out so that the first line's min and max replace both ends.
  block.Bounds.Min = Vec2(area.Max.x, top - total);
  block.Bounds.Max = Vec2(area.Min.x, top);
  float y = top;
  for (const Line& l : lines) {
    const float baseline = y - l.MaxSize * ascent;
    float x = area.Min.x;
    if (column == 1) x = area.Center().x - l.Width * 0.5f;
    if (column == 2) x = area.Max.x - l.Width;
    block.Bounds.Min.x = std::min(block.Bounds.Min.x, x);
    block.Bounds.Max.x = std::max(block.Bounds.Max.x, x + l.Width);
    for (size_t k = l.Begin; k < l.End; ++k) {
      const Item& it = items[k];
      const Ui::TextRun& run = runs[it.Run];
      if (it.Codepoint == 0) {
        PlacedGlyph g;
        g.Sprite = run.Sprite;
        g.Tint = Color::White();  // sprites keep their own colours
        g.Size = it.Size;
        // Descent is negative, so the sprite's bottom edge sits slightly below the baseline.
        g.Min = Vec2(x + it.Size * 0.05f, baseline + it.Size * descent * 0.6f);
        g.Max = g.Min + Vec2(it.Size);
        block.Glyphs.push_back(g);
      } else if (const GlyphInfo& info = font.Glyph(it.Codepoint, run.Style.Bold); info.HasBitmap) {
        const float k2 = it.Size / bake;
        PlacedGlyph g;
        g.Min = Vec2(x + info.X0 * k2, baseline + info.Y0 * k2);
        g.Max = Vec2(x + info.X1 * k2, baseline + info.Y1 * k2);
        g.UvMin = Vec2(info.U0, info.V0);
        g.UvMax = Vec2(info.U1, info.V1);
        g.Tint = run.Style.Tint;
        g.Bold = run.Style.Bold;
        g.Size = it.Size;
        block.Glyphs.push_back(g);
      }
      // Also reached by glyphs without a bitmap, which is how spaces take up room.
      x += it.Advance;
    }
    y -= l.MaxSize * lineHeight;
  }
  return block;
}

TextBlock LayoutLabelText(const TextFont& font, const std::vector<Ui::TextRun>& runs, const Ui::Rect& area,
                          Ui::TextAlignment alignment, bool wrap, float scale, Ui::TextOverflow overflow) {
  TextBlock full = LayoutText(font, runs, area, alignment, wrap, scale);
  if (overflow != Ui::TextOverflow::ShrinkToFit || FitsIn(full, area)) return full;
  // Wrapping makes the fit step-wise in the scale, so search it rather than
  // solving for it; a dozen halvings is well under a pixel of text size.
  float fits = scale * kMinShrink;
  float tooBig = scale;
  TextBlock best = LayoutText(font, runs, area, alignment, wrap, fits);
  // Even the smallest allowed scale is too big, so the text is returned at that scale and
  // overflows.
  if (!FitsIn(best, area)) return best;
  // Throughout the loop `fits` is a scale that fit and `tooBig` one that did not, with `best`
  // holding the layout for `fits`. Twelve halvings narrow the gap to 1/4096 of its first width.
  for (int i = 0; i < 12; ++i) {
    const float mid = (fits + tooBig) * 0.5f;
    TextBlock tried = LayoutText(font, runs, area, alignment, wrap, mid);
    if (FitsIn(tried, area)) {
      fits = mid;
      best = std::move(tried);
    } else {
      tooBig = mid;
    }
  }
  return best;
}

bool FitsIn(const TextBlock& block, const Ui::Rect& area) {
  const Vec2 size = block.Bounds.Size();
  const Vec2 room = area.Size();
  // The half pixel matches the slack in the wrapping test, so a line accepted there is not refused
  // here over width.
  return size.x <= room.x + 0.5f && size.y <= room.y + 0.5f;
}

// Rectangles that merely touch do not intersect. `out` is written in either case and is meaningful
// only on true.
bool Intersect(const Ui::Rect& a, const Ui::Rect& b, Ui::Rect& out) {
  out.Min = glm::max(a.Min, b.Min);
  out.Max = glm::min(a.Max, b.Max);
  return out.Min.x < out.Max.x && out.Min.y < out.Max.y;
}

// Returns false and leaves the glyph as it was when nothing is visible. An empty box fails that
// test too, so the divisions below have a nonzero size.
bool ClipGlyph(PlacedGlyph& glyph, const Ui::Rect& clip) {
  Ui::Rect visible;
  if (!Intersect({glyph.Min, glyph.Max}, clip, visible)) return false;
  const Vec2 size = glyph.Max - glyph.Min;
  const Vec2 uvSize = glyph.UvMax - glyph.UvMin;
  const Vec2 t0 = (visible.Min - glyph.Min) / size;
  const Vec2 t1 = (visible.Max - glyph.Min) / size;
  // Held in a local because UvMax still needs the old UvMin. Cutting a 0..10 box at 4 with u from
  // 0.2 to 0.4 moves the left u to 0.28.
  const Vec2 uvMin = glyph.UvMin + uvSize * t0;
  glyph.UvMax = glyph.UvMin + uvSize * t1;
  glyph.UvMin = uvMin;
  glyph.Min = visible.Min;
  glyph.Max = visible.Max;
  return true;
}

}  // namespace Engine
