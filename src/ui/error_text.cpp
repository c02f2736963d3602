#include "ui/error_text.h"

#include <QCoreApplication>
#include <cerrno>
#include <limits>
#include <new>

#include "core/common/picture_limits.h"

namespace pirukado {

namespace {

QString Tr(const char* text) {
  return QCoreApplication::translate("ErrorText", text);
}

QString Path(const ErrorInfo& i) {
  return QString::fromStdString(i.path);
}

QString Format(FileFormat format) {
  return QString::fromLatin1(FormatName(format));
}

// "「file」を開けません: reason。" or without a reason when the system gave none.
QString WithReason(const char* withReason, const char* without, const ErrorInfo& i) {
  if (i.errnum == 0) return Tr(without).arg(Path(i));
  return Tr(withReason).arg(Path(i), SystemReasonText(i.errnum));
}

QString Limits() {
  return Tr("扱える画像は一辺 %1 ピクセル、全体で %2 ピクセルまでです。")
      .arg(kMaxPictureSide)
      .arg(qint64(kMaxPicturePixels));
}

QString DamageText(const ErrorInfo& i) {
  switch (i.damage) {
    case PictureDamage::CutShort:
      return Tr("ファイルが途中で切れています");
    case PictureDamage::UnknownHeader:
      return Tr("ヘッダーの種類が分かりません");
    case PictureDamage::NoPixels:
      return Tr("画素がありません");
    case PictureDamage::BadBitsPerPixel:
      return Tr("1 画素 %1 ビットは BMP の形式にありません").arg(qint64(i.value));
    case PictureDamage::RunsEndEarly:
      return Tr("圧縮された画素データが画像の途中で終わっています");
    case PictureDamage::BadSegmentLength:
      return Tr("セグメントの長さが正しくありません");
    case PictureDamage::ScanDataCutShort:
      return Tr("画像データが途中で切れています");
    case PictureDamage::NoFrameHeader:
      return Tr("画像データの前にフレームヘッダーがありません");
    case PictureDamage::SizeMismatch:
      return Tr("画素の数がヘッダーと合いません");
    case PictureDamage::DecoderFailed:
    case PictureDamage::None:
      break;
  }
  return Tr("読み込めませんでした");
}

QString QuantityName(Quantity q) {
  switch (q) {
    case Quantity::IntervalCount:
      return Tr("スコア調整の数");
    case Quantity::ScalePercent:
      return Tr("拡大率（%）");
    case Quantity::Track:
      return Tr("トラック番号");
    case Quantity::ColorSetting:
      return Tr("減色設定");
    case Quantity::PointCount:
      return Tr("1 本の線の点の数");
    case Quantity::Coordinate:
      return Tr("座標");
    case Quantity::WebpQuality:
      return Tr("WebP の画質");
    case Quantity::None:
      break;
  }
  return Tr("値");
}

QString PictureSourceText(const ErrorInfo& i) {
  switch (i.source) {
    case PictureSource::Clipboard:
      return Tr("クリップボードの画像");
    case PictureSource::NewPicture:
      return Tr("新しい画像");
    case PictureSource::ScoreFile:
      return Tr("スコア「%1」の画像").arg(Path(i));
    case PictureSource::File:
      break;
  }
  return Tr("「%1」").arg(Path(i));
}

QString MetafileText(const ErrorInfo& i) {
  const bool wmf = i.format == FileFormat::Wmf;
  QString text = wmf ? Tr("Windows メタファイル (.wmf) に収まりません: ")
                     : Tr("拡張メタファイル (.emf) に収まりません: ");
  if (i.quantity == Quantity::PointCount) {
    text +=
        Tr("1 本の線の点の数 %1 が %2 を超えています。").arg(qint64(i.value)).arg(qint64(i.high));
  } else {
    text += Tr("値 %1 が %2 から %3 までの範囲を外れています。")
                .arg(qint64(i.value))
                .arg(qint64(i.low))
                .arg(qint64(i.high));
  }
  if (wmf) text += Tr("拡張メタファイル (.emf) で保存してください。");
  return text;
}

}  // namespace

QString SystemReasonText(int errnum) {
  switch (errnum) {
    case ENOENT:
      return Tr("ファイルまたはフォルダが見つかりません");
    case EACCES:
      return Tr("アクセスが許可されていません");
    case EPERM:
      return Tr("この操作は許可されていません");
    case EROFS:
      return Tr("読み取り専用のファイルシステムです");
    case ENOSPC:
      return Tr("ディスクの空き容量が足りません");
    case EDQUOT:
      return Tr("ディスクの使用量の上限を超えています");
    case EISDIR:
      return Tr("フォルダです");
    case ENOTDIR:
      return Tr("パスの途中にフォルダでないものがあります");
    case ENAMETOOLONG:
      return Tr("ファイル名が長すぎます");
    case EEXIST:
      return Tr("同じ名前のものがすでにあります");
    case ENOTEMPTY:
      return Tr("フォルダが空ではありません");
    case EIO:
      return Tr("入出力エラーが起きました");
    case EMFILE:
    case ENFILE:
      return Tr("開いているファイルが多すぎます");
    case ENOMEM:
      return Tr("メモリが足りません");
    case EFBIG:
      return Tr("ファイルが大きすぎます");
    case ELOOP:
      return Tr("シンボリックリンクのたどりが多すぎます");
    case EBUSY:
    case ETXTBSY:
      return Tr("使用中です");
    case EXDEV:
      return Tr("別のファイルシステムへは移せません");
    default:
      break;
  }
  return Tr("システムエラー %1").arg(errnum);
}

QString BadScoreFileText() {
  return Tr("スコアデータが不整です");
}

QString ErrorText(const Error& error) {
  const ErrorInfo& i = error.Info();
  switch (i.kind) {
    case ErrorKind::NoFileName:
      return Tr("ファイル名が指定されていません。");
    case ErrorKind::CannotOpen:
      return WithReason("「%1」を開けません: %2。", "「%1」を開けません。", i);
    case ErrorKind::CannotRead:
      return WithReason("「%1」を読み込めません: %2。", "「%1」を読み込めません。", i);
    case ErrorKind::CannotWrite:
      return WithReason("「%1」に書き込めません: %2。", "「%1」に書き込めません。", i);
    case ErrorKind::CannotCreateFolder:
      return WithReason("フォルダ「%1」を作れません: %2。", "フォルダ「%1」を作れません。", i);
    case ErrorKind::IsFolder:
      return Tr("「%1」はフォルダです。ファイルを選んでください。").arg(Path(i));
    case ErrorKind::NotRegularFile:
      return Tr("「%1」は普通のファイルではありません（パイプやデバイスは使えません）。")
          .arg(Path(i));
    case ErrorKind::SameFileAsInput:
      return Tr("「%1」は読み込んだファイル「%2」と同じファイルなので、書き込みません。")
          .arg(Path(i), QString::fromStdString(i.detail));
    case ErrorKind::Interrupted:
      return Tr("「%1」の書き込みは中断されました。ファイルは作られていません。").arg(Path(i));
    case ErrorKind::NotAPicture:
      return Tr("「%1」は BMP 画像でも JPEG 画像でもありません。").arg(Path(i));
    case ErrorKind::DamagedPicture:
      return Tr("「%1」は壊れた %2 画像です（%3）。").arg(Path(i), Format(i.format), DamageText(i));
    case ErrorKind::PictureTooLarge:
      return Tr("%1は %2 × %3 ピクセルです。")
                 .arg(PictureSourceText(i))
                 .arg(qint64(i.width))
                 .arg(qint64(i.height)) +
             Limits();
    case ErrorKind::NoPictureReader:
      return Tr("「%1」を読み込めません: %2 画像を読む機能がありません。")
          .arg(Path(i), Format(i.format));
    case ErrorKind::CannotEncodePicture:
      return Tr("%1 画像を作れませんでした。").arg(Format(i.format));
    case ErrorKind::EmptyPicture:
      return Tr("画素のない画像は %1 ファイルに書き出せません。").arg(Format(i.format));
    case ErrorKind::TooLargeForFormat:
      return Tr("画像が %1 × %2 ピクセルあり、%3 ファイルには大きすぎます。")
          .arg(qint64(i.width))
          .arg(qint64(i.height))
          .arg(Format(i.format));
    case ErrorKind::NoClipboard:
      return Tr("クリップボードを使えません。");
    case ErrorKind::OutOfMemory:
      return Tr("%1 × %2 ピクセルの画像を作るメモリが足りません。")
          .arg(qint64(i.width))
          .arg(qint64(i.height));
    case ErrorKind::BadScoreFile:
      return BadScoreFileText();
    case ErrorKind::ValueOutOfRange:
      if (i.high == std::numeric_limits<std::int64_t>::max()) {
        return Tr("%1は %2 以上にしてください（%3 が指定されました）。")
            .arg(QuantityName(i.quantity))
            .arg(qint64(i.low))
            .arg(qint64(i.value));
      }
      return Tr("%1は %2 から %3 までにしてください（%4 が指定されました）。")
          .arg(QuantityName(i.quantity))
          .arg(qint64(i.low))
          .arg(qint64(i.high))
          .arg(qint64(i.value));
    case ErrorKind::ScaledPictureTooLarge:
      return Tr("%1% に拡大すると画像が %2 × %3 ピクセルになります。")
                 .arg(qint64(i.value))
                 .arg(qint64(i.width))
                 .arg(qint64(i.height)) +
             Limits();
    case ErrorKind::MetafileValueOutOfRange:
      return MetafileText(i);
    case ErrorKind::Internal:
      break;
  }
  // A broken promise inside the program: its own words are all there is to show.
  return Tr("プログラム内部のエラーです（%1）。").arg(QString::fromStdString(i.detail));
}

QString ErrorText(const std::exception& failure) {
  if (const auto* error = dynamic_cast<const Error*>(&failure)) return ErrorText(*error);
  if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) {
    return Tr("メモリが足りません。");
  }
  return Tr("プログラム内部のエラーです（%1）。").arg(QString::fromLocal8Bit(failure.what()));
}

}  // namespace pirukado
