#pragma once
// What the state center asks of the event dispatch (QNMeetingDelegate),
// which lives above it. The dispatch's delegate operations that the center
// calls are handed out as the bridge's own delegate interfaces; this
// interface declares only what they lack: the delegate installation, the two
// callback queues, the views of the window registry, the modal alert and the
// main-window banners. Main thread only; the stand-in answers null or false
// and shows nothing.

#include "platform/CallSlot.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

class ASStreamViewCalls;
class MeetingWindowViewCalls;
class QNDispatchQueue;
class QObject;
class VLBroadcastASStreamDelegate;
class VLBroadcastDelegate;
class VLBroadcastVideoDelegate;

class MeetingDispatchCalls : public nk::CallSlot<MeetingDispatchCalls> {
public:
    virtual ~MeetingDispatchCalls() = default;

    // The dispatch as the bridge's delegates; null while none is installed.
    virtual VLBroadcastDelegate* broadcastDelegate() { return nullptr; }
    virtual VLBroadcastVideoDelegate* videoDelegate() { return nullptr; }
    virtual VLBroadcastASStreamDelegate* streamDelegate() { return nullptr; }

    // Makes `delegate` (the dispatch itself) the delegate of all nine
    // delegate interfaces of the bridge; null clears them.
    virtual void installBroadcastManagerEventDelegate(MeetingDispatchCalls* delegate) { Q_UNUSED(delegate); }
    virtual QNDispatchQueue* delegateQueue() { return nullptr; }
    virtual QNDispatchQueue* dispatchQueue() { return nullptr; }

    // The content view of the main meeting window, or null.
    virtual MeetingWindowViewCalls* meetingView() { return nullptr; }
    // True when the window registry holds a controller under `key`.
    virtual bool hasWindowController(const QString& key) {
        Q_UNUSED(key);
        return false;
    }
    // The screen-share strip's view; ask only after hasWindowController.
    virtual ASStreamViewCalls* asstreamView() { return nullptr; }

    // A modal alert on the main meeting window (the login window while I am
    // in no meeting); returns when the user has closed it, with the answer
    // code (-1000, -1001, -1002 for the first, second and third button, 0
    // for cancel). `completion` may be empty.
    virtual qint64 showMainWindowAlertModelMessage(const QString& title, const QString& informative,
                                                   const QStringList& buttons,
                                                   std::function<void(qint64)> completion) {
        Q_UNUSED(title);
        Q_UNUSED(informative);
        Q_UNUSED(buttons);
        Q_UNUSED(completion);
        return 0;
    }
    // The plain fading banner of the main window for 3 s; nothing for an
    // empty text.
    virtual void showMainWindowAlertMessageNew(const QString& text) { Q_UNUSED(text); }
    // A fading banner over the central area: font size in points, colours
    // 0xAARRGGBB, vertical position as a fraction, duration in seconds.
    // Answers the banner (null when none was shown).
    virtual QObject* showMainWindowAlertMessageNew(const QString& text, qreal fontSize, quint32 textColor,
                                                   quint32 backgroundColor, float position, double duration) {
        Q_UNUSED(text);
        Q_UNUSED(fontSize);
        Q_UNUSED(textColor);
        Q_UNUSED(backgroundColor);
        Q_UNUSED(position);
        Q_UNUSED(duration);
        return nullptr;
    }
    virtual void showMainWindowAlertWarningNew(const QString& text) { Q_UNUSED(text); }
    // Closes the live main-window banner unless it is already fading out.
    virtual void fadeOutAlertNormalMain() {}
    // Remembers `banner` (held weakly) as the live main-window banner.
    virtual void setNormalAlertMain(QObject* banner) { Q_UNUSED(banner); }
};
