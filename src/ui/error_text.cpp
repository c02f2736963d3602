/*
 * Turns errors into Japanese sentences for the user and sorts them into refusals and failures.
 * ErrorText picks a sentence by the error's kind and calls the helpers above it for the parts that
 * vary, such as the damage, the quantity or the system's reason. Which fields of ErrorInfo matter,
 * and what value, low, high and detail mean, depends on the kind, so code that raises an error and
 * the branch that words it must agree. Some helpers return whole sentences and others fragments
 * without a closing mark, which their callers add. Other exceptions go through the overload for
 * std::exception.
 */
#include "ui/error_text.h"

#include <QCoreApplication>
#include <QStringList>
#include <cerrno>
#include <limits>
#include <new>

#include "core/common/picture_limits.h"

namespace pirukado {

namespace {

// Every text here is translated in the context "ErrorText".
class Words {
  Q_DECLARE_TR_FUNCTIONS(ErrorText)
};

QString Path(const ErrorInfo& i) {
  // The path is decoded as UTF-8, which is what fromStdString expects.
  return QString::fromStdString(i.path);
}

QString Format(FileFormat format) {
  // Latin-1 is enough as long as FormatName gives plain ASCII names.
  return QString::fromLatin1(FormatName(format));
}

// "「file」を開けません: reason。" or without a reason when the system gave none.
QString WithReason(const QString& withReason, const QString& without, const ErrorInfo& i) {
  if (i.errnum == 0) return without.arg(Path(i));
  // Both texts go in with one call, so a file name that happens to contain "%2" is not taken for
  // the place of the reason. The reason itself brings no full stop; the sentence passed in has
  // one.
  return withReason.arg(Path(i), SystemReasonText(i.errnum));
}

// A complete sentence, appended to those about pictures that are too large. The numbers come from
// the constants, so the text follows a change of the limits.
QString Limits() {
  return Words::tr("扱える画像は一辺 %1 ピクセル、全体で %2 ピクセルまでです。")
      .arg(kMaxPictureSide)
      .arg(qint64(kMaxPicturePixels));
}

// Words a drawing that cannot be imported. The value has a different meaning per fault: a line
// number for broken XML, otherwise a limit in bytes, levels, segments or pixels.
QString DrawingText(const ErrorInfo& i) {
  switch (i.drawingFault) {
    case DrawingFault::NotWellFormed:
      return Words::tr("「%1」は正しい XML ファイルではありません（%2 行目）。")
          .arg(Path(i))
          .arg(qint64(i.value));
    case DrawingFault::NotSvg:
      return Words::tr("「%1」は SVG の絵ではありません。").arg(Path(i));
    case DrawingFault::FileTooLarge:
      return Words::tr("「%1」は絵のファイルとして大きすぎます（%2 バイトまで）。")
          .arg(Path(i))
          .arg(qint64(i.value));
    case DrawingFault::ReferenceLoop:
      // Here detail carries the name of the element that refers to itself.
      return Words::tr("「%1」は要素「%2」が自分自身を参照していて、終わりがありません。")
          .arg(Path(i), QString::fromStdString(i.detail));
    case DrawingFault::NestsTooDeep:
      return Words::tr("「%1」は参照の入れ子が %2 段を超えています。")
          .arg(Path(i))
          .arg(qint64(i.value));
    case DrawingFault::TooManySegments:
      return Words::tr("「%1」は線と曲線が %2 個を超えています。")
          .arg(Path(i))
          .arg(qint64(i.value));
    case DrawingFault::NumberTooLarge:
      return Words::tr("「%1」の座標が %2 ピクセルを超えていて、描けません。")
          .arg(Path(i))
          .arg(qint64(i.value));
    case DrawingFault::NothingToDraw:
      return Words::tr("「%1」にはスコアで描ける線や塗りがありません。").arg(Path(i));
    // This fault and the next are opposites: with all pixels on one side of the threshold there is
    // either no line to trace or no light ground around it.
    case DrawingFault::ScanAllLight:
      return Words::tr("「%1」にはなぞる線がありません（すべてしきい値より明るい画素です）。")
          .arg(Path(i));
    case DrawingFault::ScanAllDark:
      return Words::tr("「%1」には明るい地がありません（すべてしきい値より暗い画素です）。")
          .arg(Path(i));
    case DrawingFault::None:
      // Leads to the general sentence below. The switch has no default, so a compiler that checks
      // enum switches can point out a fault that was added without a text.
      break;
  }
  return Words::tr("「%1」は読み込めません。").arg(Path(i));
}

// Gives only the reason, without a full stop, since ErrorText puts it in brackets at the end of
// its sentence. The value is used in two cases, as the bits per pixel and as the colour number
// missing from the palette.
QString DamageText(const ErrorInfo& i) {
  switch (i.damage) {
    case PictureDamage::CutShort:
      return Words::tr("ファイルが途中で切れています");
    case PictureDamage::UnknownHeader:
      return Words::tr("ヘッダーの種類が分かりません");
    case PictureDamage::NoPixels:
      return Words::tr("画素がありません");
    case PictureDamage::BadBitsPerPixel:
      return Words::tr("1 画素 %1 ビットは BMP の形式にありません").arg(qint64(i.value));
    case PictureDamage::RunsEndEarly:
      return Words::tr("圧縮された画素データが画像の途中で終わっています");
    case PictureDamage::BadSegmentLength:
      return Words::tr("セグメントの長さが正しくありません");
    case PictureDamage::ScanDataCutShort:
      return Words::tr("画像データが途中で切れています");
    case PictureDamage::NoFrameHeader:
      return Words::tr("画像データの前にフレームヘッダーがありません");
    case PictureDamage::SizeMismatch:
      return Words::tr("画素の数がヘッダーと合いません");
    case PictureDamage::TooManyScans:
      // The limit is taken from the constant and not from the error, so value need not be filled
      // for this damage.
      return Words::tr("スキャンが %1 個を超えています").arg(kMaxJpegScans);
    case PictureDamage::TooMuchData:
      return Words::tr("画像の大きさに比べてデータが多すぎます");
    case PictureDamage::ScansIncomplete:
      return Words::tr("スキャンが画像の全体を含まずに終わっています");
    case PictureDamage::BadDataOffset:
      return Words::tr("画素データの位置がヘッダーかパレットの中を指しています");
    case PictureDamage::RunPastRow:
      return Words::tr("画素の並びが行の端を超えています");
    case PictureDamage::IndexPastPalette:
      return Words::tr("画素がパレットにない色番号 %1 を使っています").arg(qint64(i.value));
    // When the decoder gives no closer reason, the user gets the same general words as for None.
    case PictureDamage::DecoderFailed:
    case PictureDamage::None:
      break;
  }
  return Words::tr("読み込めませんでした");
}

// Names what was out of range, with its unit where it has one. The result becomes the subject of a
// sentence in ErrorText, so it must stay a noun phrase.
QString QuantityName(Quantity q) {
  switch (q) {
    case Quantity::IntervalCount:
      return Words::tr("スコア調整の数");
    case Quantity::ScalePercent:
      return Words::tr("拡大率（%）");
    case Quantity::Track:
      return Words::tr("トラック番号");
    case Quantity::ColorSetting:
      return Words::tr("減色設定");
    case Quantity::PointCount:
      return Words::tr("1 本の線の点の数");
    case Quantity::Coordinate:
      return Words::tr("座標");
    case Quantity::WebpQuality:
      return Words::tr("WebP の画質");
    case Quantity::SongOffset:
      return Words::tr("曲の開始位置（ミリ秒）");
    case Quantity::SongVolume:
      return Words::tr("曲の音量（%）");
    case Quantity::VideoQuality:
      return Words::tr("動画の画質（CRF）");
    case Quantity::VideoScale:
      return Words::tr("動画の拡大率");
    case Quantity::FrameRate:
      return Words::tr("フレームレート");
    case Quantity::FrameNumber:
      return Words::tr("フレーム番号");
    case Quantity::VideoSide:
      return Words::tr("動画の最大の幅と高さ");
    case Quantity::None:
      break;
  }
  return Words::tr("値");
}

// Names where a picture came from, as the subject of the sentence about its size. The clipboard
// and a new picture have no file, so their texts leave the path out; a score file is named as the
// holder of the picture.
QString PictureSourceText(const ErrorInfo& i) {
  switch (i.source) {
    case PictureSource::Clipboard:
      return Words::tr("クリップボードの画像");
    case PictureSource::NewPicture:
      return Words::tr("新しい画像");
    case PictureSource::ScoreFile:
      return Words::tr("スコア「%1」の画像").arg(Path(i));
    case PictureSource::File:
      break;
  }
  return Words::tr("「%1」").arg(Path(i));
}

// What is wrong with a file that is no score file, naming the file.
QString ScoreDamageText(const ErrorInfo& i) {
  // Like DamageText, these texts end without a full stop, which the caller adds.
  switch (i.scoreDamage) {
    case ScoreDamage::TooShort:
      // The value is the size the file has and low the size it needs: value 10 and low 100 read as
      // only 10 bytes, short of the 100 of a score file.
      return Words::tr("「%1」は %2 バイトしかなく、スコアファイルの %3 バイトに足りません")
          .arg(Path(i))
          .arg(qint64(i.value))
          .arg(qint64(i.low));
    case ScoreDamage::WrongMagic:
      return Words::tr(
                 "「%1」はスコアファイルではありません（スコアファイルの印で始まっていません）")
          .arg(Path(i));
    case ScoreDamage::BadPictureSize:
      // The width and height are those recorded in the file, shown so the user can see why there
      // are no pixels.
      return Words::tr("「%1」に記録された画像の大きさ %2 × %3 には画素がありません")
          .arg(Path(i))
          .arg(qint64(i.width))
          .arg(qint64(i.height));
    case ScoreDamage::None:
      break;
  }
  return Words::tr("「%1」は壊れています").arg(Path(i));
}

QString MetafileText(const ErrorInfo& i) {
  // Any format other than Wmf is worded as an enhanced metafile.
  const bool wmf = i.format == FileFormat::Wmf;
  QString text = wmf ? Words::tr("Windows メタファイル (.wmf) に収まりません: ")
                     : Words::tr("拡張メタファイル (.emf) に収まりません: ");
  // A number of points has only an upper limit worth showing, so low is left out; other values are
  // shown with both ends of their range.
  if (i.quantity == Quantity::PointCount) {
    text += Words::tr("1 本の線の点の数 %1 が %2 を超えています。")
                .arg(qint64(i.value))
                .arg(qint64(i.high));
  } else {
    text += Words::tr("値 %1 が %2 から %3 までの範囲を外れています。")
                .arg(qint64(i.value))
                .arg(qint64(i.low))
                .arg(qint64(i.high));
  }
  // The enhanced format is suggested only to those who were saving the older one.
  if (wmf) text += Words::tr("拡張メタファイル (.emf) で保存してください。");
  return text;
}

}  // namespace

// Words the common errno values as a fragment without a full stop, to be set into a longer
// sentence. Codes not listed keep their number, so 9999 would read "システムエラー 9999" and can still be
// looked up.
QString SystemReasonText(int errnum) {
  switch (errnum) {
    case ENOENT:
      return Words::tr("ファイルまたはフォルダが見つかりません");
    case EACCES:
      return Words::tr("アクセスが許可されていません");
    case EPERM:
      return Words::tr("この操作は許可されていません");
    case EROFS:
      return Words::tr("読み取り専用のファイルシステムです");
    case ENOSPC:
      return Words::tr("ディスクの空き容量が足りません");
    case EDQUOT:
      return Words::tr("ディスクの使用量の上限を超えています");
    case EISDIR:
      return Words::tr("フォルダです");
    case ENOTDIR:
      return Words::tr("パスの途中にフォルダでないものがあります");
    case ENAMETOOLONG:
      return Words::tr("ファイル名が長すぎます");
    case EEXIST:
      return Words::tr("同じ名前のものがすでにあります");
    case ENOTEMPTY:
      return Words::tr("フォルダが空ではありません");
    case EIO:
      return Words::tr("入出力エラーが起きました");
    // One code is the limit of the process and the other that of the whole system, but for the
    // user they come to the same thing.
    case EMFILE:
    case ENFILE:
      return Words::tr("開いているファイルが多すぎます");
    case ENOMEM:
      return Words::tr("メモリが足りません");
    case EFBIG:
      return Words::tr("ファイルが大きすぎます");
    case ELOOP:
      return Words::tr("シンボリックリンクのたどりが多すぎます");
    case EBUSY:
    case ETXTBSY:
      return Words::tr("使用中です");
    case EXDEV:
      return Words::tr("別のファイルシステムへは移せません");
    default:
      break;
  }
  return Words::tr("システムエラー %1").arg(errnum);
}

// Tells which stored parts were left out although the score itself was loaded. Gives an empty
// string when there is nothing to tell, so a caller can test for that before showing it.
QString ScoreFileNoteText(const ScoreFileNote& note) {
  if (!note.Any()) return {};
  QStringList names;
  // When it is not known which parts were there, one phrase covers them all and the bits of
  // leftOut are not looked at.
  if (note.unknownParts) {
    names << Words::tr("スコアの後に保存された画像と曲");
  } else {
    // Each part has its own bit, so several can be named at once. Background and song left out of
    // a file that was cut short give "スコアは読み込みましたが、背景画像、曲は読み込めませんでした（ファイルが途中で切れています）。"
    if (note.leftOut & kStoredBackground) names << Words::tr("背景画像");
    if (note.leftOut & kStoredPenPicture) names << Words::tr("ペン画像");
    if (note.leftOut & kStoredMask) names << Words::tr("マスク");
    if (note.leftOut & kStoredSong) names << Words::tr("曲");
  }
  QString reason;
  switch (note.reason) {
    case LeftOutReason::CutShort:
      reason = Words::tr("ファイルが途中で切れています");
      break;
    case LeftOutReason::Damaged:
      reason = Words::tr("その部分が壊れています");
      break;
    case LeftOutReason::BadHeader:
      reason = Words::tr("それを収めたブロックが壊れています");
      break;
    case LeftOutReason::NewerVersion:
      reason = Words::tr("新しい版のピルカドで保存されています");
      break;
    case LeftOutReason::PictureFailed:
      reason = Words::tr("保存された画像が読めません");
      break;
    case LeftOutReason::None:
      // Every case sets a reason, so the brackets in the sentence do not stay empty even when none
      // was recorded.
      reason = Words::tr("読めません");
      break;
  }
  return Words::tr("スコアは読み込みましたが、%1は読み込めませんでした（%2）。")
      .arg(names.join(Words::tr("、")), reason);
}

// Has no full stop, because ErrorText puts a colon and the details after it.
QString BadScoreFileText() {
  return Words::tr("スコアデータが不整です");
}

// Each kind returns its own finished sentence; only Internal leaves the switch and reaches the
// last line. A new kind needs a branch here and a place in WeightOf.
QString ErrorText(const Error& error) {
  const ErrorInfo& i = error.Info();
  switch (i.kind) {
    case ErrorKind::NoFileName:
      return Words::tr("ファイル名が指定されていません。");
    case ErrorKind::CannotOpen:
      // Two complete sentences are passed, with and without a reason, so that each can be
      // translated as a whole.
      return WithReason(Words::tr("「%1」を開けません: %2。"), Words::tr("「%1」を開けません。"),
                        i);
    case ErrorKind::CannotRead:
      return WithReason(Words::tr("「%1」を読み込めません: %2。"),
                        Words::tr("「%1」を読み込めません。"), i);
    case ErrorKind::CannotWrite:
      return WithReason(Words::tr("「%1」に書き込めません: %2。"),
                        Words::tr("「%1」に書き込めません。"), i);
    case ErrorKind::CannotCreateFolder:
      return WithReason(Words::tr("フォルダ「%1」を作れません: %2。"),
                        Words::tr("フォルダ「%1」を作れません。"), i);
    case ErrorKind::IsFolder:
      return Words::tr("「%1」はフォルダです。ファイルを選んでください。").arg(Path(i));
    case ErrorKind::NotRegularFile:
      return Words::tr("「%1」は普通のファイルではありません（パイプやデバイスは使えません）。")
          .arg(Path(i));
    case ErrorKind::SameFileAsInput:
      // The path is the file about to be written, and detail the input file it turned out to be.
      return Words::tr("「%1」は読み込んだファイル「%2」と同じファイルなので、書き込みません。")
          .arg(Path(i), QString::fromStdString(i.detail));
    case ErrorKind::Interrupted:
      return Words::tr("「%1」の書き込みは中断されました。ファイルは作られていません。")
          .arg(Path(i));
    case ErrorKind::NotAPicture:
      return Words::tr("「%1」は BMP 画像でも JPEG 画像でもありません。").arg(Path(i));
    case ErrorKind::UnknownPicture:
      return Words::tr("「%1」は読める形式の画像ではありません。").arg(Path(i));
    case ErrorKind::DamagedPicture:
      // A format the program has no name for is a picture, not a "picture picture".
      if (i.format == FileFormat::None) {
        return Words::tr("「%1」は壊れた画像です（%2）。").arg(Path(i), DamageText(i));
      }
      return Words::tr("「%1」は壊れた %2 画像です（%3）。")
          .arg(Path(i), Format(i.format), DamageText(i));
    case ErrorKind::PictureTooLarge:
      // The size of the refused picture comes first, then the limits it broke.
      return Words::tr("%1は %2 × %3 ピクセルです。")
                 .arg(PictureSourceText(i))
                 .arg(qint64(i.width))
                 .arg(qint64(i.height)) +
             Limits();
    case ErrorKind::NoPictureReader:
      return Words::tr("「%1」を読み込めません: %2 画像を読む機能がありません。")
          .arg(Path(i), Format(i.format));
    case ErrorKind::CannotEncodePicture:
      return Words::tr("%1 画像を作れませんでした。").arg(Format(i.format));
    case ErrorKind::EmptyPicture:
      return Words::tr("画素のない画像は %1 ファイルに書き出せません。").arg(Format(i.format));
    case ErrorKind::TooLargeForFormat:
      return Words::tr("画像が %1 × %2 ピクセルあり、%3 ファイルには大きすぎます。")
          .arg(qint64(i.width))
          .arg(qint64(i.height))
          .arg(Format(i.format));
    case ErrorKind::NoClipboard:
      return Words::tr("クリップボードを使えません。");
    case ErrorKind::OutOfMemory:
      return Words::tr("%1 × %2 ピクセルの画像を作るメモリが足りません。")
          .arg(qint64(i.width))
          .arg(qint64(i.height));
    case ErrorKind::BadScoreFile:
      // The program's fixed sentence, then which file and what is wrong with it.
      return Words::tr("%1: %2。").arg(BadScoreFileText(), ScoreDamageText(i));
    case ErrorKind::ValueOutOfRange:
      // The largest 64-bit number as high means there is no upper limit, and showing it would only
      // confuse. With low 1 and value 0 the text asks for 1 or more and says that 0 was given.
      if (i.high == std::numeric_limits<std::int64_t>::max()) {
        return Words::tr("%1は %2 以上にしてください（%3 が指定されました）。")
            .arg(QuantityName(i.quantity))
            .arg(qint64(i.low))
            .arg(qint64(i.value));
      }
      return Words::tr("%1は %2 から %3 までにしてください（%4 が指定されました）。")
          .arg(QuantityName(i.quantity))
          .arg(qint64(i.low))
          .arg(qint64(i.high))
          .arg(qint64(i.value));
    case ErrorKind::ScaledPictureTooLarge:
      // Here value is the percentage asked for, while width and height are the size the picture
      // would have after scaling.
      return Words::tr("%1% に拡大すると画像が %2 × %3 ピクセルになります。")
                 .arg(qint64(i.value))
                 .arg(qint64(i.width))
                 .arg(qint64(i.height)) +
             Limits();
    case ErrorKind::MetafileValueOutOfRange:
      return MetafileText(i);
    case ErrorKind::NotAudio:
      return Words::tr("「%1」は再生できる音声ファイルではありません。").arg(Path(i));
    case ErrorKind::SongCutShort:
      // Both times are in milliseconds, shown in seconds with one decimal: value is what is there,
      // high what there should be. The places stand in reverse order in the sentence, so value
      // 61500 and high 180000 read as "180.0 秒のうち 61.5 秒".
      return Words::tr("「%1」は途中で切れています（%3 秒のうち %2 秒しかありません）。")
          .arg(Path(i))
          .arg(double(i.value) / 1000.0, 0, 'f', 1)
          .arg(double(i.high) / 1000.0, 0, 'f', 1);
    case ErrorKind::SongWithoutSamples:
      return Words::tr("「%1」は音の入っていない音声ファイルです。").arg(Path(i));
    case ErrorKind::EmptySong:
      return Words::tr("「%1」は空です。曲のファイルには音が入っていなければなりません。")
          .arg(Path(i));
    case ErrorKind::SongTooLarge:
      // The value is the size of the file and high the largest size allowed, both in bytes.
      return Words::tr("「%1」は %2 バイトあります。曲のファイルは %3 バイトまでです。")
          .arg(Path(i))
          .arg(qint64(i.value))
          .arg(qint64(i.high));
    case ErrorKind::MissingVideoCodec:
      return Words::tr(
                 "インストールされている FFmpeg ライブラリには %1 のエンコーダがありません。"
                 "別の動画形式を選んでください。")
          .arg(QString::fromStdString(i.detail));
    case ErrorKind::TooLargeForVideoCodec:
      return Words::tr(
                 "画像が %1 × %2 ピクセルで、%3 の動画には大きすぎます。"
                 "最大サイズを指定して小さくしてください。")
          .arg(qint64(i.width))
          .arg(qint64(i.height))
          .arg(QString::fromStdString(i.detail));
    case ErrorKind::BadDrawing:
      return DrawingText(i);
    case ErrorKind::Internal:
      break;
  }
  // A broken promise inside the program: its own words are all there is to show.
  return Words::tr("プログラム内部のエラーです（%1）。").arg(QString::fromStdString(i.detail));
}

// Accepts whatever was caught and looks at its real type, so it must be given the exception by
// reference and not a copy cut down to the base class. An Error goes to the overload above, which
// knows its details.
QString ErrorText(const std::exception& failure) {
  if (const auto* error = dynamic_cast<const Error*>(&failure)) return ErrorText(*error);
  // Plain memory exhaustion has no picture size to show, unlike ErrorKind::OutOfMemory, so it gets
  // a shorter sentence.
  if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) {
    return Words::tr("メモリが足りません。");
  }
  return Words::tr("プログラム内部のエラーです（%1）。")
      .arg(QString::fromLocal8Bit(failure.what()));
}

