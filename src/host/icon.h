// The program's icon: the letter Z of the program's own font, yellow on the
// text screen's blue, framed in the highlight bar's cyan.
#pragma once

#include "host/capture.h"

namespace host {

// A square icon of `size` pixels, a multiple of 64.
Frame RenderIcon(int size);

}  // namespace host
