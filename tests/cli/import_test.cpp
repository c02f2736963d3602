// pirukado-cli import: drawings in, checked against rsvg-convert's own rendering.

#include <gtest/gtest.h>

#include <fstream>

#include "core/io/score_file.h"
#include "support/cli_run.h"

namespace pirukado {
namespace {

using testing::CliResult;
using testing::RunCli;
using testing::TempDir;

// A pixel is dark when its channels sum below 600, so pure red (255) and #ffcc00 (459) count and
// white (765) does not. A point outside the picture is not dark, which lets Overlap probe
// neighbours past the edge without its own bounds checks.
bool Dark(const Image& im, int x, int y) {
  if (!im.Contains(x, y)) return false;
  const Color c = im.Pixel(x, y);
  return RedOf(c) + GreenOf(c) + BlueOf(c) < 3 * 200;
}

// Intersection over union of the non-light pixels, a pixel of one counting as shared when
// the other has one within a pixel of it.
double Overlap(const Image& a, const Image& b) {
  auto nearDark = [](const Image& im, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (Dark(im, x + dx, y + dy)) return true;
      }
    }
    return false;
  };
  // na and nb count the dark pixels of each picture; sa and sb count those that have a dark
  // neighbour, or match, in the other one.
  double na = 0, nb = 0, sa = 0, sb = 0;
  // The loops follow a's size, so pixels of b beyond it are not counted and the sizes need a check
  // of their own.
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      if (Dark(a, x, y)) {
        ++na;
        sa += nearDark(b, x, y);
      }
      if (Dark(b, x, y)) {
        ++nb;
        sb += nearDark(a, x, y);
      }
    }
  }
  // The one-pixel tolerance can make the two match counts differ, so their mean stands for the
  // intersection. With na = nb = 100 and sa = sb = 92, the result is 92 / (200 - 92), about 0.852.
  // Two pictures without dark pixels give 0/0, a NaN, which fails EXPECT_GE.
  const double shared = (sa + sb) / 2;
  return shared / (na + nb - shared);
}

// The temporary stream is destroyed at the end of the statement, so the text is on file before a
// command is started on it.
void Write(const std::string& path, const std::string& text) {
  std::ofstream(path) << text;
}

// The viewBox is twice the stated size, so drawing coordinates halve on the 200 x 150 picture. The
// leaf in defs is drawn through use, which makes six shapes in all.
const char* const kDrawing = R"svg(<?xml version="1.0"?>
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"
     width="200" height="150" viewBox="0 0 400 300">
  <defs><path id="leaf" d="M0,0 C20,-30 40,-30 60,0 C40,30 20,30 0,0 Z" fill="green"/></defs>
  <rect x="20" y="20" width="100" height="60" fill="#ffcc00" stroke="black" stroke-width="4"/>
  <circle cx="250" cy="80" r="50" style="fill:none;stroke:#0000ff;stroke-width:6"/>
  <g transform="translate(200,200) rotate(30)">
    <path d="M-60,0 Q0,-80 60,0 T180,0" fill="none" stroke="red" stroke-width="3"/>
  </g>
  <use xlink:href="#leaf" x="40" y="200"/>
  <path d="M300,180 h80 v80 h-80 z M320,200 v40 h40 v-40 z" fill="purple" fill-rule="evenodd"/>
  <polyline points="10,290 50,250 90,290" fill="none" stroke="black" stroke-width="2"/>
</svg>
)svg";

TEST(CliImport, LastFrameMatchesAnIndependentRendering) {
  TempDir dir;
  const std::string svg = dir.File("drawing.svg");
  Write(svg, kDrawing);
  const std::string reference = dir.File("reference.png");
  ASSERT_EQ(std::system(("rsvg-convert -b white -o " + testing::ShellQuoted(reference) + " " +
                         testing::ShellQuoted(svg))
                            .c_str()),
            0);
  // Both rounds write to the same score and bitmap paths, so the second also replaces existing
  // output.
  for (const char* pens : {"1", "5"}) {
    const std::string score = dir.File("drawing.pkd");
    const CliResult r = RunCli(dir, {"import", svg, "-o", score, "--pens", pens});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("6 of 6 shapes"), std::string::npos) << r.out;
    const ScoreFileContent content = ReadScoreFile(score);
    EXPECT_EQ(content.width, 200);
    EXPECT_EQ(content.height, 150);
    const std::string bmp = dir.File("last.bmp");
    ASSERT_EQ(RunCli(dir, {"render", score, "-o", bmp}).status, 0);
    const Image got = ReadAnyPictureFile(bmp);
    const Image want = ReadAnyPictureFile(reference);
    // Overlap compares where the pictures are dark, not their colours; the two pixel checks after
    // it cover colour and the even-odd fill.
    EXPECT_GE(Overlap(got, want), 0.85) << "pens " << pens;
    // The purple square keeps its hole.
    EXPECT_EQ(got.Pixel(170, 110), kWhite);
    EXPECT_EQ(got.Pixel(155, 95), RGB(128, 0, 128));
  }
}

TEST(CliImport, TracedScanMatchesTheScan) {
  TempDir dir;
  const std::string svg = dir.File("lines.svg");
  Write(svg, R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="160" height="120">
    <path d="M20 100 C40 10 120 10 140 100" fill="none" stroke="black" stroke-width="5"/>
    <circle cx="80" cy="70" r="20" fill="none" stroke="black" stroke-width="4"/></svg>)svg");
  const std::string scan = dir.File("scan.png");
  ASSERT_EQ(std::system(("rsvg-convert -b white -o " + testing::ShellQuoted(scan) + " " +
                         testing::ShellQuoted(svg))
                            .c_str()),
            0);
  const std::string score = dir.File("scan.pkd");
  // The import is given the PNG, so the strokes have to be recovered from pixels alone; the SVG
  // serves just to make the scan.
  const CliResult r = RunCli(dir, {"import", scan, "-o", score, "--pens", "2"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string bmp = dir.File("last.bmp");
  ASSERT_EQ(RunCli(dir, {"render", score, "-o", bmp}).status, 0);
  EXPECT_GE(Overlap(ReadAnyPictureFile(bmp), ReadAnyPictureFile(scan)), 0.85);
}

TEST(CliImport, BadDrawingsWriteNothing) {
  TempDir dir;
  const std::string score = dir.File("out.pkd");
  const struct {
    std::string name;
    std::string text;
    std::string says;
  } cases[] = {
      {"broken.svg", "<svg xmlns='http://www.w3.org/2000/svg'><path", "not a well-formed XML"},
      {"loop.svg",
       "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'>"
       "<g id='a'><use xlink:href='#a'/></g></svg>",
       "refers to itself"},
      {"huge.svg",
       "<svg xmlns='http://www.w3.org/2000/svg'><path d='M0 0 L1e308 1' stroke='black'/></svg>",
       "too large to draw"},
  };
  // The cases share one output path, so a file left by an earlier case would also fail the later
  // ones. In the last case 1e308 still fits a double, so the refusal has to come from its size,
  // not from parsing.
  for (const auto& c : cases) {
    Write(dir.File(c.name), c.text);
    const CliResult r = RunCli(dir, {"import", dir.File(c.name), "-o", score});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(score));
  }
}

}  // namespace
}  // namespace pirukado
