/*
 * Encodes and decodes the fixed-size plain score and joins it with the optional block behind it
 * when files are read or saved. Loading decodes the plain part first, because its width and height
 * decide whether a stored background fits, and then reads the extras onward from the same
 * position. A Document is touched only after the whole file has been read. Saving writes the plain
 * score, then the block, and commits last. The plain layout has no tags or lengths, so encoder and
 * decoder must walk the same fields in the same order.
 */
#include "core/io/score_file.h"

#include <algorithm>
#include <cstring>

#include "core/io/atomic_file.h"

namespace pirukado {

namespace {

// Builds the whole ErrorInfo in one expression for the constructor's initializer list. value is
// the size found and low the size required.
ErrorInfo BadScoreInfo(const std::string& path, ScoreDamage damage, std::size_t size,
                       std::int64_t width, std::int64_t height) {
  ErrorInfo info;
  info.kind = ErrorKind::BadScoreFile;
  info.path = path;
  info.scoreDamage = damage;
  info.value = std::int64_t(size);
  info.low = std::int64_t(kScoreFileSize);
  info.width = width;
  info.height = height;
  return info;
}

}  // namespace

BadScoreFile::BadScoreFile(const std::string& path, ScoreDamage damage, std::size_t size,
                           std::int64_t width, std::int64_t height)
    : Error(BadScoreInfo(path, damage, size, width, height)) {}

namespace {

// Spelled out as characters, so there is no terminating zero and sizeof kMagic is exactly the
// signature's length.
constexpr char kMagic[kScoreSignatureSize] = {'p', 'i', 'r', 'u', 'k', 'a', 'd', 'o', '1', '1'};

class Writer {
 public:
  explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}
  void U8(std::uint8_t v) { out_.push_back(v); }
  // Shifts put the low byte first whatever the machine's own order: 300 becomes 2C 01 00 00.
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out_.push_back(std::uint8_t(v >> (8 * i)));
  }
  void I32(std::int32_t v) { U32(std::uint32_t(v)); }

 private:
  std::vector<std::uint8_t>& out_;
};

// Does no bounds checks of its own: the caller must make sure that everything it will read is
// there.
class Reader {
 public:
  Reader(const std::vector<std::uint8_t>& in, std::size_t pos) : in_(in), pos_(pos) {}
  std::uint8_t U8() { return in_[pos_++]; }
  std::uint32_t U32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(in_[pos_++]) << (8 * i);
    return v;
  }
  std::int32_t I32() { return std::int32_t(U32()); }

 private:
  const std::vector<std::uint8_t>& in_;
  std::size_t pos_;
};

}  // namespace

std::vector<std::uint8_t> EncodeScoreFile(const Score& score, const FrameWaits& waits,
                                          std::int32_t width, std::int32_t height) {
  std::vector<std::uint8_t> out;
  out.reserve(kScoreFileSize);
  out.insert(out.end(), std::begin(kMagic), std::end(kMagic));
  Writer w(out);
  // Members are written one by one rather than as whole structs, so padding and the machine's byte
  // order cannot reach the file. Any change here needs the same change in DecodeScoreFile.
  for (const Track& t : score) {
    for (const Point& p : t.points) {
      w.I32(p.x);
      w.I32(p.y);
    }
    for (std::uint8_t v : t.used) w.U8(v);
    for (Color c : t.penColors) w.U32(c);
    for (Color c : t.brushColors) w.U32(c);
    for (std::uint8_t v : t.penSizes) w.U8(v);
    for (std::uint8_t v : t.modes) w.U8(v);
    for (const Rect& r : t.rects) {
      w.I32(r.left);
      w.I32(r.top);
      w.I32(r.right);
      w.I32(r.bottom);
    }
  }
  for (std::int32_t v : waits) w.I32(v);
  w.I32(width);
  w.I32(height);
  return out;
}

bool StartsWithScoreSignature(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= sizeof kMagic && std::memcmp(bytes.data(), kMagic, sizeof kMagic) == 0;
}

