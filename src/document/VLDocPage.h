#pragma once
// The client's record of one page of a shown document: its identity, size
// and texts, the four content blobs (kept on disk by the page cache, the
// record holding their paths and lengths), its animation step and its
// annotations, twice over: all of the page's (annos, annosMap) and my own
// (ownerAnnos, ownerAnnosMap). Each list and its map hold the same records,
// keyed by the annotation id in decimal.
//
// Main thread only: the document manager's event handlers and the views use
// it there; nothing is locked.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>

class LqPage;
class QNDocCacheData;
class VLAnnoBase;
class VLHitAnnoDelegate;

class VLDocPage {
public:
    using Annotation = std::shared_ptr<VLAnnoBase>;
    using AnnotationList = QList<Annotation>;
    using AnnotationMap = QHash<QString, Annotation>;

    // The marker of an id not yet set: -100 in the unsigned field.
    static constexpr quint64 kNoID = quint64(-100);

    VLDocPage() = default;
    VLDocPage(const VLDocPage&) = delete;
    VLDocPage& operator=(const VLDocPage&) = delete;
    // Destroys pagePtr when the record owns it; the cache files stay.
    ~VLDocPage();

    // The key of an annotation id in the maps.
    static QString annotationKey(qint64 annoID);

    bool addBySelf() const { return m_addBySelf; }
    void setAddBySelf(bool value) { m_addBySelf = value; }
    bool deletePtr() const { return m_deletePtr; }
    void setDeletePtr(bool value) { m_deletePtr = value; }
    quint64 docID() const { return m_docID; }
    void setDocID(quint64 value) { m_docID = value; }
    quint64 pageID() const { return m_pageID; }
    void setPageID(quint64 value) { m_pageID = value; }
    qint64 pageWidth() const { return m_pageWidth; }
    void setPageWidth(qint64 value) { m_pageWidth = value; }
    qint64 pageHeight() const { return m_pageHeight; }
    void setPageHeight(qint64 value) { m_pageHeight = value; }
    QString pageName() const { return m_pageName; }
    void setPageName(const QString& value) { m_pageName = value; }
    QByteArray pageData() const { return m_pageData; }
    void setPageData(const QByteArray& value) { m_pageData = value; }
    QString pageDataFilePath() const { return m_pageDataFilePath; }
    void setPageDataFilePath(const QString& value) { m_pageDataFilePath = value; }
    quint64 pageDataFileLength() const { return m_pageDataFileLength; }
    void setPageDataFileLength(quint64 value) { m_pageDataFileLength = value; }
    QByteArray thumbData() const { return m_thumbData; }
    void setThumbData(const QByteArray& value) { m_thumbData = value; }
    QString thumbDataFilePath() const { return m_thumbDataFilePath; }
    void setThumbDataFilePath(const QString& value) { m_thumbDataFilePath = value; }
    quint64 thumbDataFileLength() const { return m_thumbDataFileLength; }
    void setThumbDataFileLength(quint64 value) { m_thumbDataFileLength = value; }
    QByteArray aniCfg() const { return m_aniCfg; }
    void setAniCfg(const QByteArray& value) { m_aniCfg = value; }
    QString aniCfgFilePath() const { return m_aniCfgFilePath; }
    void setAniCfgFilePath(const QString& value) { m_aniCfgFilePath = value; }
    quint64 aniCfgFileLength() const { return m_aniCfgFileLength; }
    void setAniCfgFileLength(quint64 value) { m_aniCfgFileLength = value; }
    quint64 aniStep() const { return m_aniStep; }
    void setAniStep(quint64 value) { m_aniStep = value; }
    quint64 currentAniStep() const { return m_currentAniStep; }
    void setCurrentAniStep(quint64 value) { m_currentAniStep = value; }
    QString titleText() const { return m_titleText; }
    void setTitleText(const QString& value) { m_titleText = value; }
    QString fullText() const { return m_fullText; }
    void setFullText(const QString& value) { m_fullText = value; }
    QString linkUrlText() const { return m_linkUrlText; }
    void setLinkUrlText(const QString& value) { m_linkUrlText = value; }
    QByteArray fullTextData() const { return m_fullTextData; }
    void setFullTextData(const QByteArray& value) { m_fullTextData = value; }
    QString fullTextDataFilePath() const { return m_fullTextDataFilePath; }
    void setFullTextDataFilePath(const QString& value) { m_fullTextDataFilePath = value; }
    quint64 fullTextDataFileLength() const { return m_fullTextDataFileLength; }
    void setFullTextDataFileLength(quint64 value) { m_fullTextDataFileLength = value; }
    qint64 imageBitCount() const { return m_imageBitCount; }
    void setImageBitCount(qint64 value) { m_imageBitCount = value; }
    LqPage* pagePtr() const { return m_pagePtr; }
    void setPagePtr(LqPage* value) { m_pagePtr = value; }
    std::shared_ptr<VLHitAnnoDelegate> hitDelegate() const { return m_hitDelegate.lock(); }
    void setHitDelegate(const std::weak_ptr<VLHitAnnoDelegate>& value) { m_hitDelegate = value; }

