#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace pirukado {

// The bytes in Base64 (RFC 4648, with padding), as data: addresses in SVG and HTML want them.
std::string Base64(std::span<const std::uint8_t> bytes);

}  // namespace pirukado
