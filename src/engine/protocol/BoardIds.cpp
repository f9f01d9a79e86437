#include "BoardIds.h"

#include <limits>

namespace nk::proto {

namespace {

// The positive decimal number `digits` holds exactly (no sign, no leading
// zero, within 64 bits); 0 for anything else.
std::int64_t positive(QStringView digits) {
    if (digits.isEmpty() || digits.front() == u'0' || digits.size() > 19) return 0;
    std::int64_t value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9') return 0;
        const int digit = c.unicode() - u'0';
        if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10) return 0;
        value = value * 10 + digit;
    }
    return value;
}

// "<kind><owner>-<rest>": the owner, and the rest in `rest`; 0 when `id` is not of that form.
std::int64_t ownerOf(const QString& id, QChar kind, QStringView* rest) {
    if (id.size() < 4 || id.front() != kind) return 0;
    const qsizetype dash = id.indexOf(u'-', 1);
    if (dash < 0) return 0;
    const std::int64_t owner = positive(QStringView(id).mid(1, dash - 1));
    if (owner == 0 || dash + 1 >= id.size()) return 0;
    *rest = QStringView(id).mid(dash + 1);
    return owner;
}

}  // namespace

QString questionId(std::int64_t owner, std::int64_t n) { return QStringLiteral("q%1-%2").arg(owner).arg(n); }

QString surveyId(std::int64_t owner, const QString& name) { return QStringLiteral("v%1-").arg(owner) + name; }

std::int64_t ownerOfQuestionId(const QString& id) {
    QStringView n;
    const std::int64_t owner = ownerOf(id, u'q', &n);
    return owner != 0 && positive(n) != 0 ? owner : 0;
}

std::int64_t ownerOfSurveyId(const QString& id) {
    QStringView name;
    return ownerOf(id, u'v', &name);
}

}  // namespace nk::proto
