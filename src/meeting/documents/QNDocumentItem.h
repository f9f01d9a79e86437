#pragma once
// One row of the documents pane: a media item (1), an open document (2), a
// pending media upload (4) or a pending document upload (8). Rows are
// shared objects: the list, its maps and the cells point at the same one.

#include <QString>
#include <memory>

class QNDocumentItem {
public:
    enum Type : qint64 { kMedia = 1, kDocument = 2, kMediaUpload = 4, kDocumentUpload = 8 };

    // A document's id in decimal, a media item's string id, or an upload id
    // ("doc1", "lod1" ...).
    QString itemID;
    qint64 itemType = 0;
    // Set to 0 with the row; nothing reads it.
    qint64 itemState = 0;
    // Uploads only: the file name and "上传中...".
    QString itemName;
    QString itemOwnerName;

    bool isUpload() const { return itemType == kMediaUpload || itemType == kDocumentUpload; }
    // The document's or media item's name as the managers hold it now, the
    // file name of an upload, none for another type.
    QString itemNameString() const;
};

using QNDocumentItemPtr = std::shared_ptr<QNDocumentItem>;
