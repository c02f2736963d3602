#pragma once

// Test-side readers of metafiles: a record walker of our own that checks the structure
// (sizes, alignment, counts, the object table) and the two independent readers, libemf2svg
// for enhanced metafiles and libwmf for Windows metafiles.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/metafile/metafile_writer.h"

namespace pirukado::test {

// A 120 x 90 picture with every kind of operation: thin and wide pens, solid and clear
// brushes, a Bézier region and a flood fill.
MetaPicture SamplePicture();

struct MetaRecord {
  std::uint32_t type = 0;  // EMF record type, or WMF RecordFunction
  std::size_t offset = 0;
  std::vector<std::uint8_t> bytes;  // the whole record
  std::int32_t i32(std::size_t at) const;
  std::uint32_t u32(std::size_t at) const;
  std::int32_t i16(std::size_t at) const;
  std::uint32_t u16(std::size_t at) const;
};

struct MetaWalk {
  std::vector<MetaRecord> records;
  std::vector<std::string> problems;  // empty when the file is sound
  std::size_t maxLiveObjects = 0;
  // Records of one type, in order.
  std::vector<MetaRecord> OfType(std::uint32_t type) const;
};

// Walks an enhanced metafile: header fields (signature, nBytes, nRecords, nHandles), every
// record 4-byte aligned and inside the file, EOF last, point counts against record sizes,
// and the object table (created in a free slot below nHandles, selected and deleted only
// while alive, never deleted while selected, nothing left alive at the end).
MetaWalk WalkEmf(const std::vector<std::uint8_t>& bytes);

// Walks a placeable Windows metafile: the placeable key, checksum and 96 units per inch,
// META_HEADER sizes (Size, NumberOfObjects, MaxRecord), records inside the file, EOF last,
// point counts against record sizes, and objects created in the lowest free slot and
// selected or deleted only while alive. Record offsets count from the start of the file.
MetaWalk WalkWmf(const std::vector<std::uint8_t>& bytes);

// The SVG that libemf2svg makes of the file, or nullopt when it reports an error.
std::optional<std::string> ConvertWithLibemf2svg(const std::vector<std::uint8_t>& bytes);
// The picture libwmf paints of the file (its gd device, which also plays flood fills), or
// nullopt when any stage reports an error. Pixels are 0x00RRGGBB, rows top to bottom.
struct WmfRaster {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels.at(std::size_t(y) * width + x); }
};
std::optional<WmfRaster> RenderWithLibwmf(const std::vector<std::uint8_t>& bytes);

}  // namespace pirukado::test
