/*
 * Exports the animation with its song, as a video or as a web page. Both commands let ReadPlayback
 * take the shared arguments and pass it a lambda that takes their own. Then they choose between
 * the song given on the command line and the one in the score, and run the export inside
 * WithProgress. A bad argument throws, and main reports it with exit status 2.
 */
#include <string>
#include <vector>

#include "cli/cli_common.h"
#include "core/io/atomic_file.h"
#include "core/score/song.h"
#include "core/score/song_edit.h"
#include "core/video/song_page.h"
#include "core/video/video_export.h"

namespace pirukado::cli {

namespace {

const char* const kVideoHelp =
    "Usage: pirukado-cli video SCORE.pkd -o OUT.mp4|OUT.webm|OUT.mkv [options]\n"
    "Encodes the animation and its song into a video in one pass, with no temporary files:\n"
    "MP4 is H.264 with AAC sound, WebM is VP9 with Opus, Matroska is H.264 with Opus. The\n"
    "file is written whole or not at all.\n"
    "\n"
    "  --fps N                 constant frame rate, 1..120 (default 30); each step starts at\n"
    "                          the frame nearest its exact time, and steps shorter than a\n"
    "                          frame are merged into the next\n"
    "  --exact-timing          variable frame rate: every step starts at its own time, in\n"
    "                          hundredths of a second\n"
    "  --crf Q                 quality, lower is better (0..63; default 18 for H.264, 28 for\n"
    "                          VP9, 30 for AV1)\n"
    "  --lossless              exact pictures: H.264 RGB in MP4, VP9 RGB in WebM, FFV1 with\n"
    "                          FLAC sound in Matroska\n"
    "  --full-color            colour at every pixel (4:4:4) rather than for each 2 x 2 block:\n"
    "                          thin coloured lines stay true, but browsers cannot play it\n"
    "  --codec C               h264, vp9 or av1 (AV1 where the installed libraries have it)\n"
    "  --scale K               each picture pixel becomes K x K video pixels (1..16)\n"
    "  --largest N             scale the picture down to fit N x N pixels (16..16384)\n"
    "  --song FILE             the song to play with the drawing instead of the one the\n"
    "                          score file stores\n"
    "  --offset MS             where frame 1 starts in the song, in milliseconds (default 0)\n"
    "  --volume P              the song's loudness in percent (0..200, default 100)\n"
    "  --end song|drawing      song: the finished drawing stays until the song ends\n"
    "                          (default); drawing: the video ends with the drawing and the\n"
    "                          sound fades out over its last half second\n"
    "  --frames A-B            only steps A to B, with the matching stretch of the song\n";

const char* const kPageHelp =
    "Usage: pirukado-cli page SCORE.pkd -o OUT.html [options]\n"
    "Writes one web page that holds the self-drawing SVG of the score and its song, with\n"
    "nothing fetched from the network. The song's clock drives the drawing: the play button,\n"
    "the seek bar and the space key play, pause and seek. Without a song the page plays on\n"
    "its own clock. OUT.html#t=SECONDS opens it at that time. The file is written whole or\n"
    "not at all.\n"
    "\n"
    "  --song FILE             the song to play with the drawing instead of the one the\n"
    "                          score file stores\n"
    "  --offset MS             where frame 1 starts in the song, in milliseconds (default 0)\n"
    "  --volume P              the song's loudness in percent (0..100, default 100)\n";

// Shared by both commands. Its last line is the heading for kPictureOptionsHelp, so that text must
// come directly after this one in a command's help list.
const char* const kCommonHelp =
    "  --pace H                hundredths of a second a step without a wait lasts\n"
    "                          (1..1000, default 10)\n"
    "  --reverse               reverse playback: the drawing comes apart step by step\n"
    "  --quiet                 no progress bar (one is shown when stderr is a terminal)\n"
    "\n"
    "Picture and overlay options:\n";

// Both ends belong to the range, so 7 to 7 is one step.
struct Range {
  int first = 0;
  int last = 0;
};

Range ParseFrames(const std::string& text) {
  // The search starts at the second character, so a leading minus is not taken for the separator.
  // "10-20" splits at index 2 into 10 and 20; "-5-10" also splits at index 2, and its start of -5
  // is then refused by the range check. An empty text finds no dash and is refused as well.
  const auto dash = text.find('-', 1);
  if (dash == std::string::npos) {
    throw UsageError("--frames '" + text + "' is not of the form A-B");
  }
  // Braces evaluate their parts from left to right, so when both numbers are bad the start is the
  // one reported.
  Range r{ParseInt(text.substr(0, dash), 0, kLastFrame, "--frames start"),
          ParseInt(text.substr(dash + 1), 0, kLastFrame, "--frames end")};
  if (r.first > r.last) throw UsageError("--frames '" + text + "' ends before it starts");
  return r;
}

// Reads --song, --offset and --volume; without --song the score file's own song plays.
Song ReadSong(Args& args, int loudest) {
  // Stays empty when --song is missing; the callers test Present() to tell that case and fall back
  // to the score's song.
  Song song;
  const auto file = args.Value("--song");
  const auto offset = args.Value("--offset");
  const auto volume = args.Value("--volume");
  if (!file) {
    // These two options change only a song given here, so without one they are refused rather than
    // ignored.
    if (offset || volume) throw UsageError("--offset and --volume need --song");
    return song;
  }
  song = ReadSongFile(*file);
  // Whole milliseconds, at most one hour either way; the song command takes seconds instead.
  if (offset) song.offsetMs = ParseInt(*offset, -3600000, 3600000, "--offset");
  // The caller sets the upper limit: 200 for a video, 100 for a page.
  if (volume) song.volumePercent = ParseInt(*volume, 0, loudest, "--volume");
  return song;
}

}  // namespace

int RunVideo(Args& args) {
  VideoOptions options;
  Song given;
  // The lambda fills options and given by reference, so both are declared before this call, and
  // they are complete only once it has returned.
  const PlaybackArgs p = ReadPlayback(args, [&] {
    if (auto fps = args.Value("--fps")) options.framesPerSecond = ParseInt(*fps, 1, 120, "--fps");
    options.exactTiming = args.Flag("--exact-timing");
    if (options.exactTiming && options.framesPerSecond != 30) {
      throw UsageError("--fps and --exact-timing cannot be given together");
    }
    if (auto crf = args.Value("--crf")) options.quality = ParseInt(*crf, 0, 63, "--crf");
    options.lossless = args.Flag("--lossless");
    options.fullColor = args.Flag("--full-color");
    if (options.lossless && options.quality) {
      throw UsageError("--crf and --lossless cannot be given together");
    }
    // The names are compared exactly, so "H264" is refused. Without --codec the field keeps its
    // default.
    if (auto codec = args.Value("--codec")) {
      if (*codec == "h264") {
        options.codec = VideoCodec::H264;
      } else if (*codec == "vp9") {
        options.codec = VideoCodec::Vp9;
      } else if (*codec == "av1") {
        options.codec = VideoCodec::Av1;
      } else {
        throw UsageError("--codec '" + *codec + "' is none of h264, vp9, av1");
      }
    }
    if (auto scale = args.Value("--scale")) options.scale = ParseInt(*scale, 1, 16, "--scale");
    if (auto largest = args.Value("--largest")) {
      options.largestSide = ParseInt(*largest, 16, 16384, "--largest");
    }
    if (auto end = args.Value("--end")) {
      if (*end == "song") {
        options.end = VideoEnd::WithSong;
      } else if (*end == "drawing") {
        options.end = VideoEnd::WithDrawing;
      } else {
        throw UsageError("--end '" + *end + "' is neither song nor drawing");
      }
    }
    // Without --frames the first and last step stay as VideoOptions sets them.
    if (auto frames = args.Value("--frames")) {
      const Range r = ParseFrames(*frames);
      options.firstStep = r.first;
      options.lastStep = r.last;
    }
    given = ReadSong(args, 200);
  });
  // The pace is one of the shared arguments, so it can be copied into options only after
  // ReadPlayback has returned.
  options.zeroWaitPace = p.pace;
  // A song from the command line wins over the stored one. This binds to one of two objects that
  // live until the function returns, so the song's bytes are not copied. When neither is present,
  // the export gets an empty song.
  const Song& song = given.Present() ? given : p.doc.song;
  // Checked once the document is loaded, as the check needs it, and before the progress display
  // and the encoding begin.
  CheckVideoOptions(p.output, p.doc, options);
  WithProgress(p.quiet, [&](const ExportProgress& progress) {
    BuildVideoWithSong(p.output, p.doc, options, song, progress);
  });
  return 0;
}

int RunPage(Args& args) {
  Song given;
  // The page has no options of its own besides those ReadSong takes.
  const PlaybackArgs p = ReadPlayback(args, [&] { given = ReadSong(args, 100); });
  const Song& song = given.Present() ? given : p.doc.song;
  WithProgress(p.quiet, [&](const ExportProgress& progress) {
    // The pace goes in as an argument here, while the video command carries it in its options.
    BuildSongPage(p.output, p.doc, song, progress, p.pace);
  });
  return 0;
}

// The help parts are listed in reading order: the command's own options, the common ones, then the
// picture options.
const Command kVideoCommand{"video",
                            "encode the animation and its song as MP4 or WebM video",
                            {kVideoHelp, kCommonHelp, kPictureOptionsHelp},
                            &RunVideo};
const Command kPageCommand{"page",
                           "write a web page that plays the drawing with its song",
                           {kPageHelp, kCommonHelp, kPictureOptionsHelp},
                           &RunPage};

}  // namespace pirukado::cli
