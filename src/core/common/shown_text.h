#pragma once

// Marks a text of the core that the interface shows, such as a drawing mode's name. The
// text stays as it is here; the translation tools collect it under `context`, and the
// interface shows it translated in that context.
#define PIRUKADO_SHOWN_TEXT(context, text) text
