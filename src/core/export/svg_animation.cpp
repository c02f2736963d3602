#include "core/export/svg_animation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <span>

#include "core/common/base64.h"
#include "core/common/error.h"
#include "core/common/numbers.h"
#include "core/export/png_encoder.h"
#include "core/export/svg_scene.h"
#include "core/io/atomic_file.h"
#include "core/metafile/svg_writer.h"

namespace pirukado {

namespace {

// Lengths and times keep the seven digits this SVG has always had.
std::string Num(double v) {
  return NumberText(v, 7);
}

std::string PngDataUrl(const Image& picture, std::optional<Color> transparent = std::nullopt) {
  return "data:image/png;base64," + Base64(EncodePng(picture, transparent));
}

// A rectangle, ellipse or rounded rectangle as the frame renderer draws it: the shape covers
// [Left, Right) x [Top, Bottom) and its outline is the band of pen-width pixels along the
// inside (the metafile's SVG centres the pen on the outer pixels instead, as GDI does).
std::string BoxElement(const MetaOp& op, const std::string& extra) {
  double l = std::min(op.box.left, op.box.right), r = std::max(op.box.left, op.box.right);
  double t = std::min(op.box.top, op.box.bottom), b = std::max(op.box.top, op.box.bottom);
  if (r <= l || b <= t) return {};
  const double w = std::max(1, op.penWidth);
  std::string paint =
      op.brushClear ? " fill=\"none\"" : " fill=\"" + HexColor(op.brushColor) + "\"";
  paint += " stroke=\"" + HexColor(op.penColor) + "\" stroke-width=\"" + Num(w) + "\"";
  double cw = std::min(std::abs(double(op.cornerWidth)), r - l);
  double ch = std::min(std::abs(double(op.cornerHeight)), b - t);
  if (r - l <= w || b - t <= w) {
    // The pen band fills the whole shape.
    paint = " fill=\"" + HexColor(op.penColor) + "\" stroke=\"none\"";
  } else {
    // The pen runs along the middle of its band.
    l += w / 2, r -= w / 2, t += w / 2, b -= w / 2;
    cw = std::max(0.0, cw - w), ch = std::max(0.0, ch - w);
  }
  // The group's half-pixel shift is for lines through pixel centres; edges here lie between
  // pixels.
  l -= 0.5, r -= 0.5, t -= 0.5, b -= 0.5;
  switch (op.kind) {
    case MetaOpKind::Ellipse:
      return "<ellipse cx=\"" + Num((l + r) / 2) + "\" cy=\"" + Num((t + b) / 2) + "\" rx=\"" +
             Num((r - l) / 2) + "\" ry=\"" + Num((b - t) / 2) + "\"" + paint + extra + "/>\n";
    case MetaOpKind::RoundRect:
      if (op.cornerWidth != 0 && op.cornerHeight != 0) {
        return "<rect x=\"" + Num(l) + "\" y=\"" + Num(t) + "\" width=\"" + Num(r - l) +
               "\" height=\"" + Num(b - t) + "\" rx=\"" + Num(cw / 2) + "\" ry=\"" + Num(ch / 2) +
               "\"" + paint + extra + "/>\n";
      }
      [[fallthrough]];
    default:
      return "<rect x=\"" + Num(l) + "\" y=\"" + Num(t) + "\" width=\"" + Num(r - l) +
             "\" height=\"" + Num(b - t) + "\" stroke-linejoin=\"miter\"" + paint + extra + "/>\n";
  }
}

// One recorded operation as its element.
std::string Element(const MetaOp& op, const std::string& extra = {}) {
  switch (op.kind) {
    case MetaOpKind::Rectangle:
    case MetaOpKind::Ellipse:
    case MetaOpKind::RoundRect:
      return BoxElement(op, extra);
    default:
      return SvgElement(op, extra);
  }
}

double Distance(Point a, Point b) {
  return std::hypot(double(b.x) - a.x, double(b.y) - a.y);
}

// The length of a cubic curve, summed over short chords; only the ratios between the
// lengths matter, as the path's pathLength tells the browser our total.
double CurveLength(Point p0, Point p1, Point p2, Point p3) {
  constexpr int kPieces = 64;
  double length = 0, px = p0.x, py = p0.y;
  for (int i = 1; i <= kPieces; ++i) {
    const double t = double(i) / kPieces, u = 1 - t;
    const double x =
        u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x;
    const double y =
        u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y;
    length += std::hypot(x - px, y - py);
    px = x;
    py = y;
  }
  return length;
}

// The length of each segment of a stroke item.
std::vector<double> SegmentLengths(const SceneItem& item) {
  const std::vector<Point>& p = item.ops[0].points;
  std::vector<double> lengths;
  if (item.ops[0].kind == MetaOpKind::Polyline) {
    for (std::size_t i = 1; i < p.size(); ++i) lengths.push_back(Distance(p[i - 1], p[i]));
  } else {
    for (std::size_t i = 0; i + 3 < p.size(); i += 3) {
      lengths.push_back(CurveLength(p[i], p[i + 1], p[i + 2], p[i + 3]));
    }
  }
  return lengths;
}

// Keyframe rules, each written once however many elements share it.
class KeyframeRules {
 public:
  std::string NameOf(const std::string& body) {
    std::string name = "k";
    name += std::to_string(names_.size());
    auto [it, added] = names_.try_emplace(body, std::move(name));
    if (added) css_ += "@keyframes " + it->second + "{" + body + "}\n";
    return it->second;
  }
  const std::string& Css() const { return css_; }

