// What a long song costs the window beyond its file: the window opens the song given on the
// command line through its Open Song command (the file read on a worker thread, its
// summary made in the background, the waveform laid on the grid), and the peak resident
// memory before and after are compared. Prints the cost in MiB and fails when it is over
// the limit given (default 64).
// Usage: song_memory SONG_FILE [LIMIT_MIB]   (bench/song_memory.sh makes a 60-minute song)
#include <sys/resource.h>
#include <sys/stat.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "ui/dialogs/scripted_questions.h"
#include "ui/main_window/main_window.h"
#include "ui/widgets/score_grid_widget.h"

namespace {

// The peak resident set so far, in bytes.
long long PeakBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atoll(line.c_str() + 6) * 1024;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: song_memory SONG_FILE [LIMIT_MIB]\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString path = QString::fromLocal8Bit(argv[1]);
  const double limitMiB = argc > 2 ? std::atof(argv[2]) : 64.0;
  struct stat st {};
  if (::stat(argv[1], &st) != 0) {
    std::perror(argv[1]);
    return 2;
  }

  pirukado::ScriptedQuestions questions;
  pirukado::MainWindow window(questions);
  window.show();
  QApplication::processEvents();
  const long long before = PeakBytes();

  QElapsedTimer clock;
  clock.start();
  questions.openFiles = {path};
  window.OpenSong();
  const qint64 readMs = clock.elapsed();
  if (!window.doc().song.Present()) {
    std::fprintf(stderr, "the song did not open: %s\n",
                 questions.errors.join(QStringLiteral("; ")).toLocal8Bit().constData());
    return 1;
  }
  auto* grid = window.findChild<pirukado::ScoreGridWidget*>(QStringLiteral("scoreGrid"));
  while (!grid->HasSongWave()) {
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  const qint64 summaryMs = clock.elapsed() - readMs;
  window.grab();  // the grid painted with the song
  const long long after = PeakBytes();

  const double mib = 1024.0 * 1024.0;
  const double cost = double(after - before - st.st_size) / mib;
  std::printf(
      "file %.1f MiB; peak before %.1f MiB, after %.1f MiB; cost beyond the file %.1f MiB "
      "(limit %.0f); read %lld ms, summary %lld ms\n",
      double(st.st_size) / mib, double(before) / mib, double(after) / mib, cost, limitMiB,
      static_cast<long long>(readMs), static_cast<long long>(summaryMs));
  return cost <= limitMiB ? 0 : 1;
}
