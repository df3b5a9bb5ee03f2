#pragma once
// The X server's clipboard (the CLIPBOARD selection) read as any X client reads it: the owner is
// asked for UTF-8 text (else Latin-1), and a large text comes in pieces (INCR), which SDL's own
// reader does not take. Setting the clipboard stays with SDL, which answers other programs.

#include <optional>
#include <string>

struct SDL_Window;

namespace display {

// The window owning the clipboard, 0 when none does or SDL is not on X; `any` is a window of the
// program (or null), through which the server is reached.
unsigned long XClipboardOwner(SDL_Window* any);
// The clipboard's text, asked of its owner through a connection of its own; empty when the
// clipboard holds no text or the owner does not answer in time; nothing when SDL is not on X. The
// program cannot answer itself while it waits here: what it owns, it knows.
std::optional<std::string> ReadXClipboard(SDL_Window* any);

} // namespace display
