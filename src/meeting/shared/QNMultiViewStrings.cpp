/*
 * Answers display texts from one fixed hash: "doc.scale.size4" gives "100%", and nothing is added
 * to the table after it is built.
 */
#include "meeting/shared/QNMultiViewStrings.h"

#include <QHash>

namespace QNMultiViewStrings {

QString text(const QString& key) {
    // Filled on the first call and const from then on; the language runs the initialisation of a
    // local static once, even when several threads arrive together. Were a key listed twice, the
    // later entry would win.
    static const QHash<QString, QString> table = {
        {QStringLiteral("doc.scale.size1"), QStringLiteral("25%")},
        {QStringLiteral("doc.scale.size2"), QStringLiteral("50%")},
        {QStringLiteral("doc.scale.size3"), QStringLiteral("75%")},
        {QStringLiteral("doc.scale.size4"), QStringLiteral("100%")},
        {QStringLiteral("doc.scale.size5"), QStringLiteral("125%")},
        {QStringLiteral("doc.scale.size6"), QStringLiteral("150%")},
        {QStringLiteral("doc.scale.size7"), QStringLiteral("200%")},
        {QStringLiteral("doc.scale.size8"), QStringLiteral("400%")},
        {QStringLiteral("doc.scale.size9"), QStringLiteral("实际大小")},
        {QStringLiteral("doc.scale.size10"), QStringLiteral("适合页面")},
        {QStringLiteral("doc.scale.size11"), QStringLiteral("适合宽度")},
        {QStringLiteral("doc.scale.size12"), QStringLiteral("适合高度")},
        {QStringLiteral("toolbar.pen.color1"), QStringLiteral("黑色")},
        {QStringLiteral("toolbar.pen.color2"), QStringLiteral("红色")},
        {QStringLiteral("toolbar.pen.color3"), QStringLiteral("绿色")},
        {QStringLiteral("toolbar.pen.color4"), QStringLiteral("紫红色")},
        {QStringLiteral("toolbar.pen.color5"), QStringLiteral("蓝色")},
        {QStringLiteral("toolbar.pen.color6"), QStringLiteral("黄色")},
        {QStringLiteral("toolbar.pen.color7"), QStringLiteral("橙色")},
        {QStringLiteral("toolbar.pen.color8"), QStringLiteral("棕色")},
        {QStringLiteral("whiteboard"), QStringLiteral("白板")},
        {QStringLiteral("click.open"), QStringLiteral("打开")},
        {QStringLiteral("click.cancel"), QStringLiteral("取消")},
    };
    // value() returns a default-constructed QString for a key that is not listed, so the answer is
    // null as well as empty and the caller gets no other sign of a misspelt key. Keys are compared
    // case-sensitively.
    return table.value(key);
}

}  // namespace QNMultiViewStrings
