#pragma once
// The parts of the main meeting window's content view (QNMeetingWindowView2)
// that the state center touches: the recording view and the left toolbar
// with its audio and hand-up items, each item with its blinking frame and
// popover. The UI implements them; the dispatch hands the content view out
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

// MyFlashLightView: the blinking frame of a toolbar item.
class FlashLightCalls {
public:
    virtual ~FlashLightCalls() = default;
    // 0xAARRGGBB.
    virtual void setStrokeLight(quint32 color) = 0;
    virtual void startAnimation() = 0;
};

// QNDismissPopoverController: an auto-closing arrowed popover.
class PopoverCalls {
public:
    virtual ~PopoverCalls() = default;
    // The blinking frame the popover stops when it closes (held weakly).
    virtual FlashLightCalls* flashlightView() = 0;
    virtual void setFlashlightView(FlashLightCalls* frame) = 0;
};

// QNLeftToolBarItemView.
class ToolbarItemCalls {
public:
    virtual ~ToolbarItemCalls() = default;
    // The text in the item's information popover, arrow direction as the
    // popover's (1 to the right of the item); the frame blinks meanwhile.
    virtual void showDismissPopoverNormalMessage(const QString& text, int arrowDirection) = 0;
    // Closes the item's popover, if any, and forgets it.
    virtual void closePopoverIfNeeded() = 0;
    virtual FlashLightCalls* flashlightView() = 0;
    // The popover the item shows (held weakly), or null.
    virtual PopoverCalls* popoverController() = 0;
    virtual void setPopoverController(PopoverCalls* popover) = 0;
    // QNDismissPopoverController::showDismissPopoverMessage positioned at
    // the item's base button (leftBaseButton): colours 0xAARRGGBB, duration
    // in seconds. Answers the new popover, or null.
    virtual PopoverCalls* showDismissPopoverMessageAtBaseButton(const QString& text, quint32 backgroundColor,
                                                                quint32 borderColor, int arrowDirection,
                                                                bool anchored, double duration) = 0;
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
