#pragma once
// How a participant's session holds its participants-list row: the session
// keeps these adapters (std::shared_ptr), each with a weak reference to the
// row widget, which lives in the list's table. When the session goes, the
// row goes with it (deleted on a later turn of the event loop); when the
// list goes first, its rows go with it and the adapters answer nothing.
// Main thread.

#include "records/HighlightFrame.h"
#include "records/ParticipantRowCell.h"

#include "ui/MyFlashLightView.h"

#include <QPointer>

class QNContactViewCell;

class QNContactRowAdapter final : public ParticipantRowCell {
public:
    explicit QNContactRowAdapter(QNContactViewCell* cell);
    ~QNContactRowAdapter() override;
    void reloadCellContentViewWaveState() override;
    QNContactViewCell* cell() const { return m_cell.data(); }

private:
    QPointer<QNContactViewCell> m_cell;
};

class QNContactHighlightFrame final : public HighlightFrame {
public:
    explicit QNContactHighlightFrame(MyFlashLightView* frame) : m_frame(frame) {}
    MyFlashLightView* frame() const { return m_frame.data(); }

private:
    QPointer<MyFlashLightView> m_frame;
};
