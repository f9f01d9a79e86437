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

class MyFlashLightView;
class QWidget;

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
    void show(QWidget* anchor, MyFlashLightView* flashlight, const QString& text, const QColor& colour,
              quint32 direction, const std::function<void()>& closeOld, bool closesBecomesInactive = true);
    void close();
    QNDismissPopoverController* controller() const { return m_controller.data(); }

private:
    QPointer<QNDismissPopoverController> m_controller;
};
