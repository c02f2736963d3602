#pragma once

#include <string>

#include "core/export/shown_frames.h"
#include "core/playback/step_times.h"
#include "core/score/document.h"
#include "core/score/song.h"

namespace pirukado {

// One self-contained web page of the drawing song: the self-drawing SVG of the score and the
// song's own bytes, both inside the page, so nothing is fetched from the network. The song's
// clock drives the drawing (frame 0 at the song's offset): a play button, a seek bar and the
// space key play, pause and seek, and the drawing always shows the song's position. Without
// a song the page keeps its own clock. Opening the page as PAGE.html#t=SECONDS shows the
// drawing at that time, paused.
std::string BuildSongPageText(const Document& doc, const Song& song,
                              const ExportProgress& progress = {},
                              int zeroWaitPace = kDefaultZeroWaitPace);

// Builds the page and writes it to the file whole: a failure leaves no file, and an existing
// file as it was.
void BuildSongPage(const std::string& fileName, const Document& doc, const Song& song,
                   const ExportProgress& progress = {}, int zeroWaitPace = kDefaultZeroWaitPace);

// The media type a browser plays the song by, from its file name: "audio/mpeg" for .mp3.
std::string SongMediaType(const std::string& songName);

}  // namespace pirukado
