#pragma once
// The ids of the question board's questions and of the surveys: each names
// its owner, so that an id names one record in the meeting and nobody can
// take the id another's engine will choose. A question's id is
// "q<owner>-<n>", n counting from 1 (the asker's engine chooses it); a
// survey's is "v<owner>-<name>", the name the owner's caller gave it. The
// owner is a user id in decimal without leading zeros. The service refuses an
// add whose id is not of its sender's form, and an engine reads the owner a
// request means from the id itself.
//
// Pure functions; any thread.

#include <QString>
#include <cstdint>

namespace nk::proto {

QString questionId(std::int64_t owner, std::int64_t n);
QString surveyId(std::int64_t owner, const QString& name);
// The owner a question's or a survey's id names by its form; 0 when the id
// is of no owner's form.
std::int64_t ownerOfQuestionId(const QString& id);
std::int64_t ownerOfSurveyId(const QString& id);

}  // namespace nk::proto
