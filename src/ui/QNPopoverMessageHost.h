#pragma once
// One live popover message shown at a view, with the view's highlight frame
// blinking in the message kind's colour while it is up; a new message
// replaces the one still up. Shared by the message-kind view and the list
// cells. Main thread.

#include "ui/QNDismissPopoverController.h"

#include <QColor>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class MyFlashLightView;
class QWidget;
class VLChatMessageInfo;

class QNPopoverMessageHost {
public:
    static QColor normalColor() { return QColor(121, 147, 231, 239); }
    static QColor errorsColor() { return QColor(236, 43, 61, 239); }
    static QColor forciblyColor() { return QColor(0, 0, 0, 166); }

    // The frame over `view`: insets and line width 1.5, nine ticks, above
    // the view's other children.
    static MyFlashLightView* makeFlashlight(QWidget* view);

    // Nothing for an empty text; the new bubble shows before the old one closes.
    // `closeOld` closes the message still up (overridable by the host).
    // `closesBecomesInactive`: the bubble also closes when the application
    // becomes inactive (it always closes when it stops being the key window).
    // `takesFocus` false: the keyboard stays where it is
    // (QNDismissPopoverController::showDismissPopoverMessage).
    void show(QWidget* anchor, MyFlashLightView* flashlight, const QString& text, const QColor& colour,
              quint32 direction, const std::function<void()>& closeOld, bool closesBecomesInactive = true,
              bool takesFocus = true);
    // The chat preview of `message` (light grey, grey border, the frame
    // blinking in the border colour), handed over like a text message.
    // Nothing without the envelope or its chat message.
    void showChat(QWidget* anchor, MyFlashLightView* flashlight, const std::shared_ptr<VLChatMessageInfo>& message,
                  quint32 direction, const std::function<void()>& closeOld);
    static QColor chatBackColor() { return QColor(248, 248, 248, 254); }
    static QColor chatBorderColor() { return QColor(176, 176, 176, 254); }
    void close();
    QNDismissPopoverController* controller() const { return m_controller.data(); }
    // Keeps `controller` (weakly) as the message up, without closing the one
    // before: for a caller that showed it and handed over itself.
    void setController(QNDismissPopoverController* controller) { m_controller = controller; }

private:
    void adopt(QNDismissPopoverController* next, MyFlashLightView* flashlight, const QColor& blink,
               const std::function<void()>& closeOld);

    QPointer<QNDismissPopoverController> m_controller;
};
