#pragma once
// The engine's question board, surveys and answer cards: requests go to the
// relay, which passes them on to everyone (the requester included), and each
// comes back as its event. The engine keeps the questions and surveys it has
// seen (BoardRecords: bounded, under their senders), so later events carry
// the whole record. A question's or survey's id names its owner
// (engine/protocol/BoardIds.h): my questions get the ids q<me>-1, q<me>-2,
// ...; a survey I add under a name of no owner's form gets the id
// v<me>-<name>, and a request naming a survey by that name means mine; an id
// of another's form names that participant's record. A request naming a
// question or survey carries the owner its id names.
//
// Heartbeat-thread object like RoomSession: onMessage() is the only place
// that calls sinks; the IRoutine operations only send.

#include "BoardRecords.h"
#include "EventSinks.h"
#include "RefusalLog.h"
#include "OwnRequests.h"

#include <QJsonObject>
#include <map>
#include <string>

namespace nk::engine {

class RoomSession;

class BoardSession {
public:
    BoardSession(const EventSinks& sinks, OwnRequests& requests, const RoomSession& room);

    bool onMessage(const QString& op, const QJsonObject& m);
    void reset();

    bool ask(const std::string& content);
    bool answer(const std::string& questionId, const std::string& text);
    bool questionState(const std::string& questionId, QA_STATE state, QJsonObject extra = {});
    bool setBoard(bool autoDispatch, bool autoPublish, bool enabled);

    bool voteAdd(const CVoteGroup* group);
    bool vote(const char* op, const std::string& voteId, QJsonObject extra = {});
    bool voteUrl(const std::string& url);
    bool cardPublish(int32_t type, const CardItemList& items, int32_t timeout);
    bool cardResult(const CardIdList& correct);
    bool cardSubmit(const CardIdList& chosen);
    bool cardEnd();

private:
    bool send(const char* op, QJsonObject fields);
    // `fields` sent as `op` on the question `questionId` names, with its
    // owner; false for an id of no owner's form.
    bool named(const char* op, const std::string& questionId, QJsonObject fields);
    // The id of the survey a caller names `name` (see above); empty for an empty name.
    QString surveyIdOf(const std::string& name) const;

    const EventSinks& m_sinks;
    OwnRequests& m_requests;
    const RoomSession& m_room;
    // A record a bound kept out, logged at most once per 5 s per sender.
    void notKept(int64_t from, const char* what, BoardRecords::Refusal why);

    BoardRecords m_records;
    RefusalLog m_refusals;
    int64_t m_nextQuestion = 1;
    int32_t m_cardType = 0;
    int32_t m_cardSubmissions = 0;
};

}  // namespace nk::engine
