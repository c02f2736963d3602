// Writes the full sample score as a score file, for scripts that time the batch tool
// against other GIF encoders and across picture sizes. The strokes stay where they are
// on a 640 x 480 picture whatever the picture size; with --no-fills the flood fills are
// left out (a fill covers more of a larger picture by nature).

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "bench/sample_scores.h"
#include "core/io/score_file.h"

int main(int argc, char** argv) {
  const char* out = nullptr;
  int width = 640, height = 480;
  bool fills = true;
  int sizes = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--no-fills") {
      fills = false;
    } else if (out == nullptr) {
      out = argv[i];
    } else if (sizes < 2) {
      (sizes++ == 0 ? width : height) = std::atoi(argv[i]);
    } else {
      out = nullptr;
      break;
    }
  }
  if (out == nullptr || sizes == 1 || width <= 0 || height <= 0) {
    std::fprintf(stderr, "Usage: gif_sample_score OUT.pkd [WIDTH HEIGHT] [--no-fills]\n");
    return 2;
  }
  try {
    pirukado::Document doc;
    doc.score = pirukado::MakeFullScore();
    if (!fills) {
      for (pirukado::Track& track : doc.score) {
        for (int f = 0; f < pirukado::kFrameCount; ++f) {
          if (track.modes[std::size_t(f)] == pirukado::ModeCode(pirukado::DrawMode::Fill)) {
            track.used[std::size_t(f)] = 0;
          }
        }
      }
    }
    doc.background = pirukado::Image(width, height, pirukado::kWhite);
    pirukado::SaveScoreFile(out, doc);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gif_sample_score: %s\n", e.what());
    return 2;
  }
  return 0;
}
