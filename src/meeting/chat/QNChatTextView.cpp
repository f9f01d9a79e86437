/*
 * Edits a chat message and lets two optional delegates decide on keys and on focus. Key events
 * pass through keySwallowed() and reach QTextEdit only when it returns false; focus is watched
 * through the application's signal and handled in focusArrived(). m_inset is the common measure:
 * applyInset() writes it to the document's root frame, and the send button and the placeholder are
 * placed from it too. Emoticons live in the document as images whose format name is the file name,
 * which is where emoticonFileNames() finds them again.
 */
#include "QNChatTextView.h"

#include "meeting/chat/QNChatStyle.h"
#include "records/VLRichParserEvent.h"
#include "ui/MyCommonView.h"
#include "ui/QNStateButton.h"
#include "util/NSContorlUtility.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QUrl>

QNChatTextView::QNChatTextView(const QRect& frame, QWidget* parent) : QTextEdit(parent) {
    setGeometry(frame);
    setFrameShape(QFrame::NoFrame);
    setAcceptRichText(false);
    document()->setDocumentMargin(0);
    // Emptying the document (clear(), after a message went) gives it a new
    // root frame without margins: the inset is put back on it, or the caret
    // would stand at the input's very edge.
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        const QTextFrameFormat format = document()->rootFrame()->frameFormat();
        // The comparison also ends the recursion: applyInset() changes the document, which emits
        // contentsChanged again, and that round finds equal margins. Left and top are enough to
        // test because applyInset() writes all four together.
        if (format.leftMargin() != m_inset.width() || format.topMargin() != m_inset.height()) applyInset();
    });
    installAllSubviews();
    // Focus arrives through many paths (a click, Tab, setFocus); each one is
    // answered here, where the widget it came from is still known.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* from, QWidget* to) {
        // The signal reports focus changes of the whole application, so those that do not land on
        // this edit are dropped.
        if (to == this) focusArrived(from);
    });
}

QNChatTextView::~QNChatTextView() = default;

void QNChatTextView::installAllSubviews() {
    // The constructor already runs this, so a later call must not add a second button.
    if (m_isInit) return;
    m_isInit = true;
    // A child of the edit, not of its viewport, so scrolling the text does not carry it along. It
    // has to be raised, since the viewport would otherwise cover it.
    auto* button = new QNStateButton(QRectF(0, 0, kSendButtonSize, kSendButtonSize), this);
    button->setTitle(QString());
    button->setImagePosition(QNBaseButton::NSImageOnly);
    button->setImageNormal(MyCommonView::imageWithName(QStringLiteral("chatSend"), QStringLiteral("png")));
    button->setImagePress(MyCommonView::imageWithName(QStringLiteral("chatSend"), QStringLiteral("png")));
    button->setImageEnter(MyCommonView::imageWithName(QStringLiteral("chatSendHover"), QStringLiteral("png")));
    button->raise();
    m_chatSendButton = button;
    layoutAllSubviews();
}

void QNChatTextView::layoutAllSubviews() {
    if (!m_chatSendButton) return;
    // In an edit of 300 by 60 with an inset of 5 by 8, x is 300 - 2 - 18 - 5 = 275 and y is 60 -
    // 18 - 8 = 34.
    const double x = width() - 2 - kSendButtonSize - m_inset.width();
    const double y = height() - kSendButtonSize - m_inset.height();
    m_chatSendButton->setGeometry(qRound(x), qRound(y), kSendButtonSize, kSendButtonSize);
    m_chatSendButton->raise();
}

void QNChatTextView::setTextContainerInset(const QSizeF& inset) {
    m_inset = inset;
    applyInset();
    layoutAllSubviews();
}

void QNChatTextView::applyInset() {
    QTextFrameFormat format = document()->rootFrame()->frameFormat();
    format.setLeftMargin(m_inset.width());
    format.setRightMargin(m_inset.width());
    format.setTopMargin(m_inset.height());
    format.setBottomMargin(m_inset.height());
    document()->rootFrame()->setFrameFormat(format);
}

void QNChatTextView::setPlaceholder(const QString& text) {
    m_placeholder = text;
    if (document()->isEmpty() && !hasFocus()) viewport()->update();
}

