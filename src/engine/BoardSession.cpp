#include "BoardSession.h"

#include "RoomSession.h"
#include "engine/protocol/FrameWriter.h"

#include <QJsonArray>

namespace nk::engine {

namespace {

constexpr char kQaAdd[] = "qa.add";          // id, content
constexpr char kQaAnswer[] = "qa.answer";    // id, answer
constexpr char kQaState[] = "qa.state";      // id, state
constexpr char kQaBoard[] = "qa.board";      // dispatch, publish, enabled
constexpr char kVoteAdd[] = "vote.add";      // group
constexpr char kVoteUrl[] = "vote.url";      // url
constexpr char kCardPublish[] = "card.publish";  // type, items [[n, text]], timeout
constexpr char kCardResult[] = "card.result";    // items [n]
constexpr char kCardSubmit[] = "card.submit";    // items [n]
constexpr char kCardEnd[] = "card.end";

int64_t integer(const QJsonObject& m, const char* field) { return m.value(QLatin1String(field)).toInteger(); }
std::string text(const QJsonObject& m, const char* field) { return m.value(QLatin1String(field)).toString().toStdString(); }
QString q(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

QJsonObject groupObject(const CVoteGroup& g) {
    QJsonArray questions;
    for (const CVoteQuestion& question : g.questions) {
        QJsonArray options;
        for (const CVoteAnwser& option : question.options)
            options.append(QJsonObject{{"id", q(option.ID)}, {"content", q(option.content)}, {"correct", option.isCorrectItem != 0}});
        questions.append(QJsonObject{{"id", q(question.ID)}, {"content", q(question.content)}, {"type", q(question.type)},
                                     {"score", qint64(question.score)}, {"options", options}});
    }
    return {{"id", q(g.ID)}, {"theme", q(g.theme)}, {"force", g.isForce != 0}, {"questions", questions}};
}

CVoteGroup groupOf(const QJsonObject& o, int64_t owner) {
    CVoteGroup g;
    g.ID = text(o, "id");
    g.theme = text(o, "theme");
    g.isForce = o.value("force").toBool() ? 1 : 0;
    g.ownerID = owner;
    for (const QJsonValue& qv : o.value("questions").toArray()) {
        const QJsonObject qo = qv.toObject();
        CVoteQuestion question;
        question.ID = text(qo, "id");
        question.content = text(qo, "content");
        question.type = text(qo, "type");
        question.score = uint32_t(integer(qo, "score"));
        for (const QJsonValue& ov : qo.value("options").toArray()) {
            CVoteAnwser option;
            option.ID = text(ov.toObject(), "id");
            option.content = text(ov.toObject(), "content");
            option.isCorrectItem = ov.toObject().value("correct").toBool() ? 1 : 0;
            question.options.push_back(std::move(option));
        }
        g.questions.push_back(std::move(question));
    }
    return g;
}

QJsonArray idArray(const CardIdList& ids) {
    QJsonArray a;
    for (int32_t id : ids) a.append(id);
    return a;
}

}  // namespace

BoardSession::BoardSession(const EventSinks& sinks, RelayLink& link, const RoomSession& room)
    : m_sinks(sinks), m_link(link), m_room(room) {}

void BoardSession::reset() {
    m_questions.clear();
    m_surveys.clear();
    m_cardType = 0;
    m_cardSubmissions = 0;
}

bool BoardSession::send(const char* name, QJsonObject fields) {
    if (!m_room.inMeeting()) return false;
    fields.insert(QStringLiteral("op"), QLatin1String(name));
    const QByteArray frame = nk::proto::FrameWriter::control(fields);
    if (frame.isEmpty()) return false;
    m_link.send(frame);
    return true;
}

bool BoardSession::ask(const std::string& content) {
    const QString id = QStringLiteral("q%1-%2").arg(m_room.myId()).arg(m_nextQuestion++);
    return send(kQaAdd, {{"id", id}, {"content", q(content)}});
}

bool BoardSession::answer(const std::string& questionId, const std::string& answerText) {
    return send(kQaAnswer, {{"id", q(questionId)}, {"answer", q(answerText)}});
}

bool BoardSession::questionState(const std::string& questionId, QA_STATE state, QJsonObject extra) {
    extra.insert("id", q(questionId));
    extra.insert("state", int(state));
    return send(kQaState, extra);
}

bool BoardSession::setBoard(bool autoDispatch, bool autoPublish, bool enabled) {
    return send(kQaBoard, {{"dispatch", autoDispatch}, {"publish", autoPublish}, {"enabled", enabled}});
}

bool BoardSession::voteAdd(const CVoteGroup* group) {
    if (!group) return false;
    return send(kVoteAdd, {{"group", groupObject(*group)}});
}

bool BoardSession::vote(const char* name, const std::string& voteId, QJsonObject extra) {
    extra.insert("id", q(voteId));
    return send(name, extra);
}

bool BoardSession::voteUrl(const std::string& url) { return send(kVoteUrl, {{"url", q(url)}}); }

bool BoardSession::cardPublish(int32_t type, const CardItemList& items, int32_t timeout) {
    QJsonArray list;
    for (const auto& [n, t] : items) list.append(QJsonArray{n, q(t)});
    return send(kCardPublish, {{"type", type}, {"items", list}, {"timeout", timeout}});
}

bool BoardSession::cardResult(const CardIdList& correct) { return send(kCardResult, {{"items", idArray(correct)}}); }
bool BoardSession::cardSubmit(const CardIdList& chosen) { return send(kCardSubmit, {{"items", idArray(chosen)}}); }
bool BoardSession::cardEnd() { return send(kCardEnd, {}); }

bool BoardSession::onMessage(const QString& name, const QJsonObject& m) {
    const int64_t from = integer(m, "from");
    if (name == QLatin1String(kQaAdd)) {
        CQaQuestion& question = m_questions[text(m, "id")];
        question.id = text(m, "id");
        question.content = text(m, "content");
        question.ownerID = from;
        if (const UserInfo* owner = m_room.participants().find(from)) question.ownerName = owner->userName;
        if (m_sinks.qa) m_sinks.qa->OnQaQuestion(&question, QA_STATE_ADDED);
        return true;
    }
    if (name == QLatin1String(kQaAnswer)) {
        const auto it = m_questions.find(text(m, "id"));
        if (it == m_questions.end()) return true;
        auto* reply = new CQaAnswer;
        reply->id = it->first + "-a" + std::to_string(it->second.answers.size() + 1);
        reply->content = text(m, "answer");
        reply->ownerID = from;
        if (const UserInfo* owner = m_room.participants().find(from)) reply->ownerName = owner->userName;
        it->second.answers.push_back(reply);
        if (m_sinks.qa) m_sinks.qa->OnQaQuestion(&it->second, QA_STATE_ANSWERED);
        return true;
    }
    if (name == QLatin1String(kQaState)) {
        const auto it = m_questions.find(text(m, "id"));
        const auto state = QA_STATE(integer(m, "state"));
        if (it != m_questions.end() && state == QA_STATE_PUBLISHED) it->second.published = 1;
        if (it != m_questions.end() && state == QA_STATE_UNPUBLISHED) it->second.published = 0;
        if (m_sinks.qa) m_sinks.qa->OnQaQuestion(it == m_questions.end() ? nullptr : &it->second, state);
        return true;
    }
    if (name == QLatin1String(kQaBoard)) {
        if (m_sinks.qa)
            m_sinks.qa->OnQaSettingUpdate(m.value("dispatch").toBool(), m.value("publish").toBool(),
                                          m.value("enabled").toBool());
        return true;
    }
    if (name == QLatin1String(kVoteAdd)) {
        CVoteGroup& group = m_surveys[text(m.value("group").toObject(), "id")];
        group = groupOf(m.value("group").toObject(), from);
        if (m_sinks.vote) m_sinks.vote->OnVoteAdd(&group, from);
        return true;
    }
    if (name.startsWith(QLatin1String("vote."))) {
        if (name == QLatin1String(kVoteUrl)) {
            if (m_sinks.vote) m_sinks.vote->OnVotePostUrl(text(m, "url"), from);
            return true;
        }
        const auto it = m_surveys.find(text(m, "id"));
        const CVoteGroup* group = it == m_surveys.end() ? nullptr : &it->second;
        CVoteGroup* g = it == m_surveys.end() ? nullptr : &it->second;
        if (!m_sinks.vote) return true;
        if (name == QLatin1String("vote.del")) {
            m_sinks.vote->OnVoteDel(group, from);
            if (it != m_surveys.end()) m_surveys.erase(it);
        } else if (name == QLatin1String("vote.publish")) {
            if (g) g->isPublished = 1;
            m_sinks.vote->OnVotePublish(group, from);
        } else if (name == QLatin1String("vote.result")) {
            if (g) g->isResultPublished = 1;
            m_sinks.vote->OnVotePublishResult(group, from);
        } else if (name == QLatin1String("vote.submit")) {
            if (g) g->users.push_back(from);
            m_sinks.vote->OnVoteSubmit(group, from);
        } else if (name == QLatin1String("vote.deadline")) {
            if (g) g->hasTerminated = 1;
            m_sinks.vote->OnVoteDeadline(group, from);
        }
        return true;
    }
    if (name == QLatin1String(kCardPublish)) {
        CardItemList items;
        for (const QJsonValue& v : m.value("items").toArray())
            items.emplace_back(v.toArray().at(0).toInt(), v.toArray().at(1).toString().toStdString());
        m_cardType = int32_t(integer(m, "type"));
        m_cardSubmissions = 0;
        if (m_sinks.vote) m_sinks.vote->OnCardPublish(m_cardType, items, int32_t(integer(m, "timeout")));
        return true;
    }
    if (name == QLatin1String(kCardResult)) {
        CardResultList result;
        for (const QJsonValue& v : m.value("items").toArray()) result.emplace_back(v.toInt(), true);
        if (m_sinks.vote) m_sinks.vote->OnCardResultPublish(m_cardType, m_cardSubmissions, result);
        return true;
    }
    if (name == QLatin1String(kCardSubmit)) {
        CardIdList chosen;
        for (const QJsonValue& v : m.value("items").toArray()) chosen.push_back(v.toInt());
        ++m_cardSubmissions;
        if (m_sinks.vote) m_sinks.vote->OnCardSubmit(from, chosen);
        return true;
    }
    if (name == QLatin1String(kCardEnd)) {
        if (m_sinks.vote) m_sinks.vote->OnCardEnd();
        return true;
    }
    return false;
}

}  // namespace nk::engine