ScoreFileContent DecodeScoreFile(const std::vector<std::uint8_t>& bytes, const std::string& path) {
  // This check is what lets Reader run without bounds checks. Bytes beyond the fixed size are
  // allowed and ignored, since the extension block may follow.
  if (bytes.size() < kScoreFileSize) {
    throw BadScoreFile(path, ScoreDamage::TooShort, bytes.size());
  }
  if (!StartsWithScoreSignature(bytes)) {
    throw BadScoreFile(path, ScoreDamage::WrongMagic);
  }
  ScoreFileContent c;
  // Starts just past the signature that was compared above.
  Reader r(bytes, sizeof kMagic);
  for (Track& t : c.score) {
    for (Point& p : t.points) {
      p.x = r.I32();
      p.y = r.I32();
    }
    for (std::uint8_t& v : t.used) v = r.U8();
    for (Color& v : t.penColors) v = r.U32();
    for (Color& v : t.brushColors) v = r.U32();
    for (std::uint8_t& v : t.penSizes) v = r.U8();
    for (std::uint8_t& v : t.modes) v = r.U8();
    for (Rect& q : t.rects) {
      q.left = r.I32();
      q.top = r.I32();
      q.right = r.I32();
      q.bottom = r.I32();
    }
  }
  for (std::int32_t& v : c.frameWaits) v = r.I32();
  c.width = r.I32();
  c.height = r.I32();
  // A stored size without pixels is refused like any other damage, before anything of the
  // document changes.
  if (c.width < 1 || c.height < 1) {
    throw BadScoreFile(path, ScoreDamage::BadPictureSize, bytes.size(), c.width, c.height);
  }
  // A size over the limits, whether on a side or in all, gets the limits' own sentence: the
  // white picture the score stands for is never made.
  CheckPictureSize(PictureSource::ScoreFile, path, c.width, c.height);
  return c;
}

// Asks only for the fixed part, so a large block of pictures or a song behind it is not loaded.
ScoreFileContent ReadScoreFile(const std::string& path) {
  return DecodeScoreFile(ReadFileStart(path, kScoreFileSize), path);
}

namespace {

// Thrown out of the block's reader when reading is to stop.
struct ReadingStopped {};

}  // namespace

// Returns nullopt only when progress answers false. A damaged plain score throws, while damage in
// the block ends up in loaded.note.
std::optional<LoadedScoreFile> ReadScoreFileUnlessStopped(
    const std::string& path, const std::function<bool(double)>& progress) {
  InputFile file(path);
  std::vector<std::uint8_t> plain;
  // Moves the file on to the start of the block, where the reader below continues.
  file.ReadUpTo(plain, kScoreFileSize);
  LoadedScoreFile loaded;
  loaded.plain = DecodeScoreFile(plain, path);
  // Counts from the start of the file, so the progress fraction includes the plain part.
  std::uint64_t position = plain.size();
  // At least 1, so the division for the progress fraction never has a zero divisor.
  const double total = double(std::max<std::uint64_t>(file.Size(), 1));
  // 8 MiB, which sets how often a long chunk reports progress and can be stopped.
  constexpr std::size_t kPiece = std::size_t(8) << 20;
  auto read = [&](std::vector<std::uint8_t>& into, std::size_t n) {
    const std::size_t want = into.size() + n;
    // One allocation of what the file still holds, as a read in one go makes.
    const std::uint64_t left = file.Size() > position ? file.Size() - position : 0;
    // The min holds a damaged length to what the file can deliver: a chunk claiming 1 TB with 2 MB
    // left reserves room for only those 2 MB.
    into.reserve(
        std::max(into.size(), std::size_t(std::min<std::uint64_t>(want, into.size() + left))));
    while (into.size() < want) {
      const std::size_t before = into.size();
      // Reads up to the next piece boundary or to want, whichever comes first.
      file.ReadUpTo(into, std::min(want, before + kPiece));
      // Returning short is how the end is signalled; ReadScoreExtension compares the vector's size
      // with what it asked for.
      if (into.size() == before) return;  // the file ended
      position += into.size() - before;
      // The callback returns nothing, so an exception is the way to stop. ReadingStopped is not an
      // Error, and ReadScoreExtension lets it through. An empty progress function never stops the
      // reading.
      if (progress && !progress(double(position) / total)) throw ReadingStopped{};
    }
  };
  try {
    loaded.extras =
        ReadScoreExtension(read, loaded.plain.width, loaded.plain.height, loaded.note, path);
  } catch (const ReadingStopped&) {
    return std::nullopt;
  }
  return loaded;
}

