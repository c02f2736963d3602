/*
 * Edits a score file into a new one: RunEdit takes all arguments, refuses combinations that make
 * no sense, loads the score, applies at most one operation in memory and saves once at the end.
 * Frame and track numbers are typed from 1 and turned into indices from 0 while parsing, so the
 * code after that works with indices only. Flips, rotations and resampling act on a GridPosition
 * built from the ranges, scaling acts on the whole score, and the two song operations go through
 * TimeToSong, which changes the waits.
 */
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_common.h"
#include "core/common/error.h"
#include "core/edit/grid_range.h"
#include "core/edit/score_adjust.h"
#include "core/edit/score_transform.h"
#include "core/io/atomic_file.h"
#include "core/io/score_file.h"
#include "core/playback/song_timing.h"
#include "core/score/song_edit.h"

namespace pirukado::cli {

namespace {

const char* const kHelp =
    "Usage: pirukado-cli edit SCORE.pkd -o OUT.pkd OPERATION [--frames A-B] [--tracks T1-T2]\n"
    "Writes an edited copy of a score file (whole or not at all); SCORE.pkd is only read.\n"
    "\n"
    "The pictures and the song the score file stores are kept; with --scale the stored\n"
    "background is scaled with the score.\n"
    "\n"
    "Operations (exactly one, or none with --plain):\n"
    "  --flip-lr             mirror left-right within the picture width\n"
    "  --flip-ud             mirror up-down within the picture height\n"
    "  --rotate-left         turn counter-clockwise (within a square of the larger side)\n"
    "  --rotate-right        turn clockwise (within a square of the larger side)\n"
    "  --scale PERCENT       scale every coordinate of the whole score and the picture\n"
    "                        size by PERCENT (20..300); --frames and --tracks do not apply\n"
    "  --resample N --track T --frames A-B\n"
    "                        re-time frames A..B of track T into N cells (1..499) starting\n"
    "                        at frame A; cells that would land past frame 500 are dropped\n"
    "  --fit-to-song         scale every wait of frames 1 to the last used one so that the\n"
    "                        animation ends when the stored song does\n"
    "  --beat BPM[,OFFSET]   set the waits of --frames A-B (default 1 to the last used\n"
    "                        frame) so that each following frame starts on a beat of BPM\n"
    "                        beats a minute (10..600), the first beat OFFSET milliseconds\n"
    "                        into the song (default: the song's stored beat, else 0)\n"
    "  --plain               write the plain score alone (89,518 bytes, as older versions\n"
    "                        write it), without the stored pictures and song\n"
    "\n"
    "Tracks and frames are counted from 1, as the window shows them.\n"
    "Block of a flip or rotation (frames 1..500, tracks 1..5):\n"
    "  --frames A-B          frames A to B (default 1-500)\n"
    "  --tracks T1-T2        tracks T1 to T2 (default 1-5)\n"
    "  As with a selection in the score grid, a block one frame wide (--frames A-A)\n"
    "  means the whole score, whatever --tracks says.\n"
    "\n"
    "Flips, rotations and scaling change only used cells, and in them only the\n"
    "coordinates their drawing mode keeps (PolyFill cells keep theirs).\n"
    "Exit status: 0 written, 2 bad arguments or a bad score file (nothing written).\n";

// Both ends are included and count from 0, so a range of one frame has first equal to last.
struct Range {
  int first = 0;
  int last = 0;
};

// "A-B" with 1 <= A <= B <= count, as typed (counted from 1); returned counted from 0.
Range ParseRange(const std::string& text, int count, const std::string& what) {
  // The search starts at the second character, so a leading minus sign is not taken for the
  // separator: "-5-9" splits into "-5" and "9", and the first part then falls under the lower
  // bound of 1. An empty text finds no dash and is refused.
  const auto dash = text.find('-', 1);
  if (dash == std::string::npos) {
    throw UsageError(what + " " + Shown(text) + " is not of the form A-B");
  }
  // "3-7" becomes {2, 6}. Equal ends such as "4-4" pass the check below and give {3, 3}.
  Range r{ParseInt(text.substr(0, dash), 1, count, what + " start") - 1,
          ParseInt(text.substr(dash + 1), 1, count, what + " end") - 1};
  if (r.first > r.last) {
    throw UsageError(what + " " + Shown(text) + " ends before it starts");
  }
  return r;
}

// The offset is optional because a typed 0 differs from none: only a missing offset lets
// TimeToSong fall back to the beat stored with the song.
struct Beat {
  double beatsPerMinute = 0;
  std::optional<double> firstBeatMs;
};

// "BPM" or "BPM,OFFSET": beats a minute from 10 to 600, and where the first falls in the
// song in milliseconds.
Beat ParseBeat(const std::string& text) {
  auto number = [&](const std::string& part, double lo, double hi, const char* what) {
    char* end = nullptr;
    const double value = std::strtod(part.c_str(), &end);
    // The whole part has to be a number, so "120bpm" fails because strtod stops at the b. The
    // empty case needs its own test, since there the end pointer equals the end of the text. The
    // finite test catches NaN, which compares false with both bounds.
    if (part.empty() || end != part.c_str() + part.size() || !std::isfinite(value) || value < lo ||
        value > hi) {
      throw UsageError(std::string("--beat ") + what + " '" + part + "' must be a number from " +
                       std::to_string(int(lo)) + " to " + std::to_string(int(hi)));
    }
    return value;
  };
  const auto comma = text.find(',');
  Beat beat;
  // Without a comma the position is npos and substr takes the whole text. "120,250" gives a tempo
  // of 120 and an offset of 250 ms; "120," is refused because its offset is empty. A comma is thus
  // never a decimal sign: "120,5" means an offset of 5 ms.
  beat.beatsPerMinute = number(text.substr(0, comma), 10, 600, "tempo");
  if (comma != std::string::npos) {
    beat.firstBeatMs = number(text.substr(comma + 1), -3600000, 3600000, "offset");
  }
  return beat;
}

// Sets the waits from the song: fitted to its length, or on its beat.
void TimeToSong(ScoreFileContent& doc, Song& song, bool fit, const Beat& beat,
                const std::optional<Range>& frames) {
  // An index counted from 0, hence the last + 1 where the message below gives the number of
  // frames.
  const int last = LastUsedFrame(doc.score);
  if (fit) {
    if (!song.Present()) {
      throw UsageError("the score file holds no song to fit to; set one with 'pirukado-cli song'");
    }
    const std::int64_t plays = SongTimeAfterStart(song);
    // A false result ends the command before RunEdit reaches its save, so no output is written.
    // The time can be negative, and the message shows it as 0 then.
    if (!FitWaitsToSong(doc.frameWaits, last, plays)) {
      throw UsageError("the song plays " + std::to_string(std::max<std::int64_t>(plays, 0)) +
                       " ms after frame 1 starts, too short for " + std::to_string(last + 1) +
                       " frames of at least 10 ms");
    }
    return;
  }
  Tempo tempo;
  tempo.beatsPerMinute = beat.beatsPerMinute;
  // The typed offset wins, then the stored offset if the song has a tempo, then 0. The tempo
  // itself comes from the command line only.
  tempo.firstBeatMs =
      beat.firstBeatMs.value_or(song.beatsPerMinute > 0 ? double(song.beatOffsetMs) : 0.0);
  // Without --frames the range stops at the last used frame. That is why the caller passes nullopt
  // here and not its own default, which covers all frames.
  const Range range = frames.value_or(Range{0, last});
  SetWaitsOnSongBeat(doc.frameWaits, song, range.first, range.last, tempo, 1.0);
}

}  // namespace

int RunEdit(Args& args) {
  const std::string output = args.Required("-o");
  const bool flipLr = args.Flag("--flip-lr");
  const bool flipUd = args.Flag("--flip-ud");
  const bool rotateLeft = args.Flag("--rotate-left");
  const bool rotateRight = args.Flag("--rotate-right");
  const std::optional<std::string> scale = args.Value("--scale");
  const std::optional<std::string> resample = args.Value("--resample");
  const std::optional<std::string> trackText = args.Value("--track");
  const std::optional<std::string> framesText = args.Value("--frames");
  const std::optional<std::string> tracksText = args.Value("--tracks");
  const bool plain = args.Flag("--plain");
  const bool fitToSong = args.Flag("--fit-to-song");
  const std::optional<std::string> beatText = args.Value("--beat");
  const std::string input = args.Positionals(1)[0];
  args.Finish();

  // Each operation counts as one, so --flip-lr with --scale 50 gives 2 and is refused. --plain is
  // not counted: it can stand alone or go along with one operation.
  const int operations = int(flipLr) + int(flipUd) + int(rotateLeft) + int(rotateRight) +
                         int(scale.has_value()) + int(resample.has_value()) + int(fitToSong) +
                         int(beatText.has_value());
  if (operations != 1 && !(plain && operations == 0)) {
    throw UsageError(operations == 0 ? "give one operation (--flip-lr, --flip-ud, --rotate-left, "
                                       "--rotate-right, --scale, --resample, --fit-to-song or "
                                       "--beat)"
                                     : "give only one operation at a time");
  }
  if (trackText && !resample) throw UsageError("--track goes with --resample only");
  if (scale && (framesText || tracksText)) {
    throw UsageError("--scale works on the whole score; --frames and --tracks do not apply");
  }
  if (resample && tracksText) throw UsageError("--resample takes --track T, not --tracks");
  if ((fitToSong || beatText) && tracksText) {
    throw UsageError("waits belong to frames; --tracks does not apply");
  }
  if (fitToSong && framesText) throw UsageError("--fit-to-song times every frame; drop --frames");
  Beat beat;  // 0 beats a minute: none asked for
  if (beatText) beat = ParseBeat(*beatText);

  // Every argument is checked before the score file is read.
  const Range frames =
      framesText ? ParseRange(*framesText, kFrameCount, "--frames") : Range{0, kLastFrame};
  const Range tracks =
      tracksText ? ParseRange(*tracksText, kTrackCount, "--tracks") : Range{0, kTrackCount - 1};
  // The 100 is only a filler, as percent is read in the two scaling branches alone.
  const int percent = scale ? ParseInt(*scale, 20, 300, "--scale") : 100;
  int count = 0;
  int track = 0;
  if (resample) {
    // The bound is the index of the last frame, one less than the number of frames, which gives
    // the 1..499 of the help.
    count = ParseInt(*resample, 1, kLastFrame, "--resample");
    if (!trackText) throw UsageError("--resample needs --track T");
    if (!framesText) throw UsageError("--resample needs --frames A-B");
    track = ParseInt(*trackText, 1, kTrackCount, "--track") - 1;
  }

  LoadedScoreFile loaded = ReadScoreFileAndSayWhatWasLeftOut(input);
  ScoreFileContent& doc = loaded.plain;
  // A reference into loaded.extras, not a copy: scaling through it changes the picture that is
  // saved, and replacing the extras changes what it shows.
  std::optional<Image>& background = loaded.extras.background;

  // The grid position a user would have made: the selection over the frames and tracks,
  // the current cell at its top-left corner.
  GridPosition pos;
  pos.track = resample ? track : tracks.first;
  pos.frame = frames.first;
  // Resampling works on one track, so that track is both the first and the last of the selection;
  // the other operations use the range of --tracks.
  pos.selection = {frames.first, resample ? track : tracks.first, frames.last,
                   resample ? track : tracks.last};
  CheckGridPosition(pos);

  // This has to come before the branches below. It replaces the background that the reference
  // above refers to, so they see the extras as they will be saved.
  if (plain) loaded.extras = ScoreExtras{};
  if (operations == 0) {
    // Only the plain score is written.
  } else if (scale && background) {
    ScaleScoreAndPicture(doc.score, *background, percent);
    // The size is read back from the picture after it was scaled, so that the score's size and its
    // background agree.
    doc.width = background->Width();
    doc.height = background->Height();
  } else if (scale) {
    // With no background to measure, the new size is worked out from the stored one. It goes into
    // doc only after the points are scaled.
    const PictureSize size = ScaledPictureSize(doc.width, doc.height, percent);
    ScaleScorePoints(doc.score, ScaleFactorOf(percent));
    doc.width = size.width;
    doc.height = size.height;
  } else if (resample) {
    AdjustInterval(doc.score, pos, count);
  } else if (fitToSong || beatText) {
    TimeToSong(doc, loaded.extras.song, fitToSong, beat,
               framesText ? std::optional(frames) : std::nullopt);
  } else {
    // Exactly one operation is set by now and the others were handled above, so when the first
    // three flags are false only --rotate-right is left.
    const GeometricTransform transform = flipLr       ? GeometricTransform::FlipLeftRight
                                         : flipUd     ? GeometricTransform::FlipUpDown
                                         : rotateLeft ? GeometricTransform::RotateLeft
                                                      : GeometricTransform::RotateRight;
    TransformScoreBlock(doc.score, pos, doc.width, doc.height, transform);
  }

  // The only write, after every step that can throw, so a failed edit does not touch the output.
  SaveScoreFile(output, doc, loaded.extras);
  return 0;
}

const Command kEditCommand{
    "edit", "flip, rotate, scale or re-time a score file", {kHelp}, &RunEdit};

}  // namespace pirukado::cli
