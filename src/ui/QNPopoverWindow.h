#pragma once
// The arrowed popover component: a frameless bubble window with an arrow
// pointing at a rectangle of an anchor view, holding a content view. It
// closes on Escape, and, as configured, when it stops being the active
// window, when the application becomes inactive, or (transient) when the
// user clicks outside it. The delegate hears will-show, should-close,
// will-close and did-close. Main thread.

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>

class QNPopoverWindow : public QWidget {
    Q_OBJECT

public:
    // 1 right of the anchor (arrow pointing left), 2 left, 3 below, 4 above.
    enum ArrowDirection : quint32 { None = 0, Right = 1, Left = 2, Below = 3, Above = 4 };

    explicit QNPopoverWindow(QWidget* content, bool transient = false);
    ~QNPopoverWindow() override;

    QWidget* contentView() const { return m_content.data(); }
    QSize contentSize() const;
    void setContentSize(const QSize& size);
    double borderWidth = 0;
    QColor borderColor;
    QColor backgroundColor = Qt::white;
    QSize arrowSize{15, 12};
    bool animates = true;
    bool closesWhenPopoverResignsKey = true;
    bool closesWhenApplicationBecomesInactive = false;
    bool closesOnEscape = true;
    // False: shown without taking the focus or activating (a bubble that
    // opens beside the pointer's control and must leave its hover alone).
    bool takesFocus = true;

    std::function<void()> popoverWillShow;
    std::function<bool()> popoverShouldClose;
    std::function<void()> popoverWillClose;
    std::function<void()> popoverDidClose;

    // Shows the bubble beside `rect` of `view` (in the view's Qt coordinates).
    void presentPopoverFromRect(const QRect& rect, QWidget* view, quint32 direction, bool anchorsToPositionView);
    bool isPopoverVisible() const { return isVisible(); }
    void closePopover();
    quint32 arrowDirection() const { return m_direction; }
    // The view the bubble points at, while it lives.
    QWidget* positioningView() const { return m_anchor.data(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    QMargins arrowMargins() const;

    QPointer<QWidget> m_content;
    QPointer<QWidget> m_anchor;
    QRect m_anchorRect;
    quint32 m_direction = Right;
    bool m_closing = false;
};
