#include "bench/sample_scores.h"

#include <algorithm>
#include <cstdint>

namespace pirukado {

namespace {

// A fixed-seed generator of our own: the standard distributions differ between libraries,
// and every run on every machine must build the same score.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint32_t Next() {
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return std::uint32_t((z ^ (z >> 31)) >> 32);
  }
  // Uniform in lo..hi inclusive.
  int Between(int lo, int hi) { return lo + int(Next() % std::uint32_t(hi - lo + 1)); }
  bool Chance(int percent) { return Between(0, 99) < percent; }

 private:
  std::uint64_t state_;
};

constexpr int kWidth = 640;
constexpr int kHeight = 480;

class TrackWriter {
 public:
  TrackWriter(Track& track, Random& random) : track_(track), random_(random) {}

  int Free() const { return kFrameCount - frame_; }

  void Put(DrawMode mode, Point p, int size, Rect r = {}) {
    Cell c;
    c.point = p;
    c.penColor = RandomColor();
    c.brushColor = RandomColor();
    c.penSize = std::uint8_t(size);
    c.used = 1;
    c.mode = ModeCode(mode);
    c.rect = r;
    SetCell(track_, frame_++, c);
  }

  // A wandering stroke of `count` points in one colour and width, as a mouse would record it.
  void Stroke(DrawMode mode, int count, Point& at, Color color, int size) {
    for (int i = 0; i < count && Free() > 0; ++i) {
      at.x = std::clamp(at.x + random_.Between(-25, 25), -10, kWidth + 10);
      at.y = std::clamp(at.y + random_.Between(-25, 25), -10, kHeight + 10);
      Put(mode, at, size);
      track_.penColors[frame_ - 1] = color;
    }
  }

  Color RandomColor() {
    return RGB(std::uint8_t(random_.Next()), std::uint8_t(random_.Next()),
               std::uint8_t(random_.Next()));
  }
  Point RandomPoint() {
    return {random_.Between(-10, kWidth + 10), random_.Between(-10, kHeight + 10)};
  }
  int PenSize() { return random_.Chance(80) ? random_.Between(1, 4) : random_.Between(5, 15); }

  Rect RandomRect() {
    const int l = random_.Between(-10, kWidth - 20);
    const int t = random_.Between(-10, kHeight - 20);
    return {l, t, l + random_.Between(2, 200), t + random_.Between(2, 150)};
  }

  Random& random() { return random_; }

 private:
  Track& track_;
  Random& random_;
  int frame_ = 0;
};

void FillTrack(Track& track, Random& random) {
  TrackWriter w(track, random);
  Rect lastOutline{};
  bool haveOutline = false;
  while (w.Free() > 0) {
    const int pick = random.Between(0, 99);
    Point at = w.RandomPoint();
    const Color color = w.RandomColor();
    const int size = w.PenSize();
    if (pick < 30) {
      // A long line, closed into a polygon now and then.
      w.Stroke(DrawMode::Pen, random.Between(10, 60), at, color, size);
      if (random.Chance(30) && w.Free() > 0) w.Put(DrawMode::PolyFill, {}, size);
    } else if (pick < 50) {
      // A Bézier run, sometimes started by a Pen point; lengths both fitting and not
      // fitting whole curves.
      if (random.Chance(30)) w.Stroke(DrawMode::Pen, 1, at, color, size);
      const int count = random.Chance(50) ? 3 * random.Between(1, 10) : random.Between(2, 31);
      w.Stroke(DrawMode::Bezier, count, at, color, size);
      if (random.Chance(40) && w.Free() > 0) w.Put(DrawMode::PolyFill, {}, size);
    } else if (pick < 60) {
      w.Put(DrawMode::Dot, at, random.Between(0, 10));
    } else if (pick < 94) {
      static constexpr DrawMode kShapes[] = {DrawMode::Rect,     DrawMode::Ellipse,
                                             DrawMode::FillRect, DrawMode::FillEllipse,
                                             DrawMode::RoundRect,    DrawMode::FillRoundRect};
      const DrawMode mode = kShapes[random.Between(0, 5)];
      const Rect r = w.RandomRect();
      w.Put(mode, {r.left, r.top}, size, r);
      if (mode == DrawMode::Rect || mode == DrawMode::Ellipse || mode == DrawMode::RoundRect) {
        lastOutline = r;
        haveOutline = true;
      }
    } else {
      // Mostly fill inside the last outline drawn, as a user colours a shape in; now and
      // then a seed anywhere (which may flood a large part of the picture).
      Point seed = at;
      if (haveOutline && random.Chance(85)) {
        seed = {(lastOutline.left + lastOutline.right) / 2,
                (lastOutline.top + lastOutline.bottom) / 2};
      }
      w.Put(DrawMode::Fill, seed, 1);
    }
  }
}

}  // namespace

Score MakeFullScore() {
  Score score{};
  Random random(20240611);
  for (Track& track : score) FillTrack(track, random);
  return score;
}

}  // namespace pirukado
