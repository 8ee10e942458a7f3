#pragma once
// What the print preview keeps from one opening to the next. The main window owns it, so it
// outlives every preview window.

#include <cstdint>

namespace hemo {

class PageOutput;
struct MeaningOptions;

struct PreviewSession {
    // The mouse wheel's own idea of the vertical scroll position: 0 when the program starts,
    // moved only by the wheel (dragging the scroll bar leaves it alone), never reset.
    std::int32_t wheel_counter = 0;
    // Printing and PDF export, lent by the main window; without it those buttons do nothing.
    PageOutput *output = nullptr;
    // Where page 2's meanings come from (service, cache), lent by the main window; without it
    // the lookups have no service and page 2 gets each word's pinyin line only.
    const MeaningOptions *meanings = nullptr;
};

}  // namespace hemo
