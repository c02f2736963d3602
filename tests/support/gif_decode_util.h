#pragma once

// Reads GIFs written by the tests with giflib, an independent decoder, and composes their
// frames the way a viewer shows them.

#include <gif_lib.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/picture/image.h"

namespace pirukado::testing_gif {

struct DecodedImage {
  int left = 0, top = 0, width = 0, height = 0;
  int delay = 0;
  int disposal = 0;
  int transparent = -1;
  bool interlaced = false;
  bool localColorMap = false;
  std::vector<Color> localPalette;   // the image's own table, when it has one
  std::vector<std::uint8_t> pixels;  // width x height indices
};

struct DecodedGif {
  int width = 0, height = 0;
  int colorBits = 0;
  std::vector<Color> palette;  // the whole global table
  bool loops = false;          // a NETSCAPE2.0 loop extension with count 0
  std::vector<DecodedImage> images;
  std::vector<std::string> comments;  // after the last image
};

inline DecodedGif DecodeGif(const std::vector<std::uint8_t>& bytes) {
  struct Reader {
    const std::vector<std::uint8_t>* bytes;
    std::size_t at = 0;
  } reader{&bytes};
  auto read = [](GifFileType* gif, GifByteType* buf, int n) -> int {
    auto* r = static_cast<Reader*>(gif->UserData);
    const std::size_t left = r->bytes->size() - r->at;
    const std::size_t take = std::min<std::size_t>(left, std::size_t(n));
    std::memcpy(buf, r->bytes->data() + r->at, take);
    r->at += take;
    return int(take);
  };
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, read, &error);
  if (!gif) throw std::runtime_error(std::string("DGifOpen: ") + GifErrorString(error));
  if (DGifSlurp(gif) != GIF_OK) {
    const std::string message = GifErrorString(gif->Error);
    DGifCloseFile(gif, &error);
    throw std::runtime_error("DGifSlurp: " + message);
  }
  DecodedGif out;
  out.width = gif->SWidth;
  out.height = gif->SHeight;
  if (gif->SColorMap) {
    out.colorBits = gif->SColorMap->BitsPerPixel;
    for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
      const GifColorType& c = gif->SColorMap->Colors[i];
      out.palette.push_back(RGB(c.Red, c.Green, c.Blue));
    }
  }
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& s = gif->SavedImages[i];
    DecodedImage d;
    d.left = s.ImageDesc.Left;
    d.top = s.ImageDesc.Top;
    d.width = s.ImageDesc.Width;
    d.height = s.ImageDesc.Height;
    d.interlaced = s.ImageDesc.Interlace;
    d.localColorMap = s.ImageDesc.ColorMap != nullptr;
    if (d.localColorMap) {
      for (int c = 0; c < s.ImageDesc.ColorMap->ColorCount; ++c) {
        const GifColorType& color = s.ImageDesc.ColorMap->Colors[c];
        d.localPalette.push_back(RGB(color.Red, color.Green, color.Blue));
      }
    }
    d.pixels.assign(s.RasterBits, s.RasterBits + std::size_t(d.width) * std::size_t(d.height));
    GraphicsControlBlock gcb;
    if (DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK) {
      d.delay = gcb.DelayTime;
      d.disposal = gcb.DisposalMode;
      d.transparent = gcb.TransparentColor;
    }
    for (int e = 0; e < s.ExtensionBlockCount; ++e) {
      const ExtensionBlock& b = s.ExtensionBlocks[e];
      if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
          std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0 && e + 1 < s.ExtensionBlockCount) {
        const ExtensionBlock& sub = s.ExtensionBlocks[e + 1];
        out.loops =
            sub.ByteCount == 3 && sub.Bytes[0] == 1 && sub.Bytes[1] == 0 && sub.Bytes[2] == 0;
      }
    }
    out.images.push_back(std::move(d));
  }
  for (int e = 0; e < gif->ExtensionBlockCount; ++e) {
    const ExtensionBlock& b = gif->ExtensionBlocks[e];
    if (b.Function == COMMENT_EXT_FUNC_CODE) {
      out.comments.emplace_back(reinterpret_cast<const char*>(b.Bytes), std::size_t(b.ByteCount));
    }
  }
  DGifCloseFile(gif, &error);
  return out;
}

