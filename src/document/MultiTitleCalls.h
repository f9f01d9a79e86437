#pragma once
// What the document manager asks of the multi-view title bar
// (QNMultiTitleViewManage) after the shown document changed: reset its zoom
// selector to the mode that fits the whole page; and what the document view
// asks of it: the zoom table. Main thread.

#include "platform/CallSlot.h"

#include <QVariantMap>

class MultiTitleCalls : public nk::CallSlot<MultiTitleCalls> {
public:
    virtual ~MultiTitleCalls() = default;
    virtual void docSelectorCellResetScaleToPageOfDocStep() {}
    // The zoom table: "1" to "12", each a map whose "itemValue" is the zoom
    // as decimal text. Empty (the stand-in): the views' own fixed zooms.
    virtual QVariantMap selectPageScaleInfos() const { return {}; }
};
