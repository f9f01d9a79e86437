#pragma once
// A freehand stroke drawn through the engine as a person draws it: its first
// step, `moves` steps in between and its last, each a short segment `dx`
// to the right of the one before, from `x` on.

#include "LqRoutine/IRoutine.h"
#include "LqRoutine/LqAnnotation.h"

#include <cstdint>

namespace nk::test {

// The stroke's id, or 0 at the first step the engine does not take.
inline int64_t drawPenStroke(IRoutine* engine, uint32_t docId, uint32_t pageId, int moves, uint32_t color, int lineSize, int x,
                             int dx) {
    int64_t strokeId = 0;
    for (int i = 0; i < moves + 2; ++i) {
        const uint8_t step = i == 0 ? LqAnnoFreepenEx::STEP_FIRST : i == moves + 1 ? LqAnnoFreepenEx::STEP_LAST : LqAnnoFreepenEx::STEP_MORE;
        auto* pen = new LqAnnoFreepenEx;
        pen->type(LQ_ANNO_FREEPEN_EX);
        pen->StepType(step);
        pen->id(strokeId);
        pen->color(color);
        pen->lineSize(lineSize);
        pen->points({{x, 100}, {x + 10, 110}});
        x += dx;
        if (!engine->DocAddAnnotation(docId, pageId, pen)) return 0;
        strokeId = pen->id();
    }
    return strokeId;
}

}  // namespace nk::test
