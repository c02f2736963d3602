#include "render/renderer.h"

// Placeholder until the frame renderer lands.
namespace pirukado {

void DrawFrame(const Score&, int, int, RunCounts&, bool, Canvas&) {}
void DrawOverlays(const Score&, int, int, const Overlays&, Canvas&) {}
void DrawScore(const Score&, int, int, Canvas&, bool, const Overlays&) {}

}  // namespace pirukado