// Refused is for input, files or values the program will not accept; Failed is for work that could
// not be carried out, such as writing a file or reaching the clipboard. Exceptions that are not an
// Error, std::bad_alloc among them, count as Failed.
FailureWeight WeightOf(const std::exception& failure) {
  const auto* error = dynamic_cast<const Error*>(&failure);
  if (error == nullptr) return FailureWeight::Failed;
  switch (error->Kind()) {
    case ErrorKind::NoFileName:
    case ErrorKind::CannotOpen:
    case ErrorKind::CannotRead:
    case ErrorKind::IsFolder:
    case ErrorKind::NotRegularFile:
    case ErrorKind::SameFileAsInput:
    case ErrorKind::NotAPicture:
    case ErrorKind::UnknownPicture:
    case ErrorKind::DamagedPicture:
    case ErrorKind::PictureTooLarge:
    case ErrorKind::NoPictureReader:
    case ErrorKind::EmptyPicture:
    case ErrorKind::TooLargeForFormat:
    case ErrorKind::BadScoreFile:
    case ErrorKind::ValueOutOfRange:
    case ErrorKind::ScaledPictureTooLarge:
    case ErrorKind::MetafileValueOutOfRange:
    case ErrorKind::NotAudio:
    case ErrorKind::SongCutShort:
    case ErrorKind::SongWithoutSamples:
    case ErrorKind::EmptySong:
    case ErrorKind::SongTooLarge:
    case ErrorKind::TooLargeForVideoCodec:
    case ErrorKind::BadDrawing:
      return FailureWeight::Refused;
    // Listed in full although they share the result at the end, so that each kind is placed on
    // purpose. A kind in neither list would also come out as Failed.
    case ErrorKind::CannotWrite:
    case ErrorKind::CannotCreateFolder:
    case ErrorKind::Interrupted:
    case ErrorKind::CannotEncodePicture:
    case ErrorKind::NoClipboard:
    case ErrorKind::OutOfMemory:
    case ErrorKind::MissingVideoCodec:
    case ErrorKind::Internal:
      break;
  }
  return FailureWeight::Failed;
}

}  // namespace pirukado
