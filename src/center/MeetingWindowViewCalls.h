#pragma once
// The parts of the main meeting window's content view (QNMeetingWindowView2)
// that the state center touches: the recording view and the left toolbar
// with its items. The UI implements them; the dispatch hands the content view out
// (MeetingDispatchCalls::meetingView). They are small handles kept together
// because they only exist as parts of that one view. Main thread only.

#include <QString>
#include <QtGlobal>

class QObject;

// QNMeetingRecorderView.
class RecorderViewCalls {
public:
    virtual ~RecorderViewCalls() = default;
    virtual bool isShowRecorderView() = 0;
    // Marks the view shown, unhides it and fades it in.
    virtual void showRecorderView() = 0;
    // Marks the view hidden, fades it out and hides it.
    virtual void hideRecorderView() {}
};

// QNLeftToolBarItemView. What the item shows is its own decision (which
// message, its colours, how it hands over the one still up and the item's
// blinking frame); its callers say only what to tell me.
class ToolbarItemCalls {
public:
    virtual ~ToolbarItemCalls() = default;
    // The text in the item's information popover, arrow direction as the
    // popover's (1 to the right of the item); the frame blinks meanwhile.
    virtual void showDismissPopoverNormalMessage(const QString& text, int arrowDirection) = 0;
    // The text in the information colours at the item's main button for
    // 3 s, whatever the window shows, taking over the item's message still
    // up and its blinking frame.
    virtual void showDismissPopoverMessageAtBaseButton(const QString& text, int arrowDirection) = 0;
};

// QNLeftToolBarView.
class LeftToolbarCalls {
public:
    virtual ~LeftToolbarCalls() = default;
    virtual ToolbarItemCalls* toolAudio() = 0;
    // The video item; null while the toolbar has none.
    virtual ToolbarItemCalls* toolVideo() { return nullptr; }
    // The chat item; null while the toolbar has none.
    virtual ToolbarItemCalls* toolChatInfo() { return nullptr; }
    virtual ToolbarItemCalls* toolHandUp() = 0;
};

// QNMeetingWindowView2.
class MeetingWindowViewCalls {
public:
    virtual ~MeetingWindowViewCalls() = default;
    // Null when the window has none.
    virtual RecorderViewCalls* recorderView() = 0;
    virtual LeftToolbarCalls* leftToolbar() = 0;
};
