/*
 * Lays a song's summary out as one low and high sample per pixel column, and makes that summary on
 * a worker thread. Follow starts a worker and the poll timer; the timer runs TakeSummary, which
 * stores a finished result and emits summaryReady, and from then on Summary returns it. The object
 * and its worker signal each other only through the atomic stop flag and the future, so the
 * members need no lock. Futures of dropped songs are kept in abandoned_, because destroying a
 * std::async future blocks until its worker ends.
 */
#include "ui/audio/song_waveform.h"

#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

namespace pirukado {

namespace {

// Rounds down, also below zero.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  // Division in C++ truncates toward zero: -15 / 10 gives -1 with remainder -5, and as the signs
  // differ the result becomes -2.
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// A wait of zero seconds only polls. The future must be valid, so callers test valid() first.
bool Ready(const std::future<std::shared_ptr<const WaveformSummary>>& work) {
  return work.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace

SongWaveShape ShapeSongWave(const WaveformSummary& summary,
                            const std::vector<std::int64_t>& stepStarts, std::int64_t offsetMs,
                            int pixelsPerFrame) {
  SongWaveShape shape;
  shape.pixelsPerFrame = std::max(pixelsPerFrame, 1);
  const std::int64_t blocks = std::int64_t(std::min(summary.low.size(), summary.high.size()));
  if (stepStarts.size() < 2 || blocks == 0) return shape;
  const std::int64_t blockMs = std::max(summary.blockMs, 1);
  // The end never passes the last block: 124 blocks of 10 ms with a duration of 1234 end at 1234,
  // with a duration of 0 at 1240.
  const std::int64_t songEnd =
      summary.durationMs > 0 ? std::min(summary.durationMs, blocks * blockMs) : blocks * blockMs;
  for (std::int64_t b = 0; b < blocks; ++b) {
    shape.peak = std::max({shape.peak, std::abs(int(summary.low[std::size_t(b)])),
                           std::abs(int(summary.high[std::size_t(b)]))});
  }
  const std::size_t frames = stepStarts.size() - 1;
  const auto perFrame = std::int64_t(shape.pixelsPerFrame);
  const std::size_t pixels = frames * std::size_t(perFrame);
  shape.low.assign(pixels, 0);
  shape.high.assign(pixels, 0);
  shape.present.assign(pixels, false);
  for (std::size_t f = 0; f < frames; ++f) {
    const std::int64_t start = offsetMs + stepStarts[f] * 10;
    const std::int64_t length = std::max<std::int64_t>((stepStarts[f + 1] - stepStarts[f]) * 10, 0);
    for (std::int64_t p = 0; p < perFrame; ++p) {
      // Multiplying before dividing makes a frame's pixels meet without gaps: 100 ms over 3 pixels
      // gives 0-33, 33-66 and 66-100. A frame of no length still gets 1 ms.
      const std::int64_t from = start + length * p / perFrame;
      const std::int64_t to = std::max(start + length * (p + 1) / perFrame, from + 1);
      if (from >= songEnd || to <= 0) continue;  // before the song or after it
      const std::int64_t first = FloorDiv(std::max<std::int64_t>(from, 0), blockMs);
      // `to` is exclusive, hence the - 1: 33 to 66 with 10 ms blocks reads blocks 3 to 6. As
      // `from` lies before songEnd, first is at most blocks - 1 and the clamp's bounds are in
      // order.
      const std::int64_t last =
          std::clamp(FloorDiv(std::min(to, songEnd) - 1, blockMs), first, blocks - 1);
      if (first >= blocks) continue;
      std::int16_t low = summary.low[std::size_t(first)];
      std::int16_t high = summary.high[std::size_t(first)];
      for (std::int64_t b = first + 1; b <= last; ++b) {
        low = std::min(low, summary.low[std::size_t(b)]);
        high = std::max(high, summary.high[std::size_t(b)]);
      }
      const std::size_t at = f * std::size_t(perFrame) + std::size_t(p);
      shape.low[at] = low;
      shape.high[at] = high;
      shape.present[at] = true;
    }
  }
  return shape;
}

SongWaveformSource::SongWaveformSource(QObject* parent) : QObject(parent) {
  pollTimer_ = new QTimer(this);
  pollTimer_->setInterval(30);
  connect(pollTimer_, &QTimer::timeout, this, &SongWaveformSource::TakeSummary);
}

SongWaveformSource::~SongWaveformSource() {
  // Each worker holds its own share of the song's bytes; it only has to stop soon.
  Abandon();
  for (auto& work : abandoned_) work.wait();
}

void SongWaveformSource::Follow(const Song& song) {
  if (song.bytes.SharesWith(followed_)) return;
  followed_ = song.bytes;
  if (pending_.valid() && followed_.SharesWith(working_)) return;
  Abandon();
  // Going back to the last song finished starts no worker and emits no signal; Summary has the
  // result at once.
  if (followed_.empty() || followed_.SharesWith(madeOf_)) return;
  auto stop = std::make_shared<std::atomic<bool>>(false);
  stop_ = stop;
  working_ = followed_;
  pending_ = std::async(std::launch::async, [bytes = followed_, name = song.name, stop] {
    try {
      WaveformSummary summary = SummarizeWaveform(bytes.data(), bytes.size(), name, 10,
                                                  [&stop](double) { return !stop->load(); });
      if (stop->load()) return std::shared_ptr<const WaveformSummary>();
      return std::make_shared<const WaveformSummary>(std::move(summary));
    } catch (...) {
      // A song that does not decode, or no memory for its summary: the grid shows none.
      return std::shared_ptr<const WaveformSummary>();
    }
  });
  pollTimer_->start();
}

std::shared_ptr<const WaveformSummary> SongWaveformSource::Summary() const {
  if (followed_.empty() || !followed_.SharesWith(madeOf_)) return nullptr;
  return made_;
}

void SongWaveformSource::Abandon() {
  if (!pending_.valid()) return;
  // Follow makes a new flag for each worker, so starting the next one never revives this one.
  if (stop_) stop_->store(true);
  abandoned_.push_back(std::move(pending_));
  pending_ = {};
  working_ = {};
}

void SongWaveformSource::TakeSummary() {
  std::erase_if(abandoned_, [](const auto& work) { return Ready(work); });
  if (pending_.valid() && Ready(pending_)) {
    // A null result is recorded too, so a song that failed is not decoded again while it stays the
    // last one made. The signal comes last, when the members already agree.
    made_ = pending_.get();
    madeOf_ = working_;
    working_ = {};
    pending_ = {};
    emit summaryReady();
  }
  if (!pending_.valid() && abandoned_.empty()) pollTimer_->stop();
}

}  // namespace pirukado
