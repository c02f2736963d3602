// SVG++ takes more named template parameters than Boost.Parameter allows by default.
#define BOOST_PARAMETER_MAX_ARITY 15
#include "core/lineart/svg_reader.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/common/error.h"
#include "core/io/atomic_file.h"

// SVG++ brings many Boost templates with it; their own warnings are not ours to fix.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wdeprecated-copy"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-local-typedefs"
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <svgpp/policy/xml/libxml2.hpp>
#include <svgpp/svgpp.hpp>
#pragma GCC diagnostic pop

namespace pirukado {

// Keeps one entry for each distinct wording and raises its count, so ten gradients become one
// entry with count 10. The text is the key: two spellings of the same thing would be listed apart.
// The search is linear, which suits the handful of kinds noted here.
void LineArt::Skip(const std::string& what) {
  for (Skipped& s : skipped) {
    if (s.what == what) {
      ++s.count;
      return;
    }
  }
  skipped.push_back({what, 1});
}

// Counts the stored segments only. The start point of a subpath adds nothing, nor does the closing
// edge that `closed` implies. The total can be lower than ReadState::segments, which also counts
// shapes that are later dropped.
std::size_t LineArt::SegmentCount() const {
  std::size_t n = 0;
  for (const ArtShape& shape : shapes) {
    for (const ArtSubpath& sub : shape.subpaths) n += sub.segments.size();
  }
  return n;
}

namespace {

namespace tag = svgpp::tag;

using Matrix = std::array<double, 6>;  // a b c d e f, as SVG writes it
constexpr Matrix kIdentity{1, 0, 0, 1, 0, 0};

// Order matters here. With a parent m = {1,0,0,1,10,0} (move by 10) and a child n = {2,0,0,2,0,0}
// (double), the result is {2,0,0,2,10,0}, so x = 3 lands on 16. Swapped, the move would be doubled
// too and x = 3 would land on 26.
Matrix Multiply(const Matrix& m, const Matrix& n) {
  // m applied after n: the child's matrix n is inside the parent's m.
  return {m[0] * n[0] + m[2] * n[1],        m[1] * n[0] + m[3] * n[1],
          m[0] * n[2] + m[2] * n[3],        m[1] * n[2] + m[3] * n[3],
          m[0] * n[4] + m[2] * n[5] + m[4], m[1] * n[4] + m[3] * n[5] + m[5]};
}

// What all the contexts of one reading share.
struct ReadState {
  std::string name;
  SvgLimits limits;
  LineArt art;
  // The nodes belong to the parsed document, which must therefore outlive this state. Survey fills
  // the map before the traversal starts, so a `use` can name an element that stands later in the
  // file.
  std::unordered_map<std::string, xmlNode*> ids;
  // UseContext::on_exit_element pushes and pops here. Its length is the present nesting depth, and
  // its entries show whether a reference has come back to itself.
  std::vector<std::string> useChain;  // ids being drawn through `use`, outermost first
  std::size_t segments = 0;
  bool sizeKnown = false;
  // Shared by all contexts, because percentages are resolved against the viewport size last set
  // here.
  svgpp::factory::length::unitless<> lengths;

  // Runs for every line or curve as it arrives, before it is stored, so an oversized drawing is
  // stopped while it is being read. Content drawn through `use` counts again each time: a symbol
  // of 1000 segments used 50 times costs 50,000. Exactly maxSegments is still allowed.
  void CountSegment() {
    if (++segments > limits.maxSegments) {
      throw Error::Drawing(name, DrawingFault::TooManySegments, std::int64_t(limits.maxSegments));
    }
  }
};

// The colour has a meaning for Solid alone. A default Paint is None, which PaintServer relies on
// when there is no fallback.
struct Paint {
  enum class Kind { None, CurrentColor, Solid } kind = Kind::None;
  Color color = kBlack;
};

// Style and transform, copied from parent to child as SVG inherits them.
class BaseContext {
 public:
  explicit BaseContext(ReadState& state) : state_(&state) {
    fill_.kind = Paint::Kind::Solid;  // SVG's initial fill is black, its stroke none
  }
  BaseContext(const BaseContext&) = default;

  // Not virtual: SVG++ calls it on the concrete context type, and ShapeContext and UseContext hide
  // it with versions that do the drawing. Plain containers have nothing to finish.
  void on_exit_element() {}

  // The new matrix goes on the right, inside what was inherited. Each child context holds its own
  // copy of matrix_, so a transform set here reaches descendants but not siblings.
  void transform_matrix(const boost::array<double, 6>& m) {
    matrix_ = Multiply(matrix_, {m[0], m[1], m[2], m[3], m[4], m[5]});
  }
  // The first viewport reported is that of the outermost svg and fixes the size of the whole
  // drawing. Later ones, from nested svg or symbol elements, change just the base for percentages.
  void set_viewport(double, double, double width, double height) {
    if (!state_->sizeKnown) {
      state_->art.width = width;
      state_->art.height = height;
      state_->sizeKnown = true;
    }
    state_->lengths.set_viewport_size(width, height);
  }
  void set_viewbox_size(double width, double height) {
    state_->lengths.set_viewport_size(width, height);
  }
  void disable_rendering() { hidden_ = true; }
  // The length policy in Traversal calls this to turn lengths into numbers. It hands out the
  // shared factory by reference, so a new viewport size takes effect for the next length read.
  const svgpp::factory::length::unitless<>& length_factory() const { return state_->lengths; }

