/*
 * Keeps a page's cached content details and its two annotation collections up to date. Each
 * collection pairs a list, which holds the drawing order, with a hash that finds a record by its
 * id; the shared insert and remove helpers change both together. Received annotations pass through
 * insert's rules, while a newly converted page is merged into the stored record by
 * resetInfoByPage. Hit testing walks the list backwards and looks each entry up in the hash. The
 * blob methods share one helper that names files by docID and pageID, so both ids must be set
 * before it runs.
 */
#include "VLDocPage.h"

#include "document/QNDocCacheData.h"
#include "document/VLAnnoBase.h"
#include "document/VLAnnoConverter.h"
#include "document/VLHitAnnoDelegate.h"
#include "records/MeetingCenterQueries.h"
#include "util/ValueConversions.h"

#include <LqRoutine/LqDocument.h>

#include <QSet>

// The engine page is freed only when the record was told it owns it; otherwise the pointer is just
// dropped. The delete needs the complete LqPage type, which the header only forward-declares.
VLDocPage::~VLDocPage() {
    if (m_deletePtr && m_pagePtr) {
        delete m_pagePtr;
        m_pagePtr = nullptr;
    }
}

QString VLDocPage::annotationKey(qint64 annoID) { return longLongString(annoID); }

// ---- Blobs -------------------------------------------------------------------------

bool VLDocPage::cacheBlob(const std::optional<QByteArray>& data, QString (QNDocCacheData::*pathOf)(quint64, quint64),
                          bool (QNDocCacheData::*write)(const std::optional<QByteArray>&, quint64, quint64),
                          QString& path, quint64& length) {
    QNDocCacheData* cache = QNDocCacheData::shareDocumentCache();
    // The path is recorded even when there is no data, so a missing blob and an empty one both end
    // up with a path and length 0.
    path = (cache->*pathOf)(m_docID, m_pageID);
    (cache->*write)(data, m_docID, m_pageID);
    length = data ? quint64(data->size()) : 0;
    return true;
}

// The member pointers choose the cache file and its writer, and the last two arguments are the
// fields cacheBlob fills in; the three methods after this differ only in those choices.
bool VLDocPage::cachePageData(const std::optional<QByteArray>& data) {
    return cacheBlob(data, &QNDocCacheData::pageFileWithDocID, &QNDocCacheData::writePageData, m_pageDataFilePath,
                     m_pageDataFileLength);
}

bool VLDocPage::cacheAniCfgData(const std::optional<QByteArray>& data) {
    return cacheBlob(data, &QNDocCacheData::aniFileWithDocID, &QNDocCacheData::writeAniConfig, m_aniCfgFilePath,
                     m_aniCfgFileLength);
}

bool VLDocPage::cacheThumbData(const std::optional<QByteArray>& data) {
    return cacheBlob(data, &QNDocCacheData::thumbFileWithDocID, &QNDocCacheData::writeThumbData, m_thumbDataFilePath,
                     m_thumbDataFileLength);
}

bool VLDocPage::cacheFullTextData(const std::optional<QByteArray>& data) {
    return cacheBlob(data, &QNDocCacheData::fullTextFileWithDocID, &QNDocCacheData::writefullTextData,
                     m_fullTextDataFilePath, m_fullTextDataFileLength);
}

// ---- Merge -------------------------------------------------------------------------

void VLDocPage::resetInfoByPage(const VLDocPage& fresh) {
    // Without this, a page merged into itself would have the loop below write to the list it is
    // walking.
    if (&fresh == this) return;
    m_docID = fresh.m_docID;
    m_pageID = fresh.m_pageID;
    m_pageName = fresh.m_pageName;
    m_pageWidth = fresh.m_pageWidth;
    m_pageHeight = fresh.m_pageHeight;
    m_titleText = fresh.m_titleText;
    m_fullText = fresh.m_fullText;
    m_linkUrlText = fresh.m_linkUrlText;
    m_pageData = fresh.m_pageData;
    m_pageDataFilePath = fresh.m_pageDataFilePath;
    m_pageDataFileLength = fresh.m_pageDataFileLength;
    m_thumbData = fresh.m_thumbData;
    m_thumbDataFilePath = fresh.m_thumbDataFilePath;
    m_thumbDataFileLength = fresh.m_thumbDataFileLength;
    m_aniCfg = fresh.m_aniCfg;
    m_aniCfgFilePath = fresh.m_aniCfgFilePath;
    m_aniCfgFileLength = fresh.m_aniCfgFileLength;
    m_aniStep = fresh.m_aniStep;
    m_fullTextData = fresh.m_fullTextData;
    m_fullTextDataFilePath = fresh.m_fullTextDataFilePath;
    m_fullTextDataFileLength = fresh.m_fullTextDataFileLength;
    m_imageBitCount = fresh.m_imageBitCount;

    // In the fresh page's drawing order, each key once.
    QSet<QString> seen;
    for (const Annotation& listed : fresh.m_annos) {
        if (!listed) continue;
        const QString key = annotationKey(listed->annoID());
        if (seen.contains(key)) continue;
        seen.insert(key);
        // The place comes from the first listing of an id, the record from the map, which holds
        // the later of two. Stored [7, 9] merged with fresh [5a, 7', 5b] gives [7', 9, 5b].
        const Annotation incoming = fresh.m_annosMap.value(key);
        if (!incoming) continue;
        const Annotation old = m_annosMap.value(key);
        const qsizetype at = old ? m_annos.indexOf(old) : -1;
        if (at >= 0) m_annos[at] = incoming;
        else m_annos.append(incoming);
        m_annosMap.insert(key, incoming);
    }
}

// ---- Annotations -------------------------------------------------------------------

