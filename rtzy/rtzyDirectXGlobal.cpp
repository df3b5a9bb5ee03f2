// The library object of a program. Kept in its own file so that only programs that use it get
// it (and its closing log line at exit).
#include "rtzy/rtzyDirectX.h"

rtzyDirectX theDirectX;
