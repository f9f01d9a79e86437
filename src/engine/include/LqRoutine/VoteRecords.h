#pragma once
// Survey (vote group) records and the answer-card lists. A survey owns its
// questions and a question its options, by value; copies are deep. Moving a
// question or an option leaves the source's strings and arrays empty.

#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

// Answer cards travel as lists: published items (number, text), a published
// result (number, correct) and chosen item numbers.
using CardItemList = std::list<std::pair<int32_t, std::string>>;
using CardResultList = std::list<std::pair<int32_t, bool>>;
using CardIdList = std::list<int32_t>;

// One option of a choice question (the engine's own spelling).
struct CVoteAnwser {
    int8_t isCorrectItem = 0;
    int8_t isSelected = 0;
    uint32_t totalSumOfUsers = 0;
    std::string ID;
    std::string content;
    std::vector<int64_t> users;  // who chose it

    CVoteAnwser() = default;
    CVoteAnwser(const CVoteAnwser& other) = default;
    CVoteAnwser& operator=(const CVoteAnwser& other) = default;
    CVoteAnwser(CVoteAnwser&& other) noexcept { *this = std::move(other); }
    CVoteAnwser& operator=(CVoteAnwser&& other) noexcept {
        if (this == &other) return *this;
        isCorrectItem = other.isCorrectItem;
        isSelected = other.isSelected;
        totalSumOfUsers = other.totalSumOfUsers;
        ID = std::move(other.ID);
        content = std::move(other.content);
        users = std::move(other.users);
        other.ID.clear();
        other.content.clear();
        other.users.clear();
        return *this;
    }
    ~CVoteAnwser() = default;
};

struct CVoteQuestion {
    uint32_t score = 0;
    uint32_t totalSumOfUsers = 0;
    std::string ID;
    std::string content;
    std::string essayAnswer;  // the written answer of a text question
    std::string type;         // "single", "multi" or "text"
    std::vector<CVoteAnwser> options;
    std::vector<int64_t> users;

    CVoteQuestion() = default;
    CVoteQuestion(const CVoteQuestion& other) = default;
    CVoteQuestion& operator=(const CVoteQuestion& other) = default;
    CVoteQuestion(CVoteQuestion&& other) noexcept { *this = std::move(other); }
    CVoteQuestion& operator=(CVoteQuestion&& other) noexcept {
        if (this == &other) return *this;
        score = other.score;
        totalSumOfUsers = other.totalSumOfUsers;
        ID = std::move(other.ID);
        content = std::move(other.content);
        essayAnswer = std::move(other.essayAnswer);
        type = std::move(other.type);
        options = std::move(other.options);
        users = std::move(other.users);
        other.ID.clear();
        other.content.clear();
        other.essayAnswer.clear();
        other.type.clear();
        other.options.clear();
        other.users.clear();
        return *this;
    }
    ~CVoteQuestion() = default;
};

struct CVoteGroup {
    int8_t isForce = 0;  // answering is required
    int8_t isPublished = 0;
    int8_t isResultPublished = 0;
    int8_t hasTerminated = 0;
    int64_t ownerID = 0;
    std::string ID;
    std::string theme;
    std::vector<CVoteQuestion> questions;
    std::vector<int64_t> users;
};

// One answer that I submit (IRoutine::VoteSubmit takes a list of them).
struct CVoteResultItem {
    std::string questionID;
    std::string optionID;
    std::string essayAnswer;
};