LoadedScoreFile ReadScoreFileWithExtras(const std::string& path) {
  // Without a progress function nothing can stop the reading, so the optional always holds a value
  // here.
  return *ReadScoreFileUnlessStopped(path, {});
}

LoadedScoreFile DecodeScoreFileWithExtras(const std::vector<std::uint8_t>& bytes,
                                          const std::string& path) {
  LoadedScoreFile loaded;
  loaded.plain = DecodeScoreFile(bytes, path);
  // DecodeScoreFile has thrown for anything shorter, so the subspan starts at most at the end of
  // the bytes and may be empty.
  loaded.extras = DecodeScoreExtension(std::span(bytes).subspan(kScoreFileSize), loaded.plain.width,
                                       loaded.plain.height, loaded.note);
  return loaded;
}

void SaveScoreFile(const std::string& path, const Document& doc, ScoreSaveContent content) {
  AtomicFileWriter out(path);
  out.Write(
      EncodeScoreFile(doc.score, doc.frameWaits, doc.background.Width(), doc.background.Height()));
  if (content == ScoreSaveContent::Everything) {
    auto at = [](const std::optional<Image>& image) { return image ? &*image : nullptr; };
    // The background is always passed, so a file saved with Everything carries a block even
    // without pen picture, mask or song.
    WriteScoreExtension(&doc.background, at(doc.penPicture), at(doc.mask), doc.song,
                        [&](std::span<const std::uint8_t> bytes) { out.Write(bytes); });
  }
  // Comes after every write, so an exception while encoding or writing leaves the function before
  // the commit.
  out.Commit();
}

// Saves loaded content again without a Document; a background that was not stored stays absent
// instead of becoming a white picture.
void SaveScoreFile(const std::string& path, const ScoreFileContent& plain,
                   const ScoreExtras& extras) {
  AtomicFileWriter out(path);
  out.Write(EncodeScoreFile(plain.score, plain.frameWaits, plain.width, plain.height));
  auto at = [](const std::optional<Image>& image) { return image ? &*image : nullptr; };
  WriteScoreExtension(at(extras.background), at(extras.penPicture), at(extras.mask), extras.song,
                      [&](std::span<const std::uint8_t> bytes) { out.Write(bytes); });
  out.Commit();
}

// Takes the loaded file by value so that its pictures and song can be moved into the document;
// callers that are done with theirs should move it in.
void PutLoadedScore(LoadedScoreFile loaded, Document& doc) {
  // The one picture that may not fit is made before anything of the document changes.
  Image background = loaded.extras.background ? std::move(*loaded.extras.background)
                                              : Image(loaded.plain.width, loaded.plain.height);
  doc.score = loaded.plain.score;
  doc.frameWaits = loaded.plain.frameWaits;
  doc.background = std::move(background);
  // A file without a pen picture or mask leaves the document's own in place, unlike the background
  // and the song, which are always replaced.
  if (loaded.extras.penPicture) doc.penPicture = std::move(loaded.extras.penPicture);
  if (loaded.extras.mask) {
    doc.mask = std::move(loaded.extras.mask);
    // The undo state belonged to the mask that was just replaced.
    doc.maskUndo.reset();
  }
  // A song belongs to the score it was timed to; another score's song never stays.
  doc.song = std::move(loaded.extras.song);
}

ScoreFileNote LoadScoreFile(const std::string& path, Document& doc) {
  // Throws for an unreadable plain score before doc has been touched.
  LoadedScoreFile loaded = ReadScoreFileWithExtras(path);
  // Copied out first, because loaded is moved away in the next step.
  ScoreFileNote note = loaded.note;
  PutLoadedScore(std::move(loaded), doc);
  return note;
}

}  // namespace pirukado