bool VLDocPage::isMine(const VLAnnoBase& anno) {
    return anno.addBySelf() || anno.ownerID() == MeetingCenterQueries::current().myUserID();
}

// Returns a shared pointer, so the record outlives its removal from the list by the caller.
VLDocPage::Annotation VLDocPage::firstOfType(const AnnotationList& list, qint64 type) {
    const AnnotationList copy = list;
    for (const Annotation& anno : copy)
        if (anno && anno->type() == type) return anno;
    return nullptr;
}

void VLDocPage::insert(AnnotationList& list, AnnotationMap& map, const Annotation& anno, bool protectMine) {
    if (!anno || anno->annoID() == 0) return;
    const QString key = annotationKey(anno->annoID());
    const qint64 type = anno->type();

    if (type == VLAnnoBase::kTypePoint || type == VLAnnoBase::kTypePointEx) {
        // My own pointer lives in my own collections only.
        if (protectMine && isMine(*anno)) return;
        // A loop, because appendAnnotation can leave several pointers of one type. Each pass
        // removes the one it found, so it ends when none is left.
        while (const Annotation old = firstOfType(list, type)) {
            list.removeOne(old);
            map.remove(annotationKey(old->annoID()));
        }
        list.append(anno);
        map.insert(key, anno);
        return;
    }

    // Looked up ahead of the stroke handling, so the guard below also stops engine steps aimed at
    // a stroke of mine.
    const Annotation stored = map.value(key);
    // My local record is not replaced by the engine's copy of it.
    if (protectMine && stored && isMine(*stored) && !anno->addBySelf()) return;

    if (type == VLAnnoBase::kTypeFreePenEx) {
        const auto step = std::dynamic_pointer_cast<VLAnnoFreePenEx>(anno);
        if (!step) return;
        const quint8 stepType = step->stepType();
        if (stepType != VLAnnoFreePenEx::kStepFull && stepType != VLAnnoFreePenEx::kStepBegin) {
            // A further step extends the stroke it belongs to and is not kept.
            const auto stroke = std::dynamic_pointer_cast<VLAnnoFreePenEx>(stored);
            // A step whose stroke is not stored, or is stored as another type, is dropped.
            if (!stroke) return;
            // When the stored stroke itself is passed in again, appending its own points would
            // double them.
            if (stroke != step) {
                const QVector<QPointF> points = step->points();
                if (!points.isEmpty()) stroke->appendPoints(points);
            }
            stroke->setStepType(stepType);
            // The extended stroke moves to the end and so on top: [A, stroke, B] becomes [A, B,
            // stroke]. The map already holds this record and needs no change.
            list.removeOne(stored);
            list.append(stored);
            return;
        }
    }

    // A replacement goes to the end of the list, unlike in the merge, where it keeps the old
    // place.
    if (stored) list.removeOne(stored);
    list.append(anno);
    map.insert(key, anno);
}

void VLDocPage::insertReceiveAnnotation(const Annotation& anno) { insert(m_annos, m_annosMap, anno, true); }

// Protection is off here: with it on, my own pointer would be refused by the collection meant to
// hold it.
void VLDocPage::insertOwnerReceiveAnnotation(const Annotation& anno) {
    insert(m_ownerAnnos, m_ownerAnnosMap, anno, false);
}

// Id 0 is accepted here, though insert refuses it.
void VLDocPage::appendAnnotation(const Annotation& anno) {
    if (!anno) return;
    m_annos.append(anno);
    m_annosMap.insert(annotationKey(anno->annoID()), anno);
}

void VLDocPage::remove(AnnotationList& list, AnnotationMap& map, qint64 annoID) {
    if (annoID == 0) {
        list.clear();
        map.clear();
        return;
    }
    const QString key = annotationKey(annoID);
    // The list is matched by record, not by id, so the map has to be read before its entry goes.
    if (const Annotation stored = map.value(key)) list.removeAll(stored);
    map.remove(key);
}

void VLDocPage::deleteRemoveAnnotation(qint64 annoID) { remove(m_annos, m_annosMap, annoID); }

void VLDocPage::deleteOwnerRemoveAnnotation(qint64 annoID) { remove(m_ownerAnnos, m_ownerAnnosMap, annoID); }

VLDocPage::Annotation VLDocPage::annotationWithType(qint64 type) const { return firstOfType(m_annos, type); }

VLDocPage::Annotation VLDocPage::ownerAnnotationWithType(qint64 type) const {
    return firstOfType(m_ownerAnnos, type);
}

VLDocPage::Annotation VLDocPage::hitAnnoByPoint(QPointF viewPoint, const QPointF* pagePoint) const {
    // A copy: the delegate may change the page while it is asked.
    const AnnotationList copy = m_annos;
    const std::shared_ptr<VLHitAnnoDelegate> delegate = hitDelegate();
    // Later entries are drawn on top, so the search starts at the end.
    for (auto it = copy.crbegin(); it != copy.crend(); ++it) {
        if (!*it) continue;
        // Asking the map again skips an annotation removed since the copy was taken and picks up
        // the current record if it was replaced.
        const Annotation anno = m_annosMap.value(annotationKey((*it)->annoID()));
        if (!anno) continue;
        if (delegate) {
            bool hit = false;
            // A true return means the delegate has decided, and hit carries its answer; false
            // leaves the decision to the shape test below. With [A, B, C], if it rejects C and
            // declines B, B's own shape is tested next. A null pagePoint reaches the delegate as
            // (0, 0), while the shape test gets the null itself.
            if (delegate->hitTestAnno(anno, viewPoint, pagePoint ? *pagePoint : QPointF(), hit)) {
                if (hit) return anno;
                continue;
            }
        }
        if (VLAnnoConverter::hitTestAnno(anno.get(), viewPoint, pagePoint)) return anno;
    }
    return nullptr;
}
