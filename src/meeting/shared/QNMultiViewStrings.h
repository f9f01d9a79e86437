#pragma once
// The texts of the string-table keys the multi-view area and the documents
// pane name: the zoom titles "doc.scale.size1" to "doc.scale.size12", the
// pen colour names "toolbar.pen.color1" to "toolbar.pen.color8",
// "whiteboard", "click.open" and "click.cancel". An unknown key answers the
// empty text.

#include <QString>

namespace QNMultiViewStrings {

QString text(const QString& key);

}  // namespace QNMultiViewStrings