  // Paint: none, currentColor, a colour, or a reference to a paint server that a score
  // cannot hold (its fallback colour stands in for it).
#define PIRUKADO_PAINT_SETTERS(Attr, member)                                                \
  void set(tag::attribute::Attr, tag::value::none) {                                        \
    member.kind = Paint::Kind::None;                                                        \
  }                                                                                         \
  void set(tag::attribute::Attr, tag::value::currentColor) {                                \
    member.kind = Paint::Kind::CurrentColor;                                                \
  }                                                                                         \
  void set(tag::attribute::Attr, Color c, tag::skip_icc_color = tag::skip_icc_color()) {    \
    member = {Paint::Kind::Solid, c};                                                       \
  }                                                                                         \
  template <class IRI>                                                                      \
  void set(tag::attribute::Attr, const IRI&) {                                              \
    PaintServer(member, nullptr);                                                           \
  }                                                                                         \
  template <class IRI>                                                                      \
  void set(tag::attribute::Attr, tag::iri_fragment, const IRI&) {                           \
    PaintServer(member, nullptr);                                                           \
  }                                                                                         \
  template <class IRI>                                                                      \
  void set(tag::attribute::Attr, const IRI&, tag::value::none) {                            \
    PaintServer(member, nullptr);                                                           \
  }                                                                                         \
  template <class IRI>                                                                      \
  void set(tag::attribute::Attr, tag::iri_fragment, const IRI&, tag::value::none) {         \
    PaintServer(member, nullptr);                                                           \
  }                                                                                         \
  template <class IRI>                                                                      \
  void set(tag::attribute::Attr, const IRI&, tag::value::currentColor) {                    \
    Paint p{Paint::Kind::CurrentColor, 0};                                                  \
    PaintServer(member, &p);                                                                \
  }                                                                                         \
  template <class IRI>                                                                      \
  void set(tag::attribute::Attr, tag::iri_fragment, const IRI&, tag::value::currentColor) { \
    Paint p{Paint::Kind::CurrentColor, 0};                                                  \
    PaintServer(member, &p);                                                                \
  }                                                                                         \
  template <class IRI>                                                                      \
  void set(tag::attribute::Attr, const IRI&, Color c,                                       \
           tag::skip_icc_color = tag::skip_icc_color()) {                                   \
    Paint p{Paint::Kind::Solid, c};                                                         \
    PaintServer(member, &p);                                                                \
  }                                                                                         \
  template <class IRI>                                                                      \
  void set(tag::attribute::Attr, tag::iri_fragment, const IRI&, Color c,                    \
           tag::skip_icc_color = tag::skip_icc_color()) {                                   \
    Paint p{Paint::Kind::Solid, c};                                                         \
    PaintServer(member, &p);                                                                \
  }

  // Both expansions give the same set of overloads, one for each form SVG++ can report. For
  // example, `url(#g) red` ends as Solid red with one skip noted, while `url(#g)` alone or with
  // `none` ends as None.
  PIRUKADO_PAINT_SETTERS(stroke, stroke_)
  PIRUKADO_PAINT_SETTERS(fill, fill_)
#undef PIRUKADO_PAINT_SETTERS

  void set(tag::attribute::color, Color c, tag::skip_icc_color = tag::skip_icc_color()) {
    color_ = c;
  }
  void set(tag::attribute::stroke_width, double w) {
    // Kept in the element's own units. ShapeContext scales it when the shape is finished, once the
    // full matrix is known.
    strokeWidth_ = w;
  }
  void set(tag::attribute::fill_rule, tag::value::evenodd) {
    evenOdd_ = true;
  }
  void set(tag::attribute::fill_rule, tag::value::nonzero) {
    evenOdd_ = false;
  }
  // Nothing sets hidden_ back to false, and the overload below ignores the other display values. A
  // child with display="inline" inside a display="none" group therefore stays hidden, as SVG
  // requires.
  void set(tag::attribute::display, tag::value::none) {
    hidden_ = true;
  }
  template <class Value>
  void set(tag::attribute::display, Value) {}
  // Unlike display, visibility can be switched back on further down: a visible child of a hidden
  // group is drawn. That is why it has a flag of its own.
  void set(tag::attribute::visibility, tag::value::visible) {
    invisible_ = false;
  }
  void set(tag::attribute::visibility, tag::value::hidden) {
    invisible_ = true;
  }
  void set(tag::attribute::visibility, tag::value::collapse) {
    invisible_ = true;
  }

 protected:
  // Every call notes one skip, so the count is of paint attributes that point to a server, not of
  // the gradients defined in the file.
  void PaintServer(Paint& paint, const Paint* fallback) {
    state_->art.Skip("gradient or pattern");
    paint = fallback != nullptr ? *fallback : Paint{};
  }
  // Called when a shape is finished, not when the attribute is read. A `currentColor` therefore
  // takes the value of `color` in force on the shape itself, whichever of the two attributes came
  // first. No value means that the paint is not applied.
  std::optional<Color> Resolve(const Paint& p) const {
    switch (p.kind) {
      case Paint::Kind::None:
        return std::nullopt;
      case Paint::Kind::CurrentColor:
        return color_;
      case Paint::Kind::Solid:
        return p.color;
    }
    return std::nullopt;
  }
  ArtPoint Map(double x, double y) const {
    const ArtPoint p{matrix_[0] * x + matrix_[2] * y + matrix_[4],
                     matrix_[1] * x + matrix_[3] * y + matrix_[5]};
    const double limit = state_->limits.maxCoordinate;
    // Written as a negated "within limits" so that NaN fails as well: comparisons with NaN are
    // false, and a plain `> limit` test would let it through.
    if (!(std::fabs(p.x) <= limit && std::fabs(p.y) <= limit)) {
      throw Error::Drawing(state_->name, DrawingFault::NumberTooLarge, std::int64_t(limit));
    }
    return p;
  }

  ReadState* state_;
  // Takes the element's own units to those of the whole drawing. Points go through it once, in
  // Map, as they are stored.
  Matrix matrix_ = kIdentity;
  Paint stroke_;
  Paint fill_;
  Color color_ = kBlack;
  double strokeWidth_ = 1;
  bool evenOdd_ = false;
  bool hidden_ = false;
  bool invisible_ = false;
};

// A shape element: its path arrives as absolute moves, lines and cubic curves.
class ShapeContext : public BaseContext {
 public:
  explicit ShapeContext(const BaseContext& parent) : BaseContext(parent) {}

