#pragma once
// Document and page records. The engine creates and fills them and keeps them;
// the client only reads them, during the call that hands them over (the
// same-name setters below are the engine's). A document owns its pages, a
// page owns its annotations; neither can be copied.

#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "LqRoutine/LqAnnotation.h"

// Document type numbers.
inline constexpr int32_t LQ_DOC_PRESENTATION = 1;  // also 10
inline constexpr int32_t LQ_DOC_WORD = 2;
inline constexpr int32_t LQ_DOC_TEXT = 3;
inline constexpr int32_t LQ_DOC_SPREADSHEET = 4;
inline constexpr int32_t LQ_DOC_IMAGE = 5;  // also 6 and 8
inline constexpr int32_t LQ_DOC_PDF = 7;
inline constexpr int32_t LQ_DOC_FLASH = 9;  // also 16
inline constexpr int32_t LQ_DOC_WHITEBOARD = 32;

class LqPage {
public:
    LqPage() = default;
    LqPage(const LqPage&) = delete;
    LqPage& operator=(const LqPage&) = delete;
    virtual ~LqPage() {
        for (LqAnnoBase* anno : m_annos) delete anno;
        m_annos.clear();
    }

    uint32_t id() const { return m_id; }
    void id(uint32_t value) { m_id = value; }
    const std::string& name() const { return m_name; }
    void name(std::string value) { m_name = std::move(value); }
    int32_t bitCount() const { return m_bitCount; }
    void bitCount(int8_t value) { m_bitCount = value; }
    int32_t width() const { return m_width; }
    void width(int16_t value) { m_width = value; }
    int32_t height() const { return m_height; }
    void height(int16_t value) { m_height = value; }
    // Raw byte strings: any bytes, zero included; the length is the stored one.
    const std::string& thumbData() const { return m_thumbData; }
    void thumbData(std::string value) { m_thumbData = std::move(value); }
    const std::string& fullText() const { return m_fullText; }
    void fullText(std::string value) { m_fullText = std::move(value); }
    const std::string& titleText() const { return m_titleText; }
    void titleText(std::string value) { m_titleText = std::move(value); }
    const std::string& link() const { return m_link; }
    void link(std::string value) { m_link = std::move(value); }
    const std::string& animationConfig() const { return m_animationConfig; }
    void animationConfig(std::string value) { m_animationConfig = std::move(value); }
    int32_t aniStep() const { return m_aniStep; }
    void aniStep(int32_t value) { m_aniStep = value; }
    // The page content: the movie that the page player plays.
    const std::string& data() const { return m_data; }
    void data(std::string value) { m_data = std::move(value); }

    // The page's annotations in list order; the page owns them (null entries
    // are allowed and skipped on destruction).
    std::list<LqAnnoBase*>* getAnnos() { return &m_annos; }
    const std::list<LqAnnoBase*>* getAnnos() const { return &m_annos; }

private:
    uint32_t m_id = 0;
    std::string m_name;  // UTF-8
    int8_t m_bitCount = 24;
    int16_t m_width = 0;
    int16_t m_height = 0;
    std::string m_thumbData;
    std::string m_fullText;
    std::string m_titleText;  // UTF-8
    std::string m_link;       // UTF-8
    std::string m_animationConfig;
    int32_t m_aniStep = 0;
    std::string m_data;
    [[maybe_unused]] int8_t m_reserved = 0;  // the engine's; the client neither reads nor writes it
    std::list<LqAnnoBase*> m_annos;
};

class LqDocument {
public:
    LqDocument() = default;
    LqDocument(const LqDocument&) = delete;
    LqDocument& operator=(const LqDocument&) = delete;
    virtual ~LqDocument() {
        for (LqPage* page : m_pages) delete page;
    }

    uint32_t id() const { return m_id; }
    void id(uint32_t value) { m_id = value; }
    int32_t type() const { return m_type; }
    void type(int32_t value) { m_type = value; }
    const std::string& name() const { return m_name; }
    void name(std::string value) { m_name = std::move(value); }
    int64_t owner() const { return m_owner; }
    void owner(int64_t value) { m_owner = value; }
    int8_t saved() const { return m_saved; }
    void saved(int8_t value) { m_saved = value; }
    // Read by the client as the id of the current page.
    int32_t currentPageIndex() const { return m_currentPageIndex; }
    void currentPageIndex(int32_t value) { m_currentPageIndex = value; }

    int32_t pageCount() const { return static_cast<int32_t>(m_pages.size()); }
    // Compares page ids, not positions: the first page whose id is pageId, or
    // null.
    LqPage* queryByPageIdx(uint32_t pageId) const {
        for (LqPage* page : m_pages)
            if (page && page->id() == pageId) return page;
        return nullptr;
    }
    const std::vector<LqPage*>& pages() const { return m_pages; }
    void addPage(LqPage* page) { m_pages.push_back(page); }  // takes ownership

private:
    std::vector<LqPage*> m_pages;  // in the engine's order
    uint32_t m_id = 0;
    int32_t m_type = 0;
    std::string m_name;  // UTF-8
    int64_t m_owner = 0;
    int8_t m_saved = 0;
    int32_t m_currentPageIndex = 0;
};
