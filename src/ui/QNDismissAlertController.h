#pragma once
// Toast factories over a control view: QNDismissAlertController (13-point
// text on a blue box) and QNDismissMainController (19-point text on a dark
// box, with bottom placement). Every call makes an independent toast and
// returns it; callers keep it weakly. Main thread.

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QNDismissAlertView;
class QWidget;

struct QNDismissStyle {
    double fontSize;
    QColor textColor;
    QColor backgroundColor;
    double margin;       // of the preliminary placement of the fraction form
    bool placesByRule;   // places the toast by its own rule when shown
};

class QNDismissToasts {
public:
    explicit QNDismissToasts(const QNDismissStyle& style) : m_style(style) {}

    QColor alertTextColor() const { return m_style.textColor; }
    QColor alertBackgroundColor() const { return m_style.backgroundColor; }
    QFont defaultFont() const;
    QRectF alertFrameRectWithMessage(const QString& text, const QFont* font, const QWidget* controlView,
                                     double topSpace, bool isBottomMode = false) const;
    // The fraction form: nothing is tested; the fraction is held in 0..1 (NaN is 1).
    QNDismissAlertView* showFraction(const QString& text, const QFont* font, const QColor& textColor,
                                     const QColor& backColor, QWidget* controlView, float verticalAt,
                                     double duration) const;
    // The space form: null without a control view or a text.
    QNDismissAlertView* showSpace(const QString& text, const QFont* font, const QColor& textColor,
                                  const QColor& backColor, QWidget* controlView, double topSpace, bool isBottomMode,
                                  double duration) const;
    QNDismissAlertView* showDismissAlertWithView(QNDismissAlertView* toast, QWidget* controlView, double duration) const;

private:
    QNDismissStyle m_style;
};

// The two placements are distinct types, so that a fraction, a space and a
// duration (all plain numbers) never stand for one another in an overload.
struct QNVerticalAt {
    float value;  // 0..1 of the control view's height
};
struct QNTopSpace {
    double points;  // from the top edge (or the bottom edge in bottom mode)
};

// The family of show operations both toast classes offer; `Kind` supplies
// the style through `toasts()`. Unnamed fonts are the class's default, the
// placement is the fraction 0.5 and the duration 3 s unless given.
template <typename Kind>
class QNDismissToastFactory {
public:
    static QColor alertTextColor() { return Kind::toasts().alertTextColor(); }
    static QColor alertBackgroundColor() { return Kind::toasts().alertBackgroundColor(); }

    static QNDismissAlertView* showDismissAlertMessage(const QString& text, const QColor& textColor,
                                                       const QColor& backColor, QWidget* controlView) {
        return fraction(text, nullptr, textColor, backColor, controlView, kMiddle, kDuration);
    }
    static QNDismissAlertView* showDismissAlertMessage(const QString& text, const QFont* textFont,
                                                       const QColor& textColor, const QColor& backColor,
                                                       QWidget* controlView) {
        return fraction(text, textFont, textColor, backColor, controlView, kMiddle, kDuration);
    }
    static QNDismissAlertView* showDismissAlertMessage(const QString& text, const QColor& textColor,
                                                       const QColor& backColor, QWidget* controlView,
                                                       QNVerticalAt verticalAt, double duration = kDuration) {
        return fraction(text, nullptr, textColor, backColor, controlView, verticalAt.value, duration);
    }
    static QNDismissAlertView* showDismissAlertMessage(const QString& text, const QFont* textFont,
                                                       const QColor& textColor, const QColor& backColor,
                                                       QWidget* controlView, QNVerticalAt verticalAt,
                                                       double duration = kDuration) {
        return fraction(text, textFont, textColor, backColor, controlView, verticalAt.value, duration);
    }
    static QNDismissAlertView* showDismissAlertMessage(const QString& text, const QColor& textColor,
                                                       const QColor& backColor, QWidget* controlView,
                                                       double duration) {
        return fraction(text, nullptr, textColor, backColor, controlView, kMiddle, duration);
    }
    static QNDismissAlertView* showDismissAlertMessage(const QString& text, const QColor& textColor,
                                                       const QColor& backColor, QWidget* controlView,
                                                       QNTopSpace topSpace, double duration) {
        return Kind::toasts().showSpace(text, nullptr, textColor, backColor, controlView, topSpace.points, false,
                                        duration);
    }
    static QNDismissAlertView* showDismissAlertMessage(const QString& text, const QFont* textFont,
                                                       const QColor& textColor, const QColor& backColor,
                                                       QWidget* controlView, QNTopSpace topSpace, double duration) {
        return Kind::toasts().showSpace(text, textFont, textColor, backColor, controlView, topSpace.points, false,
                                        duration);
    }

private:
    static constexpr float kMiddle = 0.5f;
    static constexpr double kDuration = 3.0;
    static QNDismissAlertView* fraction(const QString& text, const QFont* font, const QColor& textColor,
                                        const QColor& backColor, QWidget* controlView, float verticalAt,
                                        double duration) {
        return Kind::toasts().showFraction(text, font, textColor, backColor, controlView, verticalAt, duration);
    }
};

class QNDismissAlertController : public QNDismissToastFactory<QNDismissAlertController> {
public:
    static const QNDismissToasts& toasts();
};

class QNDismissMainController : public QNDismissToastFactory<QNDismissMainController> {
public:
    static const QNDismissToasts& toasts();
    using QNDismissToastFactory::showDismissAlertMessage;
    // Bottom mode counts the space from the bottom edge.
    static QNDismissAlertView* showDismissAlertMessage(const QString& text, const QFont* textFont,
                                                       const QColor& textColor, const QColor& backColor,
                                                       QWidget* controlView, QNTopSpace topSpace, bool isBottomMode,
                                                       double duration) {
        return toasts().showSpace(text, textFont, textColor, backColor, controlView, topSpace.points, isBottomMode,
                                  duration);
    }
};
