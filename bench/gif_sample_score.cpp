// Writes the full sample score as a score file over a 640 x 480 picture, for scripts that
// time the batch tool against other GIF encoders.

#include <cstdio>
#include <exception>

#include "bench/sample_scores.h"
#include "core/io/score_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: gif_sample_score OUT.pkd\n");
    return 2;
  }
  try {
    pirukado::Document doc;
    doc.score = pirukado::MakeFullScore();
    doc.BackgroundImage = pirukado::Image(640, 480, pirukado::kWhite);
    pirukado::SaveScoreFile(argv[1], doc);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gif_sample_score: %s\n", e.what());
    return 2;
  }
  return 0;
}