 private:
  std::map<std::string, std::string> names_;
  std::string css_;
};

// Turns values over the frames into the keyframes of one loop.
class Schedule {
 public:
  Schedule(const SvgTimeline& timeline, bool reverse)
      : timeline_(timeline), reverse_(reverse), last_(int(timeline.stepStart.size()) - 1) {}

  int FrameOfStep(int step) const { return reverse_ ? last_ - step : step; }
  int StepOfFrame(int frame) const { return reverse_ ? last_ - frame : frame; }
  std::int64_t StartOf(int step) const {
    return step > last_ ? timeline_.loopLength : timeline_.stepStart[std::size_t(step)];
  }
  std::int64_t Length() const { return timeline_.loopLength; }

  // A value that changes only at the frames listed (ascending): the steps where the shown
  // frame crosses one of them, in the order they play, with the time each starts.
  template <class ValueAt>
  std::vector<std::pair<std::int64_t, double>> Keyframes(std::span<const int> changeFrames,
                                                         ValueAt valueAt) const {
    std::vector<int> steps;
    for (const int g : changeFrames) {
      // Forward, the change shows from the step of its frame on; reversed, it goes at the
      // step that shows the frame before it.
      const int step = reverse_ ? last_ - g + 1 : g;
      if (step >= 1 && step <= last_) steps.push_back(step);
    }
    std::sort(steps.begin(), steps.end());
    std::vector<std::pair<std::int64_t, double>> keys{{0, valueAt(FrameOfStep(0))}};
    for (const int step : steps) {
      const std::int64_t at = StartOf(step);
      const double value = valueAt(FrameOfStep(step));
      if (at == keys.back().first) {
        keys.back().second = value;  // the step shown at that time is the last one
        if (keys.size() > 1 && keys[keys.size() - 2].second == value) keys.pop_back();
      } else if (value != keys.back().second) {
        keys.emplace_back(at, value);
      }
    }
    return keys;
  }

  std::string Percent(std::int64_t at) const {
    if (at <= 0) return "0%";
    if (at >= Length()) return "100%";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g%%", 100.0 * double(at) / double(Length()));
    return buf;
  }

 private:
  const SvgTimeline& timeline_;
  bool reverse_;
  int last_;
};

class SvgAnimationWriter {
 public:
  SvgAnimationWriter(const Document& doc, const AnimationScene& scene, int zeroWaitPace)
      : doc_(doc),
        scene_(scene),
        timeline_(MakeSvgTimeline(doc.frameWaits, int(scene.changed.size()) - 1, zeroWaitPace)),
        schedule_(timeline_, doc.view.reversePlay) {}

  std::string Write() {
    std::string body;
    body += Background();
    body += kSvgGroupStart;
    for (const SceneItem& item : scene_.items) body += Item(item);
    body += "</g>\n";
    body += Overlays();

    const Image& bg = doc_.background;
    const std::string w = std::to_string(bg.Width()), h = std::to_string(bg.Height());
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" "
        "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" +
        w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\">\n";
    // Every element plays the same loop; the keyframes say what it shows when, holding
    // each value until the next.
    s += "<style>\n*{animation-duration:" + std::to_string(timeline_.loopLength) +
         "ms;animation-timing-function:step-end;animation-iteration-count:infinite}\n";
    s += rules_.Css();
    s += "</style>\n";
    if (!defs_.empty()) s += "<defs>\n" + defs_ + "</defs>\n";
    s += body;
    s += "</svg>\n";
    return s;
  }

