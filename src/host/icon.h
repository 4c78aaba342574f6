// The program's icon: the letter Z of the program's own font, yellow on the
// text screen's blue, framed in the highlight bar's cyan.
#pragma once

#include "host/capture.h"

namespace host {

// A square icon of `size` pixels, at least 16. Dots are whole pixels: at the
// multiples of 64 the design itself, below as near as whole pixels come.
Frame RenderIcon(int size);

}  // namespace host
