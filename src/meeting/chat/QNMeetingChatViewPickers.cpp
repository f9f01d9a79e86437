// The chat panel's emoticon and text-style pickers.
#include "QNMeetingChatView.h"

#include "meeting/chat/EmojiController.h"
#include "records/VLRichParserEvent.h"
#include "ui/QNBaseButton.h"
#include "ui/QNBaseView.h"
#include "ui/QNImageData.h"
#include "ui/QNPopoverWindow.h"
#include "ui/VLCustomPopOver.h"

#include <QTextBlock>
#include <QTextDocument>

QImage QNMeetingChatView::imageForEmojiFile(const QString& fileName) const {
    return VLRichParserEvent::sharedInstance()->imageForEmojiFile(fileName);
}

// The y-up conversion matters for the offsets: the rectangle starts 105 below the button's bottom
// edge and, being 130 high, ends 25 above it. The argument a shifts it left of the button's left
// edge, so a button corner at (300, 40) with a = 22 gives (278, -65, 172, 130). A null button or
// one that is not a QNFrameWidget yields an empty rectangle.
QRectF QNMeetingChatView::pickerAnchorRect(QWidget* button, double a) const {
    auto* frameButton = qobject_cast<QNFrameWidget*>(button);
    if (!frameButton) return {};
    // The button's origin in the panel's (y-up) terms.
    const QPoint bottomLeft = button->mapTo(this, QPoint(0, button->height()));
    const QPointF p = fromQt(QPointF(bottomLeft));
    return QRectF(p.x() - a, p.y() - 105, 172, 130);
}

namespace {

// Closes the popover; its close notice releases it (and the other one).
void closePicker(VLCustomPopOver* popover, QNMeetingChatView* panel) {
    // The cleanup is called directly for a popover that is not visible, so the member pointers are
    // reset on this route too. A pointer left set would make the next press on the button close
    // again instead of opening.
    if (popover->isPopoverVisible()) popover->closePopover();
    else panel->popoverWillClose();
}

}  // namespace

// Works as a toggle on m_emojiPopover: a press while it is set closes the picker, otherwise the
// grid is built afresh from the emoticon table.
void QNMeetingChatView::chatEmojiSelectButtonDidPress(QNBaseButton* sender) {
    if (m_emojiPopover) {
        closePicker(m_emojiPopover, this);
        return;
    }
    auto* controller = new EmojiController();
    QNView* content = controller->view();
    const QList<QMap<QString, QString>> table = VLRichParserEvent::sharedInstance()->emojiArray();
    for (qsizetype i = 0; i < table.size(); ++i) {
        // The map's first value is the image file name. An empty map still gets a button, so that
        // i stays equal to the table index that didSelectEmojiFace looks up.
        const QString file = table.at(i).isEmpty() ? QString() : table.at(i).first();
        auto* button = new QNBaseButton(EmojiController::buttonFrame(i), content);
        const QImage image = imageForEmojiFile(file);
        if (!image.isNull()) button->setImageNormal(QNImageData::imageDataWithImage(image));
        button->setIsImageScale(true);
        button->setTag(i);
        // The index travels in the button's tag, so the handler does not depend on the loop
        // variable.
        button->setTarget(this, [this](QNBaseButton* b) { didSelectEmojiFace(b->tag()); });
        button->show();
    }
    auto* popover = new VLCustomPopOver(content->frame(), controller);
    // The controller becomes a child of the popover, so deleting the popover in popoverWillClose
    // releases it as well.
    controller->setParent(popover);
    popover->popoverWillClose = [this] { popoverWillClose(); };
    // Stored before the popover is shown, so a close notice at any later moment finds the pointer
    // to release.
    m_emojiPopover = popover;
    const QRectF anchor = pickerAnchorRect(sender, sender ? sender->frame().width() : 0);
    popover->presentPopoverFromRect(toQt(anchor).toRect(), this, QNPopoverWindow::Above, true);
}

