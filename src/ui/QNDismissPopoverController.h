#pragma once
// Popover messages: a short text in an arrowed bubble pointing at a view,
// fading in, staying, fading out and closing by itself; its close button,
// Escape and (as chosen) losing the active window or the application going
// inactive end it early. Live controllers stay in a process-wide registry
// until their bubble closed; callers keep them weakly. Timings run on
// QNMessageClock. Main thread.

#include "ui/QNBaseView.h"
#include "ui/QNCoreViewController.h"
#include "ui/QNPopoverWindow.h"

#include <QFont>
#include <QHash>
#include <QObject>
#include <QPointer>

class MyFlashLightView;
class QNBaseButton;
class QNBaseLabel;
class QNDismissPopoverController;

class QNDismissPopoverView : public QNBaseView {
    Q_OBJECT

public:
    explicit QNDismissPopoverView(const QRectF& frame, QWidget* parent = nullptr);
    ~QNDismissPopoverView() override;

    void installAllSubviews() override;
    void layoutAllSubviews() override;
    void setText(const QString& text);
    QString text() const { return m_text; }
    void setTextColor(const QColor& c);
    void setTextFont(const QFont* font);
    QColor popoverBorderColor = QColor(121, 147, 231, 239);
    QColor popoverBackgroundColor = QColor(121, 147, 231, 239);
    QPointer<QNDismissPopoverController> popoverController;
    QNBaseLabel* textLabel() const { return m_textLabel; }
    QNBaseButton* closeButton() const { return m_closeButton; }

    void fadeOutAway();
    void closeButtonDidPress(QObject* sender);
    virtual void remove();
    void setPendingFadeOut(quint64 id) { m_pendingFadeOut = id; }

private:
    void fade(double seconds, double alpha);

    QString m_text;
    QNBaseLabel* m_textLabel = nullptr;
    QNBaseButton* m_closeButton = nullptr;
    quint64 m_pendingFadeOut = 0;
};

class QNDismissViewController : public QNCoreViewController {
    Q_OBJECT

public:
    using QNCoreViewController::QNCoreViewController;
};

class QNDismissPopoverController : public QObject {
    Q_OBJECT

public:
    QNDismissPopoverController();
    ~QNDismissPopoverController() override;

    // Null without a position view or a text. Absent colours and fonts take
    // the defaults. The bubble's window becomes the active one, so that
    // Escape reaches it, unless `takesFocus` is false: then it shows without
    // taking the keyboard from where it is (a message about what a person
    // is typing, who types on), and closes by its time, its button or the
    // application going inactive.
    static QNDismissPopoverController* showDismissPopoverMessage(
        const QString& text, const QFont* textFont, const QColor& textColor, const QColor& backColor,
        const QColor& borderColor, QWidget* positionView, quint32 preferredArrowDirection,
        bool anchorsToPositionView, bool closesResignsKey, bool closesBecomesInactive, double duration,
        bool takesFocus = true);
    // The shorter forms: the default font and text colour unless given;
    // closing when the bubble's window resigns key unless told otherwise,
    // never when the application becomes inactive.
    static QNDismissPopoverController* showDismissPopoverMessage(const QString& text, const QColor& backColor,
                                                                 const QColor& borderColor, QWidget* positionView,
                                                                 quint32 preferredArrowDirection,
                                                                 bool anchorsToPositionView, double duration);
    static QNDismissPopoverController* showDismissPopoverMessage(const QString& text, const QColor& backColor,
                                                                 const QColor& borderColor, QWidget* positionView,
                                                                 quint32 preferredArrowDirection,
                                                                 bool anchorsToPositionView, bool closesResignsKey,
                                                                 double duration);
    static QNDismissPopoverController* showDismissPopoverMessage(
        const QString& text, const QFont* textFont, const QColor& textColor, const QColor& backColor,
        const QColor& borderColor, QWidget* positionView, quint32 preferredArrowDirection,
        bool anchorsToPositionView, double duration);
    static QNDismissPopoverController* showDismissPopoverMessage(
        const QString& text, const QFont* textFont, const QColor& textColor, const QColor& backColor,
        const QColor& borderColor, QWidget* positionView, quint32 preferredArrowDirection,
        bool anchorsToPositionView, bool closesResignsKey, double duration);
    static int liveCount();

    bool isCallClosed = false;
    QPointer<MyFlashLightView> flashlightView;
    QNDismissPopoverView* dismissView() const { return m_dismissView.data(); }
    QNPopoverWindow* popoverController() const { return m_popover.data(); }

    void presentPopoverFromRect(const QRect& rect, QWidget* view, quint32 direction, bool anchors);
    void closePopover(QObject* sender = nullptr);

protected:
    // Steps shared by every popover message once its body exists: the view
    // controller, the bubble with its settings, the fade-in and the timed
    // close, the presentation and the registry entry.
    void presentBody(QNDismissPopoverView* body, QWidget* positionView, quint32 direction, bool anchors,
                     bool closesResignsKey, bool closesBecomesInactive, double duration, bool takesFocus = true);

private:
    static QHash<QString, QNDismissPopoverController*>& dismissPopovers();
    void popoverDidClose();

    QPointer<QNDismissPopoverView> m_dismissView;
    std::unique_ptr<QNDismissViewController> m_viewController;
    QPointer<QNPopoverWindow> m_popover;
};