 private:
  std::string Background() {
    const Image& bg = doc_.background;
    const Color first = bg.Pixels().front();
    const bool plain =
        std::all_of(bg.Pixels().begin(), bg.Pixels().end(), [&](Color c) { return c == first; });
    const std::string size = " width=\"" + std::to_string(bg.Width()) + "\" height=\"" +
                             std::to_string(bg.Height()) + "\"";
    if (plain) return "<rect" + size + " fill=\"" + HexColor(first) + "\"/>\n";
    return "<image" + size + " xlink:href=\"" + PngDataUrl(bg) + "\"/>\n";
  }

  // The style attribute that plays the keyframes, or nothing for a value that stays.
  std::string Animation(const std::vector<std::pair<std::int64_t, double>>& keys,
                        const std::function<std::string(double)>& css) {
    if (keys.size() == 1) return {};
    std::string body;
    for (const auto& [at, value] : keys) body += schedule_.Percent(at) + "{" + css(value) + "}";
    if (keys.back().first < schedule_.Length()) body += "100%{" + css(keys.back().second) + "}";
    return " style=\"animation-name:" + rules_.NameOf(body) + "\"";
  }

  static std::string Visibility(double shown) {
    return shown != 0 ? "visibility:visible" : "visibility:hidden";
  }

  // An element that appears at a frame and stays.
  std::string Appearing(int frame) {
    const int frames[] = {frame};
    return Animation(schedule_.Keyframes(frames, [&](int g) { return g >= frame ? 1.0 : 0.0; }),
                     Visibility);
  }

  std::string Item(const SceneItem& item) {
    switch (item.kind) {
      case SceneItem::Kind::Shapes: {
        const std::string animation = Appearing(item.frame);
        if (item.ops.size() == 1) return Element(item.ops[0], animation);
        std::string s = "<g" + animation + ">\n";
        for (const MetaOp& op : item.ops) s += Element(op);
        return s + "</g>\n";
      }
      case SceneItem::Kind::Area:
        return Area(item);
      case SceneItem::Kind::Stroke:
        return Stroke(item);
    }
    return {};
  }

  std::string Area(const SceneItem& item) {
    std::string d;
    for (const auto& loop : item.area) {
      // The loops turn at every corner listed, so they alternate between horizontal and
      // vertical runs.
      d += 'M';
      d += std::to_string(loop[0].x);
      d += ' ';
      d += std::to_string(loop[0].y);
      for (std::size_t i = 1; i < loop.size(); ++i) {
        const bool across = loop[i].y == loop[i - 1].y;
        d += across ? 'H' : 'V';
        d += std::to_string(across ? loop[i].x : loop[i].y);
      }
      d += 'Z';
    }
    // The outline runs along pixel edges; the group's half-pixel shift is undone.
    return "<path d=\"" + d + "\" fill=\"" + HexColor(item.areaColor) +
           "\" stroke=\"none\" transform=\"translate(-0.5 -0.5)\"" + Appearing(item.frame) + "/>\n";
  }

  // A stroke grows along its length: the dash that draws it is as long as the segments of
  // the frames shown so far.
  std::string Stroke(const SceneItem& item) {
    const std::vector<double> lengths = SegmentLengths(item);
    double total = 0;
    for (double l : lengths) total += l;
    const std::vector<int>& frames = item.segmentFrames;
    if (frames.front() == frames.back() || total <= 0) {
      return SvgElement(item.ops[0], Appearing(frames.front()));
    }
    std::vector<int> changes(frames.begin(), frames.end());
    changes.erase(std::unique(changes.begin(), changes.end()), changes.end());
    const auto drawnAt = [&](int g) {
      double drawn = 0;
      for (std::size_t i = 0; i < frames.size() && frames[i] <= g; ++i) drawn += lengths[i];
      return drawn;
    };
    const std::string full = Num(total);
    const auto css = [&](double drawn) {
      if (drawn <= 0) return "visibility:hidden;stroke-dashoffset:" + full;
      return "visibility:visible;stroke-dashoffset:" + Num(std::max(0.0, total - drawn));
    };
    const std::string dash =
        " pathLength=\"" + full + "\" stroke-dasharray=\"" + full + " " + Num(total + 1) + "\"";
    const std::string animation = dash + Animation(schedule_.Keyframes(changes, drawnAt), css);
    const MetaOp& op = item.ops[0];
    if (op.kind == MetaOpKind::PolyBezier) return SvgElement(op, animation);
    // SVG 1.1 readers take pathLength on paths only, so a polyline is written as one.
    std::string d;
    for (const Point& p : op.points) {
      d += (d.empty() ? "M" : " L") + std::to_string(p.x) + "," + std::to_string(p.y);
    }
    return "<path d=\"" + d + "\" fill=\"none\" stroke=\"" + HexColor(op.penColor) +
           "\" stroke-width=\"" + std::to_string(std::max(1, op.penWidth)) + "\"" + animation +
           "/>\n";
  }

