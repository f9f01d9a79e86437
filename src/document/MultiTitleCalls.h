#pragma once
// What the document manager asks of the multi-view title bar
// (QNMultiTitleViewManage) after the shown document changed: reset its zoom
// selector to the mode that fits the whole page. Main thread.

#include "platform/CallSlot.h"

class MultiTitleCalls : public nk::CallSlot<MultiTitleCalls> {
public:
    virtual ~MultiTitleCalls() = default;
    virtual void docSelectorCellResetScaleToPageOfDocStep() {}
};