QFont QNChatTextView::placeholderFont() const {
    return m_placeholderFont ? *m_placeholderFont : NSContorlUtility::systemFont(13);
}

bool QNChatTextView::showsPlaceholder() const {
    return !m_placeholder.isEmpty() && document()->isEmpty() && !hasFocus();
}

void QNChatTextView::paintEvent(QPaintEvent* event) {
    QTextEdit::paintEvent(event);
    if (!showsPlaceholder()) return;
    // The paint events of a scroll area are for its viewport, so the painter must open on that and
    // not on the edit.
    QPainter p(viewport());
    p.setFont(placeholderFont());
    p.setPen(QColor::fromRgbF(0.5, 0.5, 0.5));
    // With an inset of 5 by 8 and a viewport 300 wide, the text starts at x 10 and has 300 - 10 -
    // 5 = 285 to run in.
    const QRectF area(m_inset.width() + 5, m_inset.height(), viewport()->width() - m_inset.width() * 2 - 5,
                      viewport()->height() - m_inset.height());
    p.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_placeholder);
}

bool QNChatTextView::keySwallowed(QKeyEvent* event, bool down) {
    if (!m_keyEventDelegate) return false;
    const std::optional<bool> handle = down ? m_keyEventDelegate->textViewShouldKeyDown(this, event)
                                            : m_keyEventDelegate->textViewShouldKeyUp(this, event);
    // Only an explicit false swallows the key; true and no value both leave it to QTextEdit.
    if (!handle || *handle) return false;
    event->accept();
    return true;
}

void QNChatTextView::keyPressEvent(QKeyEvent* event) {
    if (!keySwallowed(event, true)) QTextEdit::keyPressEvent(event);
}

void QNChatTextView::keyReleaseEvent(QKeyEvent* event) {
    if (!keySwallowed(event, false)) QTextEdit::keyReleaseEvent(event);
}

void QNChatTextView::focusArrived(QWidget* from) {
    const std::optional<bool> may = m_canWorkDelegate ? m_canWorkDelegate->textViewBecomeFirstResponder(this)
                                                      : std::nullopt;
    // The edit already has the focus here, so a refusal has to undo it. from is null when no
    // widget of this application had the focus before, and then it is simply cleared.
    if (may && !*may) {
        // Refused: the focus goes back where it was.
        if (from && from != this) from->setFocus(Qt::OtherFocusReason);
        else clearFocus();
        return;
    }
    // showsPlaceholder() depends on the focus, so gaining it needs a repaint, as losing it does in
    // focusOutEvent().
    viewport()->update();
    // Both setters would also restyle selected text, so a message already begun is left as it is.
    if (document()->isEmpty()) {
        // A new message starts in the chat style.
        setTextColor(QColor::fromRgbF(0.2, 0.2, 0.2));
        setCurrentFont(QNChatStyle::chatInputFontOfSize(13));
    }
}

void QNChatTextView::focusOutEvent(QFocusEvent* event) {
    QTextEdit::focusOutEvent(event);
    viewport()->update();
}

void QNChatTextView::resizeEvent(QResizeEvent* event) {
    QTextEdit::resizeEvent(event);
    layoutAllSubviews();
}

void QNChatTextView::insertEmoticon(const QString& fileName) {
    const QImage image = VLRichParserEvent::sharedInstance()->imageForEmojiFile(fileName);
    if (image.isNull()) return;
    // Registered under the name the format carries, because the document looks the image up by
    // that name when it draws.
    document()->addResource(QTextDocument::ImageResource, QUrl(fileName), image);
    QTextImageFormat format;
    format.setName(fileName);
    format.setWidth(image.width());
    format.setHeight(image.height());
    textCursor().insertImage(format);
}

// Paragraph breaks come back as U+2029 and line breaks as U+2028, not as newline characters.
QString QNChatTextView::toRawText() const { return document()->toRawText(); }

QStringList QNChatTextView::emoticonFileNames() const {
    QStringList names;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            // Equal images side by side share one fragment: the same emoticon twice is a fragment
            // of length 2, and its name is listed twice to keep one name for each image.
            if (format.isImageFormat())
                for (int i = 0; i < it.fragment().length(); ++i) names << format.toImageFormat().name();
        }
    return names;
}