  // The pen picture and the laser line of each frame, shown only while its step shows.
  std::string Overlays() {
    const ViewState& view = doc_.view;
    const Image* pen =
        view.penView && doc_.penPicture && !doc_.penPicture->Empty() ? &*doc_.penPicture : nullptr;
    if (pen == nullptr && !view.laserView) return {};
    if (pen != nullptr) {
      defs_ += "<image id=\"pen\" width=\"" + std::to_string(pen->Width()) + "\" height=\"" +
               std::to_string(pen->Height()) + "\" xlink:href=\"" +
               PngDataUrl(*pen, pen->Row(0)[0]) + "\"/>\n";
    }
    const int lastFrame = int(scene_.changed.size()) - 1;
    const int lastTrack = LastUsedTrack(doc_.score);
    std::string s;
    for (int f = 0; f <= lastFrame; ++f) {
      const int step = schedule_.StepOfFrame(f);
      const std::int64_t from = schedule_.StartOf(step), to = schedule_.StartOf(step + 1);
      if (to <= from) continue;  // a step the GIF leaves out
      std::string animation;
      if (from > 0 || to < schedule_.Length()) {
        std::string body = "0%{visibility:hidden}";
        body += schedule_.Percent(from) + "{visibility:visible}";
        if (to < schedule_.Length()) body += schedule_.Percent(to) + "{visibility:hidden}";
        animation = " style=\"animation-name:" + rules_.NameOf(body) + "\"";
      }
      const std::string shown = animation.empty() ? "" : " visibility=\"hidden\"" + animation;
      for (int t = 0; t <= lastTrack; ++t) {
        const Track& track = doc_.score[std::size_t(t)];
        if (track.used[f] == 0 || track.modes[f] != ModeCode(DrawMode::Pen)) continue;
        const Point p = track.points[f];
        if (pen != nullptr) {
          s += "<use xlink:href=\"#pen\" x=\"" + std::to_string(p.x) + "\" y=\"" +
               std::to_string(std::int64_t(p.y) - pen->Height()) + "\"" + shown + "/>\n";
        }
        if (view.laserView) {
          s += "<line x1=\"" + Num(p.x + 0.5) + "\" y1=\"" + Num(p.y + 0.5) + "\" x2=\"" +
               Num(view.laserOrigin.x + 0.5) + "\" y2=\"" + Num(view.laserOrigin.y + 0.5) +
               "\" stroke=\"" + HexColor(view.laserColor) + "\" stroke-width=\"1\"" + shown +
               "/>\n";
        }
      }
    }
    return s;
  }

  const Document& doc_;
  const AnimationScene& scene_;
  SvgTimeline timeline_;
  Schedule schedule_;
  KeyframeRules rules_;
  std::string defs_;
};

}  // namespace

SvgTimeline MakeSvgTimeline(const FrameWaits& waits, int lastStep, int zeroWaitPace) {
  SvgTimeline timeline;
  const std::vector<std::int64_t> starts = StepStartTimes(waits, lastStep, zeroWaitPace);
  for (std::size_t s = 0; s + 1 < starts.size(); ++s) timeline.stepStart.push_back(10 * starts[s]);
  timeline.loopLength = std::max<std::int64_t>(10 * starts.back(), 1);
  return timeline;
}

std::string BuildSvgAnimationText(const Document& doc, const ExportProgress& progress,
                                  int zeroWaitPace) {
  if (doc.background.Empty()) {
    throw Error::EmptyPicture(FileFormat::Svg);
  }
  const AnimationScene scene = RecordScene(doc, progress);
  return SvgAnimationWriter(doc, scene, std::max(zeroWaitPace, 0)).Write();
}

void BuildSvgAnimation(const std::string& fileName, const Document& doc,
                       const ExportProgress& progress, int zeroWaitPace) {
  const std::string text = BuildSvgAnimationText(doc, progress, zeroWaitPace);
  WriteFileAtomically(fileName,
                      std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace pirukado
