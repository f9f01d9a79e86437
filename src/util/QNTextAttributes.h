#pragma once
// The attributes a title or label is drawn and measured with.

#include <QColor>
#include <QFont>
#include <Qt>

struct QNTextAttributes {
    QFont font;
    QColor foregroundColor;
    Qt::Alignment alignment = Qt::AlignLeft;
};
