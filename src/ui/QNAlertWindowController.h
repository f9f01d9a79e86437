#pragma once
// The client's own alert: a new controller with a new fixed-size window for
// every alert, kept alive by a table of live alerts until its window closed.
// Shown modally (the call returns once answered) or as a sheet (returns at
// once). The answer is the view's responesCode, read through answer() or
// viewController()->view(): the code the completion receives is the
// controller's own (0), as for every dialog. Main thread.

#include "ui/MyMeetingWindowController.h"
#include "ui/QNCoreViewController.h"

#include <QHash>

class QNMeetingAlertView;

class QNAlertViewController : public QNCoreViewController {
    Q_OBJECT

public:
    using QNCoreViewController::QNCoreViewController;
    void receiveBroadcastJoinSuccess() {}
    void leaveBroadcastClearMySelf() {}
};

class QNAlertWindowController : public MyMeetingWindowController {
    Q_OBJECT

public:
    // Null texts fall back: the message to "Alert", the default title to "OK";
    // a null or empty alternate or other title hides that button.
    static QNAlertWindowController* alertWithMessageText(const QString& message, const QString& informativeText,
                                                         const QString& defaultButton,
                                                         const QString& alternateButton = QString(),
                                                         const QString& otherButton = QString());
    static QRectF defualtRect() { return QRectF(0, 0, 480, 150); }
    static int liveAlertCount();

    QSizeF contentSize() const { return m_contentSize; }
    QNMeetingAlertView* alertView() const;
    qint64 answer() const;

    void windowWillClose() override;

private:
    explicit QNAlertWindowController(const QRectF& frame);
    static QHash<QString, QNAlertWindowController*>& shareAlertInstances();

    QSizeF m_contentSize;
};
