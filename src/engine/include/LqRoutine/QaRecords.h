#pragma once
// Question board records: a question with its answers and the question state
// that comes with every question event.

#include <cstdint>
#include <list>
#include <string>
#include <utility>

// The engine uses 0 to 8; readers map anything else themselves.
enum QA_STATE : int32_t {
    QA_STATE_NONE = 0,
    QA_STATE_ADDED = 1,
    QA_STATE_ANSWERED = 2,
    QA_STATE_PUBLISHED = 3,
    QA_STATE_UNPUBLISHED = 4,
    QA_STATE_PUSHED = 5,              // pushed to the panelists
    QA_STATE_ASSIGNED = 6,            // assigned to one panelist
    QA_STATE_REPLYING_BY_VOICE = 7,
    QA_STATE_REPLYING_BY_TEXT = 8,
};

struct CQaAnswer {
    std::string id;
    std::string content;    // UTF-8
    std::string ownerName;  // UTF-8
    int64_t ownerID = 0;
    uint32_t time = 0;      // seconds since the epoch
};

// The question owns the answers in its list: copying copies them, destroying
// deletes them. Null entries are kept as they are. reserved* are fields the
// client never reads, kept at their widths.
struct CQaQuestion {
    std::string id;
    std::string content;    // UTF-8
    std::string ownerName;  // UTF-8
    int64_t ownerID = 0;
    uint32_t reserved1 = 0;
    uint32_t time = 0;      // seconds since the epoch
    int8_t published = 0;
    int8_t assignedToPanelist = 0;
    int64_t reserved2 = 0;
    std::string reserved3;
    std::list<CQaAnswer*> answers;  // in the engine's order
    uint8_t reserved4 = 0;

    CQaQuestion() = default;
    CQaQuestion(const CQaQuestion& other)
        : id(other.id), content(other.content), ownerName(other.ownerName), ownerID(other.ownerID),
          reserved1(other.reserved1), time(other.time), published(other.published),
          assignedToPanelist(other.assignedToPanelist), reserved2(other.reserved2),
          reserved3(other.reserved3), reserved4(other.reserved4) {
        for (const CQaAnswer* answer : other.answers)
            answers.push_back(answer ? new CQaAnswer(*answer) : nullptr);
    }
    CQaQuestion(CQaQuestion&& other) noexcept { swap(other); }
    CQaQuestion& operator=(CQaQuestion other) noexcept {
        swap(other);
        return *this;
    }
    ~CQaQuestion() {
        for (CQaAnswer* answer : answers) delete answer;
    }

    void swap(CQaQuestion& other) noexcept {
        using std::swap;
        swap(id, other.id);
        swap(content, other.content);
        swap(ownerName, other.ownerName);
        swap(ownerID, other.ownerID);
        swap(reserved1, other.reserved1);
        swap(time, other.time);
        swap(published, other.published);
        swap(assignedToPanelist, other.assignedToPanelist);
        swap(reserved2, other.reserved2);
        swap(reserved3, other.reserved3);
        swap(answers, other.answers);
        swap(reserved4, other.reserved4);
    }
};