  void SetKind(ArtShapeKind kind) { kind_ = kind; }

  void path_move_to(double x, double y, tag::coordinate::absolute) {
    // The stored point is mapped, the remembered ones are not. Curve arithmetic works in the
    // element's own units, and Map is applied to its result; keeping mapped points here would
    // apply the matrix twice.
    shape_.subpaths.push_back({Map(x, y), {}, false});
    userCurrent_ = {x, y};
    userStart_ = userCurrent_;
  }
  void path_line_to(double x, double y, tag::coordinate::absolute) {
    EnsureSubpath();
    state_->CountSegment();
    shape_.subpaths.back().segments.push_back({false, {}, {}, Map(x, y)});
    userCurrent_ = {x, y};
  }
  void path_cubic_bezier_to(double x1, double y1, double x2, double y2, double x, double y,
                            tag::coordinate::absolute) {
    EnsureSubpath();
    state_->CountSegment();
    shape_.subpaths.back().segments.push_back({true, Map(x1, y1), Map(x2, y2), Map(x, y)});
    userCurrent_ = {x, y};
  }
  void path_quadratic_bezier_to(double x1, double y1, double x, double y,
                                tag::coordinate::absolute) {
    // Raises the quadratic curve to a cubic one of the same form, whose controls lie two thirds of
    // the way from either end to the single control. From 0 over control 3 to 6, they become 2 and
    // 4. The cubic method then counts the segment and moves the current point.
    const ArtPoint p0 = userCurrent_;
    path_cubic_bezier_to(p0.x + 2.0 / 3.0 * (x1 - p0.x), p0.y + 2.0 / 3.0 * (y1 - p0.y),
                         x + 2.0 / 3.0 * (x1 - x), y + 2.0 / 3.0 * (y1 - y), x, y,
                         tag::coordinate::absolute());
  }
  // Puts the current point back at the start of the subpath, where SVG says the next command
  // begins. No segment is added for the closing edge; the flag stands for it.
  void path_close_subpath() {
    if (shape_.subpaths.empty()) return;
    shape_.subpaths.back().closed = true;
    userCurrent_ = userStart_;
  }
  // Nothing is stored at this point; on_exit_element does that.
  void path_exit() {}

  void on_exit_element() {
    // The path has been collected and its segments counted by now, so hidden shapes still use up
    // part of maxSegments.
    if (hidden_ || invisible_) return;
    shape_.stroke = Resolve(stroke_);
    shape_.fill = Resolve(fill_);
    if (!shape_.stroke && !shape_.fill) return;
    // A move with nothing after it leaves a subpath without segments. Removing these first lets
    // the tests below take front() of the segments and rely on the number of subpaths.
    std::erase_if(shape_.subpaths, [](const ArtSubpath& s) { return s.segments.empty(); });
    if (shape_.subpaths.empty()) return;
    // The width scales with the drawing: by the square root of the matrix's area scale.
    const double scale = std::sqrt(std::fabs(matrix_[0] * matrix_[3] - matrix_[1] * matrix_[2]));
    // A matrix that scales by 2 across and 8 down has area scale 16, whose root is 4, so a stroke
    // of 1.5 becomes 6. The absolute value keeps mirrored drawings, whose determinant is negative,
    // from giving NaN.
    shape_.strokeWidth = strokeWidth_ * scale;
    shape_.evenOdd = evenOdd_;
    // Left, top, right and bottom describe a rectangle or ellipse only while its sides stay
    // parallel to the axes. Anything turned or skewed keeps the default kind, even by a quarter
    // turn, and is known by its outline alone.
    const bool axisAligned = matrix_[1] == 0 && matrix_[2] == 0;
    if (kind_ == ArtShapeKind::Rectangle) {
      for (const ArtSegment& s : shape_.subpaths.front().segments) {
        if (s.cubic) kind_ = ArtShapeKind::Path;  // rounded corners
      }
    }
    if (kind_ != ArtShapeKind::Path && axisAligned && shape_.subpaths.size() == 1) {
      const ArtSubpath& sub = shape_.subpaths.front();
      // Starts as an empty box at the first point and grows. Taking minimum and maximum keeps left
      // <= right and top <= bottom even under a mirroring matrix.
      double l = sub.start.x, t = sub.start.y, r = l, b = t;
      // Arcs arrive as cubic curves whose ends need not sit on the extremes: sample them.
      ArtPoint from = sub.start;
      for (const ArtSegment& s : sub.segments) {
        // A line needs just its end point, since its extremes are at its ends. A curve is
        // evaluated at 64 even steps, the last of which (u = 1) is its end point. The box may fall
        // short of a true extreme by the small gap between two samples.
        const int steps = s.cubic ? 64 : 1;
        for (int i = 1; i <= steps; ++i) {
          const double u = double(i) / steps, v = 1 - u;
          const ArtPoint p = s.cubic
                                 ? ArtPoint{v * v * v * from.x + 3 * v * v * u * s.control1.x +
                                                3 * v * u * u * s.control2.x + u * u * u * s.end.x,
                                            v * v * v * from.y + 3 * v * v * u * s.control1.y +
                                                3 * v * u * u * s.control2.y + u * u * u * s.end.y}
                                 : s.end;
          l = std::min(l, p.x);
          r = std::max(r, p.x);
          t = std::min(t, p.y);
          b = std::max(b, p.y);
        }
        // The next segment starts where this one ended; segments do not store their own start
        // point.
        from = s.end;
      }
      // The four bounds are filled in together with the kind. A shape left as a Path by the test
      // above does not get them, so readers of ArtShape should look at the kind first.
      shape_.kind = kind_;
      shape_.left = l;
      shape_.top = t;
      shape_.right = r;
      shape_.bottom = b;
    }
    // A line has no inside to fill.
    if (shape_.subpaths.size() == 1 && shape_.subpaths.front().segments.size() == 1 &&
        !shape_.subpaths.front().segments.front().cubic) {
      // Dropping the fill can leave nothing to draw: a line with a fill but no stroke ends here
      // and is not stored.
      shape_.fill.reset();
      if (!shape_.stroke) return;
    }
    // Shapes are appended as their elements end, so the list follows document order, which in SVG
    // is painting order from back to front. The shape is moved out, so this context must not be
    // used for drawing afterwards.
    state_->art.shapes.push_back(std::move(shape_));
  }

