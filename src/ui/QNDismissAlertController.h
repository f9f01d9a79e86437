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

class QNDismissAlertController {
public:
    static const QNDismissToasts& toasts();
    static QColor alertTextColor() { return toasts().alertTextColor(); }
    static QColor alertBackgroundColor() { return toasts().alertBackgroundColor(); }
    static QNDismissAlertView* showDismissAlertMessage(const QString& text, const QColor& textColor,
                                                       const QColor& backColor, QWidget* controlView,
                                                       float verticalAt = 0.5f, double duration = 3.0);
    static QNDismissAlertView* showDismissAlertMessage(const QString& text, const QFont* font, const QColor& textColor,
                                                       const QColor& backColor, QWidget* controlView, double topSpace,
                                                       double duration);
};

class QNDismissMainController {
public:
    static const QNDismissToasts& toasts();
    static QColor alertTextColor() { return toasts().alertTextColor(); }
    static QColor alertBackgroundColor() { return toasts().alertBackgroundColor(); }
    static QNDismissAlertView* showDismissAlertMessage(const QString& text, const QColor& textColor,
                                                       const QColor& backColor, QWidget* controlView,
                                                       float verticalAt = 0.5f, double duration = 3.0);
    static QNDismissAlertView* showDismissAlertMessage(const QString& text, const QFont* font, const QColor& textColor,
                                                       const QColor& backColor, QWidget* controlView, double topSpace,
                                                       bool isBottomMode, double duration);
};