// The picker closes first, even if the index then proves unusable. This may run inside the pressed
// button's own handler, which is why popoverWillClose defers the deletion.
void QNMeetingChatView::didSelectEmojiFace(qint64 index) {
    if (m_emojiPopover) closePicker(m_emojiPopover, this);
    const QList<QMap<QString, QString>> table = VLRichParserEvent::sharedInstance()->emojiArray();
    // The table is fetched again here, so the tag is checked against its present size, and first()
    // must not be called on an empty map.
    if (index < 0 || index >= table.size() || table.at(index).isEmpty() || !m_textInputView) return;
    m_textInputView->insertEmoticon(table.at(index).first());
    addImageIndexInArray();
}

// Rebuilds the list from the whole document, since an edit anywhere can move the emoticons after
// it. An entry is a one-pair map from document position to emoticon name.
void QNMeetingChatView::addImageIndexInArray() {
    m_emojiIndexArray.clear();
    if (!m_textInputView) return;
    const QTextDocument* doc = m_textInputView->document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat()) continue;
            const QString name = emoticonNameForImage(fragment.charFormat().toImageFormat().name());
            if (name.isEmpty()) continue;
            // Neighbouring images with the same format share one fragment, one character for each
            // image. A fragment at position 5 with length 3 yields entries for 5, 6 and 7, all
            // with the same name.
            for (int k = 0; k < fragment.length(); ++k)
                m_emojiIndexArray.append({{QString::number(fragment.position() + k), name}});
        }
    }
}

void QNMeetingChatView::installChatSetWordView() {}

void QNMeetingChatView::chatSetWordSelectButtonDidPress(QNBaseButton* sender) {
    if (auto* view = qobject_cast<QNBaseView*>(m_chatSetWordView.data())) {
        view->setXRadius(0);
        view->setYRadius(0);
        view->setIsDrawStroke(false);
    }
    if (m_setWordPopover) {
        closePicker(m_setWordPopover, this);
        return;
    }
    // Without a style view there is nothing to present; the press then has no effect beyond the
    // steps above.
    if (!m_chatSetWordView) return;
    auto* controller = new QNCoreViewController(m_chatSetWordView.data());
    auto* popover = new VLCustomPopOver(QRectF(0, 0, 295, 36), controller);
    controller->setParent(popover);
    popover->popoverWillClose = [this] { popoverWillClose(); };
    m_setWordPopover = popover;
    // Moves the anchor further left than for the emoticon picker: a sender 22 wide gives a = 54.
    const double a = sender ? 2 * sender->frame().width() + 10 : 0;
    popover->presentPopoverFromRect(toQt(pickerAnchorRect(sender, a)).toRect(), this, QNPopoverWindow::Above, true);
}

void QNMeetingChatView::setIsShowChatSetWordView(bool show) {
    // The wish is kept even when there is no style view yet to apply it to.
    m_isShowChatSetWordView = show;
    if (m_chatSetWordView) m_chatSetWordView->setVisible(show);
}

// Both pickers report their close here, and both are released whichever one closed. Resetting the
// pointers makes a repeated call harmless and lets the next press open a new picker.
void QNMeetingChatView::popoverWillClose() {
    // Runs inside the popover's own close: it goes on a later turn.
    if (m_emojiPopover) {
        m_emojiPopover->hide();
        m_emojiPopover->deleteLater();
        m_emojiPopover = nullptr;
    }
    if (m_setWordPopover) {
        // The style view outlives its popover.
        if (m_chatSetWordView) {
            m_chatSetWordView->hide();
            // Must come before the popover's deletion, because a widget is destroyed with its
            // parent. Once detached, the same view can be wrapped again at the next press.
            m_chatSetWordView->setParent(nullptr);
        }
        m_setWordPopover->deleteLater();
        m_setWordPopover = nullptr;
    }
}
