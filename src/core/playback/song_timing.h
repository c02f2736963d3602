#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/score/score.h"
#include "core/score/song.h"

namespace pirukado {

// Timing by ear: waits set from the song. Waits are whole hundredths of a second, so every
// frame start is rounded to the nearest 10 ms of its ideal time; the rounding error is never
// added up, so no start drifts, however many frames follow. A wait is at least 1: a wait of
// 0 would stand for the default pace.

// Waits for frames whose starts should fall at the ideal times, in milliseconds of the
// animation: the first frame starts at firstStart hundredths (already fixed), and frame k
// (k = 0, 1, ...) of the result ends at idealEnds[k]. Each end is idealEnds[k] rounded to
// the nearest hundredth, unless that would leave a wait below 1.
std::vector<std::int32_t> WaitsForEnds(std::int64_t firstStart,
                                       const std::vector<double>& idealEnds);

// Tap timing. Playback started frame `first` at startMs of the song clock, and the user
// pressed a key at each of taps (song milliseconds) to begin the next frame: tap k ends
// frame first + k. Sets the waits of frames first .. first + taps - 1 (those past the last
// frame are dropped); taps before the start or out of order are ignored. Returns how many
// waits were set.
int ApplyTaps(FrameWaits& waits, int first, std::int64_t startMs,
              const std::vector<std::int64_t>& taps);

// Tap tempo: the beat that best fits four taps or more, tapped on the beat (a missed beat
// or two is allowed for). The offset is where the first beat falls in the song, from 0 up
// to one beat.
struct Tempo {
  double beatsPerMinute = 0.0;
  double firstBeatMs = 0.0;
};
std::optional<Tempo> TempoFromTaps(const std::vector<std::int64_t>& tapsMs);

// On the beat: frames first .. last get waits so that each following frame starts on the
// beat grid: every `beats` beats (0.5 for every half beat). A frame that already starts on
// the grid (within 5 ms) keeps to it; otherwise its wait runs to the next point of the grid.
// songOffsetMs is where frame 0 starts in the song. Frames past the last frame are left.
void SetWaitsOnBeat(FrameWaits& waits, int first, int last, const Tempo& tempo, double beats,
                    std::int64_t songOffsetMs);

// The same for a score and its song: the beat grid lies in the song at its offset (at 0
// without a song), and a song keeps the beat it was timed to.
void SetWaitsOnSongBeat(FrameWaits& waits, Song& song, int first, int last, const Tempo& tempo,
                        double beats);

// Fit to song: scales the waits of steps 0 .. lastStep (a step without a wait counting as the
// default pace) so that the animation ends when the song does. songEndMs is the song's length
// less its offset: how long the song plays after frame 0 starts. False, and nothing changed,
// when the song ends before there is room for a hundredth per step.
bool FitWaitsToSong(FrameWaits& waits, int lastStep, std::int64_t songEndMs);

}  // namespace pirukado
