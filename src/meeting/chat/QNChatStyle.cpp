/*
 * Builds the chat font and answers size questions through two replaceable functions kept in one
 * process-wide struct. A size call looks for a replacement first and otherwise goes to the real
 * measurer. A replacement therefore counts from the next call on; sizes already returned are not
 * revised.
 */
#include "QNChatStyle.h"

#include "meeting/chat/QNMeetingChatView.h"
#include "platform/TestReset.h"
#include "records/VLChatMessageInfo.h"
#include "ui/QNAlertTextHelper.h"

namespace {

struct Measures {
    QNChatStyle::LabelMeasure label;
    QNChatStyle::BodyMeasure body;
};

Measures& measures() {
    static Measures m;
    static const bool registered = [] {
        nk::addTestReset("QNChatStyle measures", nk::TestResetKind::Singleton, [] { measures() = Measures{}; });
        return true;
    }();
    (void)registered;
    return m;
}

}  // namespace

QFont QNChatStyle::chatInputFontOfSize(double size) {
    QFont font(QStringLiteral("Helvetica"));
    // Rounded to whole pixels and never below 1: 12.5 gives 13, and 0.3 gives 1 instead of the 0
    // that setPixelSize() rejects.
    font.setPixelSize(size > 0 ? qMax(1, qRound(size)) : 12);
    font.setBold(false);
    font.setItalic(false);
    return font;
}

QSizeF QNChatStyle::labelSize(const QFont& font, const QString& text) {
    if (measures().label) return measures().label(font, text);
    return QNAlertTextHelper::textSizeWithAttrFont(font, text);
}

QSizeF QNChatStyle::bodySize(const VLChatMessageInfo& message, double widthLimit) {
    if (measures().body) return measures().body(message, widthLimit);
    return QNMeetingChatView::measureChatBody(message.chatContent(), message.contentStyle(), widthLimit);
}

void QNChatStyle::setLabelMeasureForTests(LabelMeasure measure) { measures().label = std::move(measure); }

void QNChatStyle::setBodyMeasureForTests(BodyMeasure measure) { measures().body = std::move(measure); }
