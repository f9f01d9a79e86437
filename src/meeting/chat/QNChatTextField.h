#pragma once
// The user-name link of the chat rows: a one-line name, cut at its tail,
// drawn from the field's left edge; underlined while the pointer is over it
// and answering a click with its action, but only while it is a link (its
// switch is on, and it names everyone or a present participant other than
// me; tested at every hover and click). One field per process is the
// hovered one: entering another takes the underline away from it. Main thread.

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QWidget>
#include <functional>

class QNChatTextField : public QWidget {
    Q_OBJECT

public:
    using Action = std::function<void(QNChatTextField*)>;

    explicit QNChatTextField(const QRect& frame = QRect(), QWidget* parent = nullptr);
    ~QNChatTextField() override;

    qint64 userID() const { return m_userID; }
    void setUserID(qint64 id) { m_userID = id; }
    bool hasEnterUnderlineStyle() const { return m_hasEnterUnderlineStyle; }
    void setHasEnterUnderlineStyle(bool on) { m_hasEnterUnderlineStyle = on; }
    qint64 tag() const { return m_tag; }
    void setTag(qint64 tag) { m_tag = tag; }

    QString stringValue() const { return m_text; }
    // Sets the text and shows it without underline.
    void setStringValue(const QString& text);
    // Invalid: the blue RGB (74, 144, 226).
    void setTextColor(const QColor& color) { m_textColor = color; update(); }
    QColor textColor() const;
    // Unset: the system font of 13.
    void setTextFont(const QFont& font) { m_font = font; m_hasFont = true; update(); }
    QFont textFont() const;
    // The action runs only while the target lives.
    void setTarget(QObject* target, Action action) { m_target = target; m_action = std::move(action); }

    void showUnderlineStyleSingle();
    void hideUnderlineStyleSingle();
    bool isUnderlined() const { return m_underlined; }
    bool canShowUnderlineStyle() const;
    // The field the pointer entered last, or null.
    static QNChatTextField* mouserEnterCell();

    void mouseEntered();
    void mouseExited();
    // The click: the action under the link rules, in a key window.
    void mouseDown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    qint64 m_userID = 0;
    qint64 m_tag = 0;
    bool m_hasEnterUnderlineStyle = false;
    bool m_underlined = false;
    bool m_hasFont = false;
    QString m_text;
    QColor m_textColor;
    QFont m_font;
    QPointer<QObject> m_target;
    Action m_action;
};