 private:
  // Gives a segment that arrives without a move somewhere to go: a subpath from the element's
  // origin, mapped like any other point. Without it, back() would be called on an empty vector.
  void EnsureSubpath() {
    if (shape_.subpaths.empty()) shape_.subpaths.push_back({Map(0, 0), {}, false});
  }

  ArtShape shape_;
  ArtShapeKind kind_ = ArtShapeKind::Path;
  ArtPoint userCurrent_;
  ArtPoint userStart_;
};

class UseContext : public BaseContext {
 public:
  explicit UseContext(const BaseContext& parent) : BaseContext(parent) {}

  using BaseContext::set;
  // Only a reference within the document (`#id`) is remembered. It is resolved on exit, when x, y,
  // width and height have been read too, so the order of the attributes does not matter. The
  // overload for other references notes a skip and leaves fragment_ empty, which draws nothing.
  template <class IRI>
  void set(tag::attribute::xlink::href, tag::iri_fragment, const IRI& fragment) {
    fragment_.assign(boost::begin(fragment), boost::end(fragment));
  }
  template <class IRI>
  void set(tag::attribute::xlink::href, const IRI&) {
    state_->art.Skip("reference to another file");
  }
  void set(tag::attribute::x, double v) { x_ = v; }
  void set(tag::attribute::y, double v) { y_ = v; }
  void set(tag::attribute::width, double v) { width_ = v; }
  void set(tag::attribute::height, double v) { height_ = v; }

  // Empty when the attribute was not given, which differs from a given 0:
  // ReferencedViewportContext then leaves the referenced element's own size alone.
  const std::optional<double>& Width() const { return width_; }
  const std::optional<double>& Height() const { return height_; }

  void on_exit_element();

 private:
  std::string fragment_;
  double x_ = 0;
  double y_ = 0;
  std::optional<double> width_;
  std::optional<double> height_;
};

// A symbol or svg drawn through `use`: its viewport is the one `use` gives.
class ReferencedViewportContext : public BaseContext {
 public:
  // Copies style and matrix from the `use`, but keeps a reference to it for the size. The `use`
  // context outlives this one, because the referenced element is loaded from within its
  // on_exit_element.
  explicit ReferencedViewportContext(UseContext& use) : BaseContext(use), use_(use) {}
  void get_reference_viewport_size(double& width, double& height) {
    if (use_.Width()) width = *use_.Width();
    if (use_.Height()) height = *use_.Height();
  }

 private:
  UseContext& use_;
};

// Makes the context of a shape element and tells it what the element was.
template <ArtShapeKind Kind>
class ShapeFactory : boost::noncopyable {
 public:
  using type = ShapeContext;
  // The new context inherits by copying the parent and is given its kind before any path data
  // arrives. The exit call has to be passed on by hand, because SVG++ calls it on the factory, and
  // without it no shape would be stored.
  template <class ParentContext, class XMLElement>
  ShapeFactory(ParentContext& parent, const XMLElement&) : context_(parent) {
    context_.SetKind(Kind);
  }
  type& get() { return context_; }
  void on_exit_element() { context_.on_exit_element(); }

