#pragma once
// The box a chat message is typed in: a rich-text edit with a grey
// placeholder we paint ourselves while it is empty and unfocused (Qt's own
// ignores the focus), a small send button in its bottom-right corner that
// its owner wires and shows, a key hook its owner answers before the edit
// sees a key, and a focus hook asked when focus arrives, which hands the
// focus back where it was when refused. An emoticon is an image named by its
// file; the raw text holds U+FFFC in its place. Main thread.

#include <QFont>
#include <QMarginsF>
#include <QPointer>
#include <QTextEdit>
#include <optional>

class QKeyEvent;
class QNBaseButton;
class QNChatTextView;

// Every operation is optional: no value means "not implemented".
class QNTextViewDelegate {
public:
    virtual ~QNTextViewDelegate() = default;
    // True: the edit handles the key; false: it is swallowed.
    virtual std::optional<bool> textViewShouldKeyDown(QNChatTextView*, QKeyEvent*) { return std::nullopt; }
    virtual std::optional<bool> textViewShouldKeyUp(QNChatTextView*, QKeyEvent*) { return std::nullopt; }
};

class QNTextViewWorkDelegate {
public:
    virtual ~QNTextViewWorkDelegate() = default;
    // False refuses the focus.
    virtual std::optional<bool> textViewBecomeFirstResponder(QNChatTextView*) { return std::nullopt; }
};

class QNChatTextView : public QTextEdit {
    Q_OBJECT

public:
    static constexpr int kSendButtonSize = 18;

    explicit QNChatTextView(const QRect& frame = QRect(), QWidget* parent = nullptr);
    ~QNChatTextView() override;

    void installAllSubviews();
    // Places the send button 2 + inset from the right and inset from the bottom.
    void layoutAllSubviews();

    QNBaseButton* chatSendButton() const { return m_chatSendButton; }
    QString placeholder() const { return m_placeholder; }
    void setPlaceholder(const QString& text);
    // Unset: the system font of 13.
    void setPlaceholderFont(const std::optional<QFont>& font) { m_placeholderFont = font; }
    QFont placeholderFont() const;
    // Whether the placeholder is drawn now.
    bool showsPlaceholder() const;
    // Where typed text starts: `width` left and right, `height` top and bottom.
    QSizeF textContainerInset() const { return m_inset; }
    void setTextContainerInset(const QSizeF& inset);

    // Not owned; the owner clears them before it goes.
    void setKeyEventDelegate(QNTextViewDelegate* d) { m_keyEventDelegate = d; }
    QNTextViewDelegate* keyEventDelegate() const { return m_keyEventDelegate; }
    void setCanWorkDelegate(QNTextViewWorkDelegate* d) { m_canWorkDelegate = d; }
    QNTextViewWorkDelegate* canWorkDelegate() const { return m_canWorkDelegate; }

    // Inserts the emoticon whose image file is `fileName` at the cursor.
    void insertEmoticon(const QString& fileName);
    // The text with U+FFFC for every emoticon.
    QString toRawText() const;
    // The image file names of the emoticons, in reading order.
    QStringList emoticonFileNames() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Asks the key hook; true when it swallows the key.
    bool keySwallowed(QKeyEvent* event, bool down);
    void focusArrived(QWidget* from);
    void applyInset();

    bool m_isInit = false;
    QString m_placeholder;
    std::optional<QFont> m_placeholderFont;
    QSizeF m_inset;
    QNBaseButton* m_chatSendButton = nullptr;
    QNTextViewDelegate* m_keyEventDelegate = nullptr;
    QNTextViewWorkDelegate* m_canWorkDelegate = nullptr;
};
