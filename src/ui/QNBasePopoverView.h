#pragma once
// A view that shows popover messages pointing at itself in three kinds
// (information, error, warning), one live message at a time, with a
// highlight frame blinking in the kind's colour while it is up. It closes
// its message when the main meeting window it sits in starts to move,
// resize, zoom or change full-screen mode (the "meetingWindow_" notices,
// whose object carries that window's view under "meetingView"). Main thread.

#include "ui/QNBaseView.h"
#include "ui/QNPopoverMessageHost.h"

#include <QPointer>

class MyFlashLightView;
class QNDismissPopoverController;

class QNBasePopoverView : public QNBaseView {
    Q_OBJECT

public:
    explicit QNBasePopoverView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    ~QNBasePopoverView() override;

    void installAllSubviews() override;
    void layoutAllSubviews() override;
    void showDismissPopoverNormalMessage(const QString& text, quint32 arrowDirection);
    void showDismissPopoverErrorsMessage(const QString& text, quint32 arrowDirection);
    void showDismissPopoverForciblyMessage(const QString& text, quint32 arrowDirection);
    void closePopoverIfNeeded(QObject* sender = nullptr);
    void insertNotificationResize();
    void uninsertNotificationResize();

    MyFlashLightView* flashlightView() const { return m_flashlightView; }
    QNDismissPopoverController* popoverController() const { return m_messages.controller(); }

private:
    MyFlashLightView* m_flashlightView = nullptr;
    QNPopoverMessageHost m_messages;
};