    const AnnotationList& annos() const { return m_annos; }
    const AnnotationMap& annosMap() const { return m_annosMap; }
    const AnnotationList& ownerAnnos() const { return m_ownerAnnos; }
    const AnnotationMap& ownerAnnosMap() const { return m_ownerAnnosMap; }

    // Blob caching: writes the buffer into the page's cache file, records the
    // path and the length and answers true (a failed write is the readers'
    // to notice). docID and pageID name the file, so they are set first.
    bool cachePageData(const std::optional<QByteArray>& data);
    bool cacheAniCfgData(const std::optional<QByteArray>& data);
    bool cacheThumbData(const std::optional<QByteArray>& data);
    bool cacheFullTextData(const std::optional<QByteArray>& data);

    // Takes over a fresh conversion of the same page: its fields (not the
    // current step, the flags, the engine page, the delegate or my own
    // annotations) and its annotations, which replace stored ones of the same
    // id in place or join at the end; a merge never removes an annotation.
    void resetInfoByPage(const VLDocPage& fresh);

    // Annotations. The insert rules keep one pointer per pointer type, merge
    // the steps of a stroke into the stroke, and keep my own local record
    // against the engine's copy of it.
    void insertReceiveAnnotation(const Annotation& anno);
    void insertOwnerReceiveAnnotation(const Annotation& anno);
    // Appends without those rules, as an engine page lists its annotations:
    // two of one id both stay in annos, annosMap keeps the later.
    void appendAnnotation(const Annotation& anno);
    // Id 0 removes every annotation of the collection.
    void deleteRemoveAnnotation(qint64 annoID);
    void deleteOwnerRemoveAnnotation(qint64 annoID);
    // The earliest inserted annotation of the type, or null.
    Annotation annotationWithType(qint64 type) const;
    Annotation ownerAnnotationWithType(qint64 type) const;
    // The topmost annotation under the point, or null: the hit delegate
    // decides first where it can, the annotation's own shape otherwise.
    Annotation hitAnnoByPoint(QPointF viewPoint, const QPointF* pagePoint) const;

private:
    bool cacheBlob(const std::optional<QByteArray>& data, QString (QNDocCacheData::*pathOf)(quint64, quint64),
                   bool (QNDocCacheData::*write)(const std::optional<QByteArray>&, quint64, quint64), QString& path,
                   quint64& length);
    static bool isMine(const VLAnnoBase& anno);
    static void insert(AnnotationList& list, AnnotationMap& map, const Annotation& anno, bool protectMine);
    static void remove(AnnotationList& list, AnnotationMap& map, qint64 annoID);
    static Annotation firstOfType(const AnnotationList& list, qint64 type);

    bool m_addBySelf = false;
    bool m_deletePtr = false;
    quint64 m_docID = kNoID;
    quint64 m_pageID = kNoID;
    qint64 m_pageWidth = 0;
    qint64 m_pageHeight = 0;
    QString m_pageName;
    QByteArray m_pageData;
    QString m_pageDataFilePath;
    quint64 m_pageDataFileLength = 0;
    QByteArray m_thumbData;
    QString m_thumbDataFilePath;
    quint64 m_thumbDataFileLength = 0;
    AnnotationList m_annos;
    AnnotationMap m_annosMap;
    AnnotationList m_ownerAnnos;
    AnnotationMap m_ownerAnnosMap;
    QByteArray m_aniCfg;
    QString m_aniCfgFilePath;
    quint64 m_aniCfgFileLength = 0;
    quint64 m_aniStep = 0;
    quint64 m_currentAniStep = 0;
    QString m_titleText;
    QString m_fullText;
    QString m_linkUrlText;
    QByteArray m_fullTextData;
    QString m_fullTextDataFilePath;
    quint64 m_fullTextDataFileLength = 0;
    qint64 m_imageBitCount = 0;
    LqPage* m_pagePtr = nullptr;
    std::weak_ptr<VLHitAnnoDelegate> m_hitDelegate;
};
