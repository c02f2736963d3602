#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;
struct pa_time_event;

#include "core/score/song.h"

namespace pirukado {

class SongStream;

// Plays a score's song through the sound server (PulseAudio, or PipeWire's PulseAudio
// service) and is the clock that playback follows: the time the listener hears now, as the
// server reports it, its output's latency taken off. The song is decoded ahead in a worker
// thread and handed to the server from the server connection's own thread, so a busy
// window never starves the sound. Without a sound server it runs silent on the wall clock
// and says so once.
class SongPlayer : public QObject {
  Q_OBJECT
 public:
  explicit SongPlayer(QObject* parent = nullptr);
  ~SongPlayer() override;

  // The song to play (sharing its bytes, which never change); a song without bytes plays
  // silence, timed by the wall clock. Stops any playing.
  void SetSong(const Song& song);
  bool HasSong() const { return !bytes_.empty(); }

  // Starts at the given song time in milliseconds; before 0 the song's start is waited for
  // in silence.
  void Play(std::int64_t songMs);
  void Stop();
  bool Playing() const { return playing_; }

  // The song time being heard now, in milliseconds: the audio output's own clock while sound
  // plays, the wall clock otherwise.
  std::int64_t PositionMs() const;

  // True once playback has had to go without sound.
  bool Silent() const { return silent_; }

 signals:
  // No sound could be played; playback goes on silent. Sent once per player.
  void soundUnavailable(const QString& reason);

 private:
  void GoSilent(const QString& reason);
  // Connects to the sound server unless connected; false (and silent) when none answers.
  bool Connect();
  void Disconnect();
  enum class SoundStart { kPlaying, kFormatRefused, kFailed };
  // Starts the sound of stream_ on the server.
  SoundStart StartSound();
  void StopSound();

  SharedBytes bytes_;
  std::string name_;
  int volumePercent_ = 100;
  std::unique_ptr<SongStream> stream_;
  bool playing_ = false;
  bool silent_ = false;
  bool toldSilent_ = false;
  std::int64_t startMs_ = 0;
  QElapsedTimer wallClock_;
  // The connection to the sound server, kept from the first play on, with the thread that
  // feeds it; the sound of the current play.
  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* sound_ = nullptr;
  pa_time_event* timingTick_ = nullptr;
  // The clock never runs back. When the sound fails while playing, the wall clock carries
  // on from the last time heard.
  mutable std::int64_t lastPlayedUs_ = 0;
  mutable bool soundLost_ = false;
  mutable std::int64_t lostAtWallUs_ = 0;
};

}  // namespace pirukado
