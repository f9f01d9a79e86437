/*
 * Measuring and painting share one line breaker, layoutLines(), so the lines counted for a size
 * are the lines drawn. A paint measures the text, centres the resulting block vertically, then
 * breaks the text again for that block and draws it line by line, first as a shadow if one is set.
 * Nothing is cached between paints, so the setters here only compare, store and ask for a repaint.
 */
#include "QNBaseLabel.h"

#include "util/NSContorlUtility.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <limits>

namespace {

// Stands for an open width or height, yet is small enough that a line count derived from it fits
// an int.
constexpr double kLarge = 1e7;

bool wraps(quint32 mode) { return mode == QNBaseLabel::WordWrap || mode == QNBaseLabel::CharWrap; }

Qt::TextElideMode elideOf(quint32 mode) {
    switch (mode) {
    case QNBaseLabel::TruncateHead: return Qt::ElideLeft;
    case QNBaseLabel::TruncateMiddle: return Qt::ElideMiddle;
    case QNBaseLabel::TruncateTail: return Qt::ElideRight;
    default: return Qt::ElideNone;
    }
}

// Lines of `text` laid out in `width` (one line per paragraph when the mode
// does not wrap), at most `maxLines` (0 for no limit). A line wider than the
// width, and the last kept line when text remains, are cut by the mode
// (clipping leaves them to the clip).
QStringList layoutLines(const QString& text, const QFont& font, double width, quint32 mode, int maxLines) {
    QStringList out;
    const QFontMetricsF fm(font);
    for (const QString& para : text.split(QLatin1Char('\n'))) {
        if (!wraps(mode)) {
            out << para;
            continue;
        }
        QTextLayout layout(para, font);
        QTextOption option;
        option.setWrapMode(mode == QNBaseLabel::CharWrap ? QTextOption::WrapAnywhere
                                                         : QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        int count = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine(), ++count) {
            // Setting the width is what breaks the line, so the start and length are read only
            // after it.
            line.setLineWidth(width);
            out << para.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
        // A paragraph that yields no line still takes one, so blank lines keep their height.
        if (count == 0) out << QString();
    }
    // Wrapping modes have no elide side of their own; a line still too wide is cut at the right.
    const Qt::TextElideMode elide = elideOf(mode) == Qt::ElideNone ? Qt::ElideRight : elideOf(mode);
    if (maxLines > 0 && out.size() > maxLines) {
        const QString rest = QStringList(out.mid(maxLines - 1)).join(QLatin1Char(' '));
        out = out.mid(0, maxLines);
        out.last() = mode == QNBaseLabel::Clip ? out.last() : fm.elidedText(rest, Qt::ElideRight, width);
    }
    if (mode != QNBaseLabel::Clip) {
        for (QString& line : out)
            if (fm.horizontalAdvance(line) > width) line = fm.elidedText(line, elide, width);
    }
    return out;
}

}  // namespace

QNBaseLabel::QNBaseLabel(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    setWantsLayer(true);
    m_font = NSContorlUtility::systemFont(12);
}

double QNBaseLabel::lineHeight(const QFont& font) { return QFontMetricsF(font).lineSpacing(); }

QSizeF QNBaseLabel::measure(const QString& text, const QFont& font, const QSizeF& maxSize, quint32 mode) {
    if (text.isEmpty()) return QSizeF(0, 0);
    const double maxW = std::min(maxSize.width(), kLarge), maxH = std::min(maxSize.height(), kLarge);
    // The small term keeps a height built as 3 line heights from dividing to just under 3 and
    // losing a line. Less than one line gives 0, which layoutLines() would read as no limit, so at
    // least 1 is passed below.
    const int limit = int(std::floor(maxH / lineHeight(font) + 1e-9));
    const QFontMetricsF fm(font);
    double w = 0;
    int count = 0;
    for (const QString& line : layoutLines(text, font, maxW, mode, std::max(1, limit))) {
        w = std::max(w, fm.horizontalAdvance(line));
        ++count;
    }
    return QSizeF(std::min(w, maxW), std::min(count * lineHeight(font), maxH));
}

void QNBaseLabel::setText(const QString& text) {
    const QString t = text.isNull() ? QString(QLatin1String("")) : text;
    if (t == m_text) return;
    m_text = t;
    update();
}

void QNBaseLabel::setFont(const QFont& font) {
    if (font == m_font) return;
    m_font = font;
    update();
}

void QNBaseLabel::setTextColor(const QColor& color) {
    if (color == m_textColor) return;
    m_textColor = color;
    update();
}

void QNBaseLabel::setHighlighted(bool on) {
    if (on == m_highlighted) return;
    m_highlighted = on;
    update();
}

void QNBaseLabel::setShadowColor(const QColor& color) {
    if (color == m_shadowColor) return;
    m_shadowColor = color;
    update();
}

void QNBaseLabel::setShadowOffset(const QSizeF& offset) {
    if (offset == m_shadowOffset) return;
    m_shadowOffset = offset;
    update();
}

void QNBaseLabel::setTextAlignment(quint32 alignment) {
    if (alignment == m_textAlignment) return;
    m_textAlignment = alignment;
    update();
}

void QNBaseLabel::setLineBreakMode(quint32 mode) {
    if (mode == m_lineBreakMode) return;
    m_lineBreakMode = mode;
    update();
}

void QNBaseLabel::setNumberOfLines(qint64 lines) {
    if (lines == m_numberOfLines) return;
    m_numberOfLines = lines;
    update();
}

void QNBaseLabel::setEnabled(bool on) {
    if (on == m_enabled) return;
    m_enabled = on;
    update();
}

void QNBaseLabel::setFrame(const QRectF& frame) {
    const QSizeF old = this->frame().size();
    QNView::setFrame(frame);
    // A move alone leaves the drawn text the same, so only a new size repaints.
    if (this->frame().size() != old) update();
}

QSizeF QNBaseLabel::sizeThatFits(const QSizeF& size) const {
    QSizeF max;
    // With a line count set, the given width is ignored: 2 lines of height 15 are measured in 1e7
    // by 30. Otherwise the width is fixed and the height open.
    if (m_numberOfLines > 0) max = QSizeF(kLarge, lineHeight(m_font) * double(m_numberOfLines));
    else max = QSizeF(size.width(), kLarge);
    return measure(m_text, m_font, max, m_lineBreakMode);
}

QRectF QNBaseLabel::textRectForBounds(const QRectF& b, qint64 lines) const {
    if (m_text.isEmpty()) return QRectF(b.topLeft(), QSizeF(0, 0));
    QSizeF max = b.size();
    if (lines > 0) max.setHeight(lineHeight(m_font) * double(lines));
    return QRectF(b.topLeft(), measure(m_text, m_font, max, m_lineBreakMode));
}

// Keeps the full width, because drawTextInRect() aligns each line within it. A 15 high text in a
// 40 high label starts at 12.5, rounded to 13. A set line count replaces the label's height as the
// limit, so the block can be taller than the label and y negative.
QRectF QNBaseLabel::drawnTextRect() const {
    QSizeF max = bounds().size();
    if (m_numberOfLines > 0) max.setHeight(lineHeight(m_font) * double(m_numberOfLines));
    const QSizeF text = measure(m_text, m_font, max, m_lineBreakMode);
    // Halves away from zero.
    const double y = std::round((bounds().height() - text.height()) / 2);
    return QRectF(0, y, bounds().width(), text.height());
}

QColor QNBaseLabel::drawnTextColor() const {
    return m_highlighted && m_highlightedTextColor.isValid() ? m_highlightedTextColor : m_textColor;
}

void QNBaseLabel::drawTextInRect(QPainter& painter, const QRectF& rect) {
    // Turns the height from drawnTextRect() back into a line count, with the same tolerance as
    // measure(): 30 at 15 a line gives 2.
    const int limit = int(std::floor(rect.height() / lineHeight(m_font) + 1e-9));
    const QStringList lines = layoutLines(m_text, m_font, rect.width(), m_lineBreakMode, std::max(1, limit));
    const QFontMetricsF fm(m_font);
    painter.setFont(m_font);
    // drawText() at a point places the baseline there, so the ascent is added to the top edge.
    double baseline = rect.y() + fm.ascent();
    for (const QString& line : lines) {
        const double w = fm.horizontalAdvance(line);
        double x = rect.x();
        if (m_textAlignment == 1) x = rect.x() + rect.width() - w;
        else if (m_textAlignment == 2) x = rect.x() + (rect.width() - w) / 2;
        painter.drawText(QPointF(x, baseline), line);
        baseline += lineHeight(m_font);
    }
}

void QNBaseLabel::drawRect(QPainter& painter, const QRectF& dirty) {
    QNView::drawRect(painter, dirty);
    if (bounds().isEmpty()) return;
    // Nothing else is painted: the label is transparent where there is no text.
    if (m_text.isEmpty()) return;
    painter.save();
    // Needed for a block taller than the label and for Clip lines, which are left wider than it.
    painter.setClipRect(bounds());
    const QRectF rect = drawnTextRect();
    if (m_shadowColor.isValid()) {
        // Our toolkit is newer than the old AppKit, so the offset's height keeps
        // its sign; flipped drawing makes a negative height go up, as there.
        painter.save();
        painter.setPen(m_shadowColor);
        painter.translate(m_shadowOffset.width(), -m_shadowOffset.height());
        drawTextInRect(painter, rect);
        painter.restore();
    }
    // The text follows the shadow so that it lies on top, and the inner restore has already undone
    // the shadow's shift.
    painter.setPen(drawnTextColor());
    drawTextInRect(painter, rect);
    painter.restore();
}