 private:
  ShapeContext context_;
};

// Tells SVG++ which context to create for a child element, given the parent's context type. The
// general case is a plain BaseContext, which does for containers such as g and a.
struct ChildContexts {
  template <class Parent, class ElementTag, class Enable = void>
  struct apply {
    using type = svgpp::factory::context::on_stack<BaseContext>;
  };
};

// All shape elements become a Path unless one of the full specialisations below names them: C++
// prefers those to this partial one. Lines, polygons and paths thus share one treatment.
template <class ElementTag>
struct ChildContexts::apply<BaseContext, ElementTag,
                            typename boost::enable_if<boost::mpl::has_key<
                                svgpp::traits::shape_elements, ElementTag>>::type> {
  using type = ShapeFactory<ArtShapeKind::Path>;
};
template <>
struct ChildContexts::apply<BaseContext, tag::element::rect> {
  using type = ShapeFactory<ArtShapeKind::Rectangle>;
};
template <>
struct ChildContexts::apply<BaseContext, tag::element::circle> {
  using type = ShapeFactory<ArtShapeKind::Ellipse>;
};
template <>
struct ChildContexts::apply<BaseContext, tag::element::ellipse> {
  using type = ShapeFactory<ArtShapeKind::Ellipse>;
};
template <>
struct ChildContexts::apply<BaseContext, tag::element::use_> {
  using type = svgpp::factory::context::on_stack<UseContext>;
};
// Only an svg or symbol reached directly from a `use` takes its size from that `use`. The same svg
// met in its ordinary place falls under the general case.
template <>
struct ChildContexts::apply<UseContext, tag::element::svg, void> {
  using type = svgpp::factory::context::on_stack<ReferencedViewportContext>;
};
template <>
struct ChildContexts::apply<UseContext, tag::element::symbol, void> {
  using type = svgpp::factory::context::on_stack<ReferencedViewportContext>;
};
// Below a `use`, the choice is the same as below any other element, so the table for BaseContext
// is asked again. Without this and the next one, the general case would win and referenced shapes
// would not be stored.
template <class ElementTag>
struct ChildContexts::apply<UseContext, ElementTag, void>
    : ChildContexts::apply<BaseContext, ElementTag> {};
template <class ElementTag>
struct ChildContexts::apply<ReferencedViewportContext, ElementTag, void>
    : ChildContexts::apply<BaseContext, ElementTag> {};

struct ColorMaker {
  using color_type = Color;
  static Color create(unsigned char r, unsigned char g, unsigned char b) { return RGB(r, g, b); }
};

// Unknown attributes and properties are passed over, as a browser does; a value that does
// not parse leaves the attribute out. Everything else stays an error.
template <class Context>
struct LenientErrors : svgpp::policy::error::raise_exception<Context> {
  template <class XMLAttribute, class AttributeName, class... Rest>
  static bool unknown_attribute(const Context&, const XMLAttribute&, const AttributeName&,
                                Rest&&...) {
    return true;
  }
  template <class AttributeTag, class AttributeValue>
  static bool parse_failed(const Context&, AttributeTag, const AttributeValue&) {
    return true;
  }
  template <class AttributeTag>
  static bool negative_value(const Context&, AttributeTag) {
    return true;
  }
  template <class XMLElement, class ElementName, class... Rest>
  static bool unknown_element(const Context&, const XMLElement&, const ElementName&, Rest&&...) {
    return false;
  }
};

using ProcessedElements =
    boost::mpl::fold<svgpp::traits::shape_elements,
                     boost::mpl::set<tag::element::svg, tag::element::g, tag::element::use_,
                                     tag::element::a, tag::element::switch_>::type,
                     boost::mpl::insert<boost::mpl::_1, boost::mpl::_2>>::type;

using ProcessedAttributes = boost::mpl::fold<
    boost::mpl::protect<boost::mpl::joint_view<svgpp::traits::shapes_attributes_by_element,
                                               svgpp::traits::viewport_attributes>>,
    boost::mpl::set<tag::attribute::transform, tag::attribute::stroke, tag::attribute::fill,
                    tag::attribute::color, tag::attribute::stroke_width, tag::attribute::fill_rule,
                    tag::attribute::display, tag::attribute::visibility,
                    boost::mpl::pair<tag::element::use_, tag::attribute::xlink::href>,
                    boost::mpl::pair<tag::element::use_, tag::attribute::x>,
                    boost::mpl::pair<tag::element::use_, tag::attribute::y>,
                    boost::mpl::pair<tag::element::use_, tag::attribute::width>,
                    boost::mpl::pair<tag::element::use_, tag::attribute::height>>::type,
    boost::mpl::insert<boost::mpl::_1, boost::mpl::_2>>::type;

// The LenientErrors policy names the context it serves; one policy class serves every
// context through their common base.
using Traversal = svgpp::document_traversal<
    svgpp::processed_elements<ProcessedElements>, svgpp::processed_attributes<ProcessedAttributes>,
    svgpp::viewport_policy<svgpp::policy::viewport::as_transform>,
    svgpp::context_factories<ChildContexts>,
    svgpp::color_factory<svgpp::factory::color::percentage_adapter<ColorMaker>>,
    svgpp::path_policy<svgpp::policy::path::minimal>,
    svgpp::length_policy<svgpp::policy::length::forward_to_method<
        BaseContext, const svgpp::factory::length::unitless<>>>,
    svgpp::error_policy<LenientErrors<BaseContext>>>;

void UseContext::on_exit_element() {
  // Only hidden_ ends the matter here. An invisible `use` still has to be followed, since an
  // element inside it may set visibility back to visible; each shape checks that flag for itself.
  if (hidden_ || fragment_.empty()) return;
  auto it = state_->ids.find(fragment_);
  if (it == state_->ids.end()) return;  // a reference to nothing draws nothing
  for (const std::string& id : state_->useChain) {
    // Finds loops of any length: if a holds a `use` of b and b one of a, the chain is a, b when a
    // comes up again, and the reading ends. Using the same id twice side by side is no loop,
    // because the first has been popped by then.
    if (id == fragment_) throw Error::Drawing(state_->name, DrawingFault::ReferenceLoop, 0, id);
  }
  // Applies to long chains without a loop, each level of which takes stack space. With maxUseDepth
  // 3, three nested references are drawn and the fourth throws.
  if (int(state_->useChain.size()) >= state_->limits.maxUseDepth) {
    throw Error::Drawing(state_->name, DrawingFault::NestsTooDeep, state_->limits.maxUseDepth);
  }
  // The referenced element may itself sit inside a `use`d ancestor chain: a group that holds
  // a `use` of itself is caught above when its id comes round again.
  matrix_ = Multiply(matrix_, {1, 0, 0, 1, x_, y_});
  // Push and pop must stay paired around the load. If the load throws, the entry remains, which
  // does no harm because the exception ends the whole reading and the state with it.
  state_->useChain.push_back(fragment_);
  // Draws the referenced element as a child of this context, with its style and matrix. Symbol is
  // added to the processed elements for this call alone: met in its ordinary place, a symbol must
  // not be drawn.
  Traversal::load_referenced_element<
      svgpp::referencing_element<tag::element::use_>,
      svgpp::expected_elements<svgpp::traits::reusable_elements>,
      svgpp::processed_elements<
          boost::mpl::insert<ProcessedElements, tag::element::symbol>::type>>::load(it->second,
                                                                                    *this);
  state_->useChain.pop_back();
}

// External entities and DTDs are never fetched: this loader refuses every one.
xmlParserInputPtr RefuseExternalEntity(const char*, const char*, xmlParserCtxtPtr) {
  return nullptr;
}

// The view points into the node and is valid as long as the node is. libxml2 keeps a namespace
// prefix apart, so `svg:rect` gives "rect".
std::string_view Name(const xmlNode* n) {
  return reinterpret_cast<const char*>(n->name);
}

// Notes what the drawing holds that a score cannot show, and finds every id.
void Survey(xmlNode* node, ReadState& state, int depth) {
  // Goes along the siblings in a loop and recurses for children only, so a long flat drawing does
  // not use up the stack. Elements are noted where they stand in the file, whether or not they
  // would be drawn.
  for (xmlNode* n = node; n != nullptr; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    const std::string_view name = Name(n);
    if (name == "text") state.art.Skip("text");
    if (name == "image") state.art.Skip("picture");
    if (name == "clipPath") state.art.Skip("clip path");
    if (name == "mask") state.art.Skip("mask");
    if (name == "filter") state.art.Skip("filter");
    if (name == "foreignObject") state.art.Skip("foreign object");
    if (name == "marker") state.art.Skip("marker");
    for (const xmlAttr* a = n->properties; a != nullptr; a = a->next) {
      const std::string_view attr = reinterpret_cast<const char*>(a->name);
      if (attr == "id") {
        std::unique_ptr<xmlChar, void (*)(void*)> value(
            xmlNodeListGetString(n->doc, a->children, 1), xmlFree);
        // When an id occurs twice, emplace keeps the first element, and references go to that one.
        if (value) state.ids.emplace(reinterpret_cast<const char*>(value.get()), n);
      }
    }
    // Depth is bounded by the XML parser (256 levels without XML_PARSE_HUGE).
    Survey(n->children, state, depth + 1);
  }
}

// One rule of a style sheet for one simple selector: an element name, classes and an id,
// any of them left out ("rect", ".st0", "path.a.b", "#logo", "*").
struct StyleRule {
  std::string element;  // empty: any
  std::vector<std::string> classes;
  std::string id;
  std::string declarations;
  // Adds 1 for an element name, 10 for each class and 100 for an id: "rect" has 1, "path.a.b" has
  // 21, "#logo" has 100 and "*" has 0. ApplyRules sorts by it.
  int specificity = 0;
  std::size_t order = 0;
};

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// A simple selector, or none for what a drawing's colours do not hang on (descendants,
// children, attributes, pseudo-classes).
std::optional<StyleRule> SimpleSelector(std::string_view text) {
  text = Trimmed(text);
  // The text is trimmed first, so any white space still found lies between two parts and means a
  // descendant selector.
  if (text.empty() || text.find_first_of(" \t\r\n>+~[:()") != std::string_view::npos) {
    return std::nullopt;
  }
  StyleRule rule;
  std::size_t at = 0;
  // Reads up to the next '.' or '#' and leaves `at` there. For "path.a.b" it gives "path", and the
  // loop below then takes the mark and calls it again for "a" and "b".
  auto name = [&] {
    const std::size_t from = at;
    while (at < text.size() && text[at] != '.' && text[at] != '#') ++at;
    return std::string(text.substr(from, at - from));
  };
  if (text[0] != '.' && text[0] != '#') {
    rule.element = name();
    if (rule.element == "*") {
      rule.element.clear();
    } else {
      rule.specificity += 1;
    }
  }
  while (at < text.size()) {
    const char kind = text[at++];
    const std::string part = name();
    // A mark with no name after it, as in "rect." or "..a", makes the whole selector unreadable
    // rather than matching more than was written.
    if (part.empty()) return std::nullopt;
    if (kind == '.') {
      rule.classes.push_back(part);
      rule.specificity += 10;
    } else {
      if (!rule.id.empty()) return std::nullopt;
      rule.id = part;
      rule.specificity += 100;
    }
  }
  return rule;
}

// The rules of a style sheet's text. At-rules (@media, @font-face, ...) are passed over.
void ReadStyleSheet(std::string_view sheet, std::vector<StyleRule>& rules, int& unread) {
  // Comments are taken out first, so that braces, commas and semicolons inside them cannot mislead
  // the search below.
  std::string text;
  for (std::size_t i = 0; i < sheet.size(); ++i) {
    if (sheet.compare(i, 2, "/*") == 0) {
      const std::size_t end = sheet.find("*/", i + 2);
      if (end == std::string_view::npos) break;
      i = end + 1;
      continue;
    }
    text += sheet[i];
  }
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find('{', at);
    const std::size_t semicolon = text.find(';', at);
    // When no brace is left, `open` is npos and substr simply takes the rest of the text. The same
    // large value makes the semicolon test below true for a final "@import ...;" with no block
    // after it.
    if (Trimmed(std::string_view(text).substr(at, open - at)).starts_with('@')) {
      // An at-rule: to its semicolon, or over its block and the blocks in it.
      if (semicolon < open) {
        at = semicolon + 1;
        continue;
      }
      if (open == std::string::npos) {  // unfinished: the sheet ends here
        ++unread;
        break;
      }
      // Counts braces to find the end of the outer block, so the rules nested in an @media go with
      // it and are not read as rules of their own. The whole block counts as one unread rule.
      int depth = 0;
      std::size_t i = open;
      for (; i < text.size(); ++i) {
        if (text[i] == '{') ++depth;
        if (text[i] == '}' && --depth == 0) break;
      }
      ++unread;
      at = i + 1;
      continue;
    }
    if (open == std::string::npos) break;
    const std::size_t close = text.find('}', open);
    if (close == std::string::npos) break;
    const std::string_view selectors = std::string_view(text).substr(at, open - at);
    const std::string declarations = text.substr(open + 1, close - open - 1);
    std::size_t from = 0;
    // Handles each selector of a list apart: ".a, g .b" gives one rule for .a and one unread. With
    // <= the empty piece after a trailing comma is looked at as well, and counts as unread.
    while (from <= selectors.size()) {
      std::size_t comma = selectors.find(',', from);
      if (comma == std::string_view::npos) comma = selectors.size();
      if (std::optional<StyleRule> rule = SimpleSelector(selectors.substr(from, comma - from))) {
        rule->declarations = declarations;
        // The position in the list, taken before the push, is unique and follows the sheet. It
        // decides between rules of equal specificity.
        rule->order = rules.size();
        rules.push_back(std::move(*rule));
      } else {
        ++unread;
      }
      from = comma + 1;
    }
    at = close + 1;
  }
}

// A missing attribute and an empty one both give an empty string. The copy lets the libxml2 string
// be freed here.
std::string Property(const xmlNode* n, const char* name) {
  std::unique_ptr<xmlChar, void (*)(void*)> value(
      xmlGetProp(n, reinterpret_cast<const xmlChar*>(name)), xmlFree);
  return value ? reinterpret_cast<const char*>(value.get()) : "";
}

// Every part the rule names must hold, and parts left empty hold for any element. Rules found
// through the index still need this, since the index has checked one part only: ".a.b" is found
// under "a", and "b" is tested here.
bool Matches(const StyleRule& rule, const xmlNode* n, std::string_view id,
             const std::vector<std::string_view>& classes) {
  if (!rule.element.empty() && rule.element != Name(n)) return false;
  if (!rule.id.empty() && rule.id != id) return false;
  for (const std::string& c : rule.classes) {
    if (std::find(classes.begin(), classes.end(), c) == classes.end()) return false;
  }
  return true;
}

// The rules by the one thing each needs most: its id, else its first class, else its
// element name; an element looks only at the rules its own id, classes and name can meet.
struct RuleIndex {
  // Puts each rule in exactly one bucket, so no element meets it through two of them. The index
  // stores pointers into the given vector, which must neither grow nor go away while the index is
  // in use.
  explicit RuleIndex(const std::vector<StyleRule>& rules) {
    for (const StyleRule& rule : rules) {
      if (!rule.id.empty()) {
        byId[rule.id].push_back(&rule);
      } else if (!rule.classes.empty()) {
        byClass[rule.classes.front()].push_back(&rule);
      } else if (!rule.element.empty()) {
        byElement[rule.element].push_back(&rule);
      } else {
        any.push_back(&rule);
      }
    }
  }
  std::unordered_map<std::string, std::vector<const StyleRule*>> byId, byClass, byElement;
  std::vector<const StyleRule*> any;
};

void ApplyRules(xmlNode* node, const RuleIndex& index) {
  for (xmlNode* n = node; n != nullptr; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    const std::string id = Property(n, "id");
    const std::string classText = Property(n, "class");
    std::vector<std::string_view> classes;
    for (std::size_t at = 0; at < classText.size();) {
      const std::size_t from = classText.find_first_not_of(" \t\r\n", at);
      if (from == std::string::npos) break;
      // The last class has no white space after it; the search then gives npos, and min turns that
      // into the end of the text.
      const std::size_t to = std::min(classText.find_first_of(" \t\r\n", from), classText.size());
      classes.push_back(std::string_view(classText).substr(from, to - from));
      at = to;
    }
    std::vector<const StyleRule*> matched;
    auto consider = [&](const auto& bucket, const std::string& key) {
      const auto found = bucket.find(key);
      if (found == bucket.end()) return;
      for (const StyleRule* rule : found->second) {
        if (Matches(*rule, n, id, classes)) matched.push_back(rule);
      }
    };
    if (!id.empty()) consider(index.byId, id);
    // unique drops only neighbours that are equal, hence the sort. With class="a a", the bucket of
    // "a" would otherwise be searched twice and its rules added twice.
    std::sort(classes.begin(), classes.end());
    classes.erase(std::unique(classes.begin(), classes.end()), classes.end());
    for (std::string_view c : classes) consider(index.byClass, std::string(c));
    consider(index.byElement, std::string(Name(n)));
    for (const StyleRule* rule : index.any) {
      if (Matches(*rule, n, id, classes)) matched.push_back(rule);
    }
    if (!matched.empty()) {
      // The more specific rule, then the later one, wins; the element's own style over all.
      std::sort(matched.begin(), matched.end(), [](const StyleRule* a, const StyleRule* b) {
        return std::pair(a->specificity, a->order) < std::pair(b->specificity, b->order);
      });
      std::string style;
      // The order of the text does the work, since a later declaration overrides an earlier one.
      // Rules with fill:red and then fill:blue on an element with style="fill:green" give
      // "fill:red;fill:blue;fill:green", and green wins. The added semicolon separates rules whose
      // last declaration has none.
      for (const StyleRule* rule : matched) style += rule->declarations + ";";
      style += Property(n, "style");
      xmlSetProp(n, reinterpret_cast<const xmlChar*>("style"),
                 reinterpret_cast<const xmlChar*>(style.c_str()));
    }
    ApplyRules(n->children, index);
  }
}

// Collects the sheets in document order, which ReadStyleSheet turns into the order of the rules.
// The text content takes in all of a style element, so its children are not visited.
void CollectStyleSheets(xmlNode* node, std::string& sheets) {
  for (xmlNode* n = node; n != nullptr; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    if (Name(n) == "style") {
      std::unique_ptr<xmlChar, void (*)(void*)> text(xmlNodeGetContent(n), xmlFree);
      if (text) sheets += std::string(reinterpret_cast<const char*>(text.get())) + "\n";
      continue;
    }
    CollectStyleSheets(n->children, sheets);
  }
}

// Drawing programs often colour their shapes by class from a style sheet. Its rules of one
// element name, class or id are put in front of each matching element's own style
// attribute, where the reader takes them as CSS would: over the element's presentation
// attributes, under its own style. Rules of other selectors are noted as left out.
void ApplyStyleSheets(xmlNode* root, LineArt& art) {
  std::string sheets;
  CollectStyleSheets(root, sheets);
  if (sheets.empty()) return;
  std::vector<StyleRule> rules;
  int unread = 0;
  ReadStyleSheet(sheets, rules, unread);
  // One call for each unread selector or block, so that the count shown with "style rule" is
  // right.
  for (int i = 0; i < unread; ++i) art.Skip("style rule");
  if (!rules.empty()) ApplyRules(root, RuleIndex(rules));
}

struct DocFree {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
struct CtxtFree {
  void operator()(xmlParserCtxt* c) const { xmlFreeParserCtxt(c); }
};

// libxml2 prints its messages to stderr unless given a handler. The error that matters is taken
// from the parser context instead.
void SilentErrors(void*, const char*, ...) {}

}  // namespace

// Judges by the first 4096 bytes without parsing them. "<svg" must occur there, and the first byte
// that is neither white space nor part of a UTF-8 byte order mark must be '<'. Empty input gives
// false. Whether the file can be read is settled by ReadSvgDrawing.
bool LooksLikeSvg(std::span<const std::uint8_t> bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()),
                              std::min<std::size_t>(bytes.size(), 4096));
  const std::size_t svg = text.find("<svg");
  if (svg == std::string_view::npos) return false;
  // Only declarations, comments and white space may stand before it.
  const std::size_t firstTag = text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
  return firstTag != std::string_view::npos && text[firstTag] == '<';
}

