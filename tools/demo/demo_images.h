// The interface images of the demo: plain fills with a border at the sizes the windows
// lay out, each button state in its own shade, and a colour chip whose text colours stand
// out from the colours they are drawn on.
#pragma once

#include <vector>

#include "demo/demo_world.h"

namespace demo {

void AddInterfaceImages(std::vector<DemoFile>& files);

} // namespace demo
