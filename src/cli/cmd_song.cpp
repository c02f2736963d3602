/*
 * Copies a score file while setting, changing or removing its song. RunSong checks the combination
 * of options and their values, loads the score, edits the song inside the loaded extras and saves
 * everything under the output name. Saving is the last step, so an error in any earlier one leaves
 * the output unwritten.
 */
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_common.h"
#include "core/io/atomic_file.h"
#include "core/io/score_file.h"
#include "core/score/song_edit.h"

namespace pirukado::cli {

namespace {

const char* const kSongHelp =
    "Usage: pirukado-cli song SCORE.pkd (--set SONG | --remove | --offset S | --volume P)\n"
    "                         -o OUT.pkd\n"
    "Writes a copy of the score file with its song set, changed or removed (whole or not at\n"
    "all); SCORE.pkd is only read. The song file is stored as it is, byte for byte, after\n"
    "the score; older versions of pirukado read the score and ignore the song. The pictures\n"
    "the file stores are kept.\n"
    "\n"
    "  --set SONG     store this song file (WAV, FLAC, Ogg Vorbis, Opus, MP3, AAC/M4A);\n"
    "                 a new song starts at frame 1 at volume 100\n"
    "  --remove       remove the song\n"
    "  --offset S     where frame 1 starts in the song, in seconds (may be negative, at\n"
    "                 most 36000 either way; to the millisecond)\n"
    "  --volume P     the song's volume in percent of its own, 0..200\n"
    "  -o OUT.pkd     the score file to write (required)\n"
    "--offset and --volume go with --set, or change the song the score already has.\n"
    "Exit status: 0 written, 2 bad arguments, a bad score or song file (nothing written).\n";

// Seconds with up to three decimals, as milliseconds.
std::int64_t ParseSeconds(const std::string& text) {
  double seconds = 0;
  // from_chars ignores the locale, so the decimal sign is a point everywhere, and it skips no
  // leading spaces.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  const double ms = seconds * 1000.0;
  // Comparing end with the end of the text refuses trailing characters, as in "1.5s". The finite
  // test is needed because from_chars accepts "nan", which would pass the size comparison.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(ms) ||
      std::fabs(ms) > double(kMaxSongOffsetMs)) {
    throw UsageError("--offset must be a number of seconds from -36000 to 36000, not '" + text +
                     "'");
  }
  // Rounding, not cutting off, since the product can fall just below a whole number; -1.2346 gives
  // -1235.
  return std::llround(ms);
}

}  // namespace

int RunSong(Args& args) {
  const std::optional<std::string> output = args.Value("-o", "--output");
  const std::optional<std::string> songPath = args.Value("--set");
  const bool remove = args.Flag("--remove");
  const std::optional<std::string> offsetText = args.Value("--offset");
  const std::optional<std::string> volumeText = args.Value("--volume");
  const std::string scorePath = args.Positionals(1)[0];
  args.Finish();
  if (!output) throw UsageError("-o OUT.pkd is required");
  if (output->empty()) throw UsageError("the output file name is empty");
  if (songPath && remove) throw UsageError("give --set or --remove, not both");
  if (remove && (offsetText || volumeText)) {
    throw UsageError("--offset and --volume do not go with --remove");
  }
  if (!songPath && !remove && !offsetText && !volumeText) {
    throw UsageError("give --set SONG, --remove, --offset S or --volume P");
  }
  // Every argument is checked before a file is read.
  const std::int64_t offsetMs = offsetText ? ParseSeconds(*offsetText) : 0;
  const int volume = volumeText ? ParseInt(*volumeText, 0, kMaxSongVolumePercent, "--volume") : 0;

  LoadedScoreFile loaded = ReadScoreFileAndSayWhatWasLeftOut(scorePath);
  // A reference into loaded, so the edits below are part of what SaveScoreFile gets.
  Song& song = loaded.extras.song;
  // --offset or --volume alone reaches the third branch, which insists on a stored song to change.
  if (songPath) {
    SetSong(song, ReadSongFile(*songPath));
  } else if (remove) {
    RemoveSong(song);
  } else if (!song.Present()) {
    throw UsageError("\"" + scorePath +
                     "\" has no song; give --set SONG with --offset or --volume");
  }
  // The text is tested, not the number, because 0 is a valid offset and volume as well as the
  // filler for an option not given. Both settings come after SetSong, so that they apply to the
  // new song.
  if (offsetText) SetSongOffset(song, offsetMs);
  if (volumeText) SetSongVolume(song, volume);
  SaveScoreFile(*output, loaded.plain, loaded.extras);
  return 0;
}

const Command kSongCommand{
    "song", "set, change or remove the song a score file stores", {kSongHelp}, &RunSong};

}  // namespace pirukado::cli
