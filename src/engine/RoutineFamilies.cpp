// The IRoutine operations of the document and live-on-demand families.

#include "Routine.h"

#include "engine/protocol/ProtocolOps.h"

#include <QFileInfo>

namespace nk::engine {
namespace op = nk::proto::op;

namespace {

// The length is passed explicitly, so a zero byte inside the string does not cut the text short.
QString fromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Judges by the name alone; the file is not opened. The suffix is what follows the last dot,
// lowercased: "Plan.v2.PDF" gives "pdf" and so LQ_DOC_PDF.
int32_t documentType(const std::string& path) {
    const QString suffix = QFileInfo(fromUtf8(path)).suffix().toLower();
    if (suffix == QLatin1String("pdf")) return LQ_DOC_PDF;
    if (suffix == QLatin1String("doc") || suffix == QLatin1String("docx")) return LQ_DOC_WORD;
    if (suffix == QLatin1String("txt")) return LQ_DOC_TEXT;
    if (suffix == QLatin1String("xls") || suffix == QLatin1String("xlsx")) return LQ_DOC_SPREADSHEET;
    if (suffix == QLatin1String("png") || suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return LQ_DOC_IMAGE;
    // Whatever matched nothing above ends here, a name without a suffix included: "deck.pptx" and
    // "notes" both count as presentations.
    return LQ_DOC_PRESENTATION;
}

}  // namespace

LqDocument* Routine::DocOpen(const std::string& path) { return m_families.docOpen(path, documentType(path)); }

// Makes the same call as DocOpen() but keeps only whether a document came back; a null pointer
// counts as failure.
bool Routine::DocRemoteOpen(const std::string& path) { return m_families.docOpen(path, documentType(path)) != nullptr; }

// The type is fixed rather than derived from the name, so a whiteboard called "plan.pdf" is still
// a whiteboard.
bool Routine::DocNewWhiteboard(const std::string& name, bool) {
    return m_families.docOpen(name, LQ_DOC_WHITEBOARD) != nullptr;
}

// A plain page turn is animation step 0 of that page: this and DocGotoAnimation() with step 0 make
// the same call.
bool Routine::DocGotoPage(uint32_t docId, uint32_t pageId, bool sync2other) {
    return m_families.docGotoPage(docId, pageId, 0, sync2other);
}

bool Routine::DocGotoAnimation(uint32_t docId, uint32_t pageId, int32_t step, bool sync2other) {
    return m_families.docGotoPage(docId, pageId, step, sync2other);
}

bool Routine::DocSaveToServer(uint32_t docId) { return m_families.docSave(docId); }

bool Routine::DocClose(uint32_t docId, bool bDelOnServer) { return m_families.docClose(docId, bDelOnServer); }

bool Routine::DocAddAnnotation(uint32_t docId, uint32_t pageId, LqAnnoBase* pAnno) {
    return m_families.annoAdd(docId, pageId, pAnno);
}

bool Routine::DocRemoveAnnotation(uint32_t docId, uint32_t pageId, LqAnnoBase* pAnno) {
    return m_families.annoRemove(docId, pageId, pAnno);
}

bool Routine::DocRemoveAllAnnotation(uint32_t docId, uint32_t pageId) { return m_families.annoClear(docId, pageId); }

bool Routine::LodStart(const std::string& strID, uint32_t dwTime, int32_t nPlayTimes) {
    // The time is widened to a signed 64-bit value so that the upper half of the uint32_t range
    // stays positive: 3000000000 would not fit a 32-bit int.
    return m_families.lod(op::kLodStart, {{QStringLiteral("id"), fromUtf8(strID)},
                                          {QStringLiteral("time"), qint64(dwTime)},
                                          {QStringLiteral("times"), nPlayTimes}});
}

bool Routine::LodSkip(const std::string& strID, uint32_t dwTime) {
    return m_families.lod(op::kLodSkip, {{QStringLiteral("id"), fromUtf8(strID)}, {QStringLiteral("time"), qint64(dwTime)}});
}

bool Routine::LodStop(const std::string& strID) {
    return m_families.lod(op::kLodStop, {{QStringLiteral("id"), fromUtf8(strID)}});
}

bool Routine::LodPause(const std::string& strID) {
    return m_families.lod(op::kLodPause, {{QStringLiteral("id"), fromUtf8(strID)}});
}

bool Routine::LodAdd(const std::string& name, const std::string& url) {
    // The file is opened here and never leaves: the relay hears only its name and length.
    return m_families.lodAdd(name, url);
}

bool Routine::LodRemove(const std::string& strID) {
    return m_families.lod(op::kLodRemove, {{QStringLiteral("id"), fromUtf8(strID)}});
}

bool Routine::LodGetPlayParam(int32_t* nWidth, int32_t* nHeight, int32_t* nFps, bool* bWideRate) {
    // All four pointers are checked before the first write, so a refused call leaves the caller's
    // variables as they were.
    if (!nWidth || !nHeight || !nFps || !bWideRate) return false;
    *nWidth = m_lodPlayParam[0];
    *nHeight = m_lodPlayParam[1];
    *nFps = m_lodPlayParam[2];
    *bWideRate = m_lodWideRate;
    return true;
}

bool Routine::LodSetPlayParam(int32_t nWidth, int32_t nHeight, int32_t nFps, bool bWideRate) {
    // Checked before anything is stored: 1280, 720 with a rate of 0 is refused whole, and
    // LodGetPlayParam() goes on reporting the earlier values.
    if (nWidth <= 0 || nHeight <= 0 || nFps <= 0) return false;
    // The slots are width, height, rate in that order; LodGetPlayParam() reads them by the same
    // indexes. The wide-rate flag is only stored for it and is not handed to m_families below.
    m_lodPlayParam[0] = nWidth;
    m_lodPlayParam[1] = nHeight;
    m_lodPlayParam[2] = nFps;
    m_lodWideRate = bWideRate;
    // My media item's pictures take this size and rate from the next one on.
    m_families.setLodPlayParam(nWidth, nHeight, nFps);
    return true;
}

}  // namespace nk::engine
