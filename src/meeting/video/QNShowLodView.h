#pragma once
// The view of the live-on-demand media playing in the meeting: a host of
// one VLShowVideoView at twice its own size (QNShowVideoView), frames
// passing through unchanged.
//
// The shared-media pane of the multi-view area creates one inside its
// media container for the first media frame, feeds it frames on the main
// thread, and when the media stops or another media's video begins calls
// cleanPixelBuffer, removes it and drops it. Main thread.

#include "meeting/video/QNShowVideoView.h"

class QNShowLodView : public QNShowVideoView {
    Q_OBJECT
public:
    explicit QNShowLodView(const QRectF& frame, QWidget* parent = nullptr);
};