// A composed frame: the colour of every pixel, or kNothing where no image has put one yet
// (or disposal restored the background).
constexpr std::int64_t kNothing = -1;
using Composed = std::vector<std::int64_t>;

// The frame a viewer shows after each image: the previous image's disposal applied, then
// this image's pixels except the transparent ones, in its own colours when it has a table.
// Next() composes the next image; a long animation's frames need not all be kept.
class FrameComposer {
 public:
  explicit FrameComposer(const DecodedGif& gif)
      : gif_(gif), canvas_(std::size_t(gif.width) * std::size_t(gif.height), kNothing) {}

  const Composed& Next() {
    const DecodedImage& image = gif_.images.at(next_++);
    if (previous_ && previous_->disposal == DISPOSE_BACKGROUND) {
      for (int y = 0; y < previous_->height; ++y) {
        for (int x = 0; x < previous_->width; ++x) {
          canvas_[std::size_t(previous_->top + y) * std::size_t(gif_.width) +
                  std::size_t(previous_->left + x)] = kNothing;
        }
      }
    }
    const std::vector<Color>& palette = image.localColorMap ? image.localPalette : gif_.palette;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const int index = image.pixels[std::size_t(y) * std::size_t(image.width) + std::size_t(x)];
        if (index == image.transparent) continue;
        canvas_[std::size_t(image.top + y) * std::size_t(gif_.width) +
                std::size_t(image.left + x)] = palette.at(std::size_t(index));
      }
    }
    previous_ = &image;
    return canvas_;
  }

 private:
  const DecodedGif& gif_;
  Composed canvas_;
  const DecodedImage* previous_ = nullptr;
  std::size_t next_ = 0;
};

inline std::vector<Composed> ComposeFrames(const DecodedGif& gif) {
  std::vector<Composed> frames;
  FrameComposer composer(gif);
  for (std::size_t i = 0; i < gif.images.size(); ++i) frames.push_back(composer.Next());
  return frames;
}

inline Composed ColorsOf(const Image& picture) {
  return Composed(picture.Pixels().begin(), picture.Pixels().end());
}

// Pictures from rows of characters, one character a pixel, through a legend.
inline Image PictureFromRows(const std::vector<std::string>& rows,
                             const std::vector<std::pair<char, Color>>& legend) {
  Image picture(int(rows.at(0).size()), int(rows.size()));
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const char ch = rows[std::size_t(y)].at(std::size_t(x));
      bool found = false;
      for (const auto& [key, color] : legend) {
        if (key == ch) {
          picture.SetPixel(x, y, color);
          found = true;
        }
      }
      if (!found) throw std::runtime_error(std::string("no colour for '") + ch + "'");
    }
  }
  return picture;
}

// Writes a still GIF of a picture of at most 256 colours with giflib, so that readers of
// GIF files can be tested on a file none of our own code made. False when giflib fails.
inline bool WriteStillGif(const std::string& path, const Image& picture) {
  std::vector<Color> colors;
  std::vector<GifPixelType> indices;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const Color c = picture.Pixel(x, y);
      std::size_t i = 0;
      while (i < colors.size() && colors[i] != c) ++i;
      if (i == colors.size()) {
        if (colors.size() == 256) return false;
        colors.push_back(c);
      }
      indices.push_back(GifPixelType(i));
    }
  }
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  if (gif == nullptr) return false;
  ColorMapObject* map = GifMakeMapObject(256, nullptr);
  for (std::size_t i = 0; i < colors.size(); ++i) {
    map->Colors[i] = {RedOf(colors[i]), GreenOf(colors[i]), BlueOf(colors[i])};
  }
  bool ok =
      EGifPutScreenDesc(gif, picture.Width(), picture.Height(), 8, 0, map) == GIF_OK &&
      EGifPutImageDesc(gif, 0, 0, picture.Width(), picture.Height(), false, nullptr) == GIF_OK;
  for (int y = 0; ok && y < picture.Height(); ++y) {
    ok = EGifPutLine(gif, indices.data() + std::size_t(y) * std::size_t(picture.Width()),
                     picture.Width()) == GIF_OK;
  }
  ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
  GifFreeMapObject(map);
  return ok;
}

}  // namespace pirukado::testing_gif
