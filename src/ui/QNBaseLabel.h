#pragma once
// The text label of every pane and dialog: one string, vertically centred,
// in one font and colour, with an optional highlighted colour, line limit,
// line-break mode and alignment. Flipped (y down). A drawn property
// redraws only when it really changes; a pure move does not. Main thread.

#include "ui/QNView.h"

#include <QColor>
#include <QFont>

class QNBaseLabel : public QNView {
    Q_OBJECT

public:
    // The platform's line-break modes.
    enum LineBreakMode : quint32 {
        WordWrap = 0, CharWrap = 1, Clip = 2, TruncateHead = 3, TruncateTail = 4, TruncateMiddle = 5,
    };

    explicit QNBaseLabel(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    bool isFlipped() const override { return true; }

    QString text() const { return m_text; }
    void setText(const QString& text);
    QFont font() const { return m_font; }
    void setFont(const QFont& font);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);
    QColor highlightedTextColor() const { return m_highlightedTextColor; }
    void setHighlightedTextColor(const QColor& color) { m_highlightedTextColor = color; }
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool on);
    void setShadowColor(const QColor& color);
    void setShadowOffset(const QSizeF& offset);
    quint32 textAlignment() const { return m_textAlignment; }
    // 0 left, 1 right, 2 centre; other values place as left.
    void setTextAlignment(quint32 alignment);
    quint32 lineBreakMode() const { return m_lineBreakMode; }
    void setLineBreakMode(quint32 mode);
    qint64 numberOfLines() const { return m_numberOfLines; }
    // 0 or less: no limit.
    void setNumberOfLines(qint64 lines);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on);

    void setFrame(const QRectF& frame) override;

    // The size the text needs: one-line labels their natural width, others
    // wrapped at the given width.
    QSizeF sizeThatFits(const QSizeF& size) const;
    QRectF textRectForBounds(const QRectF& bounds, qint64 lines) const;
    // The rectangle the text is drawn in inside the current bounds.
    QRectF drawnTextRect() const;
    // The colour the text is drawn in now.
    QColor drawnTextColor() const;

    // The string measured with `font` inside `maxSize` under `mode`.
    static QSizeF measure(const QString& text, const QFont& font, const QSizeF& maxSize, quint32 mode);
    static double lineHeight(const QFont& font);

    virtual void drawTextInRect(QPainter& painter, const QRectF& rect);
    void drawRect(QPainter& painter, const QRectF& dirty) override;

private:
    QString m_text;
    QFont m_font;
    QColor m_textColor = Qt::black;
    QColor m_highlightedTextColor;
    bool m_highlighted = false;
    QColor m_shadowColor;
    QSizeF m_shadowOffset{0, -1};
    quint32 m_textAlignment = 0;
    quint32 m_lineBreakMode = TruncateTail;
    qint64 m_numberOfLines = 1;
    bool m_enabled = true;
};