LineArt ReadSvgDrawing(std::span<const std::uint8_t> bytes, const std::string& name,
                       const SvgLimits& limits) {
  // Comes before any parsing. The parser takes the size as an int, so maxFileBytes has to fit in
  // one.
  if (bytes.size() > limits.maxFileBytes) {
    throw Error::Drawing(name, DrawingFault::FileTooLarge, std::int64_t(limits.maxFileBytes));
  }
  static std::once_flag once;
  // The entity loader is one setting for the whole process, so any other use of libxml2 in the
  // program is bound by the refusal too. Threads that arrive meanwhile wait until it is in place.
  std::call_once(once, [] {
    xmlInitParser();
    xmlSetExternalEntityLoader(&RefuseExternalEntity);
  });
  std::unique_ptr<xmlParserCtxt, CtxtFree> ctxt(xmlNewParserCtxt());
  if (!ctxt) throw Error::Internal("the XML parser could not start");
  xmlSetGenericErrorFunc(nullptr, &SilentErrors);
  // Internal entities are expanded (drawing programs declare a few); libxml2 refuses
  // expansion that grows out of proportion. No DTD is loaded and no network is used.
  const int options = XML_PARSE_NOENT | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING |
                      XML_PARSE_NOCDATA;
  std::unique_ptr<xmlDoc, DocFree> doc(
      xmlCtxtReadMemory(ctxt.get(), reinterpret_cast<const char*>(bytes.data()), int(bytes.size()),
                        nullptr, nullptr, options));
  // The error record belongs to the parser context, which must still be alive when it is read. The
  // level is tested even when a tree came back, because libxml2 can recover from some errors and
  // return one; mere warnings are let pass.
  const xmlError* err = xmlCtxtGetLastError(ctxt.get());
  if (!doc || (err != nullptr && err->level >= XML_ERR_ERROR)) {
    std::string detail;
    int line = 0;
    if (err != nullptr && err->message != nullptr) {
      detail = err->message;
      while (!detail.empty() && (detail.back() == '\n' || detail.back() == ' ')) detail.pop_back();
      line = err->line;
    }
    throw Error::Drawing(name, DrawingFault::NotWellFormed, line, detail);
  }
  xmlNode* root = xmlDocGetRootElement(doc.get());
  if (root == nullptr || Name(root) != "svg") throw Error::Drawing(name, DrawingFault::NotSvg);

  ReadState state;
  state.name = name;
  state.limits = limits;
  // Both passes must come before the traversal. This one writes the style attributes that the
  // contexts will read, and Survey fills the ids that `use` looks up.
  ApplyStyleSheets(root, state.art);
  Survey(root, state, 0);

  // A root without width and height takes the size of its viewBox (or the CSS default).
  double viewW = 300, viewH = 150;
  // Commas are allowed between the numbers, so "0,0,640,480" is read as "0 0 640 480" and gives
  // 640 by 480. With fewer than four numbers, or a size that is not positive and finite, the
  // default stays.
  if (xmlChar* vb = xmlGetProp(root, reinterpret_cast<const xmlChar*>("viewBox"))) {
    double x = 0, y = 0, w = 0, h = 0;
    std::string text = reinterpret_cast<const char*>(vb);
    for (char& c : text) {
      if (c == ',') c = ' ';
    }
    if (std::sscanf(text.c_str(), "%lf %lf %lf %lf", &x, &y, &w, &h) == 4 && w > 0 && h > 0 &&
        std::isfinite(w) && std::isfinite(h)) {
      viewW = w;
      viewH = h;
    }
    xmlFree(vb);
  }
  // Has to be set before the root's own attributes are read: width="100%" on the root is taken as
  // a share of this size.
  state.lengths.set_viewport_size(viewW, viewH);

  BaseContext context(state);
  try {
    if (!Traversal::load_document(root, context)) throw Error::Drawing(name, DrawingFault::NotSvg);
  } catch (const Error&) {
    // Passed on as it is. This clause stands first because those below report what they catch as
    // NotWellFormed, which would hide faults such as TooManySegments or ReferenceLoop.
    throw;
  } catch (const svgpp::exception_base& e) {
    throw Error::Drawing(name, DrawingFault::NotWellFormed, 0, e.what());
  } catch (const std::exception& e) {
    throw Error::Drawing(name, DrawingFault::NotWellFormed, 0, e.what());
  }
  LineArt art = std::move(state.art);
  // Also negated so that NaN falls through to the fallback, as do a zero size and a size beyond
  // the coordinate limit.
  if (!(art.width > 0 && art.height > 0 && art.width <= limits.maxCoordinate &&
        art.height <= limits.maxCoordinate)) {
    art.width = viewW;
    art.height = viewH;
  }
  // Also reached when the file holds only things that were skipped or hidden, such as a drawing
  // made of text alone.
  if (art.shapes.empty()) throw Error::Drawing(name, DrawingFault::NothingToDraw);
  return art;
}

LineArt ReadSvgDrawingFile(const std::string& path, const SvgLimits& limits) {
  // Asks for one byte more than is allowed, so that a file over the limit can be told from one
  // that just fits. With a limit of 1000, a file of 5000 bytes arrives as 1001 and is refused,
  // without being read whole.
  const std::vector<std::uint8_t> bytes = ReadFileStart(path, limits.maxFileBytes + 1);
  return ReadSvgDrawing(bytes, path, limits);
}

}  // namespace pirukado
