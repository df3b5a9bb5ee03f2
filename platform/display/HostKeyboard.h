#pragma once
// The keyboard of the X server as other programs hold it. Without a window manager SDL gives every
// window it shows the keyboard; a window the program opens must not take it from another program
// that holds it: activation asks for it where the program wants it.

#include <vector>

struct SDL_Window;

namespace display {

// The window of another program that holds the keyboard, or 0: the keyboard nowhere (or on the root), with the
// pointer, on one of `own`, or no X server behind SDL. `own` holds the program's shown windows.
unsigned long ForeignKeyboardHolder(const std::vector<SDL_Window*>& own);
// Whether the keyboard, gone from the program's windows, is with no other program: nowhere, on the
// root, back on one of `own`, or on a window no program shows (a window manager's own, which holds it
// while the manager hands it on to the next window). False without an X server behind SDL.
bool KeyboardWithNoOtherProgram(const std::vector<SDL_Window*>& own);
// Gives the keyboard back to a window `ForeignKeyboardHolder` named; `any` is a window of the
// program, through which the server is reached.
void GiveKeyboardBack(SDL_Window* any, unsigned long holder);
// Where the keyboard goes when a window of the program gives it up: `preferred` (the window it came
// from) while that is on the screen, else the topmost window of another program on the screen (as
// the desktop activates the window beneath one that goes), else 0. `own` as for ForeignKeyboardHolder.
unsigned long KeyboardReturnTarget(const std::vector<SDL_Window*>& own, unsigned long preferred);
// Asks the X server to give the keyboard to a window of the program; false, asking nothing, while
// the window is not on the screen (the server refuses it for a window mapped inside a frame that a
// window manager has not shown yet or has taken down).
bool AskForKeyboard(SDL_Window* window);
// Whether the X server has the keyboard on the window now (SDL learns it only as it reads its queue).
bool HoldsKeyboard(SDL_Window* window);

} // namespace display
