// The video of the animation with its song, and the web page of the drawing song.
#include <QCoreApplication>
#include <QFile>
#include <QProgressDialog>
#include <algorithm>
#include <string>

#include "core/common/error.h"
#include "core/score/song.h"
#include "core/video/song_page.h"
#include "core/video/video_export.h"
#include "ui/dialogs/questions.h"
#include "ui/main_window/main_window.h"

namespace pirukado {

namespace {

// Thrown from the progress callback when the user presses Cancel.
struct VideoCancelled {};

// The side a picture too large for a codec is offered to be scaled down to.
constexpr int kOfferedLargestSide = 4096;

}  // namespace

bool MainWindow::SaveVideo(const QString& fileName) {
  const std::optional<VideoOptions> chosen = questions_.AskVideoOptions(this, videoOptions_);
  if (!chosen) {
    return false;
  }
  videoOptions_ = *chosen;
  VideoOptions options = *chosen;
  // Steps without a wait last what they last in the test window and every other export.
  options.zeroWaitPace = settings_.Number(Setting::ZeroWaitPace);
  const std::string path = QFile::encodeName(fileName).toStdString();
  // The song is decoded as the video is encoded; no song, no sound.
  const Song& song = doc_.song;
  for (;;) {
    QProgressDialog progress(tr("動画を出力しています..."), tr("キャンセル"), 0, 1, this);
    progress.setObjectName("videoProgressDialog");
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    try {
      BuildVideoWithSong(path, doc_, options, song, [&](int position, int maximum) {
        progress.setMaximum(std::max(1, maximum));
        progress.setValue(position);
        QCoreApplication::processEvents();
        if (progress.wasCanceled()) {
          throw VideoCancelled{};
        }
      });
      return true;
    } catch (const VideoCancelled&) {
      return false;
    } catch (const Error& e) {
      // A picture beyond the codec's largest level can still go out scaled down.
      if (e.Kind() != ErrorKind::TooLargeForVideoCodec || options.largestSide != 0) {
        throw;
      }
      progress.close();
      if (!questions_.Confirm(this, tr("画像が %1 × %2 ピクセルで、動画には大きすぎます。"
                                       "幅と高さを %3 ピクセル以内に縮小して出力しますか?")
                                        .arg(qint64(e.Info().width))
                                        .arg(qint64(e.Info().height))
                                        .arg(kOfferedLargestSide))) {
        return false;
      }
      options.largestSide = kOfferedLargestSide;
    }
  }
}

void MainWindow::SaveSongPage(const QString& fileName) {
  const Song& song = doc_.song;
  BuildSongPage(QFile::encodeName(fileName).toStdString(), doc_, song, {},
                settings_.Number(Setting::ZeroWaitPace));
}

}  // namespace pirukado
