#pragma once

#include <optional>
#include <string>

#include "core/common/error.h"
#include "core/export/shown_frames.h"
#include "core/playback/step_times.h"
#include "core/score/document.h"
#include "core/video/song_samples.h"

namespace pirukado {

// The container of a video file, chosen by its name: .mp4, .webm or .mkv.
enum class VideoContainer { Mp4, Webm, Matroska };

// The picture codec. H.264 for MP4 and Matroska and VP9 for WebM unless chosen; AV1 goes in
// any of them. A lossless video is H.264 RGB in MP4, VP9 RGB in WebM and FFV1 in Matroska.
enum class VideoCodec { H264, Vp9, Av1 };

// What happens when the song outlasts the drawing.
enum class VideoEnd {
  WithSong,     // the finished drawing stays until the song ends
  WithDrawing,  // the video ends with the drawing, the sound fading out over its last 0.5 s
};

struct VideoOptions {
  std::optional<VideoCodec> codec;  // none: the container's usual one
  bool lossless = false;
  // Colour at every pixel (4:4:4) instead of one colour for each 2 × 2 block (4:2:0, what
  // every player takes): thin coloured lines keep their colour, but some players, browsers
  // among them, cannot play such H.264. AV1 is always 4:2:0 here.
  bool fullColor = false;
  // Constant rate factor: lower is better and larger. None: the codec's default here, which
  // keeps thin lines clean (H.264 18, VP9 28, AV1 30).
  std::optional<int> quality;
  // Constant frame rate, 1..120; with exact timing the frames instead keep the steps' own
  // start times, in hundredths of a second.
  int framesPerSecond = 30;
  bool exactTiming = false;
  // Each picture pixel becomes scale × scale video pixels, 1..16, nearest neighbour.
  int scale = 1;
  // The largest width and height; a larger picture is scaled down to fit, keeping its shape.
  // 0 for no limit.
  int largestSide = 0;
  VideoEnd end = VideoEnd::WithSong;
  // The steps to show, first .. last; the song's matching stretch goes with them.
  std::optional<int> firstStep;
  std::optional<int> lastStep;
  int zeroWaitPace = kDefaultZeroWaitPace;
};

// The container a file name asks for; Error (CannotEncodePicture) for any other ending.
VideoContainer VideoContainerOf(const std::string& fileName);
FileFormat FileFormatOf(VideoContainer container);

// The size of the video's pictures for a picture of width × height: scaled, fitted into the
// largest side, then padded to even sides where the codec keeps one colour for each 2 × 2
// block (the padding takes the picture's background
// colour; nothing is stretched). `shown` is the part the picture fills.
struct VideoSize {
  int width = 0;
  int height = 0;
  int shownWidth = 0;
  int shownHeight = 0;
};
VideoSize VideoSizeOf(int width, int height, const VideoOptions& options, bool evenSides = true);

// Encodes the animation of the document (forward or reversed by its view, with its overlays)
// and the song into the video file in one pass, streamed: memory holds a few pictures and
// the encoders' own buffers at any length. The file is written whole or not at all, and a
// failure, a throw from `progress` (cancel), SIGINT or SIGTERM leaves an existing file as it
// was. Throws Error: ValueOutOfRange for a bad option, MissingVideoCodec when the installed
// libraries lack an encoder, TooLargeForVideoCodec beyond the codec's largest level,
// CannotWrite, the song's decoding errors, CannotEncodePicture for an encoder's failure.
void BuildVideo(const std::string& fileName, const Document& doc, const VideoOptions& options,
                const VideoSong& song = {}, const ExportProgress& progress = {});
// The same with a song as a score stores it: its samples are decoded from its bytes as the
// video is encoded, at its offset and volume. A song without bytes gives a silent video.
void BuildVideoWithSong(const std::string& fileName, const Document& doc,
                        const VideoOptions& options, const Song& song,
                        const ExportProgress& progress = {});

// Checks the options without encoding anything; throws as BuildVideo does.
void CheckVideoOptions(const std::string& fileName, const Document& doc,
                       const VideoOptions& options);

}  // namespace pirukado
